// est03-report as a script runs it: a separate process with no display, on a
// host database file whose server clock stands at the fixture's day. Its CSV
// for every break carries the totals the independent computation finds, its
// label lines add up to each row's boxes, and each exit status means what it
// says, a failed run leaving no file behind.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/SummaryStock.h"

#include "reports/stock/core/Variants.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using namespace stocktest;
using namespace clitest;

namespace {

// Cells stay as text and are found by column name, so the tests do not depend on the order in
// which the program writes its columns.
struct Csv {
    QStringList header;
    QList<QStringList> rows;
    // A column missing from the header gives index -1, for which value() returns an empty string,
    // so a misspelt name reads as an empty cell and not as an error. The row is not checked:
    // callers must keep it below rows.size().
    QString at(int row, const QString& column) const { return rows[row].value(header.indexOf(column)); }
};

// One pass over the text, with the quoted flag deciding whether a comma or line feed separates or
// belongs to the field. For example a,"b, ""c""" and a line feed give the two fields a and b, "c".
// A line is stored only when its line feed is met, so the input has to end with one for its last
// row to count.
Csv parseCsv(const QByteArray& bytes)
{
    Csv csv;
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one quote in the field. This must be tested before the
            // closing quote below, or the first of the pair would end the field; the extra step of
            // i skips the second.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\n') {
            fields << field;
            field.clear();
            lines << fields;
            // A carriage return outside quotes is dropped, so lines ending in CR LF and in LF
            // alone parse alike. Inside quotes it is part of the field and stays.
            fields.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // takeFirst() must not be called on an empty list: output without a complete line leaves both
    // header and rows empty.
    if (!lines.isEmpty()) {
        csv.header = lines.takeFirst();
        csv.rows = lines;
    }
    return csv;
}

// A cell as the group keys of the computation write it.
QString keyOf(const QString& cell)
{
    // Anchored at both ends, so that only a cell that is wholly a date, with or without a time, is
    // taken for one. Text that merely contains a date falls through to the number test.
    static const QRegularExpression date(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( \\d{2}:\\d{2}:\\d{2})?$"));
    if (cell.isEmpty())
        return QStringLiteral("-");
    // A date alone has 10 characters and gets midnight appended, so one format parses both shapes:
    // 2026-03-02 is read as 2026-03-02 00:00:00. The day number then goes through the same keyText
    // as any other number.
    if (const auto m = date.match(cell); m.hasMatch()) {
        const QDateTime t = QDateTime::fromString(cell.size() > 10 ? cell : cell + QStringLiteral(" 00:00:00"),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return keyText(OptReal(db::dayNumberFromDateTime(t)));
    }
    bool number = false;
    // Going through a double makes the key independent of how the number was written: 10 and 10.0
    // give the same text. A cell that is no number is its own key.
    const double v = cell.toDouble(&number);
    return number ? keyText(OptReal(v)) : cell;
}

double value(const Csv& csv, int row, const QString& column) { return csv.at(row, column).toDouble(); }

// Rebuilds the totals from the program's output in the same Groups form that
// SummaryStock::expected returns, so that a test can compare the two with a single equality.
Groups groupsOf(const Csv& csv, const SummaryDefinition& s)
{
    Groups groups;
    for (int r = 0; r < csv.rows.size(); ++r) {
        QStringList key;
        // The key parts follow the order of keyColumns, not that of the CSV header.
        for (const QString& c : s.keyColumns)
            key << keyOf(csv.at(r, c));
        // Rows that agree in every key column share one Totals and add up in it, and rows counts
        // how many CSV rows went in.
        Totals& t = groups[key];
        ++t.rows;
        t.caixas += qint64(value(csv, r, "CAIXAS"));
        t.peso += value(csv, r, "PESO");
        // The column holding the pieces is named by the definition, unlike CAIXAS and PESO, which
        // are fixed here.
        t.pecas += value(csv, r, s.pecas);
        // Only an addressed summary has the columns read here; for the others these totals are
        // left untouched.
        if (s.addressed) {
            t.caixasEnd += qint64(value(csv, r, "CAIXAS_END"));
            t.pesoEnd += value(csv, r, "PESO_END");
            t.pecasEnd += value(csv, r, s.pecasEnd);
        }
    }
    return groups;
}

// The database and the totals loaded from it are made once and shared by all tests of the suite,
// so a test must not change them. A test that needs other data makes its own database, as the
// interrupted run does.
class ReportCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the folder gives the path, the file must exist before it is opened,
        // and the stock is read through that handle. The handle is local, so it is gone before the
        // first test starts the program on the file.
        dir = new QTemporaryDir;
        path = new QString(dir->filePath(QStringLiteral("fixture.db")));
        createFixtureFile(*path);
        hostdb::SqliteHandle handle = hostdb::openDatabase(*path);
        stock = new SummaryStock(SummaryStock::load(handle.get()));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the fixture file and whatever
        // the tests wrote there, so it goes last.
        delete stock;
        delete path;
        delete dir;
    }

    // Runs the program with no display and the installation's password.
    static Result run(const QStringList& arguments, bool withPassword = true)
    {
        return runReportProgram(arguments, jobEnvironment(dir->path(), withPassword));
    }
    // The extra arguments come last, which lets a case end the command line with an option that
    // has no value after it.
    static QStringList on(const QString& breakName, const QStringList& more = {})
    {
        return QStringList{QStringLiteral("--db"), *path, QStringLiteral("--break"), breakName} + more;
    }

    // Pointers, filled in SetUpTestSuite, so that no folder is created while the program's static
    // objects are being initialised.
    static QTemporaryDir* dir;
    static QString* path;
    static SummaryStock* stock;
};
QTemporaryDir* ReportCli::dir = nullptr;
QString* ReportCli::path = nullptr;
SummaryStock* ReportCli::stock = nullptr;

struct BreakName {
    stock::Break quebra;
    const char* name;
};
// The order is part of the test data: ListsTheBreaksWithTheWindowsCaptions compares line i of the
// program's list with entry i here. A new break needs its entry at the same place as in that list.
const BreakName kBreaks[] = {
    {stock::Break::Linha, "line"},
    {stock::Break::Contrato, "contract"},
    {stock::Break::DataProducao, "production-date"},
    {stock::Break::DataEmbalagem, "packing-date"},
    {stock::Break::Produto, "product"},
    {stock::Break::Camara, "chamber"},
    {stock::Break::Rastreabilidade, "traceability"},
    {stock::Break::ProdutoValidade, "product-validity"},
    {stock::Break::ProdutoSif, "product-sif"},
    {stock::Break::FamiliaGrupo, "family-group"},
    {stock::Break::TipoConservacao, "conservation"},
    {stock::Break::ClassificacaoAbate, "slaughter-class"},
    {stock::Break::Nomenclatura, "nomenclature-line"},
    {stock::Break::LoteSeparacao, "separation-lot"},
    {stock::Break::CamaraEndereco, "chamber-address"},
    {stock::Break::Almoxarifado, "warehouse"},
    {stock::Break::DataFornecedor, "production-date-supplier"},
};

// The filters a break is run with: carcass stock only where the break
// demands it.
stock::StockFilters filtersOf(const BreakName& b, QStringList& arguments)
{
    // States the same choice twice, once as filters for the computation and once as options
    // appended to arguments for the program. The two must stay equivalent, or the comparison is
    // between different stocks. The label test uses only the appended options and drops the
    // result.
    stock::StockFilters f;
    f.cmbQuebra = b.quebra;
    if (b.quebra == stock::Break::ClassificacaoAbate) {
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        arguments << QStringLiteral("--classes") << QStringLiteral("tendal");
    }
    return f;
}

// For each break the variant's main query selects the summary definition, which tells both sides
// what to group by: the computation when it builds expected, and groupsOf when it folds the CSV.
TEST_F(ReportCli, CsvOfEveryBreakCarriesTheComputedTotals)
{
    for (const BreakName& b : kBreaks) {
        SCOPED_TRACE(b.name);
        QStringList arguments = on(QString::fromLatin1(b.name));
        const stock::StockFilters f = filtersOf(b, arguments);
        const Result r = run(arguments);
        // An ASSERT leaves the whole test, so the first break that fails to run hides the ones
        // after it; the trace names it.
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const Csv csv = parseCsv(r.out);
        const SummaryDefinition& def = summaryDefinition(QString::fromLatin1(stock::variantFor(b.quebra).mainQuery));
        const Groups expected = stock->expected(def, f, fixtureToday());
        // Without this, a break with no expected groups would pass on a CSV that has no rows
        // either.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(groupsOf(csv, def), expected);
    }
}

// Runs the program twice with the same filters, once for the summary rows and once for the labels,
// and joins the two outputs by row number.
TEST_F(ReportCli, LabelLinesOfEveryBreakAddUpToEachRowsBoxes)
{
    for (const BreakName& b : kBreaks) {
        // A variant without an analytic list has no labels to write, so there is nothing to add
        // up.
        if (!stock::variantFor(b.quebra).analyticList)
            continue;
        SCOPED_TRACE(b.name);
        QStringList arguments = on(QString::fromLatin1(b.name), {QStringLiteral("--type"), QStringLiteral("analytic-addressed")});
        filtersOf(b, arguments);
        const Result rows = run(arguments);
        const Result labels = run(arguments + QStringList{QStringLiteral("--format"), QStringLiteral("csv-labels")});
        ASSERT_EQ(rows.status, 0) << rows.err.toStdString();
        ASSERT_EQ(labels.status, 0) << labels.err.toStdString();
        const Csv summary = parseCsv(rows.out);
        const Csv listed = parseCsv(labels.out);
        // The loop below reads line[0] and line[1]. At least one column must follow these two to
        // describe the label.
        ASSERT_GE(listed.header.size(), 3);
        EXPECT_EQ(listed.header.mid(0, 2), (QStringList{"ROW", "LIST"}));
        // Each label line counts as one box of the row it names. ROW starts at 1 while the parsed
        // rows start at 0, so a first row with CAIXAS 3 needs three lines with ROW 1. A row
        // without any label line reads as 0 here and fails unless its CAIXAS is 0 too.
        std::map<int, qint64> perRow;
        for (const QStringList& line : listed.rows) {
            ++perRow[line[0].toInt()];
            EXPECT_TRUE(line[1] == QLatin1String("analytic") || line[1] == QLatin1String("addressed"));
        }
        for (int r = 0; r < summary.rows.size(); ++r)
            EXPECT_EQ(perRow[r + 1], qint64(value(summary, r, "CAIXAS"))) << "row " << r + 1;
    }
}

TEST_F(ReportCli, FiltersAsTheWindowsFieldsHoldThem)
{
    // The filters apply together, and the option values show the three shapes in use: a single
    // number, a from:to range and a comma-separated list.
    const Result r = run(on(QStringLiteral("product"),
                            {"--product", "1001", "--production", "2026-03-01:2026-03-02", "--sif", "1234,4321",
                             "--blocked", "exclude", "--type", "analytic"}));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const Csv csv = parseCsv(r.out);
    // Label 1 alone: product 1001 of the 2nd with SIF 1234, not blocked.
    ASSERT_EQ(csv.rows.size(), 1);
    // Compared as text, so the formatting is checked as well: 10.50 would fail where 10.5 is
    // expected.
    EXPECT_EQ(csv.at(0, "CAIXAS"), "1");
    EXPECT_EQ(csv.at(0, "DATA_PRODUCAO"), "2026-03-02");
    EXPECT_EQ(csv.at(0, "PESO"), "10.5");
}

// In these cases 2 stands for a mistake in the arguments, 3 for filter values the report refuses,
// 4 for a report with no rows, and 5 for a run that could not be carried out, such as one without
// a database or a password.
TEST_F(ReportCli, ExitStatusesAndNoFileFromAFailedRun)
{
    const QString out = dir->filePath(QStringLiteral("out.csv"));
    const QString pdf = dir->filePath(QStringLiteral("out.pdf"));
    // The message is only a fragment that standard error must contain, so the wording around it
    // may change.
    struct Case {
        const char* name;
        QStringList arguments;
        bool password;
        int status;
        const char* message; // on standard error
    };
    // Built inside the test because the arguments use paths known only once the suite is set up.
    // All cases share the same two output paths.
    const Case cases[] = {
        {"UnknownBreak", on("nope", {"-o", out}), true, 2, "unknown break"},
        {"MissingBreak", {"--db", *path, "-o", out}, true, 2, "--break is required"},
        {"LabelsOfASyntheticReport", on("line", {"--format", "csv-labels", "-o", out}), true, 2, "needs --type"},
        // A value the option does not take is the caller's mistake, never a database error.
        {"ProductThatIsNoNumber", on("line", {"--product", "abc", "-o", out}), true, 2, "--product: 'abc'"},
        {"CompanyPastAnyNumber", on("line", {"--company", "99999999999999999999", "-o", out}), true, 2,
         "--company: '99999999999999999999' is out of range"},
        // A scheduled job never reports on less than the list it was given.
        {"LotListWithABadItem", on("line", {"--lots", "1,2;drop", "-o", out}), true, 2, "--lots: '2;drop'"},
        {"SifListWithAnEmptyItem", on("line", {"--sif", "1234,,4321", "-o", out}), true, 2, "--sif: an empty item"},
        {"MovementKindsWithAnEmptyItem", on("line", {"--movement-kinds", "PRD,", "-o", out}), true, 2,
         "--movement-kinds: an empty item"},
        {"BaseDateWithoutADate", on("line", {"--base-date=", "-o", out}), true, 2, "--base-date: '' is not a date"},
        {"BaseDateWithNoValueAtAll", on("line", {"-o", out, "--base-date"}), true, 2, "--base-date"},
        {"StockAgeReversed", on("line", {"--age", "9:3", "-o", out}), true, 3, "Dias Estoque Final não pode ser menor"},
        {"StockAgeReversedToPdf", on("line", {"--age", "9:3", "-o", pdf}), true, 3, "Dias Estoque Final não pode ser menor"},
        {"BaseDateGuard", on("line", {"--base-date", "2026-03-04", "-o", out}), true, 3, "OPERAÇÃO NÃO PERMITIDA!"},
        {"NoRowsForNomenclature", on("nomenclature-line", {"--chamber", "999", "-o", out}), true, 4,
         "Não existe dados para Impressão"},
        {"NoRowsForAddress", on("chamber-address", {"--chamber", "999", "-o", out}), true, 4,
         "não existe dados para ser impresso"},
        {"UnknownLine", on("line", {"--line", "77", "-o", out}), true, 5, "77"},
        {"NoRolePassword", on("line", {"-o", out}), false, 5, "role password"},
        {"MissingFile", {"--db", dir->filePath("none.db"), "--break", "line", "-o", out}, true, 5, "does not exist"},
    };
    // Both files are checked after each case, whichever one it names. A file left by one case
    // would also fail the cases after it, so look at the first failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.arguments, c.password);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A good run on the same path shows that the path can be written, so the missing file above
    // was due to the failures. It has to come after the loop, since it creates out.csv.
    const Result done = run(on("warehouse", {"-o", out}));
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.isEmpty());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("CODIGO_ALMOXARIFADO,"));
}

