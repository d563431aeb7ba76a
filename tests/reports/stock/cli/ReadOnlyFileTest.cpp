// est03-report only reads a database file: it leaves its bytes as they were
// and no file beside it (no -wal, -shm or -journal) once it is done, in WAL
// mode and in rollback mode, and it runs on a read-only copy (mode 0444 in
// a folder of mode 0555) as on the plant itself.
#include "tests/reports/stock/cli/support/CliProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace clitest;

namespace {

void setJournalMode(const QString& path, const char* mode)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = QByteArray("PRAGMA journal_mode = ") + mode;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

class ReadOnlyFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadOnlyFile, ReportLeavesTheFileAndItsFolderAsTheyWere)
{
    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("plant.db"));
    createFixtureFile(reference);
    setJournalMode(reference, GetParam());
    const QStringList arguments{"--break", "line", "--type", "analytic", "--format", "csv-labels", "--quiet"};
    const QProcessEnvironment env = jobEnvironment(dir.path());
    const Result expected = runReportProgram(QStringList{"--db", reference} + arguments, env);
    ASSERT_EQ(expected.status, 0) << expected.err.toStdString();
    ASSERT_FALSE(expected.out.isEmpty());

    struct Place {
        const char* name;
        bool frozen; // a read-only file in a read-only folder
    };
    for (const Place place : {Place{"writable", false}, Place{"frozen", true}}) {
        SCOPED_TRACE(place.name);
        const QString folder = dir.filePath(QString::fromLatin1(place.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/plant.db");
        ASSERT_TRUE(QFile::copy(reference, copy));
        if (place.frozen) {
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther);
        }
        const QByteArray before = digest(copy);
        const Result r = runReportProgram(QStringList{"--db", copy} + arguments, env);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, expected.out);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plant.db")});
        EXPECT_EQ(digest(copy), before);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// WAL leaves the file with what its writers need; rollback mode reads it alone.
INSTANTIATE_TEST_SUITE_P(JournalModes, ReadOnlyFile, ::testing::Values("WAL", "DELETE"),
                         [](const auto& info) { return std::string(info.param) == "WAL" ? "Wal" : "Rollback"; });

} // namespace
