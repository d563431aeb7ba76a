// The database object: a named connection that queries find by name, its
// connection-parameter list, and the datasets open on it. It either borrows
// a handle opened by someone else (the host) or opens one of its own: an
// embedded database file, or a PostgreSQL server.
#pragma once

#include "platform/db/ValueLists.h"

#include <QString>
#include <atomic>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>

struct sqlite3;
struct pg_conn;

namespace db {

class Connection;
class Query;
class ReadSnapshot;
class Translator;

class Database {
public:
    explicit Database(const QString& name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The live database of that name (case-insensitive), or null.
    static Database* find(const QString& name);
    const QString& name() const { return name_; }

    // Ordered "NAME=VALUE" lines, replaced as a whole.
    void setParams(const QStringList& lines) { params_ = lines; }
    void setParamsText(const QString& text); // lines separated by CR LF or LF
    const QStringList& params() const { return params_; }
    // The value of the first line of that name; empty but present for "NAME=".
    std::optional<QString> param(const QString& name) const;

    // Borrows a handle opened elsewhere; it is never closed here, and the
    // after-connect event does not run.
    void attachHandle(sqlite3* handle);
    // The same for a PostgreSQL server connection.
    void attachPostgres(pg_conn* connection);
    // Opens a connection of its own from the parameter "SERVER NAME" (a
    // server's connection string, see isServerConnectionString, or else the
    // database file), then runs the after-connect event.
    void open();
    // Closes every dataset, then drops the connection (closing it if owned).
    void close();
    bool isConnected() const { return connection_ != nullptr; }
    void closeDatasets();

    std::function<void(Database&)> afterConnect;

    // The dialect adapter every statement is prepared through.
    void setTranslator(std::shared_ptr<Translator> translator) { translator_ = std::move(translator); }

    // Throws DbError when the database is not connected.
    Connection& connection();
    sqlite3* handle() const;          // null unless on an embedded database
    pg_conn* postgresHandle() const;  // null unless on a PostgreSQL server
    // Whether the connection is to a server's hot standby, which takes no
    // write; false for a database file. Throws DbError when not connected.
    bool isStandby();

    // Stops the statement running on this database, if any (it then fails
    // with ORA-01013). Safe from any thread while the database stays
    // connected, and from a signal handler.
    void cancelRunningStatement();

    // The value lists kept on the client for a server connection (ValueLists.h).
    ValueLists& valueLists() { return valueLists_; }
    const ValueLists& valueLists() const { return valueLists_; }

    // Ends the read snapshot held on this database, if any (ReadSnapshot.h).
    void endReadSnapshot() noexcept;
    bool hasReadSnapshot() const { return snapshot_ != nullptr; }

private:
    friend class Query;
    friend class ReadSnapshot;
    void registerQuery(Query* q) { queries_.insert(q); }
    void unregisterQuery(Query* q) { queries_.erase(q); }

    QString name_;
    QStringList params_;
    void setConnection(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    std::atomic<Connection*> running_{nullptr}; // connection_, for cancelling from elsewhere
    std::shared_ptr<Translator> translator_;
    std::set<Query*> queries_;
    ReadSnapshot* snapshot_ = nullptr;
    ValueLists valueLists_;
};

} // namespace db
