// A session's national-language conventions and the conversion of text into
// numbers and dates under them, as the host database does when text is put
// into a NUMBER or DATE column. The masks themselves are the adapter's, so
// the stand-in and the adapter read and print values alike.
#pragma once

#include "platform/sql/OracleFormats.h"

#include <QString>
#include <optional>

namespace hostdb {

using Nls = sql::Nls;

// A number in the session's form: optional sign, digits, the decimal
// character and an exponent; no group characters. Null on a malformed text.
using sql::parseNumber;

// A date in the given format, as a day number; null when the text does not
// fit it. today (the database's clock) supplies the defaults and the
// century of RR and YY.
std::optional<double> parseDate(const QString& text, const QString& format, double today);

} // namespace hostdb
