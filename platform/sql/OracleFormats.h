// Oracle's date masks and number formats, and the session conventions
// (NLS) they read. One implementation serves the adapter's TO_CHAR, TO_DATE
// and implicit conversions and the host-database stand-in's column
// conversions, so both sides read and print a value alike.
#pragma once

#include <QString>
#include <optional>

namespace sql {

struct Nls {
    // Decimal character, then group character (NLS_NUMERIC_CHARACTERS).
    QString numericCharacters = QStringLiteral(".,");
    // NLS_DATE_FORMAT: how a date prints and how text becomes a date when no
    // mask is given.
    QString dateFormat = QStringLiteral("DD-MON-RR");

    QChar decimal() const { return numericCharacters.size() > 0 ? numericCharacters.at(0) : QChar(u'.'); }
    QChar group() const { return numericCharacters.size() > 1 ? numericCharacters.at(1) : QChar(u','); }
};

// Text as a number the way TO_NUMBER without a mask reads it: an optional
// sign, digits, the session's decimal character and an exponent, blanks
// around; no group characters. Null when the text is no number.
std::optional<double> parseNumber(const QString& text, const Nls& nls);

// A number as Oracle prints it without a mask: no trailing zeros, no
// leading zero before the decimal character (0.5 is ",5" under ",.").
QString numberText(double v, const Nls& nls);

// TO_CHAR(n, format): 9 0 . , D G S MI FM and $. D and G are the session's
// characters, "." and "," stand as written. Overflow prints '#'s. False for
// a format element it does not know.
bool formatNumber(double v, const QString& format, const Nls& nls, QString& out);

// TO_CHAR(date, mask). Elements: YYYY SYYYY RRRR YYY YY RR Y Q MONTH MON MM
// DAY DY DDD DD D J WW IW W HH24 HH12 HH MI SSSSS SS AM PM A.M. P.M.,
// "quoted text", punctuation; FM switches padding off and on again, FX is
// taken and ignored. False for an element it does not know.
bool formatDate(double dayNumber, const QString& mask, QString& out);

// TO_DATE(text, mask). Missing trailing elements take Oracle's defaults:
// the current year and month of `today` (the database's clock), day 1, time
// 00:00:00. YY puts a two-digit year in the current century, RR and RRRR in
// the nearest one (00-49 / 50-99 rule). Punctuation of the text may differ
// from the mask's. On failure sets *error to the ORA message and returns
// null.
std::optional<double> parseDate(const QString& text, const QString& mask, double today, QString* error = nullptr);

// True when a TO_CHAR format is a date mask rather than a number format.
bool isDateFormat(const QString& format);

// TRUNC(date, unit) and ROUND(date, unit): YEAR-like, Q, MONTH-like, WW, IW,
// W, DDD/DD/J, DAY/DY/D, HH*, MI. Null for a unit it does not know.
std::optional<double> truncDate(double dayNumber, const QString& unit);
std::optional<double> roundDate(double dayNumber, const QString& unit);

} // namespace sql
