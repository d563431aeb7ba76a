// SET ROLE through the adapter and Query on the stand-in: the role and its
// password reach host_set_role as bound values, so no statement text (what
// a trace, a plan or an error shows) ever holds the password, and the check
// accepts and refuses as when called directly.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Session.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hostdb::test {
namespace {

// Records the text of every statement the connection starts. It takes the
// place of the session's own hook, so it hands the close on to the session.
int recordStatement(unsigned type, void* context, void* p, void* x)
{
    if (type == SQLITE_TRACE_CLOSE) {
        if (hostdb::Session* session = sessionOf(static_cast<sqlite3*>(p)))
            session->statements.close();
    } else if (type == SQLITE_TRACE_STMT) {
        static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(x)));
    }
    return 0;
}

class RoleStatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_.setTranslator(std::make_shared<sql::OracleTranslator>());
        database_.attachHandle(conn_.get());
        sqlite3_trace_v2(conn_.get(), SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, recordStatement, &traced_);
    }

    // The error of a SET ROLE run as the module runs it; empty when accepted.
    QString setRole(const QString& text)
    {
        db::Query q(&database_);
        q.setSecretText(true);
        q.setText(text);
        try {
            q.exec();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // The refusal host_set_role gives when called directly.
    QString directRefusal(const QString& role, const QString& password)
    {
        try {
            Statement s(conn_.get(), QStringLiteral("SELECT host_set_role(?, ?)"));
            s.bind(1, role).bind(2, password).run();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    FixtureFile file_;
    SqliteHandle conn_ = file_.connect();
    db::Database database_{QStringLiteral("Role_Base")};
    QStringList traced_;
};

TEST_F(RoleStatement, ThePasswordIsBoundNeverWritten)
{
    const QString good = testRolePassword();
    const QString wrong = QStringLiteral("Senha'Errada77");
    const QString quotedWrong = u'"' + wrong + u'"';

    EXPECT_EQ(setRole(QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY \"%1\"").arg(good)), QString());
    EXPECT_EQ(sessionOf(conn_.get())->role, QStringLiteral("VORNA_USER"));

    const struct {
        QString statement;
        QString role;
        QString password;
    } refused[] = {
        {QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY ") + quotedWrong, QStringLiteral("VORNA_USER"), wrong},
        {QStringLiteral("set role vorna_user identified by Errada12"), QStringLiteral("VORNA_USER"), QStringLiteral("Errada12")},
        {QStringLiteral("SET ROLE VORNA_USER"), QStringLiteral("VORNA_USER"), QString()},
        {QStringLiteral("SET ROLE OUTRO_PAPEL IDENTIFIED BY \"%1\"").arg(good), QStringLiteral("OUTRO_PAPEL"), good},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.statement.toStdString());
        const QString refusal = setRole(c.statement);
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(refusal, directRefusal(c.role, c.password));
        EXPECT_FALSE(!c.password.isEmpty() && refusal.contains(c.password));
    }

    const QString call = QStringLiteral("SELECT host_set_role(:ORA_SET_ROLE, :ORA_SET_ROLE_PASSWORD)");
    EXPECT_EQ(traced_.count(call), 5) << traced_.join(u'\n').toStdString();
    for (const QString& text : std::as_const(traced_)) {
        for (const QString& secret : {good, wrong, QStringLiteral("Errada12")})
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
}

TEST_F(RoleStatement, TheTranslationHoldsThePasswordOnlyAsABoundValue)
{
    const db::Translation t = sql::OracleTranslator::translateUncached(QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY \"Pw'1\""), nullptr);
    EXPECT_EQ(t.statements, QStringList{QStringLiteral("SELECT host_set_role(:ORA_SET_ROLE, :ORA_SET_ROLE_PASSWORD)")});
    using Bindings = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(t.textBindings, (Bindings{{QStringLiteral("ORA_SET_ROLE"), QStringLiteral("VORNA_USER")},
                                        {QStringLiteral("ORA_SET_ROLE_PASSWORD"), QStringLiteral("Pw'1")}}));
}

} // namespace
} // namespace hostdb::test