// This run gets no --db: the list does not depend on a database. Each line is the name, a tab and
// the caption.
TEST_F(ReportCli, ListsTheBreaksWithTheWindowsCaptions)
{
    const Result r = run({"--list-breaks"});
    ASSERT_EQ(r.status, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // The count is asserted first because the loop indexes lines up to kBreakCount.
    ASSERT_EQ(lines.size(), stock::kBreakCount);
    for (int i = 0; i < stock::kBreakCount; ++i)
        EXPECT_EQ(lines[i], QString::fromLatin1(kBreaks[i].name) + u'\t' + stock::breakCaption(kBreaks[i].quebra));
}

TEST_F(ReportCli, WritesTheLayoutAsPdf)
{
    const QString pdf = dir->filePath(QStringLiteral("linha.pdf"));
    const Result r = run(on("line", {"-o", pdf, "--quiet"}));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Started as cron starts it, with no runtime folder, it still says nothing.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // The signature alone could come from a file cut off after its header; the size rules that
    // out.
    EXPECT_GT(file.size(), 1000);
}

// No --format is given where -o is, so the extension alone decides. The one run with --format xlsx
// and no -o must be refused as a usage error.
TEST_F(ReportCli, TheOutputFileNameChoosesTheFormat)
{
    const QString csv = dir->filePath(QStringLiteral("rows.csv"));
    const Result rows = run(on("line", {"-o", csv, "--quiet"}));
    EXPECT_EQ(rows.status, 0) << rows.err.toStdString();
    EXPECT_TRUE(rows.err.isEmpty()) << rows.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().contains("CAIXAS"));

    const QString sheet = dir->filePath(QStringLiteral("rows.xlsx"));
    const Result toStdout = run(on("line", {"--format", "xlsx"}));
    EXPECT_EQ(toStdout.status, 2) << "a spreadsheet needs a file";
    const Result book = run(on("line", {"-o", sheet, "--quiet"}));
    EXPECT_EQ(book.status, 0) << book.err.toStdString();
    EXPECT_FALSE(book.err.contains("linha")) << "--quiet: no progress";
    QFile zip(sheet);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zip.read(2) == "PK") << "an .xlsx file is a zip";
    EXPECT_TRUE(book.err.isEmpty()) << "started with no runtime folder: " << book.err.toStdString();
}

