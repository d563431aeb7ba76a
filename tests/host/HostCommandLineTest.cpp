// est03-host started as a program: its help and refusals need no display,
// a start in a bare environment (no XDG_RUNTIME_DIR) says nothing but its
// own message, and a good start shows the EST03 window.
#include "hostdb/HostDatabase.h"
#include "hostdb/Settings.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A bare environment: no display, no platform, no runtime folder. The
// window remembers its place in the user's settings: a folder of the test's
// own stands for them, so that no run writes the real ones.
QProcessEnvironment bareEnvironment()
{
    static const QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "EST03_ROLE_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    return env;
}

HostRun runHost(const QStringList& arguments, const QProcessEnvironment& env = bareEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(EST03_HOST_EXE), arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << "est03-host did not end";
    HostRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(HostCommandLine, HelpNeedsNoDisplay)
{
    const HostRun r = runHost({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* option : {"--db", "--language", "--company", "--scale", "--non-modal"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

struct Refusal {
    const char* name;
    QStringList arguments;
    const char* named; // the refusal must name what it refuses
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class HostRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(HostRefusal, IsAMessageAndExitCode2WithoutDisplay)
{
    const HostRun r = runHost(GetParam().arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("est03-host: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(GetParam().named))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BadOptions, HostRefusal,
    testing::Values(Refusal{"CompanyNotANumber", {"--company", "abc"}, "--company"},
                    Refusal{"CompanyZero", {"--company", "0"}, "--company"},
                    Refusal{"LanguageOutOfRange", {"--language", "9"}, "--language"},
                    Refusal{"LanguageWithTrailingText", {"--language", "2x"}, "--language"},
                    Refusal{"ScaleNotANumber", {"--scale", "abc"}, "--scale"},
                    Refusal{"ScaleNegative", {"--scale", "-5"}, "--scale"},
                    Refusal{"UnknownOption", {"--colour"}, "colour"},
                    Refusal{"StrayArgument", {"est03.db"}, "est03.db"},
                    Refusal{"NoDisplay", {}, "xvfb-run"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

class HostStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        hostdb::CreateOptions o;
        o.data = hostdb::CreateOptions::Data::Fixture;
        o.settings.rolePassword = QStringLiteral("fixture-role");
        hostdb::createDatabase(db(), o);
        // The window opens only while the server's clock agrees with the
        // machine's; the fixture's clock stands at the fixture's own day.
        hostdb::setClockOffset(hostdb::openDatabase(db()).get(), 0);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    }
    QString db() const { return dir.filePath(QStringLiteral("host.db")); }

    QTemporaryDir dir;
    QProcessEnvironment env = bareEnvironment();
};

// Each start fails after the application object exists, so everything Qt
// would say at start-up shows; only the host's own line may be there.
TEST_F(HostStart, WithoutRuntimeDirSaysOnlyItsOwnMessage)
{
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--db", db(), "--module", dir.filePath("missing.so")}, "missing.so"},
        {{"--db", db(), "--company", "99"}, "company 99 does not exist"},
        {{"--db", dir.filePath("none.db")}, "EST03_ROLE_PASSWORD"},
    };
    for (const auto& c : cases) {
        const HostRun r = runHost(c.arguments, env);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QLatin1String("est03-host: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << "more than the host's line:\n" << r.err.toStdString();
    }
}

// The whole first run: database, module, window. A window the module failed
// to build comes out as a blank square; the EST03 window has a filled panel.
TEST_F(HostStart, OpensTheStockWindowAndPicturesIt)
{
    const QString picture = dir.filePath(QStringLiteral("window.png"));
    const HostRun r = runHost({"--db", db(), "--screenshot", picture}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "a blank window";
}

} // namespace
