// The report as a spreadsheet over a small stock-by-line-and-contract
// layout: the filter summary the header event wrote, the merged column-group
// headings, captions with a frozen pane and an auto-filter, typed cells in
// the layout's formats, each group an outline level whose subtotal formulas
// recompute to the sums taken independently from the data, the label lists
// one level deeper, and a cancelled run that leaves no file.
#include "reports/stock/sheet/ReportSheet.h"
#include "reports/stock/sheet/SheetPlan.h"

#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/io/OutputTarget.h"
#include "platform/report/Report.h"
#include "tests/platform/xlsx/XlsxContents.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace report;
using xlsx_test::Cell;
using xlsx_test::XlsxContents;

namespace {

// The sheet written to a file, as the output path writes it: committed only
// when the writing was not cancelled.
bool writeSheetFile(report::Layout& layout, const QString& path, const stock::SheetOptions& options = {})
{
    io::OutputTarget target(path);
    // Returning before the commit is what keeps a cancelled run from replacing the file already at
    // path.
    if (!stock::writeReportSheet(layout, target, options))
        return false;
    target.commit();
    return true;
}

// Column lefts and widths as on the printed page (mm from the margin).
struct Col {
    const char* caption;
    const char* field;
    const char* format;
    double left, width;
};
// The order here is the sheet's column order, A to J. A format that starts with # marks a number,
// and build() decides blanking and totals from that. Cx and Kg repeat as captions, so only the
// headings printed above them tell the pairs apart.
const Col kColumns[] = {
    {"Produto", "CODIGO_PRODUTO", "", 0, 13.5},
    {"Descrição", "DESCRICAO_PRODUTO", "", 14.6, 50},
    {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", 66, 16},
    {"Cx", "CAIXAS_NAO_END", "#,0;-#,0", 85.2, 7.4},
    {"Kg", "PESO_NAO_END", "#,0.000;-#,0.000", 100.8, 16.4},
    {"Cx", "CAIXAS_END", "#,0;-#,0", 118.8, 9.5},
    {"Kg", "PESO_END", "#,0.000;-#,0.000", 138.4, 15.9},
    {"Cx", "CAIXAS", "#,0;-#,0", 155.0, 8.2},
    {"Kg", "PESO", "#,0.000;-#,0.000", 173.3, 15.9},
    {"Média", "MEDIA", "#,0.00;-#,0.00", 190.0, 7.4},
};

// The constructor fills an in-memory database, builds the layout over it and opens the main query,
// so a test only has to set analytic if it wants label rows and then write the sheet. Expected
// totals come from sum(), which asks the table directly and shares no arithmetic with the sheet.
class ReportSheetTest : public ::testing::Test {
protected:
    ReportSheetTest() : database("Sheet_Base"), main(&database), labels(&database), report("ppReport_Linha")
    {
        // The locale is process-wide state, so it is pinned here: the label weights are expected
        // as printed text with a decimal comma.
        db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
        sqlite3_open(":memory:", &handle);
        // The queries were bound to the database in the initialiser list, but neither may open
        // before the handle is attached.
        database.attachHandle(handle);
        // Inserting NULL into seq lets SQLite assign the next integer, so seq records the order of
        // insertion.
        exec("CREATE TABLE stock(seq INTEGER PRIMARY KEY, SEQUENCIAL_LINHA INTEGER, DESCRICAO_LINHA TEXT, ID_ORDEM_VENDA INTEGER,"
             " ORDEM_VENDA TEXT, CODIGO_PRODUTO INTEGER, DESCRICAO_PRODUTO TEXT, DATA_PRODUCAO DATE, CAIXAS_NAO_END REAL,"
             " PESO_NAO_END REAL, CAIXAS_END REAL, PESO_END REAL, CAIXAS REAL, PESO REAL, MEDIA REAL)");
        exec("CREATE TABLE labels(CODIGO_PRODUTO INTEGER, NUMERO_CAIXA INTEGER, PESO REAL)");
        // Two lines; line 1 has orders 10 and 11, line 2 has order 20.
        int product = 100;
        // Products are numbered straight through the orders: 100 to 102 in order 10, 103 and 104
        // in order 11, 105 to 108 in order 20.
        for (auto [line, order, count] : {std::tuple{1, 10, 3}, {1, 11, 2}, {2, 20, 4}})
            for (int i = 0; i < count; ++i, ++product) {
                // Every third product gets zero here, which exercises the blank-when-zero columns.
                // Product 100 gets 100 % 7 + 1 = 3 boxes not addressed and 100 % 5 + 1 = 1
                // addressed, so its row holds 4 boxes and 3 * 12.345 + 10.5 = 47.535 kg. Product
                // 102 is divisible by 3 and gets 0 and 3.
                const double notAddressed = product % 3 == 0 ? 0 : product % 7 + 1;
                const double addressed = product % 5 + 1;
                exec(QStringLiteral("INSERT INTO stock VALUES(NULL, %1, 'LINHA %1', %2, 'OV %2', %3, 'Produto %3', %4,"
                                    " %5, %6, %7, %8, %9, %10, %11)")
                         .arg(line).arg(order).arg(product).arg(45000 + product)
                         .arg(notAddressed).arg(notAddressed * 12.345, 0, 'f', 3)
                         .arg(addressed).arg(addressed * 10.5, 0, 'f', 3)
                         .arg(notAddressed + addressed).arg(notAddressed * 12.345 + addressed * 10.5, 0, 'f', 3)
                         .arg(11.2));
                // Two labels per product, numbered from ten times its code: product 100 has 1000
                // at 900 kg and 1001 at 901 kg. The weights are far larger than the box counts, so
                // a label that slipped into a total would show.
                for (int b = 0; b < 2; ++b)
                    exec(QStringLiteral("INSERT INTO labels VALUES(%1, %2, %3)").arg(product).arg(product * 10 + b).arg(900 + b));
            }
        // Groups break when their field changes from one row to the next, so rows of one line and
        // order must arrive together; insertion order guarantees that.
        main.setText("SELECT * FROM stock ORDER BY seq");
        labels.setText("SELECT * FROM labels WHERE CODIGO_PRODUTO = :PRODUTO ORDER BY NUMERO_CAIXA");
        // The pipeline and the events refer to main, so the layout is built before the query
        // opens; fields are looked up by name only when a band prints.
        build();
        main.open();
    }
    ~ReportSheetTest() override
    {
        // Queries close before the connection, since sqlite3_close refuses a handle that still has
        // unfinalized statements.
        main.close();
        labels.close();
        database.close();
        sqlite3_close(handle);
    }
    void exec(const QString& sql)
    {
        // A fatal assertion leaves only this helper, not its caller, so after a failed statement
        // the setup carries on with the failure recorded.
        ASSERT_EQ(sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
    }
    double sum(const QString& field, const QString& where = "1")
    {
        sqlite3_stmt* st = nullptr;
        // TOTAL gives 0.0 where SUM would give NULL for no rows, and the default condition 1 takes
        // the whole table. An aggregate without GROUP BY returns exactly one row, so a single step
        // is enough.
        sqlite3_prepare_v2(handle, QStringLiteral("SELECT TOTAL(%1) FROM stock WHERE %2").arg(field, where).toUtf8().constData(), -1, &st, nullptr);
        sqlite3_step(st);
        const double v = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        return v;
    }

    // Positions matter as much as contents, because the sheet's columns and merged headings are
    // worked out from where the elements stand on the page. The header elements at 10 and 23 mm
    // become the filter summary, those at 29 mm the group headings and those at 34 mm the
    // captions.
    void build()
    {
        Layout& l = report.layout();
        l.pipeline = std::make_unique<Pipeline>("ppDBPipeline_Linha", &main);
        Band& header = l.pageHeader;
        header.height = 40;
        header.add<Label>("ppLabelTitulo", QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)")).setBounds(90, 0, 107, 6);
        header.add<Label>("ppLabelLinhaCap", "Linha:").setBounds(0, 10, 20, 4);
        // Kept by reference because the header event rewrites this caption; the test then checks
        // that the sheet shows the new text and not <Todas>.
        auto& lineValue = header.add<Label>("ppLblLinha", "<Todas>");
        lineValue.setBounds(21, 10, 60, 4);
        header.add<Label>("ppLabelMixCap", "Mix de Produto:").setBounds(100, 10, 30, 4);
        header.add<Label>("ppLblMix", "<Todas>").setBounds(131, 10, 60, 4);
        header.add<Label>("ppLabelOpcao", QString::fromUtf8("Listar Somente Caixas em Câmaras Disponíveis para Venda")).setBounds(100, 23, 90, 4);
        // Spans 85.2 to 118.8 mm, which covers the Cx and Kg columns at 85.2 and 100.8 and ends
        // where the next Cx begins. That is why the sheet merges D5:E5 and leaves F out.
        header.add<Label>("ppLabelNaoEnd", QString::fromUtf8("Não Endereçadas")).setBounds(85.2, 29, 33.6, 4);
        header.add<Label>("ppLabelEnd", QString::fromUtf8("Endereçadas")).setBounds(119.3, 29, 35.5, 4);
        // Ends at 189.7 mm, just short of the average column at 190, so the merge stops at column
        // I.
        header.add<Label>("ppLabelTotal", "TOTAL").setBounds(155.3, 29, 34.4, 4);
        int n = 0;
        for (const Col& c : kColumns)
            header.add<Label>(QStringLiteral("ppCaption%1").arg(n++), QString::fromUtf8(c.caption)).setBounds(c.left, 34, c.width, 4);
        header.beforePrint = [&lineValue, this](Band&) {
            ++headerEvents;
            lineValue.caption = "1 - LINHA 1"; // what the handler puts in place of the design text
        };

        // The line group is added first and so is the outer one; the order group nests inside it
        // and its rows sit one outline level deeper.
        Group& line = l.addGroup("ppGroupLinha");
        line.breakField = "SEQUENCIAL_LINHA";
        line.header.add<Label>("ppLabelL", "Linha").setBounds(0, 0, 15, 5);
        line.header.add<DBText>("ppDBTextL", "DESCRICAO_LINHA").setBounds(16, 0, 40, 5);
        Group& order = l.addGroup("ppGroupOrdem");
        order.breakField = "ID_ORDEM_VENDA";
        order.header.add<Label>("ppLabelC", "Contrato").setBounds(0, 0, 20, 5);
        order.header.add<DBText>("ppDBTextC", "ORDEM_VENDA").setBounds(21, 0, 40, 5);

        n = 0;
        for (const Col& c : kColumns) {
            auto& t = l.detail.add<DBText>(QStringLiteral("ppDBText%1").arg(n++), c.field);
            t.setBounds(c.left, 0, c.width, 3.5);
            t.displayFormat = c.format;
            // Only the numeric formats start with #, so the texts and the date are left out of
            // blanking.
            t.blankWhenZero = QByteArray(c.format).startsWith("#");
            // Averages are numeric but adding them up means nothing, which leaves six totalled
            // columns, D to I.
            const bool totalled = t.blankWhenZero && QByteArray(c.field) != "MEDIA";
            if (totalled) {
                // Each calculation resets with the group whose footer holds it, so the same field
                // yields a line subtotal and an order subtotal. The one in the summary has no
                // reset group and runs over the whole report.
                for (Group* g : {&line, &order})
                    g->footer.add<DBCalc>(QStringLiteral("ppDBCalc%1%2").arg(g->name(), c.field), c.field).resetGroup = g->name();
                l.summary.add<DBCalc>(QStringLiteral("ppDBCalcTotal%1").arg(c.field), c.field);
            }
        }
        // The label list has its own pipeline over the labels query and its own title and column
        // header, which share one sheet row above the labels.
        auto& sub = l.detail.add<SubReport>("ppSRL");
        Layout& child = sub.child();
        child.pipeline = std::make_unique<Pipeline>("ppDBPipeline_LinhaAna", &labels);
        child.title.add<Label>("ppLblEtiquetas", "Etiquetas").setBounds(0, 0, 40, 4);
        child.columnHeader.add<Label>("ppLblN", "N.").setBounds(0, 0, 20, 3.5);
        child.columnHeader.add<Label>("ppLblPeso", "Peso").setBounds(22, 0, 20, 3.5);
        child.detail.add<DBText>("ppDBTextCaixa", "NUMERO_CAIXA").setBounds(0, 0, 20, 3.2);
        auto& weight = child.detail.add<DBText>("ppDBTextPeso", "PESO");
        weight.setBounds(22, 0, 20, 3.2);
        weight.displayFormat = "#,0.000;-#,0.000";
        // Runs before each product row prints, while main still stands on that row. The analytic
        // flag is read here and not when the layout is built, so a test can set it after the
        // constructor has run.
        l.detail.beforePrint = [this, &sub](Band&) {
            sub.visible = analytic;
            // The list is closed, given the current product and opened again; otherwise it would
            // go on showing the labels of the product before.
            labels.close();
            labels.setFloat("PRODUTO", main.fieldByName("CODIGO_PRODUTO").asFloat());
            labels.open();
        };
    }

    // Returns the 1-based sheet row of the first cell holding exactly this text, or -1 when there
    // is none; B12 gives 12. The map is walked in string order of the references, so A10 comes
    // before A9 and a text that occurs twice is found in the leftmost column.
    int rowOf(const QMap<QString, Cell>& cells, const QString& text)
    {
        // This order matters for TOTAL, which is also the merged heading in H5: a total label in a
        // column left of H is met first.
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->value == text)
                return QString(it.key()).remove(QRegularExpression("[A-Z]")).toInt();
        return -1;
    }

    QTemporaryDir dir;
    sqlite3* handle = nullptr;
    db::Database database;
    db::Query main;
    db::Query labels;
    Report report;
    // Off by default, so the summary tests see no label rows unless they ask for them.
    bool analytic = false;
    int headerEvents = 0;
};

TEST_F(ReportSheetTest, HeadingsSummaryAndColumnsComeFromTheLayoutAsPrinted)
{
    const QString path = dir.filePath("estoque.xlsx");
    ASSERT_TRUE(writeSheetFile(report.layout(), path));
    // The header event has to run for its captions to be right, but once only, as the sheet has a
    // single header and no pages.
    EXPECT_EQ(headerEvents, 1);
    XlsxContents x(path);
    const auto cells = x.cells();
    EXPECT_EQ(x.sheetNames, QStringList{"Estoque"});
    EXPECT_EQ(cells["A1"].value, QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)"));
    // Captions and values that share a printed line share a sheet row, from left to right: those
    // at 0, 21, 100 and 131 mm land in A to D.
    EXPECT_EQ(QStringList({cells["A2"].value, cells["B2"].value, cells["C2"].value, cells["D2"].value}),
              QStringList({"Linha:", "1 - LINHA 1", "Mix de Produto:", "<Todas>"}))
        << "the filter summary as the header event left it";
    EXPECT_EQ(cells["A3"].value, QString::fromUtf8("Listar Somente Caixas em Câmaras Disponíveis para Venda"));

    const xlsx_test::SheetStructure st = x.structure();
    // Column J has no heading above it, so there are three merges, not four.
    EXPECT_EQ(st.merges, QStringList({"D5:E5", "F5:G5", "H5:I5"}));
    EXPECT_EQ(cells["D5"].value, QString::fromUtf8("Não Endereçadas"));
    EXPECT_EQ(cells["F5"].value, QString::fromUtf8("Endereçadas"));
    EXPECT_EQ(cells["H5"].value, "TOTAL");
    QStringList captions;
    for (const char* c : {"A6", "B6", "C6", "D6", "E6", "F6", "G6", "H6", "I6", "J6"})
        captions << cells[c].value;
    EXPECT_EQ(captions, QStringList({"Produto", QString::fromUtf8("Descrição"), QString::fromUtf8("Produção"), "Cx", "Kg", "Cx",
                                     "Kg", "Cx", "Kg", QString::fromUtf8("Média")}));
    EXPECT_TRUE(cells["A6"].bold);
    // The pane freezes above and left of this cell, so A7 keeps rows 1 to 6, down to the captions,
    // in view.
    EXPECT_EQ(st.frozenAt, "A7");
    const int last = rowOf(cells, "TOTAL");
    // The filter range runs from the caption row through the grand total row.
    EXPECT_EQ(st.autoFilter, QStringLiteral("A6:J%1").arg(last));

    // The first product row, under "Linha LINHA 1" and "Contrato OV 10".
    EXPECT_EQ(cells["A7"].value, "Linha LINHA 1");
    EXPECT_EQ(cells["A8"].value, "Contrato OV 10");
    EXPECT_EQ(cells["A9"].kind, "number");
    EXPECT_EQ(cells["A9"].value, "100");
    EXPECT_EQ(cells["B9"].value, "Produto 100");
    // Dates are stored as day numbers, 45000 + 100 for the first product, and become dates only
    // through the cell format.
    EXPECT_EQ(cells["C9"].value, "45100");
    EXPECT_EQ(cells["C9"].format, "dd/mm/yyyy");
    // The empty third section is the one spreadsheets apply to zero, so the cell looks blank while
    // its value stays numeric.
    EXPECT_EQ(cells["E9"].format, "#,##0.000;-#,##0.000;") << "blank when zero, yet a number that adds up";
    EXPECT_EQ(cells["J9"].format, "#,##0.00;-#,##0.00;");
    EXPECT_FALSE(cells.contains("K9"));
    const auto widths = x.widths();
    // Widths are indexed from zero, so 1 is column B; "Produto 100" is 11 characters long.
    EXPECT_GE(widths.value(1), 11.0) << "the description column fits its text";
}

TEST_F(ReportSheetTest, GroupsAreOutlineLevelsWithSubtotalsThatAddUp)
{
    const QString path = dir.filePath("estoque.xlsx");
    ASSERT_TRUE(writeSheetFile(report.layout(), path));
    XlsxContents x(path);
    const auto cells = x.cells();
    const auto levels = x.structure().rowLevels;

    struct Expect {
        QString heading;
        QString where;
        int level;
    };
    // The level is the depth of the group: lines at 0, orders at 1, which leaves the product rows
    // at 2.
    const std::vector<Expect> groups = {
        {"Linha LINHA 1", "SEQUENCIAL_LINHA = 1", 0}, {"Contrato OV 10", "ID_ORDEM_VENDA = 10", 1},
        {"Contrato OV 11", "ID_ORDEM_VENDA = 11", 1}, {"Linha LINHA 2", "SEQUENCIAL_LINHA = 2", 0},
        {"Contrato OV 20", "ID_ORDEM_VENDA = 20", 1},
    };
    const QStringList totalled = {"D", "E", "F", "G", "H", "I"};
    const QStringList fields = {"CAIXAS_NAO_END", "PESO_NAO_END", "CAIXAS_END", "PESO_END", "CAIXAS", "PESO"};
    for (const Expect& g : groups) {
        const int head = rowOf(cells, g.heading);
        // The subtotal row repeats its heading after "Total ", and rowOf compares whole texts, so
        // the heading and the subtotal are not confused.
        const int foot = rowOf(cells, "Total " + g.heading);
        ASSERT_GT(head, 0) << g.heading.toStdString();
        ASSERT_GT(foot, head) << g.heading.toStdString();
        // rowLevels counts from zero while sheet rows count from 1, hence the shift by one here
        // and below.
        EXPECT_EQ(levels.value(head - 1), g.level) << g.heading.toStdString();
        EXPECT_EQ(levels.value(foot - 1), g.level) << g.heading.toStdString();
        // Rows strictly between heading and subtotal must be deeper than both, or collapsing the
        // group would leave some of them showing.
        for (int r = head + 1; r < foot; ++r)
            EXPECT_GT(levels.value(r - 1), g.level) << "row " << r << " lies inside " << g.heading.toStdString();
        for (int i = 0; i < totalled.size(); ++i) {
            const Cell c = cells[totalled[i] + QString::number(foot)];
            // The range leaves out the heading and the subtotal itself: with the heading in row 8
            // and the subtotal in row 12, column D holds SUBTOTAL(9,D9:D11). Function 9 is a sum
            // that skips other SUBTOTAL cells in its range, so a line can span its orders'
            // subtotals without counting them twice.
            EXPECT_EQ(c.formula, QStringLiteral("SUBTOTAL(9,%1%2:%1%3)").arg(totalled[i]).arg(head + 1).arg(foot - 1));
            const double expected = sum(fields[i], g.where);
            // The cached value is what a reader sees without recalculating, and the formula is
            // what takes over afterwards, so both are held to the sum from the table.
            EXPECT_NEAR(c.value.toDouble(), expected, 1e-6) << "cached " << g.heading.toStdString() << " " << fields[i].toStdString();
            EXPECT_NEAR(xlsx_test::subtotalOf(cells, c.formula), expected, 1e-6) << "recomputed " << g.heading.toStdString();
        }
        EXPECT_FALSE(cells.contains("J" + QString::number(foot))) << "averages are not totalled";
    }
    const int total = rowOf(cells, "TOTAL");
    EXPECT_EQ(levels.value(total - 1), 0);
    for (int i = 0; i < totalled.size(); ++i) {
        const Cell c = cells[totalled[i] + QString::number(total)];
        // Starts at row 7, the first below the captions, and runs over every group. For
        // CAIXAS_NAO_END the lines give 20 and 5, so the total must be 25 and not a multiple of
        // it.
        EXPECT_EQ(c.formula, QStringLiteral("SUBTOTAL(9,%1%2:%1%3)").arg(totalled[i]).arg(7).arg(total - 1));
        EXPECT_NEAR(c.value.toDouble(), sum(fields[i]), 1e-6);
        EXPECT_NEAR(xlsx_test::subtotalOf(cells, c.formula), sum(fields[i]), 1e-6) << "the grand total skips the subtotals inside it";
    }
}

TEST_F(ReportSheetTest, AnalyticLabelListsAreRowsOneLevelDeeperThatDoNotAddUp)
{
    // Must be set before writing, since the detail event reads it for each row.
    analytic = true;
    const QString path = dir.filePath("estoque.xlsx");
    ASSERT_TRUE(writeSheetFile(report.layout(), path));
    XlsxContents x(path);
    const auto cells = x.cells();
    const auto levels = x.structure().rowLevels;
    const int product = rowOf(cells, "Produto 100");
    ASSERT_GT(product, 0);
    EXPECT_EQ(levels.value(product - 1), 2);
    // The list's title and column captions share the row right under the product, shifted to start
    // at column B.
    EXPECT_EQ(QStringList({cells[QStringLiteral("B%1").arg(product + 1)].value, cells[QStringLiteral("C%1").arg(product + 1)].value,
                           cells[QStringLiteral("D%1").arg(product + 1)].value}),
              QStringList({"Etiquetas", "N.", "Peso"}));
    EXPECT_EQ(cells[QStringLiteral("C%1").arg(product + 2)].value, "1000");
    EXPECT_EQ(cells[QStringLiteral("D%1").arg(product + 2)].value, "900,000") << "labels read as printed";
    EXPECT_EQ(cells[QStringLiteral("D%1").arg(product + 2)].kind, "text");
    // One caption row and two labels follow the product, so the next product comes four rows down.
    for (int r = product + 1; r <= product + 3; ++r)
        EXPECT_EQ(levels.value(r - 1), 3);
    EXPECT_EQ(cells[QStringLiteral("B%1").arg(product + 4)].value, "Produto 101");

    const int total = rowOf(cells, "TOTAL");
    // Column D holds box counts on product rows and label weights on label rows. The weights are
    // text, which SUBTOTAL ignores, so the total stays 25.
    EXPECT_NEAR(xlsx_test::subtotalOf(cells, cells[QStringLiteral("D%1").arg(total)].formula), sum("CAIXAS_NAO_END"), 1e-6)
        << "label numbers under a numeric column stay out of its sums";
}

TEST_F(ReportSheetTest, ACancelledRunLeavesTheOldFile)
{
    const QString path = dir.filePath("estoque.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    stock::SheetOptions options;
    int calls = 0;
    // The first call returns true and the second false, so the run stops after writing has begun
    // and not before it.
    options.progress = [&](int, int) { return ++calls < 2; };
    EXPECT_FALSE(writeSheetFile(report.layout(), path, options));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Hidden files are listed too, so a temporary file left behind would fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"estoque.xlsx"});
}

TEST(SpreadsheetFormat, EngineFormatsBecomeSpreadsheetFormats)
{
    struct Case {
        const char* display;
        bool blankWhenZero;
        const char* expected;
    };
    // A plain #,0 gains the digit grouping a spreadsheet needs, and blanking adds an empty zero
    // section. With a single section, as in #,0.0, the negative one is written out first so that
    // the empty one lands in third place. Dates ignore the blanking flag, and minutes change from
    // nn to mm.
    const Case cases[] = {
        {"#,0;-#,0", false, "#,##0;-#,##0"},
        {"#,0.000;-#,0.000", true, "#,##0.000;-#,##0.000;"},
        {"#,0.0", true, "#,##0.0;-#,##0.0;"},
        {"dd/mm/yyyy", false, "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn", true, "dd/mm/yyyy hh:mm"},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stock::spreadsheetFormat(c.display, c.blankWhenZero), c.expected) << c.display;
}

} // namespace