// --quiet is left out here, because the signal waits for progress text to appear.
TEST_F(ReportCli, AnInterruptedRunLeavesTheOldFileAndNoOther)
{
    // A plant whose analytic product report runs to some seventy pages, so
    // that Ctrl-C pressed when the first page shows lands mid-run.
    QTemporaryDir out;
    const QString plant = out.filePath(QStringLiteral("plant.db"));
    hostdb::CreateOptions options;
    options.settings.rolePassword = QString::fromLatin1(kPassword);
    options.sample.labels = 5000;
    hostdb::createDatabase(plant, options);

    const QString pdf = out.filePath(QStringLiteral("stock.pdf"));
    {
        // The inner block closes the file, and so flushes it, before the program starts.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QStringList arguments{"--db", plant, "--break", "product", "--type", "analytic", "-o", pdf};
    const TerminalRun run = runOnTerminal(arguments, jobEnvironment(dir->path()), "gina 1", SIGINT);
    // Without the cue the run never reached the first page, and the checks below would say nothing
    // about an interruption in the middle.
    ASSERT_TRUE(run.cueSeen) << run.output.toStdString();
    // The shell's convention for a process ended by a signal: SIGINT is 2, so the status is 130.
    EXPECT_EQ(run.status, 128 + SIGINT) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("interrupted; no file written")) << run.output.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    // Hidden files are listed too, so a partly written temporary file would appear as a third
    // name.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"plant.db", "stock.pdf"}));
}

} // namespace
