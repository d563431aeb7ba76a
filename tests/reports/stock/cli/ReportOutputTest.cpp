// What est03-report leaves at the path it is given, in every format: a new
// or regular file replaced whole (mode kept, no stray temporary file), a
// read-only file or folder refused alike, a device or FIFO written in place
// and never replaced, and a write that fails never reported as success.
#include "tests/reports/stock/cli/support/CliProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace clitest;

namespace {

enum class Kind { Missing, Regular, CharDevice, Fifo, Socket, Folder, Link };

// What a path holds after a run. The defaults describe a path where nothing exists.
struct Left {
    Kind kind = Kind::Missing;
    mode_t mode = 0;
    QByteArray content; // of a regular file, or of the file a link leads to
};

Left leftAt(const QString& path)
{
    Left left;
    struct stat st {};
    // lstat and not stat, so that a link is reported as a link and not as the file it leads to. If
    // the call fails, the result stays Missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return left;
    // Keeps the permission bits and drops the file type: 0100640 becomes 0640.
    left.mode = st.st_mode & 07777;
    left.kind = S_ISLNK(st.st_mode)  ? Kind::Link
                : S_ISCHR(st.st_mode) ? Kind::CharDevice
                : S_ISFIFO(st.st_mode) ? Kind::Fifo
                : S_ISSOCK(st.st_mode) ? Kind::Socket
                : S_ISDIR(st.st_mode)  ? Kind::Folder
                                       : Kind::Regular;
    // Only these two kinds are opened. Opening a FIFO for reading would block until something
    // writes to it. For a link, QFile follows it, so content is that of its target while mode is
    // the link's own.
    if (left.kind == Kind::Regular || left.kind == Kind::Link) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            left.content = f.readAll();
    }
    return left;
}

