// est03-report on a PostgreSQL server writes what it writes on the database
// file: the same fixture is planted in both, and every break, report type
// and CSV format, and the PDF of a few breaks, come out the same on both,
// with the same exit status. The server side logs in as the module's own
// role with its password from a password file, as an installation runs it.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/cli/support/ServerFixture.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace clitest;

namespace {

// The printing moment both sides show on the PDF's pages.
constexpr qint64 kPrintedAt = 1773050400; // 2026-03-09 10:00 UTC

// Where two outputs part: the first differing line of each, with its number.
std::string shortDiff(const Result& file, const Result& server)
{
    std::string text;
    if (file.status != server.status)
        text += "  status: file " + std::to_string(file.status) + ", server " + std::to_string(server.status) + "\n";
    const QList<QByteArray> a = file.out.split('\n'), b = server.out.split('\n');
    qsizetype line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line])
        ++line;
    if (line < a.size() || line < b.size()) {
        text += "  line " + std::to_string(line + 1) + " of " + std::to_string(a.size()) + " / " + std::to_string(b.size())
            + "\n    file:   " + a.value(line).left(160).toStdString() + "\n    server: " + b.value(line).left(160).toStdString()
            + "\n";
    }
    if (!server.err.isEmpty())
        text += "  server stderr: " + server.err.trimmed().left(300).toStdString() + "\n";
    if (!file.err.isEmpty())
        text += "  file stderr: " + file.err.trimmed().left(300).toStdString() + "\n";
    return text;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ServerParity : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        path = new QString(dir->filePath(QStringLiteral("fixture.db")));
        createFixtureFile(*path);
        // One clock offset for both, so that both stand at the same moment of the fixture's day.
        const double offset = (stocktest::fixtureToday() - db::dayNumberFromDateTime(QDateTime::currentDateTime())) * 86400.0;
        hostdb::SqliteHandle handle = hostdb::openDatabase(*path);
        hostdb::setClockOffset(handle.get(), offset);
        server = new ServerFixture(dir->path(), offset);
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete path;
        delete dir;
    }
    void SetUp() override
    {
        if (pgTestServer().isEmpty())
            return;
        ASSERT_TRUE(server->isValid()) << "the fixture could not be planted on the server";
        fileEnv = jobEnvironment(dir->path());
        serverEnv = serverJobEnvironment(dir->path(), server->passFile(), true);
        fileEnv.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(kPrintedAt));
        serverEnv.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(kPrintedAt));
    }

    // The program on each database with the same further arguments.
    std::pair<Result, Result> runOnBoth(const QStringList& arguments, const QStringList& fileOutput = {},
                                        const QStringList& serverOutput = {}) const
    {
        return {runReportProgram(QStringList{QStringLiteral("--db"), *path} + arguments + fileOutput, fileEnv),
                runReportProgram(QStringList{QStringLiteral("--db"), server->loginConninfo()} + arguments + serverOutput,
                                 serverEnv)};
    }

    static QStringList reportArguments(const QString& breakName, const QString& type)
    {
        QStringList arguments{"--break", breakName, "--type", type, "--quiet"};
        if (breakName == QLatin1String("slaughter-class"))
            arguments << "--classes" << "tendal"; // carcass stock only, as the break demands
        return arguments;
    }

    static QTemporaryDir* dir;
    static QString* path;
    static ServerFixture* server;
    QProcessEnvironment fileEnv, serverEnv;
};
QTemporaryDir* ServerParity::dir = nullptr;
QString* ServerParity::path = nullptr;
ServerFixture* ServerParity::server = nullptr;

