// A small in-memory stock database with the adapter attached, the session
// functions the host database supplies, and a runner that executes Oracle
// text and returns its rows as text.
#pragma once

#include "platform/sql/OracleTranslator.h"

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace sqltest {

// A cell as text: numbers in their shortest form, NULL as "<null>".
using Row = QStringList;
using Rows = std::vector<Row>;

class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Translates and runs an Oracle statement, binding the parameters by
    // name (upper case, no colon); returns the last statement's rows.
    Rows run(const QString& oracle, const std::map<QString, db::Value>& params = {});
    // The message of the error that translating or running the text raises;
    // empty when none does.
    QString errorOf(const QString& oracle, const std::map<QString, db::Value>& params = {});
    void exec(const char* sqlite); // fixture SQL, in SQLite's own dialect

    sqlite3* db_ = nullptr;
    std::shared_ptr<sql::OracleTranslator> translator_;
};

// Day number of a calendar moment, for building fixture rows.
double day(int y, int m, int d, int hh = 0, int mi = 0);
QString rowsText(const Rows& rows);

// Calls of the fixture's host_sysdate(); each call returns a new moment.
extern int sysdateCalls;
// The role password the fixture's host_set_role() accepts.
extern const char* const kRolePassword;

} // namespace sqltest
