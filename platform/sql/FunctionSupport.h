// Helpers shared by the ora_* function files: Oracle's text form of a
// number, reading arguments, and returning text where '' is NULL.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <sqlite3.h>

namespace sql::fn {

// How Oracle prints a number with no format: no trailing ".0", no leading
// zero before the point (0.5 is ".5").
QString numberText(double v);
// A value as text the way Oracle converts it; a null QString for NULL.
QString text(sqlite3_value* v);
// Parses Oracle number text (blanks around it allowed; ',' taken as the
// decimal point when there is no '.'); nullopt when it is no number.
std::optional<double> parseNumber(const QString& s);
// A numeric argument; text is converted, and an error (ORA-01722) is set
// on ctx when it is no number. nullopt for NULL or after an error.
std::optional<double> number(sqlite3_context* ctx, sqlite3_value* v, bool& failed);
// Both numeric arguments of a two-argument function; nullopt when either is
// NULL (the result is then set to NULL) or not a number (the error is set).
std::optional<std::pair<double, double>> twoNumbers(sqlite3_context* ctx, sqlite3_value** argv);
void resultText(sqlite3_context* ctx, const QString& s); // '' gives NULL
void resultNumber(sqlite3_context* ctx, double v);      // whole values as integers

// Day numbers (days since 1899-12-30) and calendar parts.
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool valid = true; // false for a day number outside the calendar
};
DateParts dateParts(double dayNumber);
double dayNumber(const DateParts& p);
// Parses the module's date text forms: dd/mm/yyyy or yyyy-mm-dd, with an
// optional hh:mi[:ss]; nullopt when it is none of them.
std::optional<double> parseDefaultDate(const QString& s);

// Oracle date formats (TO_CHAR, TO_DATE). Formatting returns false for a
// format element it does not know; parsing returns nullopt on mismatch.
bool formatDate(double dayNumber, const QString& format, QString& out);
std::optional<double> parseDate(const QString& text, const QString& format, QString& error);
// Oracle number formats (TO_CHAR(n, '09')); false for an unknown element.
bool formatNumber(double v, const QString& format, QString& out);
// True when a format string is a date format rather than a number format.
bool isDateFormat(const QString& format);

// TRUNC(date[, 'fmt']), shared by ora_trunc when it meets a text format.
void truncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Sets the result and returns true when the value is text of plain digits,
// the common case of a text-to-number conversion; false leaves it untouched.
bool plainDigitsNumber(sqlite3_context* ctx, sqlite3_value* v);

void registerTextFunctions(sqlite3* db, bool& ok);
void registerNumberFunctions(sqlite3* db, bool& ok);
void registerDateFunctions(sqlite3* db, bool& ok);
// ora_trunc_day: TRUNC of a date without a format.
void registerFastPathFunctions(sqlite3* db, bool& ok);

} // namespace sql::fn
