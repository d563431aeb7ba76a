// The runtime folder a Qt program needs before its GUI application starts.
#pragma once

namespace db {

// Points XDG_RUNTIME_DIR at a private folder when the session has none (a
// console, a container, su, cron), as Qt would, but without its warning on
// every start. Call before the application object exists.
void ensureRuntimeDir();

} // namespace db