TEST_F(ServerParity, CsvOfEveryBreakTypeAndFormatIsTheFiles)
{
    const Result list = runReportProgram({QStringLiteral("--list-breaks")}, fileEnv);
    ASSERT_EQ(list.status, 0);
    QStringList breaks;
    for (const QString& line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts))
        breaks << line.section(u'\t', 0, 0);
    ASSERT_FALSE(breaks.isEmpty());

    struct Case {
        std::string label;
        QStringList arguments;
        QProcessEnvironment serverEnv;
        bool labels = false; // refused (2) where the break prints no label lists
    };
    std::vector<Case> cases;
    for (const QString& breakName : breaks) {
        for (const char* type : {"synthetic", "analytic", "analytic-addressed"}) {
            for (const char* format : {"csv", "csv-labels"}) {
                if (QLatin1String(format) == QLatin1String("csv-labels") && QLatin1String(type) == QLatin1String("synthetic"))
                    continue; // refused: a summary has no label lines
                cases.push_back({breakName.toStdString() + ' ' + type + ' ' + format,
                                 reportArguments(breakName, QString::fromLatin1(type))
                                     + QStringList{QStringLiteral("--format"), QString::fromLatin1(format)},
                                 serverEnv, QLatin1String(format) == QLatin1String("csv-labels")});
            }
        }
    }
    // On a server the role is the server's to grant: the installation's
    // password may be left out.
    cases.push_back({"line synthetic csv, no installation role password",
                     reportArguments(QStringLiteral("line"), QStringLiteral("synthetic")) + QStringList{"--format", "csv"},
                     serverJobEnvironment(dir->path(), server->passFile(), false)});

    std::string differences;
    int same = 0;
    for (const Case& c : cases) {
        const Result onFile = runReportProgram(QStringList{QStringLiteral("--db"), *path} + c.arguments, fileEnv);
        const Result onServer =
            runReportProgram(QStringList{QStringLiteral("--db"), server->loginConninfo()} + c.arguments, c.serverEnv);
        const std::string command = "est03-report --db <file|server> " + c.arguments.join(u' ').toStdString();
        // Two equal failures would say nothing: the file's run is the reference.
        EXPECT_TRUE(onFile.status == 0 || (c.labels && onFile.status == 2))
            << command << " on the file: " << onFile.status << " " << onFile.err.left(300).toStdString();
        if (onFile.status == onServer.status && onFile.out == onServer.out) {
            ++same;
            continue;
        }
        differences += c.label + ": " + command + "\n" + shortDiff(onFile, onServer);
    }
    EXPECT_TRUE(differences.empty()) << cases.size() - same << " of " << cases.size() << " cases differ on the server:\n"
                                     << differences;
}

TEST_F(ServerParity, PdfPagesAreTheFiles)
{
    const std::pair<const char*, const char*> cases[] = {
        {"line", "synthetic"},
        {"chamber-address", "analytic-addressed"},
        {"family-group", "analytic"},
    };
    for (const auto& [breakName, type] : cases) {
        SCOPED_TRACE(std::string(breakName) + " " + type);
        const QString stem = QStringLiteral("%1-%2").arg(QLatin1String(breakName), QLatin1String(type));
        const QString filePdf = dir->filePath(stem + QStringLiteral("-file.pdf"));
        const QString serverPdf = dir->filePath(stem + QStringLiteral("-server.pdf"));
        const auto [file, server] = runOnBoth(reportArguments(QString::fromLatin1(breakName), QString::fromLatin1(type)),
                                              {QStringLiteral("-o"), filePdf}, {QStringLiteral("-o"), serverPdf});
        ASSERT_EQ(file.status, 0) << file.err.toStdString();
        ASSERT_EQ(server.status, 0) << server.err.toStdString();
        const QStringList filePages = pdfText(filePdf).split(u'\f'), serverPages = pdfText(serverPdf).split(u'\f');
        ASSERT_GT(filePages.size(), 1) << "no text in the file's PDF";
        ASSERT_EQ(serverPages.size(), filePages.size()) << "pages";
        for (qsizetype p = 0; p < filePages.size(); ++p)
            EXPECT_EQ(serverPages[p].toStdString(), filePages[p].toStdString()) << "page " << p + 1;
    }
}

} // namespace
