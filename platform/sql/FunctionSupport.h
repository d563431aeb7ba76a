// Helpers shared by the ora_* function files: Oracle's text form of a
// number, reading arguments, and returning text where '' is NULL.
#pragma once

#include "platform/sql/OracleFormats.h"
#include "platform/sql/OracleSession.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <sqlite3.h>

namespace sql::fn {

// The NLS conventions and the clock of the session running the function.
inline Nls nlsOf(sqlite3_context* ctx) { return sessionNls(sqlite3_context_db_handle(ctx)); }
inline double todayOf(sqlite3_context* ctx) { return sessionToday(sqlite3_context_db_handle(ctx)); }
// How Oracle prints a number with no format, "." as the decimal character.
QString numberText(double v);
// A value as text the way Oracle converts it; a null QString for NULL.
// Without ctx, numbers print with "."; with it, in the session's form.
QString text(sqlite3_value* v);
QString text(sqlite3_context* ctx, sqlite3_value* v);
// A numeric argument; text is read under the session's decimal character,
// and an error (ORA-01722) is set on ctx when it is no number. nullopt for
// NULL or after an error.
std::optional<double> number(sqlite3_context* ctx, sqlite3_value* v, bool& failed);
// The numeric argument of a function whose result is NULL when it is NULL:
// nullopt once ctx holds that NULL or the error, and the caller returns.
std::optional<double> numberOrResult(sqlite3_context* ctx, sqlite3_value* v);
// Both numeric arguments of a two-argument function; nullopt when either is
// NULL (the result is then set to NULL) or not a number (the error is set).
std::optional<std::pair<double, double>> twoNumbers(sqlite3_context* ctx, sqlite3_value** argv);
// Oracle's longest VARCHAR2 in SQL, in bytes. No text function returns a
// longer text: it fails as Oracle does, and a size an argument chooses
// (LPAD('a', 1000000000)) is refused before anything is built.
constexpr qint64 kMaxVarcharBytes = 4000;
// Sets Oracle's error for a text result past kMaxVarcharBytes on ctx.
void resultTextTooLong(sqlite3_context* ctx);
void resultText(sqlite3_context* ctx, const QString& s); // '' gives NULL; too long, the error
// False, with the too-long error set on ctx, when a text of `chars`
// characters (a byte each at least) cannot fit kMaxVarcharBytes; checked
// before building a text whose size an argument chooses.
bool fitsText(sqlite3_context* ctx, qint64 chars);
// A whole-number argument, truncated and held within +-2^53 so that huge
// or non-finite values never reach an integer conversion.
qint64 wholeArg(sqlite3_value* v);
// Registers `fn` so that no C++ exception can unwind through SQLite: one
// that escapes it becomes the statement's error (out of memory for
// bad_alloc). Registered deterministic unless told otherwise.
bool registerFunction(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
                      bool deterministic = true);
void resultNumber(sqlite3_context* ctx, double v);      // whole values as integers

// The calendar dates may take, -4712-01-01 to 9999-12-31, as TO_DATE
// reads them. False, with the out-of-range error set on ctx, for a day
// number outside it: such a date is refused, never wrapped into another
// century.
bool calendarDay(sqlite3_context* ctx, double dayNumber);
bool inCalendar(double dayNumber);
// A date argument as its day number; nullopt when it is NULL (the result
// is then set to NULL), not a number or outside the calendar (the error is
// then set).
std::optional<double> dateArgument(sqlite3_context* ctx, sqlite3_value* v);

// Day numbers (days since 1899-12-30) and calendar parts.
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool valid = true; // false for a day number outside the calendar
};
DateParts dateParts(double dayNumber);
double dayNumber(const DateParts& p);
// Text to date with no mask: the session's date format; the ISO form
// yyyy-mm-dd[ hh24:mi:ss] is taken too. Sets *error on failure.
std::optional<double> parseSessionDate(sqlite3_context* ctx, const QString& s, QString* error);
// A date as text with no mask: in the session's date format.
QString sessionDateText(sqlite3_context* ctx, double dayNumber);

// TRUNC(date[, 'fmt']), shared by ora_trunc when it meets a text format.
void truncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Sets the result and returns true when the value is text of plain digits,
// the common case of a text-to-number conversion; false leaves it untouched.
bool plainDigitsNumber(sqlite3_context* ctx, sqlite3_value* v);

void registerTextFunctions(sqlite3* db, bool& ok);
void registerNumberFunctions(sqlite3* db, bool& ok);
void registerDateFunctions(sqlite3* db, bool& ok);
// TRIM(... FROM), CAST, EXTRACT and LISTAGG.
void registerKeywordFunctions(sqlite3* db, bool& ok);
// ora_trunc_day: TRUNC of a date without a format.
void registerFastPathFunctions(sqlite3* db, bool& ok);

} // namespace sql::fn
