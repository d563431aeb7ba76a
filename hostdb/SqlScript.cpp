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
    // Each line is looked at once: whether the statement is a block is
    // decided by its first line with text, and SQLite is asked whether the
    // text is complete only where a line holds a ';' that could end it, so
    // a long statement costs time in proportion to its length.
    bool blockKnown = false, block = false;
    const QStringList lines = script.split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        const QString trimmed = line.trimmed();
        if (trimmed == QLatin1String("/")) {
            flush(!block);
            blockKnown = block = false;
            continue;
        }
        current += line + u'\n';
        if (!blockKnown && !trimmed.isEmpty()) {
            block = startsBlock(line);
            blockKnown = true;
        }
        bool ended = false;
        if (sqlite)
            ended = line.contains(u';') && sqlite3_complete(current.toUtf8().constData());
        else if (block)
            ended = blockEnd.match(line).hasMatch();
        else
            ended = trimmed.endsWith(u';');
        if (ended) {
            flush(!sqlite && !block);
            blockKnown = block = false;
        }
    }
    flush(!sqlite && !block);
    return out;
}

std::optional<BindArgument> parseBindArgument(const QString& argument, QString* problem)
{
    auto refuse = [&](const QString& why) -> std::optional<BindArgument> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const int eq = int(argument.indexOf(u'='));
    if (eq <= 0)
        return refuse(QStringLiteral("needs NAME=VALUE"));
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
        return refuse(QStringLiteral("the name \"%1\" may hold only letters, digits and _").arg(name));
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
            return refuse(QStringLiteral("\"%1\" is not a number").arg(value));
        out.value = *v;
    } else if (type == QLatin1String("date")) {
        const auto v = asDate();
        if (!v)
            return refuse(QStringLiteral("\"%1\" is not a date (yyyy-mm-dd[ hh:mm[:ss]])").arg(value));
        out.value = *v;
    } else if (type.isEmpty()) {
        if (const auto n = asNumber())
            out.value = *n;
        else if (const auto d = asDate())
            out.value = *d;
        else
            out.value = db::Value::fromText(value);
    } else {
        return refuse(QStringLiteral("unknown type \"%1\" (text, number or date)").arg(type));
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
