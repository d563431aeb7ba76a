// How a save treats the file it replaces: a full disk leaves the old file
// whole, a read-only file stays, the old mode and symbolic links survive,
// and long names still save.
#include "platform/xlsx/Workbook.h"
#include "tests/platform/xlsx/XlsxContents.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using xlsx_test::XlsxContents;

namespace {

// Saves workbooks over files already in place and then checks the bytes, the permission bits and
// the directory. writeFile() sets up the old file with a chosen mode, saveOneCell() replaces it,
// and XlsxContents reads the new cell back. The directory listings include hidden files, so a
// temporary file left behind by a save would show up. contents() returns nothing for a file it
// cannot open, so a lost file also fails the comparison with the old bytes.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The mode is set with chmod()
// because the process's umask would otherwise take bits away, such as group write from 0664.
void writeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    // Zeroed first, so a failed stat() gives mode 0, which matches none of the expected modes.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

void saveOneCell(const QString& path, const QString& text)
{
    xlsx::Workbook book(path);
    book.addSheet("S").writeText(0, 0, text);
    book.save();
}

TEST(WorkbookFile, AFullDiskKeepsTheOldFileAndLeavesNoPartialOne)
{
    testsupport::SmallDisk disk(64 * 1024);
    const QString target = disk.filePath("out.xlsx");
    writeFile(target, "the old workbook", 0644);
    xlsx::Workbook book(target);
    xlsx::Sheet& sheet = book.addSheet("S");
    // The fixed seed writes the same text on each run.
    QRandomGenerator rng(7);
    // Each row carries two random 64-bit numbers, 16 bytes that cannot be compressed away, so
    // 20000 rows need about 320000 bytes against a disk of 65536.
    for (int r = 0; r < 20000; ++r) // random text does not compress below the disk's size
        sheet.writeText(r, 0, QString::number(rng.generate64(), 36) + QString::number(rng.generate64(), 36));
    try {
        // Made only after the sheet is filled, and destroyed as the exception leaves the try
        // block, before the handler's checks run.
        testsupport::SmallDisk::Writing limited(disk);
        book.save();
        FAIL() << "saved more than the disk holds";
    } catch (const xlsx::XlsxError& e) {
        const std::string what = e.what();
        // Either system message for a write beyond the limit is accepted.
        EXPECT_TRUE(what.find("No space left") != std::string::npos || what.find("too large") != std::string::npos) << what;
        // Without its first letter the word matches in either case; a full disk must not be
        // reported as a missing permission.
        EXPECT_EQ(what.find("ermission"), std::string::npos) << what;
    }
    EXPECT_EQ(contents(target), "the old workbook");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});
}

class WorkbookReplacing : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkbookReplacing, AReadOnlyFileIsRefusedAndKept)
{
    // The directory stays writable, so renaming a new file over this one would succeed on POSIX
    // systems. The refusal therefore has to come from looking at the old file's own mode.
    writeFile(file("out.xlsx"), "kept", 0444);
    try {
        saveOneCell(file("out.xlsx"), "new");
        FAIL() << "replaced a read-only file";
    } catch (const xlsx::XlsxError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(file("out.xlsx")), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});
}

TEST_F(WorkbookReplacing, TheOldFilesModeStays)
{
    // Neither mode is the 0644 that a new file gets under the common umask 022, so a replacement
    // created with default permissions would fail both checks.
    writeFile(file("private.xlsx"), "old", 0600);
    writeFile(file("shared.xlsx"), "old", 0664);
    saveOneCell(file("private.xlsx"), "new");
    saveOneCell(file("shared.xlsx"), "new");
    EXPECT_EQ(modeOf(file("private.xlsx")), mode_t(0600));
    EXPECT_EQ(modeOf(file("shared.xlsx")), mode_t(0664));
    EXPECT_EQ(XlsxContents(file("private.xlsx")).cells()["A1"].value, "new");
}

TEST_F(WorkbookReplacing, ASymbolicLinkIsWrittenThrough)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    writeFile(file("real/target.xlsx"), "old", 0644);
    ASSERT_TRUE(QFile::link(file("real/target.xlsx"), file("link.xlsx")));
    // This link points to a file that does not exist yet; saving must create that file and not
    // replace the link.
    ASSERT_TRUE(QFile::link(file("real/absent.xlsx"), file("dangling.xlsx")));
    saveOneCell(file("link.xlsx"), "through the link");
    saveOneCell(file("dangling.xlsx"), "created at the target");
    // Renaming a new file onto the link's own path would turn the link into a plain file, so the
    // save has to work on the path it points to.
    EXPECT_TRUE(QFileInfo(file("link.xlsx")).isSymLink());
    EXPECT_EQ(XlsxContents(file("real/target.xlsx")).cells()["A1"].value, "through the link");
    EXPECT_TRUE(QFileInfo(file("dangling.xlsx")).isSymLink());
    EXPECT_EQ(XlsxContents(file("real/absent.xlsx")).cells()["A1"].value, "created at the target");
    EXPECT_EQ(QDir(file("real")).entryList(QDir::Files | QDir::Hidden), (QStringList{"absent.xlsx", "target.xlsx"}));
}

TEST_F(WorkbookReplacing, ANameNearTheLongestAllowedSaves)
{
    // Only 5 bytes remain, so a temporary name made by adding a longer suffix to the full name
    // would exceed the limit.
    const QString name = QString(245, u'n') + QStringLiteral(".xlsx"); // 250 bytes of the 255 allowed
    saveOneCell(file(name), "long");
    EXPECT_EQ(XlsxContents(file(name)).cells()["A1"].value, "long");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

} // namespace
