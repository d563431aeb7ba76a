// The small hand-made plant with known answers that tests build on; its
// contents are listed at the top of sql/fixture.sql.
#pragma once

struct sqlite3;

namespace hostdb {

// Fills a schema made by createSchema (before finishSchema).
void buildFixture(sqlite3* db);

} // namespace hostdb
