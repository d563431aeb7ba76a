// Thin RAII helpers over the SQLite C API for the stand-in's own work:
// scripts, prepared statements reused across many rows, and a transaction
// that rolls back unless committed. Failures throw db::DbError.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {

// Runs a script of one or more statements.
void execScript(sqlite3* db, const QString& script);

class StatementCache;

// Frees a statement handle: back to the cache it came from, or finalized.
struct StatementRelease {
    StatementCache* cache = nullptr;
    void operator()(sqlite3_stmt* s) const;
};

class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    // A statement prepared already; with a cache, it goes back to that cache
    // (reset, bindings cleared) instead of being finalized.
    Statement(sqlite3* db, sqlite3_stmt* prepared, StatementCache* cache) : db_(db), stmt_(prepared, StatementRelease{cache}) {}
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, qint64 v);
    Statement& bind(int index, int v) { return bind(index, qint64(v)); }
    Statement& bind(int index, double v);
    Statement& bind(int index, const QString& v);
    Statement& bind(int index, const char* v) { return bind(index, QString::fromUtf8(v)); }
    Statement& bindBlob(int index, const QByteArray& v);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& v)
    {
        return v ? bind(index, *v) : bind(index, nullptr);
    }

    bool step();          // true while a row is there
    void run();           // steps to the end, then resets
    void reset();

    bool isNull(int col) const;
    qint64 integer(int col) const;
    double real(int col) const;
    QString text(int col) const;

    sqlite3_stmt* handle() const { return stmt_.get(); }

private:
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, StatementRelease> stmt_;
};

class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* db_;
    bool done_ = false;
};

// Throws the connection's current error as db::DbError.
[[noreturn]] void throwError(sqlite3* db, const QString& context = {});

} // namespace hostdb
