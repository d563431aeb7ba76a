/*
 * Collects lists of values under integer keys and writes them out as PostgreSQL array literals,
 * one array per column kind. The SQL names the arrays it wants as quoted setting names;
 * parametersIn finds these and splits them into the key and column that arrayText takes. Every
 * member added under a key has a place in each of that key's arrays, so the arrays line up by
 * position.
 */
#include "platform/db/ValueLists.h"

#include "platform/db/Value.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

const char* columnName(ValueLists::Column column)
{
    switch (column) {
    case ValueLists::Column::Numero: return "NUMERO";
    case ValueLists::Column::Data: return "DATA";
    case ValueLists::Column::Caracter: return "CARACTER";
    }
    return "";
}

// An element of an array literal: double quotes around it, a backslash
// before every double quote and backslash inside it.
QString quotedElement(const QString& text)
{
    // Inside the quotes, commas, braces and the word NULL are plain text to the array parser.
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

QString timestampText(double dayNumber)
{
    const DayParts day = dayPartsFromDayNumber(dayNumber);
    // Milliseconds are dropped: 2.75 gives "1900-01-01 18:00:00".
    return day.date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + day.time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString ValueLists::settingName(int key, Column column)
{
    // The spelling must stay in step with the pattern in parametersIn; key 7 with Numero gives
    // est03.list_7_numero.
    return QStringLiteral("est03.list_%1_%2").arg(key).arg(QString::fromLatin1(columnName(column)).toLower());
}

std::vector<ValueLists::Parameter> ValueLists::parametersIn(const QString& sql)
{
    // The single quotes are part of the match but outside the first capture, so only a complete
    // SQL literal counts and the name comes out bare.
    static const QRegularExpression name(QStringLiteral("'(est03\\.list_([0-9]+)_(numero|data|caracter))'"));
    std::vector<Parameter> out;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const Column column = m.captured(3) == u"numero" ? Column::Numero
            : m.captured(3) == u"data"                   ? Column::Data
                                                         : Column::Caracter;
        const QString setting = m.captured(1);
        // A name used several times is listed once, at its first appearance.
        if (std::none_of(out.begin(), out.end(), [&](const Parameter& p) { return p.name == setting; }))
            out.push_back({setting, m.captured(2).toInt(), column});
    }
    return out;
}

QString ValueLists::arrayType(Column column)
{
    switch (column) {
    case Column::Numero: return QStringLiteral("numeric[]");
    case Column::Data: return QStringLiteral("timestamp(0)[]");
    case Column::Caracter: return QStringLiteral("varchar[]");
    }
    return {};
}

void ValueLists::addNumber(int key, double value) { lists_[key].push_back({Column::Numero, value, {}}); }
void ValueLists::addDate(int key, double dayNumber) { lists_[key].push_back({Column::Data, dayNumber, {}}); }
void ValueLists::addText(int key, const QString& value) { lists_[key].push_back({Column::Caracter, std::nullopt, value}); }

QString ValueLists::arrayText(int key, Column column) const
{
    QString out = QStringLiteral("{");
    // An unknown key gives the empty array "{}".
    const auto it = lists_.find(key);
    if (it != lists_.end()) {
        for (const Member& m : it->second) {
            if (out.size() > 1)
                out += u',';
            // A member of another kind still writes NULL to hold its position: 5 followed by the
            // text a gives {5,NULL} for Numero and {NULL,"a"} for Caracter. Empty text is written
            // as NULL too.
            if (m.column != column || (column == Column::Caracter ? m.text.isEmpty() : !m.number))
                out += QStringLiteral("NULL");
            else if (column == Column::Numero)
                out += QString::number(*m.number, 'g', 17);
            else if (column == Column::Data)
                out += quotedElement(timestampText(*m.number));
            else
                out += quotedElement(m.text);
        }
    }
    return out + u'}';
}

} // namespace db
