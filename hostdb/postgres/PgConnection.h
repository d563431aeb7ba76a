// A libpq connection owned by the stand-in's tools: opened from a connection
// string, with statements that throw db::DbError on failure. Values always
// travel as bound parameters; names are quoted by the server's own rules.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace hostdb::pg {

// True when the text names a PostgreSQL server rather than a database file:
// a postgresql:// or postgres:// URI, or libpq's key=value form.
bool isConnectionString(const QString& text);

struct ResultDeleter {
    void operator()(pg_result* r) const;
};
using Result = std::unique_ptr<pg_result, ResultDeleter>;

class Connection {
public:
    // Connects and sets the client encoding to UTF-8. The error never
    // repeats the connection string, which may hold a password.
    explicit Connection(const QString& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    pg_conn* handle() const { return conn_; }

    // Runs one or more statements without parameters.
    void exec(const QString& sql);
    // Runs one statement with text parameters ($1, $2, ...; nullopt is NULL).
    Result query(const QString& sql, const QList<std::optional<QString>>& params = {});
    // The first column of the first row, or nullopt (no row or NULL).
    std::optional<QString> scalar(const QString& sql, const QList<std::optional<QString>>& params = {});

    QString quoteIdentifier(const QString& name) const;
    QString quoteLiteral(const QString& text) const;

    // The server's message for the last failure on this connection.
    QString lastError() const;

private:
    pg_conn* conn_;
};

// Throws db::DbError unless the result is a success; the message is the
// server's, the statement the one given.
void checkResult(pg_conn* conn, pg_result* result, const QString& statement);

// Rows and columns of a result as text (NULL: a null QString).
int rowCount(const Result& r);
int columnCount(const Result& r);
bool isNull(const Result& r, int row, int column);
QString text(const Result& r, int row, int column);

} // namespace hostdb::pg
