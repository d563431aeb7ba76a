// A session's national-language conventions and the conversion of text into
// numbers and dates under them, as the host database does when text is put
// into a NUMBER or DATE column.
#pragma once

#include <QString>
#include <optional>

namespace hostdb {

struct Nls {
    // Decimal character, then group character (NLS_NUMERIC_CHARACTERS).
    QString numericCharacters = QStringLiteral(".,");
    // NLS_DATE_FORMAT elements: DD, MM, MON, YYYY, YY, RR, HH24, HH, MI, SS;
    // any other character separates.
    QString dateFormat = QStringLiteral("DD-MON-RR");
};

// A number in the session's form: optional sign, digits, the decimal
// character and an exponent; no group characters. Null on a malformed text.
std::optional<double> parseNumber(const QString& text, const Nls& nls);

// A date in the session's date format, as a day number. Elements missing at
// the end take their defaults (time 00:00:00); day numbers are calendar-
// checked. currentYear decides the century of RR and YY.
std::optional<double> parseDate(const QString& text, const QString& format, int currentYear);

} // namespace hostdb
