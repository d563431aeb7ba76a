// The one exception type of the database layer: the database's own code and
// message, and the statement that failed (never its bound values). On the
// embedded database the code is SQLite's; on a PostgreSQL server it is the
// host database's error number the message starts with ("ORA-01438: ..."
// gives 1438), or 0.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message, const QString& statement = {});

    int code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    // The statement was stopped by a cancel (ORA-01013) on either backend.
    bool isCancel() const { return message_.startsWith(QLatin1String("ORA-01013:")); }

private:
    int code_;
    QString message_;
    QString statement_;
};

} // namespace db
