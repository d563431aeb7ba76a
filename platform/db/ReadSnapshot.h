// One moment of a database for a run of reads: while a snapshot lives, every
// statement on its database reads the data as it was when the snapshot
// began, whatever other sessions commit meanwhile. A report's summary and
// the label lists re-opened under its rows then agree. On PostgreSQL it is
// a REPEATABLE READ READ ONLY transaction, on SQLite one read transaction.
//
// A database holds one snapshot at a time: a new one ends the one before
// (which then reads live data, as before it began). Closing the database
// ends it too. Nothing may be written while it lives.
#pragma once

namespace db {

class Database;

class ReadSnapshot {
public:
    // Begins it on database's connection; throws DbError when the database
    // is not connected or refuses. Under a transaction the caller opened
    // itself nothing begins: that transaction decides what is seen.
    explicit ReadSnapshot(Database& database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Ends it now; later calls and the destructor do nothing.
    void end() noexcept;
    // Whether this snapshot still holds its database's moment.
    bool active() const { return database_ != nullptr; }

private:
    friend class Database;
    Database* database_ = nullptr;
};

} // namespace db
