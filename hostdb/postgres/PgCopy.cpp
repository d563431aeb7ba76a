/*
 * Loads tables from a SQLite database into PostgreSQL through COPY's text format. copyTable()
 * reads the source row by row, appendValue() turns each value into text by its column's declared
 * kind, and putData() sends the collected lines in chunks, so a large table is not held in memory.
 * A value that does not fit its kind throws, which aborts the COPY. Day numbers become timestamps
 * through timestampText(), which also serves callers outside.
 */
#include "hostdb/postgres/PgCopy.h"
#include "hostdb/postgres/PgConnection.h"

#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <charconv>
#include <cmath>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace hostdb::pg {

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;
constexpr qint64 kEpochOffsetDays = 25569; // 1899-12-30 to 1970-01-01

// Works for 0 to 99 only; a larger value would produce a character that is no digit.
void appendTwo(QByteArray& out, int v)
{
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(qint64 z, qint64& y, int& m, int& d)
{
    // Counts from 0000-03-01, so that a leap day comes last in its year. Day 0 becomes 719468: era
    // 4, day 135080 of the era, year 369 of it, hence 1969, and day 306 of that year. That gives
    // mp 10, day 1, month 1, and the step at the end makes it 1970-01-01.
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down: -1
    // belongs to era -1, not 0. This keeps doe between 0 and 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year that began the March before, so they belong to the next
    // calendar year.
    if (m <= 2)
        ++y;
}

void appendNumber(QByteArray& out, double v)
{
    char buffer[32];
    // Writes the shortest digits that read back as the same double, with a point whatever the
    // locale. No terminator is written, so the length comes from r.ptr.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr - buffer);
}

void appendInteger(QByteArray& out, qint64 v)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr - buffer);
}

// COPY's text format: backslash, tab, newline and carriage return escaped.
void appendEscaped(QByteArray& out, const char* text, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// The bytes 0a ff are written as \\x0aff, two digits each. An empty blob still gets its prefix and
// arrives as an empty bytea, not as NULL.
void appendBytea(QByteArray& out, const unsigned char* bytes, int size)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\\\x"; // COPY unescapes "\\" into the bytea input's "\"
    for (int i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
}

[[noreturn]] void failValue(const TableDef& table, const ColumnDef& column, const char* why)
{
    throw db::DbError(-1, QStringLiteral("Cannot copy %1.%2: %3").arg(table.qualified(), column.name, QLatin1String(why)));
}

// SQLite stores a type with each value, not just with the column, so the stored type is checked
// against the declared kind before it is converted.
void appendValue(QByteArray& out, sqlite3_stmt* row, int i, const TableDef& table, const ColumnDef& column)
{
    const int type = sqlite3_column_type(row, i);
    // \N is COPY's mark for NULL. It is added directly, since appendEscaped() would double its
    // backslash and turn it into text.
    if (type == SQLITE_NULL) {
        out += "\\N";
        return;
    }
    switch (column.kind) {
    case ValueKind::Date:
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            failValue(table, column, "a date that is not a day number");
        out += timestampText(sqlite3_column_double(row, i));
        return;
    case ValueKind::Number:
        // Integers take their own path because a double holds them exactly only up to 2^53.
        if (type == SQLITE_INTEGER)
            appendInteger(out, sqlite3_column_int64(row, i));
        else if (type == SQLITE_FLOAT)
            appendNumber(out, sqlite3_column_double(row, i));
        else
            failValue(table, column, "a number held as text");
        return;
    case ValueKind::Blob: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, i));
        appendBytea(out, bytes, sqlite3_column_bytes(row, i));
        return;
    }
    case ValueKind::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        // The size is asked for after the text, because fetching the text may convert the value
        // and change its length.
        const int size = sqlite3_column_bytes(row, i);
        // Empty text is loaded as NULL, which is how Oracle treats an empty string.
        if (size == 0)
            out += "\\N";
        else
            appendEscaped(out, text, size);
        return;
    }
    }
}

