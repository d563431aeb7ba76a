// Sheet structure read back from the file: a grouped table with a merged
// heading, outline levels, subtotal formulas with their cached values, a
// frozen heading and an auto-filter; widths fitted to what the cells show.
#include "platform/xlsx/Workbook.h"
#include "tests/platform/xlsx/XlsxContents.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using xlsx_test::XlsxContents;

namespace {

// Writes workbooks, saves them and reads the files back through XlsxContents, so that the checks
// see what is in the file. The writer counts rows and columns from 0 while the file uses
// references such as C6, which is row 5, column 2. Cells are written first, then fitColumnWidths()
// measures them, and save() comes last, since the sheet refuses the later changes tried here.
// Reading starts after the workbook's scope has closed.
xlsx::CellStyle style(QString numberFormat, bool bold = false)
{
    xlsx::CellStyle s;
    s.numberFormat = std::move(numberFormat);
    s.bold = bold;
    return s;
}

class SheetStructureTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // The directory and the workbooks in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(SheetStructureTest, AGroupedTableKeepsItsOutlineFormulasHeadingAndFilter)
{
    const xlsx::CellStyle bold = style({}, true);
    const xlsx::CellStyle kilos = style("#,##0.000");
    xlsx::CellStyle total = style("#,##0.000", true);
    total.topBorder = true;
    // Copied from bold before the alignment is set, so the other bold cells stay uncentred.
    xlsx::CellStyle heading = bold;
    heading.align = xlsx::HAlign::Center;
    {
        xlsx::Workbook book(file("grouped.xlsx"));
        xlsx::Sheet& s = book.addSheet("Estoque");
        // The arguments are first row, first column, last row, last column, which gives B1:C1 in
        // the file.
        s.mergeRange(0, 1, 0, 2, QString::fromUtf8("Endereçadas"), heading);
        s.writeText(1, 0, "Produto", bold);
        s.writeText(1, 1, "Caixas", bold);
        s.writeText(1, 2, "Peso", bold);
        s.writeText(2, 0, "Linha 1", bold); // group header
        // Level 0 is set on purpose: the file must then hold no level for this row, as the check
        // of rowLevels shows.
        s.setRowLevel(2, 0);
        s.writeText(3, 0, "Costela");
        s.writeNumber(3, 1, 3, {});
        s.writeNumber(3, 2, 1234.5, kilos);
        s.writeText(4, 0, "Picanha");
        s.writeNumber(4, 1, 2, {});
        s.writeNumber(4, 2, 10.25, kilos);
        s.setRowLevel(3, 1);
        s.setRowLevel(4, 1);
        // The text becomes SUBTOTAL(9,C4:C5), without a leading equals sign. The caller supplies
        // the result to cache, here 1234.5 + 10.25 = 1244.75.
        s.writeFormula(5, 2, "SUBTOTAL(9," + xlsx::Sheet::reference(3, 2) + ":" + xlsx::Sheet::reference(4, 2) + ")",
                       1244.75, total);
        // The first two rows stay in view, so the first cell that scrolls is A3.
        s.freezePanes(2, 0);
        // The range starts at the column titles in row 1, not at the merged heading above them,
        // and includes the total row: A2:C6.
        s.setAutoFilter(1, 0, 5, 2);
        s.fitColumnWidths();
        book.save();
    }
    XlsxContents x(file("grouped.xlsx"));
    const auto cells = x.cells();
    EXPECT_EQ(cells["B1"].value, QString::fromUtf8("Endereçadas"));
    EXPECT_TRUE(cells["B1"].bold);
    EXPECT_TRUE(cells["A2"].bold);
    EXPECT_FALSE(cells["A4"].bold);
    EXPECT_EQ(cells["C4"].value, "1234.5");
    EXPECT_EQ(cells["C4"].format, "#,##0.000");
    EXPECT_EQ(cells["C6"].formula, "SUBTOTAL(9,C4:C5)");
    EXPECT_EQ(cells["C6"].value, "1244.75") << "the cached value shows in readers that do not recalculate";
    EXPECT_TRUE(cells["C6"].bold);

    const xlsx_test::SheetStructure st = x.structure();
    EXPECT_EQ(st.rowLevels, (QMap<int, int>{{3, 1}, {4, 1}})) << "level 0 rows carry no level";
    EXPECT_EQ(st.merges, QStringList{"B1:C1"});
    EXPECT_EQ(st.frozenAt, "A3");
    EXPECT_EQ(st.autoFilter, "A2:C6");

