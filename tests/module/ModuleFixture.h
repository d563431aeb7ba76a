// A started module on the hand-made host database, with prompts answered by
// the test and the server clock under the test's control.
#pragma once

#include "module/Lifecycle.h"
#include "platform/ui/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct sqlite3;

namespace testing_support {

// An in-memory host database holding the fixture plant.
class FixtureDatabase {
public:
    FixtureDatabase();
    ~FixtureDatabase();
    sqlite3* handle() const { return db_; }
    void exec(const QString& sql) const;
    qint64 count(const QString& sql) const;
    // Freezes the server clock at this day number.
    void freezeServerClock(double dayNumber);

private:
    sqlite3* db_ = nullptr;
};

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the module and adopts the fixture database.
    void startAndSync();

    FixtureDatabase database;
    ui::ScriptedPrompts prompts;
    QTemporaryDir hostDir;
    bool started = false;
};

} // namespace testing_support