// Sends the buffer and empties it for reuse. Success means only that the data was queued; errors
// the server finds in it show up in the result after the COPY ends.
void putData(pg_conn* target, QByteArray& buffer)
{
    if (buffer.isEmpty())
        return;
    if (PQputCopyData(target, buffer.constData(), int(buffer.size())) != 1)
        throw db::DbError(-1, QStringLiteral("COPY to the server failed: %1").arg(QString::fromUtf8(PQerrorMessage(target)).trimmed()));
    buffer.clear();
}

} // namespace

// Takes days since 1899-12-30 with the time as the fraction: 25569.5 gives "1970-01-01 12:00:00".
QByteArray timestampText(double day)
{
    // Rounding the total to whole seconds before splitting it lets a time just short of midnight
    // carry into the next day, instead of reading 24:00:00.
    const qint64 seconds = qint64(std::llround(day * 86400.0));
    qint64 days = seconds / 86400;
    qint64 rest = seconds % 86400;
    // The remainder of a negative number is negative. For -0.25 the rest of -21600 becomes 64800
    // and the day -1, which is 1899-12-29 18:00:00.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    qint64 year = 0;
    int month = 0, dayOfMonth = 0;
    civilFromDays(days - kEpochOffsetDays, year, month, dayOfMonth);
    QByteArray out;
    out.reserve(19);
    // A year such as 987 is written 0987, so that it keeps four digits.
    if (year < 1000)
        out += QByteArray::number(year).rightJustified(4, '0');
    else
        out += QByteArray::number(year);
    out += '-';
    appendTwo(out, month);
    out += '-';
    appendTwo(out, dayOfMonth);
    out += ' ';
    appendTwo(out, int(rest / 3600));
    out += ':';
    appendTwo(out, int(rest / 60 % 60));
    out += ':';
    appendTwo(out, int(rest % 60));
    return out;
}

// Copies all rows and returns how many were sent. The caller must have created or truncated the
// table in the transaction still open on target, or the server refuses FREEZE.
qint64 copyTable(sqlite3* source, pg_conn* target, const TableDef& table)
{
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << c.name;
    // One list serves both the COPY and the SELECT, so values match their columns by position,
    // whatever order the tables themselves have.
    const QString columns = names.join(QStringLiteral(", "));
    // FREEZE: the table was made in this transaction, so its rows can be
    // written frozen and nothing has to visit them again after the load.
    const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN WITH (FREEZE)").arg(table.qualified(), columns);
    {
        Result started(PQexec(target, copy.toUtf8().constData()));
        checkResult(target, started.get(), copy);
    }
    qint64 rows = 0;
    try {
        Statement read(source, QStringLiteral("SELECT %1 FROM %2").arg(columns, table.sqliteName));
        QByteArray buffer;
        // The extra room is for the row that crosses the limit, as the size is checked only after
        // a whole row.
        buffer.reserve(kChunkBytes + 4096);
        const int count = int(table.columns.size());
        while (read.step()) {
            for (int i = 0; i < count; ++i) {
                if (i)
                    buffer += '\t';
                appendValue(buffer, read.handle(), i, table, table.columns[i]);
            }
            buffer += '\n';
            ++rows;
            if (buffer.size() >= kChunkBytes)
                putData(target, buffer);
        }
        // Sends the rows left over from the last chunk; with none left it does nothing.
        putData(target, buffer);
    } catch (const db::DbError& e) {
        // A message here makes the server fail the COPY, so no partial table is kept. The results
        // are then read to the end, without which the connection would refuse further commands,
        // and the first error is thrown on. The transaction is aborted and has to be rolled back
        // by the caller.
        PQputCopyEnd(target, "the source could not be read");
        Result(PQgetResult(target));
        while (Result(PQgetResult(target)))
            ;
        throw;
    }
    // A null message ends the data normally.
    if (PQputCopyEnd(target, nullptr) != 1)
        throw db::DbError(-1, QStringLiteral("COPY to the server failed: %1").arg(QString::fromUtf8(PQerrorMessage(target)).trimmed()), copy);
    // The server's verdict on the rows, such as a violated constraint, arrives only here, so the
    // count is not returned before it is checked.
    Result done(PQgetResult(target));
    checkResult(target, done.get(), copy);
    // Reads until null, which tells libpq that the command is over and the next may start; each
    // temporary Result frees what it holds.
    while (Result(PQgetResult(target)))
        ;
    return rows;
}

} // namespace hostdb::pg
