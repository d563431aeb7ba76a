/*
 * Begins one consistent view on construction and ends it once, through end() or the destructor;
 * end() clears the links both ways before it calls the connection, so a repeated call does
 * nothing.
 */
#include "platform/db/ReadSnapshot.h"

#include "platform/db/Backend.h"
#include "platform/db/Database.h"

namespace db {

ReadSnapshot::ReadSnapshot(Database& database)
{
    database.endReadSnapshot();
    if (database.connection().beginReadSnapshot()) {
        database_ = &database;
        database.snapshot_ = this;
    }
}

ReadSnapshot::~ReadSnapshot() { end(); }

void ReadSnapshot::end() noexcept
{
    if (!database_)
        return;
    Database* database = database_;
    database_ = nullptr;
    database->snapshot_ = nullptr;
    if (database->connection_)
        database->connection_->endReadSnapshot();
}

} // namespace db
