// Script splitting, bind arguments and TSV cells of the command-line tool.
#include "hostdb/SqlScript.h"

#include "platform/sql/OracleFormats.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace hostdb {

namespace {

bool startsBlock(const QString& statement)
{
    static const QRegularExpression block(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return block.match(statement).hasMatch();
}

} // namespace

bool isCallStatement(const QString& statement)
{
    static const QRegularExpression setRole(QStringLiteral("^\\s*SET\\s+ROLE\\b"), QRegularExpression::CaseInsensitiveOption);
    return startsBlock(statement) || setRole.match(statement).hasMatch();
}

QStringList splitStatements(const QString& script, bool sqlite)
{
    QStringList out;
    QString current;
    auto flush = [&](bool stripSemicolon) {
        QString s = current.trimmed();
        current.clear();
        if (stripSemicolon && s.endsWith(u';'))
            s.chop(1);
        s = s.trimmed();
        if (!s.isEmpty())
            out << s;
    };
    static const QRegularExpression blockEnd(QStringLiteral("^\\s*END\\s*;\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = script.split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        if (line.trimmed() == QLatin1String("/")) {
            flush(!startsBlock(current));
            continue;
        }
        current += line + u'\n';
        if (sqlite) {
            if (sqlite3_complete(current.toUtf8().constData()))
                flush(false);
        } else if (startsBlock(current)) {
            if (blockEnd.match(line).hasMatch())
                flush(false);
        } else if (line.trimmed().endsWith(u';')) {
            flush(true);
        }
    }
    flush(!sqlite && !startsBlock(current));
    return out;
}

std::optional<BindArgument> parseBindArgument(const QString& argument)
{
    const int eq = int(argument.indexOf(u'='));
    if (eq <= 0)
        return std::nullopt;
    QString name = argument.left(eq).trimmed();
    const QString value = argument.mid(eq + 1);
    QString type;
    if (const int colon = int(name.indexOf(u':')); colon > 0) {
        type = name.mid(colon + 1).toLower();
        name = name.left(colon);
    }
    if (name.startsWith(u':'))
        name.remove(0, 1);
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!identifier.match(name).hasMatch())
        return std::nullopt;
    BindArgument out{name.toUpper(), {}};
    if (value.isEmpty())
        return out;

    auto asDate = [&]() -> std::optional<db::Value> {
        for (const char* format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
            const QDateTime dt = QDateTime::fromString(value.trimmed(), QString::fromLatin1(format));
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? db::Value::fromDate(dt.date()) : db::Value::fromDateTime(dt);
        }
        return std::nullopt;
    };
    auto asNumber = [&]() -> std::optional<db::Value> {
        bool ok = false;
        const qint64 i = value.trimmed().toLongLong(&ok);
        if (ok)
            return db::Value::fromInteger(i);
        const double d = value.trimmed().toDouble(&ok);
        if (ok)
            return db::Value::fromFloat(d);
        return std::nullopt;
    };

    if (type == QLatin1String("text")) {
        out.value = db::Value::fromText(value);
    } else if (type == QLatin1String("number")) {
        const auto v = asNumber();
        if (!v)
            return std::nullopt;
        out.value = *v;
    } else if (type == QLatin1String("date")) {
        const auto v = asDate();
        if (!v)
            return std::nullopt;
        out.value = *v;
    } else if (type.isEmpty()) {
        if (const auto n = asNumber())
            out.value = *n;
        else if (const auto d = asDate())
            out.value = *d;
        else
            out.value = db::Value::fromText(value);
    } else {
        return std::nullopt;
    }
    return out;
}

QString tsvCell(const db::Value& value, bool isDate, const QString& dateMask)
{
    switch (value.kind()) {
    case db::Value::Kind::Null: return {};
    case db::Value::Kind::Bytes: return QStringLiteral("<blob %1 bytes>").arg(value.toBytes().size());
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime:
        isDate = true;
        break;
    default: break;
    }
    QString masked;
    if (isDate && value.isNumeric() && !dateMask.isEmpty() && sql::formatDate(value.toFloat(), dateMask, masked))
        return masked;
    if (isDate && value.isNumeric()) {
        const QDateTime dt = db::dateTimeFromDayNumber(value.toFloat());
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    QString text = value.toText();
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'\t', QLatin1String("\\t"))
        .replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    return text;
}

} // namespace hostdb
