// est03-report's PDF of every break and report type shows, page for page, the
// text the window's preview generates for the same filters on the same
// database: the program is run as a job with no display, its PDF read back
// with pdftotext, and the preview's pages are the report engine's display
// list, with no PDF on that side.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/StockReport.h"

#include "hostdb/HostDatabase.h"
#include "module/data/QueryHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace clitest;

namespace {

// Each page's text in painting order with all white space taken out: where
// two texts touch on the page pdftotext reads them as one word, so words
// cannot be compared, but every character still counts.
using Pages = QStringList;

const QRegularExpression kSpace(QStringLiteral("\\s+"));

QString compact(QString text) { return text.remove(kSpace); }

// The moment both sides print as the printing date and time.
constexpr qint64 kPrintedAt = 1773050400; // 2026-03-09 10:00 UTC

// The session a host opens on the file: the role, then the NLS settings.
class Session {
public:
    explicit Session(const QString& path) : handle_(hostdb::openDatabase(path))
    {
        database_.setTranslator(std::make_shared<sql::OracleTranslator>());
        database_.attachHandle(handle_.get());
        exec(QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY \"%1\"").arg(QLatin1String(kPassword)));
        exec(QStringLiteral("BEGIN VORNA.SET_NLS_PARAMETERS; END;"));
    }
    ~Session() { database_.close(); }
    db::Database& database() { return database_; }

private:
    void exec(const QString& text)
    {
        db::Query q(&database_);
        q.setText(text);
        q.exec();
    }
    hostdb::SqliteHandle handle_;
    db::Database database_{QString::fromLatin1(module::kDatabaseName)};
};

Pages previewPages(db::Database& database, stock::StockFilters filters)
{
    stock::RunState state;
    stock::RunOutcome outcome = stock::runReport(filters, state, {&database, [](const QString&) {}});
    auto* prepared = std::get_if<std::unique_ptr<stock::PreparedReport>>(&outcome);
    if (!prepared || !*prepared)
        return {};
    auto report = stock::buildStockReport(**prepared, database);
    report->clock = [] { return QDateTime::fromSecsSinceEpoch(kPrintedAt); };
    report->generate();
    Pages pages;
    for (const report::Page& page : report->document().pages) {
        pages << compact(page.texts().join(QString()));
    }
    return pages;
}

Pages pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
        texts.removeLast(); // the form feed after the last page
    Pages pages;
    for (const QString& text : texts)
        pages << compact(text);
    return pages;
}

// Equal texts, or where they part with some text of context.
::testing::AssertionResult sameText(const QString& printed, const QString& expected)
{
    if (printed == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < printed.size() && at < expected.size() && printed[at] == expected[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 30);
    return ::testing::AssertionFailure() << "parts at character " << at << " of " << printed.size() << " printed / "
                                         << expected.size() << " previewed\n  printed:   "
                                         << printed.mid(from, 80).toStdString() << "\n  previewed: "
                                         << expected.mid(from, 80).toStdString();
}

const std::pair<stock::TipoRelatorio, const char*> kTypes[] = {{stock::Sintetico, "synthetic"}, {stock::Analitico, "analytic"}};

// The program's name of every break, in the order of breakAt.
QStringList breakNames(const QProcessEnvironment& env)
{
    QStringList names;
    for (const QString& line : QString::fromUtf8(runReportProgram({QStringLiteral("--list-breaks")}, env).out).split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u'\t', 0, 0);
    return names;
}

class PdfPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = jobEnvironment(dir.path());
        env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(kPrintedAt));
        names = breakNames(env);
        ASSERT_EQ(names.size(), stock::kBreakCount);
    }

    // Runs the program on the database at path and compares its PDF with the preview of the same filters.
    void expectSamePages(const QString& path, stock::Break quebra, stock::TipoRelatorio tipo, const char* type)
    {
        const QString name = names[int(quebra)];
        SCOPED_TRACE(name.toStdString() + " " + type);
        const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(name, QLatin1String(type)));
        QStringList arguments{"--db", path, "--break", name, "--type", type, "-o", pdf, "--quiet"};
        if (quebra == stock::Break::ClassificacaoAbate)
            arguments << "--classes" << "tendal";
        const Result r = runReportProgram(arguments, env);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();

        Session session(path);
        const Pages expected = previewPages(session.database(), layouttest::filtersFor(quebra, tipo));
        const Pages printed = pdfPages(pdf);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(printed.size(), expected.size()) << "pages";
        for (qsizetype p = 0; p < expected.size(); ++p)
            EXPECT_TRUE(sameText(printed[p], expected[p])) << "page " << p + 1;
        pages = int(expected.size());
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
    QStringList names;
    int pages = 0; // of the last comparison
};

TEST_F(PdfPreview, EveryBreakAndTypeOnTheFixture)
{
    const QString path = dir.filePath(QStringLiteral("fixture.db"));
    createFixtureFile(path);
    for (int i = 0; i < stock::kBreakCount; ++i)
        for (const auto& [tipo, type] : kTypes)
            expectSamePages(path, stock::breakAt(i), tipo, type);
}

// Reports of many pages, so that every page break is compared too.
TEST_F(PdfPreview, LongReportsOnAGeneratedPlant)
{
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    hostdb::CreateOptions options;
    options.settings.rolePassword = QString::fromLatin1(kPassword);
    options.sample.labels = 2000;
    hostdb::createDatabase(path, options);
    for (const auto& [quebra, tipo, type] : {std::tuple{stock::Break::Contrato, stock::Sintetico, "synthetic"},
                                              std::tuple{stock::Break::Linha, stock::Analitico, "analytic"},
                                              std::tuple{stock::Break::Produto, stock::Analitico, "analytic"}}) {
        expectSamePages(path, quebra, tipo, type);
        EXPECT_GT(pages, 3);
    }
}

} // namespace
