// The PostgreSQL backend: a connection over a libpq connection that it
// opens itself or borrows (never closed here), preparing through the
// translator's PostgreSQL side when there is one.
#pragma once

#include "platform/db/Backend.h"

#include <memory>

struct pg_conn;
struct pg_cancel;

namespace db {

class Translator;
struct PgSession;

class PgConnection final : public Connection {
public:
    // Takes over a connection; an owned one is closed on destruction.
    // Throws DbError when it is not usable (not connected, not UTF-8).
    PgConnection(pg_conn* connection, bool owned, std::shared_ptr<Translator> translator);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Opens a connection from a libpq connection string or URI. A password
    // comes only from libpq's own places (a password file, a service file),
    // never from the string. Throws DbError when it can't connect.
    static std::unique_ptr<PgConnection> open(const QString& conninfo, std::shared_ptr<Translator> translator);

    PreparedStatement prepare(const QString& text) override;
    void cancel() override;
    bool beginReadSnapshot() override;
    void endReadSnapshot() noexcept override;
    // A server in recovery: a hot standby, which takes no write at all.
    bool isStandby();
    pg_conn* handle() const;

private:
    std::shared_ptr<PgSession> session_;
    pg_cancel* canceller_ = nullptr;
    bool owned_;
    std::shared_ptr<Translator> translator_;
};

// Whether a "SERVER NAME" is a server's connection string (a postgresql://
// or postgres:// URI, or "key=value" pairs) rather than a database file.
bool isServerConnectionString(const QString& serverName);

} // namespace db
