#include "reports/stock/cli/Connection.h"

#include "hostdb/Routines.h"
#include "module/data/QueryHelpers.h"
#include "module/data/RolePassword.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sql/OracleTranslator.h"

namespace stock::cli {

Connection::Connection(const QString& path, const QString& user, std::optional<double> currentCompany)
    : handle_(hostdb::openDatabase(path))
{
    if (!user.isEmpty())
        hostdb::setSessionUser(handle_.get(), user);
    database_ = std::make_unique<db::Database>(QString::fromLatin1(module::kDatabaseName));
    database_->setTranslator(std::make_shared<sql::OracleTranslator>());
    database_->attachHandle(handle_.get());

    const auto password = module::rolePassword();
    if (!password)
        throw db::DbError(0, QStringLiteral("The role password of the installation is not set "
                                            "(EST03_ROLE_PASSWORD or ~/.config/est03/est03.conf)"));
    if (password->contains(u'"'))
        throw db::DbError(0, QStringLiteral("The role password of the installation may not hold a double quote"));
    {
        db::Query q(database_.get());
        q.setText(QStringLiteral("SET ROLE VORNA_USER IDENTIFIED BY \"") + *password + u'"');
        q.exec();
    }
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
