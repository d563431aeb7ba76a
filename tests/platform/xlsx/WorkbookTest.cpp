// The spreadsheet writer: typed cells and widths read back from the file,
// replacing an old file, and failures that leave nothing behind.
#include "platform/xlsx/Workbook.h"
#include "tests/platform/xlsx/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using xlsx_test::XlsxContents;

namespace {

// Runs Workbook against a real folder, a temporary directory that gtest makes anew for each test
// along with the fixture. The tests go through the writer's own order: name a path, add a sheet,
// write cells, save. The result is then judged from disk, either by XlsxContents, which unzips the
// saved file, or by the list of files in the folder. Refusals must arrive as XlsxError.
class WorkbookTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed so that a leftover temporary file with a leading dot is seen too.
    // Subfolders and what they hold are not.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(WorkbookTest, CellsKeepTheirTypesAndSheetItsName)
{
    xlsx::Workbook book(file("out.xlsx"));
    xlsx::Sheet& sheet = book.addSheet(QString::fromUtf8("Relatório"));
    sheet.writeText(0, 0, QString::fromUtf8("Descrição"));
    sheet.writeNumber(1, 0, 12.5);
    sheet.writeInteger(1, 1, 42);
    sheet.writeDateTime(1, 2, 45000.0, false);
    // Date values count days, so the fraction .75 is 18:00. The last argument picks the format
    // with the time.
    sheet.writeDateTime(1, 3, 45000.75, true);
    sheet.writeText(1, 4, QString()); // stays empty
    sheet.setColumnWidth(2, 14);
    book.save();

    XlsxContents x(file("out.xlsx"));
    EXPECT_EQ(x.sheetNames, QStringList{QString::fromUtf8("Relatório")});
    const auto cells = x.cells();
    EXPECT_EQ(cells["A1"].kind, "text");
    EXPECT_EQ(cells["A1"].value, QString::fromUtf8("Descrição"));
    EXPECT_EQ(cells["A2"].kind, "number");
    EXPECT_EQ(cells["A2"].value, "12.5");
    EXPECT_EQ(cells["A2"].format, "");
    EXPECT_EQ(cells["B2"].value, "42");
    EXPECT_EQ(cells["B2"].format, "0");
    EXPECT_EQ(cells["C2"].value, "45000");
    EXPECT_EQ(cells["C2"].format, "dd/mm/yyyy");
    EXPECT_EQ(cells["D2"].value, "45000.75");
    EXPECT_EQ(cells["D2"].format, "dd/mm/yyyy hh:mm:ss");
    // cells() adds an entry for each cell element in the XML, so this shows that a null text
    // writes no element, not even a blank one.
    EXPECT_FALSE(cells.contains("E2"));
    EXPECT_DOUBLE_EQ(x.widths().value(2), 14.0 + 0.7109375) << "widths are stored with the font's padding";
    EXPECT_EQ(entries(), QStringList{"out.xlsx"}) << "no temporary file is left";
}

TEST_F(WorkbookTest, SavingReplacesAnExistingFile)
{
    {
        // The inner scope closes the file, so its bytes are on disk before the workbook replaces
        // them.
        QFile old(file("out.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    xlsx::Workbook book(file("out.xlsx"));
    book.addSheet("S").writeText(0, 0, "new");
    book.save();
    EXPECT_EQ(XlsxContents(file("out.xlsx")).cells()["A1"].value, "new");
    EXPECT_EQ(entries(), QStringList{"out.xlsx"});
}

TEST_F(WorkbookTest, AnUnsavedWorkbookWritesNothing)
{
    {
        // The scope destroys the workbook before the folder is listed, so the destructor is
        // covered as well.
        xlsx::Workbook book(file("out.xlsx"));
        book.addSheet("S").writeNumber(0, 0, 1);
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(WorkbookTest, AnUnwritableFolderFailsAndLeavesNoFile)
{
    // Root too: a folder marked read-only takes no new file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    ASSERT_EQ(chmod(QFile::encodeName(file("locked")).constData(), 0555), 0);
    xlsx::Workbook book(file("locked/out.xlsx"));
    book.addSheet("S").writeText(0, 0, "x");
    EXPECT_THROW(book.save(), xlsx::XlsxError);
    // Mode 0555 still allows listing, and entries() would not look inside this subfolder.
    EXPECT_TRUE(QDir(file("locked")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WorkbookTest, APathUnderAFileFailsAndLeavesNoFile)
{
    {
        QFile plain(file("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    xlsx::Workbook book(file("plain/out.xlsx"));
    book.addSheet("S").writeText(0, 0, "x");
    EXPECT_THROW(book.save(), xlsx::XlsxError);
    EXPECT_EQ(entries(), QStringList{"plain"});
}

TEST_F(WorkbookTest, AMissingFolderFailsWithTheReason)
{
    xlsx::Workbook book(file("missing/out.xlsx"));
    book.addSheet("S").writeText(0, 0, "x");
    // A plain try instead of EXPECT_THROW, because the message has to name the path.
    try {
        book.save();
        FAIL() << "saved into a folder that does not exist";
    } catch (const xlsx::XlsxError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/out.xlsx"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file("missing")));
}

TEST_F(WorkbookTest, BadInputIsRefused)
{
    xlsx::Workbook book(file("out.xlsx"));
    // Excel allows 31 characters in a sheet name, so 32 is the first length refused.
    EXPECT_THROW(book.addSheet(QString(32, 'x')), xlsx::XlsxError);
    EXPECT_THROW(book.addSheet("a/b"), xlsx::XlsxError);
    xlsx::Sheet& sheet = book.addSheet("S");
    EXPECT_THROW(book.addSheet("S"), xlsx::XlsxError);
    EXPECT_THROW(sheet.writeNumber(-1, 0, 1), xlsx::XlsxError);
    // A sheet has 16384 columns, so the last valid index is 16383.
    EXPECT_THROW(sheet.writeText(0, 20000, "x"), xlsx::XlsxError);
    // The refused calls must leave the workbook usable, as a throw here would fail the test.
    book.save();
    EXPECT_THROW(book.save(), xlsx::XlsxError);
    EXPECT_THROW(sheet.writeText(0, 0, "late"), xlsx::XlsxError);
}

} // namespace
