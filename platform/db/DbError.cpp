#include "platform/db/DbError.h"

namespace db {

DbError::DbError(int code, const QString& message, const QString& statement)
    : std::runtime_error(message.toStdString()), code_(code), message_(message), statement_(statement)
{
}

} // namespace db
