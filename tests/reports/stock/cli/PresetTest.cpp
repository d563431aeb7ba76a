// est03-report --preset: a filter set saved through the window's own button
// runs from the command line with the report "&Visualiza" shows for it; an
// option beside the preset changes that field, wherever it stands; an
// unknown name is a usage error that lists the saved ones.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "hostdb/HostDatabase.h"
#include "platform/io/OutputTarget.h"
#include "reports/stock/core/FilterSets.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/output/Output.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace stock;

namespace {

// Compares the command-line program with the window by giving both the same database file and the
// same file of saved filter sets, all inside hostDir. Sets are saved in the test's process,
// through the window or FilterSets, and the program reads them in a process of its own. What it
// prints is compared byte for byte with the core's output for the window's filters, or with its
// own output when the same filters are spelled out as options.
class PresetTest : public stocktest::StockWindowTest {
protected:
    void SetUp() override
    {
        // adoptDatabase creates and opens the file under this name, so the name is set before the
        // base set-up runs.
        databaseFile = hostDir.filePath(QStringLiteral("plant.db"));
        StockWindowTest::SetUp();
        // The window and the program share the user's settings folder.
        FilterSetFile::setFile(hostDir.filePath(QStringLiteral("config/est03/filter-sets.json")));
        environment = clitest::jobEnvironment(hostDir.path());
        // setFile above holds for this process only. The program finds the sets through this
        // variable, so the folder here and the path given to setFile must change together.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), hostDir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    }
    // The window runs on the file the program reads.
    void adoptDatabase() override
    {
        clitest::createFixtureFile(databaseFile);
        handle = hostdb::openDatabase(databaseFile);
        // DBSync gets only the raw pointer, so the handle is kept in a member to stay open after
        // this function returns.
        module::DBSync(handle.get());
    }
    clitest::Result report(const QStringList& options)
    {
        return clitest::runReportProgram(QStringList{QStringLiteral("--db"), databaseFile} + options, environment);
    }
    // The output the core gives for the filters of the window's last run.
    QByteArray windowOutput(const char* format)
    {
        // Needs an earlier successful run in the window, since lastPrepared() is null without one.
        // Only the filters are taken from it, and the report is prepared again with a fresh
        // RunState.
        StockFilters f = window->lastPrepared()->filters();
        RunState state;
        RunOutcome outcome = runReport(f, state, {&module::dataModule().Database1, [](const QString&) {}});
        auto* prepared = std::get_if<std::unique_ptr<PreparedReport>>(&outcome);
        // The outcome can hold something other than a report. The marker text then makes the
        // comparison fail with a readable value.
        if (!prepared)
            return "<no report>";
        StockRun run(std::move(*prepared), module::dataModule().Database1);
        output::Job job{run};
        const QString path = hostDir.filePath(QStringLiteral("window.") + QLatin1String(format));
        // The result of formatNamed is dereferenced unchecked, so callers must pass a format name
        // it knows.
        output::writeReport(*output::formatNamed(QLatin1String(format)), job, path);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString databaseFile;
    hostdb::SqliteHandle handle;
    QProcessEnvironment environment;
};

TEST_F(PresetTest, ASetSavedInTheWindowRunsAsTheWindowShowsIt)
{
    showWindow();
    enter(window->edt_empresa, QStringLiteral("1"));
    enter(window->EdtDiasEstoqueIni, QStringLiteral("1"));
    window->chkDesossa->setChecked(false);
    chooseBreak(Break::Contrato);
    window->rgTipoRelatorio->setItemIndex(Analitico);
    // The comma, quotes, accent and slash check that a name survives the JSON file, the command
    // line and the listing unchanged.
    const QString name = QString::fromUtf8("Contrato, \"analítico\" / 1");
    // The answer must be in place before the click on B_SalvarFiltro, which opens the dialog
    // asking for the name.
    prompts.onDialog = [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(name);
        return int(QDialog::Accepted);
    };
    click(window->B_SalvarFiltro);
    click(window->B_Visualiza);
    ASSERT_NE(window->lastPrepared(), nullptr) << messages().join(u'\n').toStdString();
    ASSERT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();

    for (const char* format : {"csv", "csv-labels"}) {
        SCOPED_TRACE(format);
        const clitest::Result r = report({QStringLiteral("--preset"), name, QStringLiteral("--format"), QLatin1String(format)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // Guards against two outputs that are equal only because neither has any rows.
        EXPECT_GT(r.out.count('\n'), 1) << "the fixture has stock for the set";
        EXPECT_EQ(r.out, windowOutput(format));
    }
    const clitest::Result listed = report({QStringLiteral("--list-presets")});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(QString::fromUtf8(listed.out), name + u'\n');
}

TEST_F(PresetTest, OptionsBesideAPresetChangeItsFieldsWhereverTheyStand)
{
    StockFilters set;
    set.edContrato = "501";
    set.cmbQuebra = Break::Contrato;
    set.rgTipoRelatorio = Analitico;
    set.chkDesossa = false;
    FilterSets().save(QStringLiteral("p"), set);

    // The same filters as the set, written as options. --classes names the classes to keep, so
    // chkDesossa = false is expressed by leaving that class out.
    const QStringList spelled{QStringLiteral("--contract"), QStringLiteral("501"), QStringLiteral("--type"),
                              QStringLiteral("analytic"), QStringLiteral("--classes"),
                              QStringLiteral("tendal,miudos,subproduto")};
    const QStringList preset{QStringLiteral("--preset"), QStringLiteral("p")};
    const QStringList byLine{QStringLiteral("--break"), QStringLiteral("line")};
    const QByteArray asSet = report(spelled + QStringList{QStringLiteral("--break"), QStringLiteral("contract")}).out;
    const QByteArray asLine = report(spelled + byLine).out;
    // If the two breaks gave the same text, or both runs failed and printed nothing, the
    // comparisons below would prove nothing.
    ASSERT_NE(asSet, asLine);
    EXPECT_EQ(report(preset).out, asSet);
    EXPECT_EQ(report(preset + byLine).out, asLine);
    // With the option first, this fails if loading the preset overwrites fields already set from
    // the command line.
    EXPECT_EQ(report(byLine + preset).out, asLine);
}

TEST_F(PresetTest, AnUnknownNameIsAUsageErrorThatListsTheSavedOnes)
{
    FilterSets().save(QStringLiteral("Tendal > 10 dias"), StockFilters{});
    FilterSets().save(QStringLiteral("Congelados"), StockFilters{});
    // "tendal" differs from a saved name in case and is only its beginning, so neither a loose nor
    // a partial match may be accepted.
    const clitest::Result r = report({QStringLiteral("--preset"), QStringLiteral("tendal")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("'tendal'")) << r.err.toStdString();
    // The names are expected in alphabetical order, though they were saved the other way round.
    EXPECT_TRUE(r.err.contains("\n  Congelados\n  Tendal > 10 dias\n")) << r.err.toStdString();

    QFile damaged(FilterSetFile().path());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not json");
    // Closing flushes the text, so the program started below reads the damaged content.
    damaged.close();
    // Using a preset and listing them both read the file, so both must stop with status 2 and name
    // its path.
    for (const QStringList& options : {QStringList{QStringLiteral("--preset"), QStringLiteral("x")},
                                        QStringList{QStringLiteral("--list-presets")}}) {
        const clitest::Result bad = report(options);
        EXPECT_EQ(bad.status, 2) << options.join(u' ').toStdString();
        EXPECT_TRUE(bad.err.contains(FilterSetFile().path().toUtf8())) << bad.err.toStdString();
    }
}

} // namespace
