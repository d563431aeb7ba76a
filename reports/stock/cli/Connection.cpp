#include "reports/stock/cli/Connection.h"

#include "hostdb/Routines.h"
#include "module/data/QueryHelpers.h"
#include "module/data/RolePassword.h"
#include "platform/db/DbError.h"
#include "platform/db/PgBackend.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

namespace stock::cli {

Connection::Connection(const QString& database, const QString& user, std::optional<double> currentCompany)
{
    const bool onServer = db::isServerConnectionString(database);
    if (onServer && !user.isEmpty())
        throw db::DbError(0, QStringLiteral("On a database server the session's user is the connection's own login "
                                            "(user= in the connection string); --user is for a database file"));
    if (!onServer) {
        handle_ = hostdb::openDatabase(database);
        if (!user.isEmpty())
            hostdb::setSessionUser(handle_.get(), user);
    }
    database_ = std::make_unique<db::Database>(QString::fromLatin1(module::kDatabaseName));
    database_->setTranslator(std::make_shared<sql::OracleTranslator>());
    if (onServer) {
        database_->setParams({QStringLiteral("SERVER NAME=") + database});
        database_->open();
    } else {
        database_->attachHandle(handle_.get());
    }

    // On a server the login's own authentication admits the session and the
    // server checks that it may take the role; the embedded file checks the
    // installation's role password instead.
    module::takeModuleRole(*database_, !onServer);
    {
        db::Query q(database_.get());
        q.setText(QStringLiteral("BEGIN VORNA.SET_NLS_PARAMETERS; END;"));
        q.exec();
    }
    if (currentCompany) {
        db::Query q(database_.get());
        q.setText(QStringLiteral("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;"));
        q.setFloat(QStringLiteral("empresa"), *currentCompany);
        q.exec();
    }
}

Connection::~Connection()
{
    database_->close();
}

} // namespace stock::cli
