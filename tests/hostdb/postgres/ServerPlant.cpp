/*
 * Builds the reference plant in a SQLite file and reduces a table on either side to a row count
 * and a sum. Both checksum functions read the columns in the order of the TableDef, bring each
 * value to the same bytes and pass the row to one shared hash. The two must be changed together,
 * because a value written differently on one side alone changes its sum. The scratch role only
 * picks a name at construction; the server is touched when it is destroyed.
 */
#include "tests/hostdb/postgres/ServerPlant.h"

#include "hostdb/SqliteUtil.h"
#include "hostdb/postgres/PgCopy.h"

#include <QCryptographicHash>
#include <cmath>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hostdb::pg::test {

// The process id and a random number, padded to eight hex digits, keep parallel runs apart:
// process 412 with the number 31 gives c_login_412_0000001f.
ScratchRole::ScratchRole()
    : name_(QStringLiteral("c_login_%1_%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
{
}

// PostgreSQL refuses to drop a role that still has rights in some database, so the scratch
// database must go first. IF EXISTS covers a test whose create never made the role.
ScratchRole::~ScratchRole()
{
    const QString server = qEnvironmentVariable("EST03_TEST_PG");
    if (server.isEmpty())
        return;
    // An exception leaving a destructor would end the program, so a failed connect or drop is
    // swallowed here.
    try {
        Connection conn(server);
        conn.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(conn.quoteIdentifier(name_)));
    } catch (const std::exception&) {
    }
}

CreateOptions fixtureOptions()
{
    CreateOptions options;
    options.settings.rolePassword = QStringLiteral("fixture-secret");
    options.data = CreateOptions::Data::Fixture;
    return options;
}

// The seed and the day are fixed, so two builds with the same number of labels give the same rows.
CreateOptions sampleOptions(qint64 labels)
{
    CreateOptions options = fixtureOptions();
    options.data = CreateOptions::Data::Sample;
    options.sample.labels = labels;
    options.sample.seed = 7;
    options.sample.today = QDate(2026, 3, 9);
    return options;
}

// The folder is declared before the handle in FilePlant, so on destruction the database is closed
// before its folder is removed.
std::unique_ptr<FilePlant> makeFilePlant(const CreateOptions& options)
{
    auto plant = std::make_unique<FilePlant>();
    const QString path = plant->folder.filePath(QStringLiteral("plant.db"));
    createDatabase(path, options);
    plant->db = openDatabase(path);
    return plant;
}

namespace {

// The common form of a value: numbers as doubles, dates as text in whole
// seconds, blobs as hex, an empty text as null.
QByteArray commonNumber(double v) { return QByteArray::number(v, 'g', 15); }

quint64 rowHash(const QList<QByteArray>& cells)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QByteArray& c : cells) {
        h.addData(c);
        // The separator keeps cell borders in the hash: without it "ab", "c" and "a", "bc" would
        // be the same row.
        h.addData(QByteArrayView("\x1f", 1));
    }
    const QByteArray digest = h.result();
    quint64 out = 0;
    memcpy(&out, digest.constData(), sizeof out);
    return out;
}

// A word rather than empty bytes, so that a null differs from a blob of length zero.
const QByteArray kNull = QByteArrayLiteral("<null>");

} // namespace

TableSum fileChecksum(sqlite3* db, const TableDef& table)
{
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << c.name;
    Statement read(db, QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), table.sqliteName));
    TableSum sum;
    while (read.step()) {
        QList<QByteArray> cells;
        for (int i = 0; i < table.columns.size(); ++i) {
            sqlite3_stmt* s = read.handle();
            if (sqlite3_column_type(s, i) == SQLITE_NULL) {
                cells << kNull;
                continue;
            }
            switch (table.columns[i].kind) {
            case ValueKind::Number: {
                // The file's generator may write more decimals than the
                // column keeps; the server keeps what Oracle would.
                const int scale = table.columns[i].scale;
                const double v = sqlite3_column_double(s, i);
                // With scale 2, 1.23456 becomes 123.456, then 123, then 1.23. A negative scale
                // leaves the value unrounded.
                cells << commonNumber(scale < 0 ? v : std::round(v * std::pow(10.0, scale)) / std::pow(10.0, scale));
                break;
            }
            case ValueKind::Date: cells << timestampText(sqlite3_column_double(s, i)); break;
            case ValueKind::Blob:
                cells << QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)).toHex();
                break;
            case ValueKind::Text: {
                const QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
                // The server side has no such rule, so an empty text in the file matches only if
                // the server stored a null.
                cells << (text.isEmpty() ? kNull : text);
                break;
            }
            }
        }
        ++sum.rows;
        // Unsigned addition wraps without harm and does not depend on row order. Repeated rows
        // still count, where an exclusive or would cancel them in pairs.
        sum.sum += rowHash(cells);
    }
    return sum;
}

TableSum serverChecksum(Connection& conn, const TableDef& table)
{
    QStringList names;
    for (const ColumnDef& c : table.columns)
        names << c.name;
    const Result r = conn.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), table.qualified()));
    TableSum sum;
    for (int row = 0; row < rowCount(r); ++row) {
        QList<QByteArray> cells;
        for (int i = 0; i < table.columns.size(); ++i) {
            if (isNull(r, row, i)) {
                cells << kNull;
                continue;
            }
            const QString v = text(r, row, i);
            switch (table.columns[i].kind) {
            // Going through a double drops differences in notation: "1.50" and "1.5" give the same
            // cell.
            case ValueKind::Number: cells << commonNumber(v.toDouble()); break;
            case ValueKind::Date: cells << v.toUtf8(); break;
            case ValueKind::Blob: cells << v.mid(2).toLatin1(); break; // "\x" and hex
            case ValueKind::Text: cells << v.toUtf8(); break;
            }
        }
        ++sum.rows;
        sum.sum += rowHash(cells);
    }
    return sum;
}

} // namespace hostdb::pg::test
