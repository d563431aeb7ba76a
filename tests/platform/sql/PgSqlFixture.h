// The fixture's stock tables on a PostgreSQL scratch database, in the host
// schema's server form (vorna.etiqueta, numeric, varchar, timestamp(0)),
// with orafce, the adapter's support script and stand-ins of the session
// facts; statements run through db::Query on a db::PgConnection.
#pragma once

#include "tests/platform/sql/SqlFixture.h"
#include "tests/support/PgServer.h"

#include "platform/db/Database.h"

namespace sqltest {

class PgStock {
public:
    // Builds the database; isValid() is false when there is no test server
    // (the test is then skipped).
    PgStock();
    ~PgStock();
    PgStock(const PgStock&) = delete;
    PgStock& operator=(const PgStock&) = delete;

    bool isValid() const { return database_ != nullptr; }
    // As SqlFixture's: the rows of an Oracle statement, cells as text.
    Rows run(const QString& oracle, const std::map<QString, db::Value>& params = {});
    QString errorOf(const QString& oracle, const std::map<QString, db::Value>& params = {});
    // Runs a statement without rows (DML, a block, SET ROLE).
    void exec(const QString& oracle, const std::map<QString, db::Value>& params = {});
    // Runs server SQL on the connection as it is; false (and a failure) on an error.
    bool serverExec(const QString& sql);
    // The first cell of server SQL run on the connection as it is.
    QString serverValue(const QString& sql);
    // A new connection to the same database, attached afresh.
    void reconnect();
    // The PostgreSQL text the adapter writes, for failure messages.
    QString translated(const QString& oracle);
    db::Translation translation(const QString& oracle);
    pg_conn* handle() const { return connection_; }
    db::Database* database() const { return database_.get(); }

private:
    void connect();

    std::unique_ptr<PgScratchDatabase> scratch_;
    pg_conn* connection_ = nullptr;
    std::shared_ptr<sql::OracleTranslator> translator_;
    std::unique_ptr<db::Database> database_;
};

// A test with a scratch database of its own; pg_ stays null without a test
// server, and the test returns at once.
class OwnPgStock : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<PgStock> pg_;
};

enum class Backend { Sqlite, Postgres };

// A statement table that runs on either database: SQLite in memory, or
// PostgreSQL on one scratch database shared by the suite's cases (they
// only read it).
class BothBackends : public SqlFixture {
protected:
    // Call from SetUp(); for PostgreSQL without a server the test is skipped.
    void useBackend(Backend backend);

    Rows runHere(const QString& oracle, const std::map<QString, db::Value>& params = {});
    QString errorHere(const QString& oracle, const std::map<QString, db::Value>& params = {});
    // The translation, for failure messages.
    std::string shown(const QString& oracle);

    static void TearDownTestSuite() { shared_.reset(); }

    PgStock* pg_ = nullptr;

private:
    static inline std::unique_ptr<PgStock> shared_;
};

} // namespace sqltest
