// The SQLite backend: a connection over a sqlite3 handle that it owns or
// borrows, preparing through the translator when there is one.
#pragma once

#include "platform/db/Backend.h"

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Translator;

class SqliteConnection final : public Connection {
public:
    // Takes over a handle; owned handles are closed on destruction.
    SqliteConnection(sqlite3* handle, bool owned, std::shared_ptr<Translator> translator);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens a database file of its own; throws DbError when it can't.
    static std::unique_ptr<SqliteConnection> openFile(const QString& path, std::shared_ptr<Translator> translator);

    PreparedStatement prepare(const QString& text) override;
    void cancel() override;
    bool beginReadSnapshot() override;
    void endReadSnapshot() noexcept override;
    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_;
    bool owned_;
    std::shared_ptr<Translator> translator_;
};

// The server side of an embedded database: what every connection opened
// here gets before its first statement (the host database's routines).
// A borrowed handle already has it from whoever opened it.
void setServerInstaller(std::function<void(sqlite3*)> installer);

// Prepares one SQLite statement; throws DbError with SQLite's code and message.
std::unique_ptr<Cursor> prepareSqlite(sqlite3* handle, const QString& sql);

} // namespace db
