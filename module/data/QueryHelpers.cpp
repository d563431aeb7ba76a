#include "module/data/QueryHelpers.h"

#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace module {

namespace {

enum class ListColumn { Number, Date, Text, Invalid };

ListColumn columnFor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar: return ListColumn::Number;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return ListColumn::Date;
    case QMetaType::QString: return ListColumn::Text;
    default: return ListColumn::Invalid;
    }
}

} // namespace

QString textForm(const QVariant& v)
{
    const db::FormatSettings& fmt = db::FormatSettings::current();
    switch (v.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double: return fmt.formatFloat(v.toDouble());
    case QMetaType::QDate: return fmt.formatDate(db::dayNumberFromDate(v.toDate()));
    case QMetaType::QDateTime: return fmt.formatDateTime(db::dayNumberFromDateTime(v.toDateTime()));
    default: return v.toString();
    }
}

void InsereClausulaIn(int chave, const QVariant& valor)
{
    QString column;
    switch (columnFor(valor)) {
    case ListColumn::Number: column = QStringLiteral("NUMERO ) "); break;
    case ListColumn::Date: column = QStringLiteral("DATA )"); break;
    case ListColumn::Text: column = QStringLiteral("CARACTER ) "); break;
    case ListColumn::Invalid: throw std::invalid_argument("Tipo de dado inválido!");
    }
    db::Query q(kDatabaseName);
    q.setLines({QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN ( CHAVE , "), column,
                QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.setInteger("CHAVE", chave);
    q.setString("DADOS", textForm(valor));
    q.exec();
}

void LimpaClausulaIn(int chave)
{
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("DELETE VORNA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setInteger("Chave", chave);
    q.exec();
}

db::Value ValorCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                     const QVariant& chave)
{
    db::Query q(kDatabaseName);
    q.addLine("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    if (!condicao.isEmpty())
        q.addLine("AND (" + condicao + ")");
    q.setString("1", textForm(chave));
    q.open();
    return q.eof() ? db::Value() : q.field(0).value();
}

QString NomeEmpresa(double empresa)
{
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("select RAZAO_SOCIAL NOME from VORNA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setFloat("empresa", empresa);
    q.open();
    QString name = q.fieldByName("NOME").asString();
    // Only a to z: accented letters keep their case, as the old upper-casing did.
    for (QChar& c : name)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return name;
}

std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        db::Query q(kDatabaseName);
        q.setLines({QStringLiteral("SELECT LOGOTIPO FROM VORNA_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA")});
        q.open();
        if (q.eof() || q.fieldByName("LOGOTIPO").isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(q.fieldByName("LOGOTIPO").asBytes()))
            return nullptr;
        return image;
    } catch (const std::exception&) {
        return nullptr; // a missing logo never stops a report
    }
}

int EmpresaAtual()
{
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual"));
    q.open();
    return int(q.fieldByName("EMPRESA").asInteger());
}

QString UsuarioBanco()
{
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.fieldByName("USER").asString();
}

double DataServidor()
{
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("select sysdate \"Data\" from dual"));
    q.open();
    return q.fieldByName("Data").asDayNumber();
}

} // namespace module
