// The programs the spreadsheet opener starts inherit our environment, but
// never the role password that the installation may keep there.
#include "forms/print/SpreadsheetOpener.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Puts a password and a harmless marker into this process's environment, starts programs through
// forms::launcher() and looks at what they inherited. One test reads a program's output, the other
// a file written by a detached shell. Finding the marker shows that the environment was passed on,
// so the missing password cannot be explained by an empty one.
class ChildEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("EST03_ROLE_PASSWORD", "CHILD-ENV-SECRET-41");
        qputenv("EST03_CHILD_MARKER", "inherited");
    }
    void TearDown() override
    {
        // The environment belongs to the whole process and would carry over into later tests.
        qunsetenv("EST03_ROLE_PASSWORD");
        qunsetenv("EST03_CHILD_MARKER");
    }
};

TEST_F(ChildEnvironment, AProgramRunToItsEndHasNoPassword)
{
    const auto env = forms::launcher().output(QStringLiteral("env"), {});
    ASSERT_TRUE(env.has_value());
    EXPECT_TRUE(env->contains(QStringLiteral("EST03_CHILD_MARKER=inherited")));
    EXPECT_FALSE(env->contains(QStringLiteral("EST03_ROLE_PASSWORD")));
    // The value is searched for too, in case it arrives under another name.
    EXPECT_FALSE(env->contains(QStringLiteral("CHILD-ENV-SECRET-41")));
}

TEST_F(ChildEnvironment, ADetachedProgramHasNoPassword)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("env.txt"));
    // $0 is the out path. Writing to a .part file and renaming it keeps the waiting loop from
    // seeing a half-written file.
    ASSERT_TRUE(forms::launcher().startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("env > \"$0.part\" && mv \"$0.part\" \"$0\""), out}));
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray env = f.readAll();
    EXPECT_TRUE(env.contains("EST03_CHILD_MARKER=inherited"));
    EXPECT_FALSE(env.contains("EST03_ROLE_PASSWORD"));
    EXPECT_FALSE(env.contains("CHILD-ENV-SECRET-41"));
}

} // namespace
