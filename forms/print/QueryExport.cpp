// The two ways a query's rows go into a sheet.
#include "forms/print/QueryExport.h"

#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/xlsx/Workbook.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace forms {

namespace {

// A day number's whole part is the day and its fraction the time: 45000.5 has a time, 45000.0 has
// none. Midnight therefore counts as no time.
bool hasTimeOfDay(double dayNumber) { return dayNumber != std::floor(dayNumber); }

// Looks at the kind the value really has, which can differ from its field's declared type.
// writeTypedRows asks this before each numeric conversion and falls back to the displayed text
// otherwise.
bool holdsNumber(const db::Value& v)
{
    using K = db::Value::Kind;
    return v.kind() == K::Integer || v.kind() == K::Float || v.kind() == K::Date || v.kind() == K::DateTime;
}

void writeHeader(db::Query& query, xlsx::Sheet& sheet, int columns)
{
    for (int c = 0; c < columns; ++c)
        sheet.writeText(0, c, query.columnName(c));
}

// The tests run from number to date with time, to date alone, to text, and the first that reads
// the text wins. The field's type plays no part, so a text column holding "123" gets a numeric
// cell.
void writeByText(xlsx::Sheet& sheet, int row, int column, const QString& text)
{
    const db::FormatSettings& fmt = db::FormatSettings::current();
    bool ok = false;
    const double number = fmt.locale.toDouble(text, &ok);
    if (ok) {
        sheet.writeNumber(row, column, number);
        return;
    }
    // The format must match the whole text, so a date without a time fails here and is caught by
    // the next test.
    const QDateTime dateTime = QDateTime::fromString(text, fmt.shortDateFormat + u' ' + fmt.longTimeFormat);
    if (dateTime.isValid()) {
        sheet.writeDateTime(row, column, db::dayNumberFromDateTime(dateTime), true);
        return;
    }
    const QDate date = QDate::fromString(text, fmt.shortDateFormat);
    if (date.isValid()) {
        sheet.writeDateTime(row, column, db::dayNumberFromDate(date), false);
        return;
    }
    sheet.writeText(row, column, text);
}

} // namespace

void writeTypedRows(db::Query& query, xlsx::Sheet& sheet)
{
    const int columns = query.fieldCount();
    writeHeader(query, sheet, columns);
    // Row 0 holds the header.
    int row = 1;
    for (query.first(); !query.eof(); query.next(), ++row) {
        for (int c = 0; c < columns; ++c) {
            const db::Field field = query.field(c);
            const db::Value v = field.value();
            // Only the cell is skipped; the row still counts, so later records keep their places.
            if (v.isNull())
                continue;
            // A case that writes its cell continues with the next column; one that breaks, or an
            // unlisted type, reaches the writeText below the switch.
            switch (field.type()) {
            case db::FieldType::Float:
                if (holdsNumber(v)) {
                    sheet.writeNumber(row, c, v.toFloat());
                    continue;
                }
                break;
            case db::FieldType::Integer:
                if (holdsNumber(v)) {
                    sheet.writeInteger(row, c, v.toInteger());
                    continue;
                }
                break;
            case db::FieldType::Date:
            case db::FieldType::DateTime:
                if (holdsNumber(v)) {
                    // The fraction decides whether a time is written, even for a Date field.
                    const double day = v.toDayNumber();
                    sheet.writeDateTime(row, c, day, hasTimeOfDay(day));
                    continue;
                }
                break;
            default: break;
            }
            sheet.writeText(row, c, field.displayText());
        }
    }
}

void writeRowsByText(db::Query& query, xlsx::Sheet& sheet, int columnCount)
{
    // The spreadsheet's standard column width, in characters.
    constexpr double kStandardWidth = 8.43;
    // Zero or a negative count takes every field, and a count above the query's is cut: 10 asked
    // of 6 fields gives 6.
    const int columns = columnCount <= 0 ? query.fieldCount() : std::min(columnCount, query.fieldCount());
    // Starting from the standard width means a column is only ever widened.
    std::vector<double> widths(columns, kStandardWidth);
    writeHeader(query, sheet, columns);
    // A 4-letter name gives 7 and stays at 8.43; a 10-letter one gives 13.
    for (int c = 0; c < columns; ++c)
        widths[c] = std::max(widths[c], double(query.columnName(c).size() + 3));
    int row = 1;
    for (query.first(); !query.eof(); query.next(), ++row) {
        for (int c = 0; c < columns; ++c) {
            const db::Field field = query.field(c);
            if (field.isNull())
                continue;
            const QString text = field.displayText();
            widths[c] = std::max(widths[c], double(text.size() + 5));
            writeByText(sheet, row, c, text);
        }
    }
    // Widths are set last because the longest text is known only after the walk.
    for (int c = 0; c < columns; ++c)
        sheet.setColumnWidth(c, widths[c]);
}

} // namespace forms
