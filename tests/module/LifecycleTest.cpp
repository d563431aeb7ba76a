// Adopting the host's session and opening the stock window.
#include "tests/module/ModuleFixture.h"

#include "module/data/QueryHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/SqliteBackend.h"
#include "hostdb/HostDatabase.h"
#include "hostdb/Routines.h"

#include <QFile>
#include <QTemporaryDir>
#include "platform/ui/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using testing_support::ModuleTest;

// Clocks are day numbers, so a fraction is part of a day: .5 is noon, 0.125 is three hours and
// 1/1440 is one minute.
constexpr double kServer = 46000.5;
constexpr double kMinute = 1.0 / 1440;

// Replaces the whole session table. Each row is split at its first '=', so a value may contain
// more of them, and n_value numbers the rows from 1 in list order: "*BDE*LANGUAGE=3" becomes name
// *BDE*LANGUAGE, value 3, n_value 1. The texts are placed straight into the statement, so they
// must not contain a quote.
void writeSession(const testing_support::FixtureDatabase& db, const QStringList& rows)
{
    db.exec("delete from vorna__vorna_session");
    int order = 0;
    for (const QString& row : rows) {
        const QString name = row.section('=', 0, 0), value = row.section('=', 1);
        db.exec(QString("insert into vorna__vorna_session (name, c_value, n_value) values ('%1', '%2', %3)")
                    .arg(name, value)
                    .arg(++order));
    }
}

TEST_F(ModuleTest, DBSyncReadsAndConsumesTheSessionParameters)
{
    startAndSync(); // the fixture's rows: LANGUAGE 2, DEFAULT COMPANY 1, and another program's row
    auto& dm = module::dataModule();
    EXPECT_EQ(dm.Database1.params(), (QStringList{"LANGUAGE=2", "DEFAULT COMPANY=1"}));
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_EQ(database.count("select count(*) from vorna__vorna_session where name like '*BDE*%'"), 0);
    EXPECT_EQ(database.count("select count(*) from vorna__vorna_session"), 1) << "other programs' rows stay";

    // The first call consumed the rows, so the second finds none. It replaces the old parameters
    // with an empty list, puts the language back to 1 and leaves the exception handler in place.
    module::DBSync(database.handle());
    EXPECT_TRUE(dm.Database1.params().isEmpty());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_TRUE(ui::Application::instance().hasExceptionHandler());
}

// The parameter list keeps what the rows say, while the language accepts only a usable number:
// "two", an empty value and 9 all give language 1. Every *BDE* marker is removed from a name, not
// just the leading one, so *BDE*X*BDE*Y becomes XY. With a repeated name both entries stay in the
// list and the first decides the language, here 3.
TEST_F(ModuleTest, SessionParameterEdgeCases)
{
    struct Case {
        QStringList rows;
        QStringList params;
        int language;
    };
    const Case cases[] = {
        {{"*BDE*LANGUAGE=3"}, {"LANGUAGE=3"}, 3},
        {{"*BDE*LANGUAGE=two"}, {"LANGUAGE=two"}, 1},
        {{"*BDE*LANGUAGE="}, {"LANGUAGE="}, 1},
        {{"*BDE*X*BDE*Y=1"}, {"XY=1"}, 1},
        {{"*BDE*LANGUAGE=3", "*BDE*LANGUAGE=2"}, {"LANGUAGE=3", "LANGUAGE=2"}, 3},
        {{"*BDE*LANGUAGE=9"}, {"LANGUAGE=9"}, 1},
    };
    for (const Case& c : cases) {
        writeSession(database, c.rows);
        // DBSync runs again for each case on the same module, so this also checks that parameters
        // are replaced and never added to those of the case before.
        module::DBSync(database.handle());
        EXPECT_EQ(module::dataModule().Database1.params(), c.params) << c.rows.join(',').toStdString();
        EXPECT_EQ(module::dataModule().siLangDispatcher_Main.activeLanguage(), c.language)
            << c.rows.join(',').toStdString();
    }
}

