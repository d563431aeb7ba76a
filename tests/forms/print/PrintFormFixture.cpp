// The print form fixture.
#include "tests/forms/print/PrintFormFixture.h"

#include "platform/db/FormatSettings.h"
#include "module/Lifecycle.h"
#include "platform/report/Controls.h"
#include "platform/report/Pipeline.h"

#include <QTest>
#include <sqlite3.h>

using namespace forms;

// Starts the module, opens an in-memory database and creates the form, in that order, and takes
// them down again in reverse. The module has to be up before the form because its dispatcher
// supplies the form's texts. The helpers work on this shared state: exec() fills the database
// through the raw handle, and makeReport() ties a report to the fixture's query.
void PrintFormTest::SetUp()
{
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    module::startUp(module::Factories{}, hostDir.path());
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    database = std::make_unique<db::Database>(QStringLiteral("Print_Base"));
    database->attachHandle(handle);
    query.setDatabase(database.get());
    window = std::make_unique<TF_Print_Form5>();
}

void PrintFormTest::TearDown()
{
    // The form goes while the module is still loaded, and the query closes before its database and
    // handle.
    window.reset();
    query.close();
    database->close();
    sqlite3_close(handle);
    module::LibExit();
    module::unload();
}

void PrintFormTest::exec(const char* sql)
{
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

std::unique_ptr<report::Report> PrintFormTest::makeReport()
{
    auto r = std::make_unique<report::Report>(QStringLiteral("ppRelatorio"));
    // The pipeline receives a pointer to the fixture's query, so the report must not outlive the
    // fixture.
    r->layout().pipeline = std::make_unique<report::Pipeline>(QStringLiteral("ppDBPipeline1"), &query);
    r->layout().title.height = 10;
    r->layout().title.add<report::Label>(QStringLiteral("ppLabel1"), QStringLiteral("Estoque")).setBounds(0, 0, 50, 6);
    return r;
}

void PrintFormTest::setLanguage(int language) { module::dataModule().siLangDispatcher_Main.setActiveLanguage(language); }

void PrintFormTest::showWindow()
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}
