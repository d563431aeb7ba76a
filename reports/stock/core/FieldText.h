// How the report reads a filter field's text: as an integer for a test
// ("above 0", "equal to -1"), as a number to bind (the locale's decimal
// rules), as a product code the way the product field found it. A text that
// is not a number is an error, as the window's conversion would be.
#pragma once

#include "reports/stock/core/FieldValue.h"

#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace db {
class Database;
}

namespace stock {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

qint64 integerOf(const QString& text);   // "'x' is not a valid integer value"
double numberOf(const QString& text);    // "'x' is not a valid floating point value"
std::optional<double> numberIfAny(const QString& text);

// A code field: a whole number, where 0 lists every code (and, in the
// contract and chamber fields, -1 the labels without one).
using Code = FieldValue<qint64, integerOf>;
// A number field: the locale's decimal rules.
using Number = FieldValue<double, numberOf>;

// A code as the statements bind it.
db::Value codeValue(const Code& code);

// A date edit's value; null when empty.
db::Value dateValue(const std::optional<QDate>& date);
// The last instant of a period's final day, so that "both ends included"
// holds for what was stamped during that day; null when empty.
db::Value periodEndValue(const std::optional<QDate>& date);

// The product field's code as the statements compare it: product codes are
// text ("02007") that the field finds by number (2007), so the code is bound
// as the stored text of the product it names; 0 stays 0 (every product) and
// a code no product has is bound as typed, which finds nothing.
db::Value productCodeValue(db::Database& database, const Code& typed);

} // namespace stock