// The mode is set after the file is closed: it is then exact whatever the umask, and a mode such
// as 0444 does not get in the way of writing the content.
void writeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A device node of our own in the test's folder, never one under /dev: it
// takes root, and a folder whose file system allows devices.
bool makeDevice(const QString& path, unsigned minor)
{
    const QByteArray p = QFile::encodeName(path);
    if (geteuid() != 0 || ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return false;
    // Creating the node is not enough: on a file system mounted without device support mknod can
    // succeed while opening the node fails. Trying it here tells the caller whether it is usable.
    const int fd = ::open(p.constData(), O_WRONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    if (fd < 0 || p.size() >= qsizetype(sizeof address.sun_path))
        return false;
    // The length check above keeps room for the terminating zero, which the + 1 copies along.
    std::memcpy(address.sun_path, p.constData(), std::size_t(p.size()) + 1);
    // Binding is what creates the socket file at the path.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return bound;
}

struct FormatRow {
    const char* name;
    const char* extension;
    QByteArray start; // how a whole output begins
    QStringList arguments;
};

// Each start is text or a signature that a whole output of that format begins with. The order
// counts: other tests take entries 0 and 1 as the CSV formats. Labels need a --type beside the
// format.
const FormatRow kFormats[] = {
    {"csv", "csv", "SEQUENCIAL_LINHA,CODIGO_LINHA,", {"--format", "csv"}},
    {"csv-labels", "csv", "ROW,LIST,", {"--format", "csv-labels", "--type", "analytic"}},
    {"pdf", "pdf", "%PDF-", {"--format", "pdf"}},
    {"xlsx", "xlsx", "PK", {"--format", "xlsx"}},
};

// The database is made once for the suite, while dir is new for each test.
class ReportOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        database = new QString(home->filePath(QStringLiteral("fixture.db")));
        createFixtureFile(*database);
    }
    static void TearDownTestSuite()
    {
        delete database;
        delete home;
    }
    static QStringList arguments(const FormatRow& format, const QString& out)
    {
        return QStringList{"--db", *database, "--break", "line", "--quiet", "-o", out} + format.arguments;
    }
    static Result run(const FormatRow& format, const QString& out)
    {
        return runReportProgram(arguments(format, out), jobEnvironment(home->path()));
    }
    // Names in the folder, hidden ones included: a temporary file left behind shows here.
    QStringList entries(const QString& folder) const
    {
        // QDir::System is needed to see FIFOs, sockets and device nodes, which a plain listing
        // leaves out.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QTemporaryDir* home;
    static QString* database;
    QTemporaryDir dir;
};
QTemporaryDir* ReportOutput::home = nullptr;
QString* ReportOutput::database = nullptr;

// Each format goes through the same steps in a folder of its own: a new file, an existing one, a
// read-only one, a link, a locked folder and a folder as the target. The listings at the end cover
// them all.
TEST_F(ReportOutput, FilesAreReplacedWholeOrRefusedAlike)
{
    for (const FormatRow& format : kFormats) {
        SCOPED_TRACE(format.name);
        QTemporaryDir d;
        const QString ext = QString::fromLatin1(format.extension);

        const QString fresh = d.filePath("new." + ext);
        Result r = run(format, fresh);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        Left left = leftAt(fresh);
        EXPECT_EQ(left.kind, Kind::Regular);
        EXPECT_TRUE(left.content.startsWith(format.start)) << left.content.left(40).toStdString();
        // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
        // umask of 022 the new file must have 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(left.mode, 0666 & ~mask);

        const QString old = d.filePath("old." + ext);
        // With the common umask 022 a newly made file would have 0644, so 0640 shows that the old
        // mode was carried over.
        writeFile(old, "old", 0640);
        r = run(format, old);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        left = leftAt(old);
        EXPECT_EQ(left.mode, mode_t(0640)) << "the mode of the file replaced stays";
        EXPECT_TRUE(left.content.startsWith(format.start));

        const QString readOnly = d.filePath("ro." + ext);
        // Replacing a file by renaming another over it needs write permission on the folder only,
        // so the file's own 0444 would not stop it. The refusal has to come from looking at the
        // file.
        writeFile(readOnly, "kept", 0444);
        r = run(format, readOnly);
        EXPECT_EQ(r.status, 5);
        EXPECT_TRUE(r.err.contains("the file is read-only")) << r.err.toStdString();
        left = leftAt(readOnly);
        EXPECT_EQ(left.content, "kept");
        EXPECT_EQ(left.mode, mode_t(0444));

        ASSERT_TRUE(QDir(d.path()).mkdir("real"));
        // The target lies in another folder than the link, so the checks can tell whether the
        // target was rewritten or the link itself was replaced by a file.
        writeFile(d.filePath("real/target." + ext), "old", 0600);
        ASSERT_TRUE(QFile::link(d.filePath("real/target." + ext), d.filePath("link." + ext)));
        r = run(format, d.filePath("link." + ext));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(leftAt(d.filePath("link." + ext)).kind, Kind::Link);
        left = leftAt(d.filePath("real/target." + ext));
        EXPECT_TRUE(left.content.startsWith(format.start));
        EXPECT_EQ(left.mode, mode_t(0600));

        ASSERT_TRUE(QDir(d.path()).mkdir("locked"));
        ASSERT_EQ(::chmod(QFile::encodeName(d.filePath("locked")).constData(), 0555), 0);
        r = run(format, d.filePath("locked/new." + ext));
        EXPECT_EQ(r.status, 5);
        EXPECT_TRUE(r.err.contains("read-only") || r.err.contains("Permission denied")) << r.err.toStdString();
        EXPECT_TRUE(entries(d.filePath("locked")).isEmpty());
        ::chmod(QFile::encodeName(d.filePath("locked")).constData(), 0755);

        r = run(format, d.filePath("real"));
        EXPECT_EQ(r.status, 5);
        EXPECT_TRUE(r.err.contains("it is a folder")) << r.err.toStdString();

        // Only the names made above plus the new file may be there; a leftover temporary file adds
        // one. The folder of the link's target is listed as well, since the replacement happened
        // there.
        EXPECT_EQ(entries(d.path()), (QStringList{"link." + ext, "locked", "new." + ext, "old." + ext, "real", "ro." + ext}));
        EXPECT_EQ(entries(d.filePath("real")), QStringList{"target." + ext});
    }
}

// These paths must keep their kind after the run. Replacing them as a regular file is replaced
// would put an ordinary file where the reader or device was.
TEST_F(ReportOutput, DevicesFifosAndSocketsAreWrittenInPlaceNeverReplaced)
{
    for (const FormatRow& format : kFormats) {
        SCOPED_TRACE(format.name);
        QTemporaryDir d;

        const QString fifo = d.filePath("fifo");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO for writing blocks until a reader opens it, so this helper is used in
        // place of run(). Here r.out is what was read from the FIFO.
        Result r = runReportProgramIntoFifo(arguments(format, fifo), jobEnvironment(home->path()), fifo);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(format.start)) << "the reader got the report";
        EXPECT_EQ(leftAt(fifo).kind, Kind::Fifo);

        // A socket file cannot be opened for writing, so the run has to fail, and must not remove
        // the socket to make room.
        const QString socket = d.filePath("socket");
        ASSERT_TRUE(makeSocket(socket));
        r = run(format, socket);
        EXPECT_EQ(r.status, 5) << "a socket takes no file: " << r.err.toStdString();
        EXPECT_EQ(leftAt(socket).kind, Kind::Socket);

        const QString null = d.filePath("null");
        const QString full = d.filePath("full");
        // On Linux the character devices 1:3 and 1:7 act as null and full: the first accepts and
        // discards what is written, the second fails each write for lack of space.
        if (makeDevice(null, 3) && makeDevice(full, 7)) {
            r = run(format, null);
            EXPECT_EQ(r.status, 0) << r.err.toStdString();
            EXPECT_EQ(leftAt(null).kind, Kind::CharDevice);
            r = run(format, full);
            EXPECT_EQ(r.status, 5) << "a full device is a failed write";
            EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
            EXPECT_EQ(leftAt(full).kind, Kind::CharDevice);
        } else {
            std::cout << "[ NOTE ] device rows skipped: no device nodes can be made here\n";
        }
        EXPECT_EQ(entries(d.path()).size(), QFileInfo::exists(full) ? 4 : 2) << entries(d.path()).join(' ').toStdString();
    }
}

// The third argument sends the program's standard output to the device. Without -o there is no
// file to check, so only the status and the message can tell that the report was lost.
TEST_F(ReportOutput, AFullStandardOutputIsAFailure)
{
    const QString full = dir.filePath("full");
    if (!makeDevice(full, 7))
        GTEST_SKIP() << "no device nodes can be made here";
    // Only the two CSV formats, which are the first two entries of kFormats.
    for (const FormatRow& format : {kFormats[0], kFormats[1]}) {
        SCOPED_TRACE(format.name);
        const QStringList args = QStringList{"--db", *database, "--break", "line", "--quiet"} + format.arguments;
        const Result r = runReportProgram(args, jobEnvironment(home->path()), full);
        EXPECT_EQ(r.status, 5);
        EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
    }
}

// The same path is given to --db and to -o. This counts as a usage error, status 2, and the
// content read beforehand must be unchanged, since the other tests share this database.
TEST_F(ReportOutput, TheDatabaseIsNeverTheOutput)
{
    const QByteArray before = leftAt(*database).content;
    const Result r = run(kFormats[0], *database);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("database file")) << r.err.toStdString();
    EXPECT_EQ(leftAt(*database).content, before);
}

} // namespace