    const auto widths = x.widths();
    // "1,244.750" is the widest thing in column C: nine characters and margin.
    EXPECT_GE(widths.value(2), 11.0);
    // Nine characters and a margin of two give 11; the bound leaves room for the font padding
    // added in the file.
    EXPECT_LT(widths.value(2), 13.0);
    // The merged text has eleven characters and would make column B the wider one if it were
    // measured there; "Caixas" has only six.
    EXPECT_LT(widths.value(1), widths.value(2)) << "the merged heading does not widen its first column";
}

TEST_F(SheetStructureTest, FittedWidthsFollowTheDisplayedText)
{
    struct Case {
        const char* name;
        std::function<void(xlsx::Sheet&)> write;
        double expected; // characters, before the file's font padding
    };
    // The expected width is the length of the displayed text plus 2, held between 6 and 60. The
    // number -1234567.5 shows as "-1,234,567.500", 14 characters, so 16; 12345 with the quoted
    // literal shows as "12345 kg", 8 characters, so 10. A single "a" would give 3 and is raised to
    // 6.
    const std::vector<Case> cases = {
        {"text", [](xlsx::Sheet& s) { s.writeText(0, 0, QString(20, 'x')); }, 22},
        {"thousands and decimals", [](xlsx::Sheet& s) { s.writeNumber(0, 0, -1234567.5, style("#,##0.000")); }, 16},
        {"integer format", [](xlsx::Sheet& s) { s.writeInteger(0, 0, 123456789); }, 11},
        {"date", [](xlsx::Sheet& s) { s.writeDateTime(0, 0, 45000, false); }, 12},
        {"quoted literal", [](xlsx::Sheet& s) { s.writeNumber(0, 0, 12345, style("0\" kg\"")); }, 10},
        {"short text meets the minimum", [](xlsx::Sheet& s) { s.writeText(0, 0, "a"); }, 6},
        {"long text meets the maximum", [](xlsx::Sheet& s) { s.writeText(0, 0, QString(200, 'x')); }, 60},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own file.
        const QString name = file(QStringLiteral("w%1.xlsx").arg(n++));
        {
            xlsx::Workbook book(name);
            xlsx::Sheet& s = book.addSheet("S");
            c.write(s);
            s.fitColumnWidths();
            EXPECT_DOUBLE_EQ(s.columnWidth(0), c.expected) << c.name;
            book.save();
        }
        // The file holds 0.71 more than columnWidth() reports, so the text of 20 characters reads
        // back as about 22.71.
        EXPECT_NEAR(XlsxContents(name).widths().value(0), c.expected + 0.71, 0.01) << c.name;
    }
}

TEST_F(SheetStructureTest, ReferencesAndRefusals)
{
    EXPECT_EQ(xlsx::Sheet::reference(0, 0), "A1");
    EXPECT_EQ(xlsx::Sheet::reference(9, 25), "Z10");
    EXPECT_EQ(xlsx::Sheet::reference(0, 26), "AA1");
    // Column letters have no zero digit: 26 single letters and 676 pairs fill the indices 0 to
    // 701, so 702 is the first with three letters.
    EXPECT_EQ(xlsx::Sheet::columnName(701), "ZZ");
    EXPECT_EQ(xlsx::Sheet::columnName(702), "AAA");

    xlsx::Workbook book(file("bad.xlsx"));
    xlsx::Sheet& s = book.addSheet("S");
    // Outline levels end at 7, so 8 is the first value refused.
    EXPECT_THROW(s.setRowLevel(1, 8), xlsx::XlsxError);
    EXPECT_THROW(s.setRowLevel(-1, 1), xlsx::XlsxError);
    // Rows count from 0, so the last of a sheet's 1048576 rows is 1048575.
    EXPECT_THROW(s.writeFormula(1048576, 0, "1+1", 2), xlsx::XlsxError) << "past the last row of a sheet";
    EXPECT_THROW(s.freezePanes(-1, 0), xlsx::XlsxError);
    // The refused calls must leave the workbook in a state that still saves. From here on the same
    // sheet has to reject changes that were valid before.
    book.save();
    EXPECT_THROW(s.writeNumber(0, 0, 1, style({}, true)), xlsx::XlsxError);
    EXPECT_THROW(s.mergeRange(0, 0, 0, 1, "late"), xlsx::XlsxError);
    EXPECT_THROW(s.setRowLevel(0, 1), xlsx::XlsxError);
}

} // namespace
