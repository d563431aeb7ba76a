// Secrets held as QString (a role password, a statement that carries one)
// are overwritten before their memory is given back.
#pragma once

#include <QString>

namespace db {

// Overwrites the text's characters and releases it, so that the freed
// memory holds no copy; a text shared with another owner is only released,
// as its characters are still that owner's.
void wipeText(QString& s);

} // namespace db
