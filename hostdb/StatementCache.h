// The statements a connection's routines run, prepared once and kept for the
// life of the connection: a routine called once per row of a report steps
// the same prepared statement again instead of compiling its text per row.
#pragma once

#include "hostdb/SqliteUtil.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {

class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement of this text, ready to bind and step. Handing it back
    // (its destruction) resets it and clears its bindings. A text already in
    // use further up the call stack gets a statement of its own for this use.
    Statement statement(const QString& sql);

    // Finalizes every kept statement and keeps none from then on: the
    // connection is closing, and a kept statement would hold it open.
    void close();

    // How many times this cache compiled a text, and how many it keeps.
    quint64 prepareCount() const { return prepares_; }
    int size() const { return int(entries_.size()); }

    // Takes back a statement handed out (Statement's deleter calls it).
    void giveBack(sqlite3_stmt* stmt);

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    sqlite3* db_;
    QHash<QString, Entry> entries_;
    quint64 prepares_ = 0;
    bool closed_ = false;
};

} // namespace hostdb
