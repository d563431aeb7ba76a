// Text rules of the server routines, kept free of SQLite so they are easy to
// check on their own.
#include "hostdb/Formats.h"

#include "platform/db/Value.h"

#include <QRegularExpression>

namespace hostdb {

// Compares with ASCII '0' to '9', as QChar::isDigit would also accept the digits of other scripts.
// "AB-12.3" gives "123".
QString digitsOnly(const QString& code)
{
    QString out;
    for (const QChar c : code) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out.isEmpty() ? QString() : out;
}

// Separators are written only while characters of the code remain, so a short code gets no
// trailing one. With the mask "##.###-#", "12345" becomes "12.345": at '-' next is already 5, the
// code's size. "1234567" becomes "12.345-67", its last character coming from the final append.
QString applyTraceabilityMask(const QString& mask, const QString& code)
{
    if (mask.isEmpty())
        return code;
    QString out;
    int next = 0;
    for (const QChar m : mask) {
        if (m == u'#') {
            if (next >= code.size())
                break;
            out += code[next++];
        } else if (next < code.size()) {
            out += m;
        }
    }
    out += code.mid(next);
    return out;
}

QString separationLotLabel(double lotDay, const QString& productCode, qint64 sequence, const QString& format)
{
    const QString fmt = format.isEmpty() ? QStringLiteral("DD/MM/YYYY-PPPP-SSS") : format;
    const QDate date = db::dayPartsFromDayNumber(lotDay).date;
    const QString digits = digitsOnly(productCode);
    const QString seq = QString::number(sequence);
    QString out;
    int i = 0;
    while (i < fmt.size()) {
        // The longer mark must be tested first: were YY matched before YYYY, the year 2026 would
        // print as "2626".
        const QStringView rest = QStringView(fmt).mid(i);
        if (rest.startsWith(u"YYYY")) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            i += 4;
        } else if (rest.startsWith(u"YY")) {
            out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0'));
            i += 2;
        } else if (rest.startsWith(u"MM")) {
            out += QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
            i += 2;
        } else if (rest.startsWith(u"DD")) {
            out += QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
            i += 2;
        } else if (fmt[i] == u'P' || fmt[i] == u'S') {
            // In the default template, 9 March 2026, product "10.45" and sequence 7 give
            // "09/03/2026-1045-007". A product code without digits fills its run with zeros, here
            // "0000".
            const QChar kind = fmt[i];
            int run = 0;
            while (i < fmt.size() && fmt[i] == kind) {
                ++run;
                ++i;
            }
            const QString& value = kind == u'P' ? digits : seq;
            out += value.rightJustified(run, u'0');
        } else {
            // Matching is case-sensitive, so lower-case letters and a single Y, M or D are copied
            // as plain text.
            out += fmt[i++];
        }
    }
    return out;
}

QString userErrorMessage(const QString& raw)
{
    static const QRegularExpression unique(
        QStringLiteral("UNIQUE constraint failed|PRIMARY KEY must be unique|ORA-00001"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression locked(
        QStringLiteral("database (table |schema )?is locked|database is busy|ORA-00054"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the "no such" form fills group 2, the object's name; the ORA codes leave it empty and
    // get the general sentence below.
    static const QRegularExpression missing(
        QStringLiteral("no such (table|view|column|function): ([^\\s,;]+)|ORA-00942|ORA-00904|ORA-06550"),
        QRegularExpression::CaseInsensitiveOption);

    if (raw.contains(unique))
        return QStringLiteral("Este registro já existe: já há um registro cadastrado com a mesma chave.");
    if (raw.contains(locked))
        return QStringLiteral("O banco de dados está ocupado por outra operação. Aguarde alguns instantes e tente novamente.");
    const QRegularExpressionMatch m = missing.match(raw);
    if (m.hasMatch()) {
        // "no such table: vorna_pcp__parametros" captures vorna_pcp__parametros, which the user
        // sees as VORNA_PCP.PARAMETROS.
        const QString name = m.captured(2);
        if (name.isEmpty())
            return QStringLiteral("Um objeto do banco de dados usado por esta operação não existe.");
        // Back from the embedded names to the ones the user knows.
        return QStringLiteral("O objeto %1 não existe no banco de dados.").arg(name.toUpper().replace(QStringLiteral("__"), QStringLiteral(".")));
    }
    return raw;
}

} // namespace hostdb
