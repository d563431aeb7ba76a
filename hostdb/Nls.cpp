// The stand-in's conversions under the session's NLS settings, on the
// adapter's implementation of Oracle's masks.
#include "hostdb/Nls.h"

namespace hostdb {

std::optional<double> parseDate(const QString& text, const QString& format, double today)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return sql::parseDate(text, format, today);
}

} // namespace hostdb