// Pins the limit at three hours inclusive, in both directions. With the server at 46000.5, a local
// clock of 46000.375 or 46000.625 still opens the window, and one minute further out gives the
// warning instead. These eighths of a day are exact in binary, so rounding cannot blur the limit
// itself.
TEST_F(ModuleTest, ClockCheckOfTheModalWindow)
{
    startAndSync();
    database.freezeServerClock(kServer);
    struct Case {
        const char* label;
        double local;
        bool shown;
    };
    const Case cases[] = {
        {"threeHoursBehindServer", kServer - 0.125, true},
        {"threeHoursAheadOfServer", kServer + 0.125, true},
        {"serverThreeHoursOneMinuteAhead", kServer - 0.125 - kMinute, false},
        {"serverThreeHoursOneMinuteBehind", kServer + 0.125 + kMinute, false},
    };
    for (const Case& c : cases) {
        // The recorded prompts pile up across calls, and the sizes checked below are meant for one
        // case only.
        prompts.messages.clear();
        prompts.modalWindows.clear();
        QString caption;
        // The caption is read while the window is up, because a modal window is already freed when
        // the export returns.
        prompts.onModal = [&](QWidget& w) { caption = w.windowTitle(); };
        module::setLocalClock([&] { return c.local; });
        // Taken before the call and compared after it, so a window left behind on either path,
        // shown or refused, would raise the count.
        const int owned = ui::Application::instance().ownedCount();
        module::Ex_F_REstoqueGeral(true);
        EXPECT_EQ(prompts.modalWindows.size(), c.shown ? 1u : 0u) << c.label;
        EXPECT_EQ(prompts.messages.size(), c.shown ? 0u : 1u) << c.label;
        if (!c.shown)
            EXPECT_EQ(prompts.lastText(), QString::fromUtf8(module::kClockWarning));
        else
            EXPECT_EQ(caption, QString::fromUtf8(module::kReportCaption));
        EXPECT_EQ(ui::Application::instance().ownedCount(), owned) << c.label << ": the window is freed";
        EXPECT_TRUE(module::objects().F_REstoqueGeral.isNull()) << c.label;
    }
}

TEST_F(ModuleTest, NonModalWindowIsShownWhateverTheClocks)
{
    startAndSync();
    database.freezeServerClock(kServer);
    // A whole day ahead, far beyond the three hours that stop the modal window, so an empty
    // message list shows that this path does not apply the clock check.
    module::setLocalClock([] { return kServer + 1; });
    module::Ex_F_REstoqueGeral(false);
    module::Ex_F_REstoqueGeral(false);
    EXPECT_TRUE(prompts.messages.empty());
    QPointer<QWidget> window = module::objects().F_REstoqueGeral;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The test ends the module itself, in the order TearDown uses, and then clears started so that
    // TearDown does not do it a second time.
    module::LibExit();
    module::unload();
    started = false;
    EXPECT_TRUE(window.isNull()) << "unloading frees the non-modal windows";
}

TEST_F(ModuleTest, ServerDateFailureLeavesTheExportWithTheError)
{
    // No DBSync: the database is not connected.
    EXPECT_THROW(module::Ex_F_REstoqueGeral(true), std::exception);
    // The failure must not leave a half-opened window registered with the module.
    EXPECT_TRUE(module::objects().F_REstoqueGeral.isNull());
}

TEST_F(ModuleTest, LibExitFreesTheModuleObjectsAndTheHandler)
{
    startAndSync();
    // QPointer turns null when its object is deleted, which lets the test see that LibExit really
    // freed the dialog.
    QPointer<module::TF_Erro> erro = module::objects().F_Erro;
    module::LibExit();
    EXPECT_TRUE(erro.isNull());
    EXPECT_TRUE(module::objects().DataModule_Library.isNull());
    EXPECT_TRUE(module::objects().F_PesquisaGlobal5.isNull());
    EXPECT_FALSE(ui::Application::instance().hasExceptionHandler());
    // An exception after LibExit must not reach the freed dialog.
    EXPECT_FALSE(ui::Application::instance().dispatch([] { throw std::runtime_error("late"); }));
    module::unload();
    started = false;
}

} // namespace

