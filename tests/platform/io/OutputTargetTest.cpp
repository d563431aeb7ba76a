// The output rules a writer cannot get around: nothing reaches the target
// before commit, a failed write is an error and leaves the old file whole,
// and a replaced file keeps its owner and mode.
#include "platform/io/OutputTarget.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing target never passes for "old".
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeOld(const QString& path, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // The mode is set explicitly because the umask may have cut the one given at creation.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Hidden files are listed too, so a waiting file whose name starts with a dot is counted.
QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

TEST(OutputTarget, NothingReachesTheFileBeforeCommitAndNothingStaysWithout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    writeOld(path, 0644);
    {
        // Destroyed at the end of the block without a commit, which must take the waiting file
        // away.
        io::OutputTarget target(path);
        target.device().write("new");
        EXPECT_EQ(contents(path), "old");
        EXPECT_EQ(entries(dir.path()).size(), 2) << "the new bytes wait beside the file";
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{"out.txt"});

    io::OutputTarget target(path);
    target.device().write("new");
    target.commit();
    // The second target is still alive here, so it is commit() itself that replaces the file and
    // not the destructor.
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(entries(dir.path()), QStringList{"out.txt"});
}

TEST(OutputTarget, AWriteThatFailsIsAnErrorAndTheOldFileStays)
{
    testsupport::SmallDisk disk(64 * 1024);
    const QString path = disk.filePath("out.txt");
    writeOld(path, 0644);
    try {
        // The limit holds only inside the try block. The target, declared later, is destroyed
        // first, so its cleanup runs while the limit still stands.
        testsupport::SmallDisk::Writing limited(disk);
        io::OutputTarget target(path);
        const QByteArray block(4096, 'x');
        // 64 blocks of 4096 bytes are 262144, four times the disk's 65536. The results of write()
        // are ignored on purpose: the failure must surface as an exception by commit() at the
        // latest.
        for (int i = 0; i < 64; ++i) // more than the disk holds, all of it buffered or not
            target.device().write(block);
        target.commit();
        FAIL() << "a write past the disk's end was a success";
    } catch (const io::OutputError& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.find("No space left") != std::string::npos || what.find("too large") != std::string::npos)
            << what;
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(entries(disk.path()), QStringList{"out.txt"});
}

TEST(OutputTarget, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    QTemporaryDir dir;
    const QString path = dir.filePath("owned.txt");
    writeOld(path, 0640);
    // User and group differ, so swapping the two would show.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 1234, 2345), 0);
    io::OutputTarget target(path);
    target.device().write("new");
    target.commit();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 2345u);
    // The mask keeps the permission bits and drops the file type, which stat puts in the same
    // field.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(contents(path), "new");
}

} // namespace
