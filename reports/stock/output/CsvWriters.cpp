/*
 * Writes query results as CSV text to an output device. Both writers walk the main query from its
 * first row, turn each value into a field with csvField and send whole lines through writeLine,
 * which throws if the device does not take them. writeCsvRows gives a line per main row;
 * writeCsvLabels gives a line per entry of the lists belonging to that row. Progress goes through
 * job.tell, and a false answer ends the writing.
 */
#include "reports/stock/output/CsvWriters.h"

#include "platform/db/Query.h"
#include "platform/io/OutputTarget.h"
#include "reports/stock/core/ReportRun.h"

#include <QIODevice>

#include <cmath>
#include <stdexcept>

namespace stock::output {

namespace {

// Text is quoted only when it holds a comma, a quote or a line break. Inner quotes are doubled, so
// 5" box becomes "5"" box".
QString quoted(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString q = text;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Whole values print without a fraction or exponent: 12.0 gives 12. The 1e15 limit keeps the cast
// to qint64 in range and also turns away infinity. Other values get up to 15 significant digits,
// so 0.1 + 0.2 gives 0.3.
QString number(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QString dateText(double day)
{
    const db::DayParts t = db::dayPartsFromDayNumber(day);
    const QString date = t.date.toString(QStringLiteral("yyyy-MM-dd"));
    // A date-time at exactly midnight therefore looks the same as a plain date.
    if (t.time == QTime(0, 0))
        return date;
    return date + u' ' + t.time.toString(QStringLiteral("HH:mm:ss"));
}

void writeLine(QIODevice& out, const QStringList& fields)
{
    const QByteArray line = (fields.join(u',') + QStringLiteral("\r\n")).toUtf8();
    // A short write counts as a failure too, so a truncated line is not passed over.
    if (out.write(line) != line.size())
        throw std::runtime_error("cannot write the output: " + out.errorString().toStdString());
}

QStringList columnsOf(const db::Query& q)
{
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.columnName(i);
    return names;
}

} // namespace

// Null and empty text both give an empty field, so a reader of the file cannot tell them apart.
QString csvField(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QString();
    case db::Value::Kind::Integer: return QString::number(v.toInteger());
    case db::Value::Kind::Float: return number(v.toFloat());
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime: return dateText(v.toDayNumber());
    case db::Value::Kind::Text: return quoted(v.toText());
    case db::Value::Kind::Bytes: return quoted(QString::fromLatin1(v.toBytes().toBase64()));
    }
    return QString();
}

bool writeCsvRows(Job& job, io::OutputTarget& target)
{
    QIODevice& out = target.device();
    db::Query& q = job.prepared.mainQuery();
    QStringList header;
    for (const QString& c : columnsOf(q))
        header << quoted(c);
    writeLine(out, header);
    const int total = q.recordCount();
    int row = 0;
    for (q.first(); !q.eof(); q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << csvField(q.currentValue(i));
        writeLine(out, fields);
        // The count is tested first, so progress is told, and cancelling noticed, only once every
        // 1024 rows.
        if (++row % 1024 == 0 && !job.tell({Progress::Unit::Row, row, total}))
            return false;
    }
    // The final count is reported even for an empty result; a cancel at this point still returns
    // false, although all rows are written.
    return job.tell({Progress::Unit::Row, row, total});
}

bool writeCsvLabels(Job& job, io::OutputTarget& target)
{
    QIODevice& out = target.device();
    PreparedReport& report = job.prepared;
    db::Query& q = report.mainQuery();
    const int total = q.recordCount();
    db::Query* analytic = report.analyticList();
    db::Query* addressed = report.addressedList();
    QStringList columns;
    bool headerWritten = false;
    int row = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++row;
        // The lists belong to the current main row, so they are reopened after each move of q and
        // before anything reads them.
        report.reopenLists();
        // Column names are taken from the lists once the first row has opened them, and then stay
        // fixed for the whole file.
        if (!headerWritten) {
            // The analytic list's columns, then any the addressed one adds.
            columns = analytic ? columnsOf(*analytic) : QStringList();
            // Lists with columns A, B and B, C give A, B, C, so a shared column appears once.
            if (addressed)
                for (const QString& c : columnsOf(*addressed))
                    if (!columns.contains(c))
                        columns << c;
            QStringList header{QStringLiteral("ROW"), QStringLiteral("LIST")};
            for (const QString& c : columns)
                header << quoted(c);
            writeLine(out, header);
            headerWritten = true;
        }
        for (const auto& [list, name] : {std::pair{analytic, "analytic"}, std::pair{addressed, "addressed"}}) {
            if (!list)
                continue;
            for (list->first(); !list->eof(); list->next()) {
                QStringList fields{QString::number(row), QString::fromLatin1(name)};
                for (const QString& c : columns) {
                    // Looked up by name because the two lists may order their columns differently;
                    // a column the list lacks gives an empty field and keeps the line aligned.
                    const int index = list->fieldIndex(c);
                    fields << (index < 0 ? QString() : csvField(list->currentValue(index)));
                }
                writeLine(out, fields);
            }
        }
        if (!job.tell({Progress::Unit::Row, row, total}))
            return false;
    }
    // With no main rows the lists were never opened, so the header has just its two fixed columns.
    if (!headerWritten)
        writeLine(out, {QStringLiteral("ROW"), QStringLiteral("LIST")});
    return true;
}

} // namespace stock::output