namespace {

using testing_support::ModuleTest;

// A connection of the module's own (not the host's) runs the set-up: role,
// session conventions and the default company.
TEST_F(ModuleTest, OwnConnectionSetsRoleConventionsAndCompany)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("own.db");
    {
        hostdb::CreateOptions options;
        options.settings.rolePassword = QStringLiteral("RIGHT-PASSWORD-29");
        options.data = hostdb::CreateOptions::Data::Fixture;
        hostdb::createDatabase(file, options);
    }
    // The installer has to be in place before the open() calls below. It is not tied to this
    // fixture, so it is taken out again at the end, or it would carry over into later tests.
    db::setServerInstaller(hostdb::installRoutines);
    auto& d = module::dataModule().Database1;
    // For a connection of the module's own, SERVER NAME carries the path of the database file. The
    // company is 2 so that it differs from the fixture's session row, which says 1.
    d.setParams({"SERVER NAME=" + file, "DEFAULT COMPANY=2"});

    qputenv("EST03_ROLE_PASSWORD", "WRONG-PASSWORD-29");
    try {
        d.open();
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const db::DbError& e) {
        // Neither the message nor the statement carried by the error may contain the password that
        // was tried.
        EXPECT_FALSE(e.message().contains("WRONG-PASSWORD")) << e.message().toStdString();
        EXPECT_FALSE(e.statement().contains("WRONG-PASSWORD")) << e.statement().toStdString();
    }
    // A refused role must leave the connection closed, so that the same object can be opened again
    // with the right password.
    EXPECT_FALSE(d.isConnected());

    qputenv("EST03_ROLE_PASSWORD", "RIGHT-PASSWORD-29");
    d.open();
    EXPECT_EQ(module::EmpresaAtual(), 2);
    qunsetenv("EST03_ROLE_PASSWORD");
    d.close();
    db::setServerInstaller(nullptr);
}

// Languages are numbered from 0 in file order and index 1 is wanted. Three sections therefore give
// Spanish, while a file with one section falls back to index 0.
TEST_F(ModuleTest, LocalizerTakesTheSecondLanguageOfTheFileOrTheLastThereIs)
{
    const struct {
        const char* ini;
        int index;
        const char* text;
    } cases[] = {
        {"[Portuguese]\ngrid=Grade\n[Spanish]\ngrid=Rejilla\n[English]\ngrid=Grid\n", 1, "Rejilla"},
        {"[Portuguese]\ngrid=Grade\n", 0, "Grade"},
    };
    for (const auto& c : cases) {
        QTemporaryDir host;
        QFile f(host.filePath("traducaodevexpress.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.ini);
        // Closing writes out the buffered text. The data module reads the file by its path, so it
        // has to be on disk before the constructor runs.
        f.close();
        module::TDataModule_Library dm(host.path());
        EXPECT_TRUE(dm.cxLocalizer.isActive());
        EXPECT_EQ(dm.cxLocalizer.languageIndex(), c.index);
        EXPECT_EQ(dm.cxLocalizer.text("grid", "Grid"), c.text);
    }
    // The fixture's host folder has no translation file, so the localizer stays inactive and hands
    // back the default text it was given.
    module::TDataModule_Library without(hostDir.path());
    EXPECT_FALSE(without.cxLocalizer.isActive());
    EXPECT_EQ(without.cxLocalizer.text("grid", "built-in"), "built-in");
}

} // namespace

namespace {

// The host program chose Brazilian formats before loading the module.
class ModuleInBrazilianHost : public ModuleTest {
protected:
    // The locale must be set before the base set-up, since the module takes over the host's
    // formats when it starts.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ModuleTest::SetUp();
    }
    // Undoes the set-up in reverse, with the module ended first. FormatSettings holds a locale of
    // its own, so resetting Qt's default alone would leave Brazilian formats to the next test.
    void TearDown() override
    {
        ModuleTest::TearDown();
        QLocale::setDefault(QLocale::system());
        db::FormatSettings::current().locale = QLocale::system();
    }
};

TEST_F(ModuleInBrazilianHost, NumbersShowInTheHostsLocale)
{
    // formatFloat uses the locale's decimal comma but no thousands separator, whereas the locale's
    // own toString groups the digits and pads to the three decimals asked for.
    EXPECT_EQ(db::FormatSettings::current().formatFloat(1234.5), "1234,5");
    EXPECT_EQ(db::FormatSettings::current().locale.toString(2492.43, 'f', 3), "2.492,430");
}

} // namespace
