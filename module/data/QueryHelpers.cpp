#include "module/data/QueryHelpers.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <functional>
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

namespace {

// On a server the report's lists stay with the connection (db::ValueLists):
// nothing is written there, so a report also runs on a standby.
bool keptOnClient(const db::Database& database, int chave)
{
    return database.postgresHandle() && db::ValueLists::travels(chave);
}

void insere(db::Database& database, int chave, const QVariant& valor)
{
    QString column;
    switch (columnFor(valor)) {
    case ListColumn::Number: column = QStringLiteral("NUMERO ) "); break;
    case ListColumn::Date: column = QStringLiteral("DATA )"); break;
    case ListColumn::Text: column = QStringLiteral("CARACTER ) "); break;
    case ListColumn::Invalid: throw std::invalid_argument("Tipo de dado inválido!");
    }
    // A date the database cannot hold is refused as it would refuse it,
    // rather than stored as a null or moved to another century.
    if (columnFor(valor) == ListColumn::Date) {
        const QDate date = valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
        if (!date.isValid() || (valor.typeId() == QMetaType::QDateTime && !valor.toDateTime().isValid()))
            throw db::DbError(0, QStringLiteral("ORA-01839: date not valid for month specified"));
        if (date.year() < 1 || date.year() > 9999)
            throw db::DbError(0, QStringLiteral("ORA-01841: (full) year must be between 1 and 9999, and not be 0"));
    }
    if (keptOnClient(database, chave)) {
        db::ValueLists& lists = database.valueLists();
        switch (columnFor(valor)) {
        case ListColumn::Number: lists.addNumber(chave, valor.toDouble()); break;
        case ListColumn::Date:
            lists.addDate(chave, valor.typeId() == QMetaType::QDate ? db::dayNumberFromDate(valor.toDate())
                                                                   : db::dayNumberFromDateTime(valor.toDateTime()));
            break;
        default: lists.addText(chave, valor.toString()); break;
        }
        return;
    }
    db::Query q(&database);
    q.setLines({QStringLiteral("INSERT INTO VORNA.CLAUSULA_IN ( CHAVE , "), column,
                QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.setInteger("CHAVE", chave);
    q.setString("DADOS", textForm(valor));
    q.exec();
}

void limpa(db::Database& database, int chave)
{
    if (keptOnClient(database, chave)) {
        database.valueLists().clear(chave);
        return;
    }
    db::Query q(&database);
    q.setText(QStringLiteral("DELETE VORNA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setInteger("Chave", chave);
    q.exec();
}

// "Data_Base", as a query by that name finds it; throws as the query would.
db::Database& byName() { return db::Query(QString::fromLatin1(kDatabaseName)).database(); }

db::Value valorCampo(db::Query&& q, const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const QVariant& chave)
{
    q.addLine("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    if (!condicao.isEmpty())
        q.addLine("AND (" + condicao + ")");
    q.setString("1", textForm(chave));
    q.open();
    return q.eof() ? db::Value() : q.field(0).value();
}

QString nomeEmpresa(db::Query&& q, double empresa)
{
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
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

std::unique_ptr<QImage> logotipoEmpresa(const std::function<std::unique_ptr<db::Query>()>& query)
{
    try {
        std::unique_ptr<db::Query> owned = query();
        db::Query& q = *owned;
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

int empresaAtual(db::Query&& q)
{
    q.setText(QStringLiteral("select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual"));
    q.open();
    return int(q.fieldByName("EMPRESA").asInteger());
}

QString usuarioBanco(db::Query&& q)
{
    q.setText(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.fieldByName("USER").asString();
}

double dataServidor(db::Query&& q)
{
    q.setText(QStringLiteral("select sysdate \"Data\" from dual"));
    q.open();
    return q.fieldByName("Data").asDayNumber();
}

} // namespace

void InsereClausulaIn(int chave, const QVariant& valor) { insere(byName(), chave, valor); }
void LimpaClausulaIn(int chave) { limpa(byName(), chave); }
void InsereClausulaIn(db::Database& database, int chave, const QVariant& valor) { insere(database, chave, valor); }
void LimpaClausulaIn(db::Database& database, int chave) { limpa(database, chave); }

db::Value ValorCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                     const QVariant& chave)
{
    return valorCampo(db::Query(kDatabaseName), tabela, campo, campoChave, condicao, chave);
}
db::Value ValorCampo(db::Database& database, const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const QVariant& chave)
{
    return valorCampo(db::Query(&database), tabela, campo, campoChave, condicao, chave);
}

QString NomeEmpresa(double empresa) { return nomeEmpresa(db::Query(kDatabaseName), empresa); }
QString NomeEmpresa(db::Database& database, double empresa) { return nomeEmpresa(db::Query(&database), empresa); }
std::unique_ptr<QImage> LogotipoEmpresa()
{
    return logotipoEmpresa([] { return std::make_unique<db::Query>(QString::fromLatin1(kDatabaseName)); });
}
std::unique_ptr<QImage> LogotipoEmpresa(db::Database& database)
{
    return logotipoEmpresa([&database] { return std::make_unique<db::Query>(&database); });
}
int EmpresaAtual() { return empresaAtual(db::Query(kDatabaseName)); }
int EmpresaAtual(db::Database& database) { return empresaAtual(db::Query(&database)); }
QString UsuarioBanco() { return usuarioBanco(db::Query(kDatabaseName)); }
QString UsuarioBanco(db::Database& database) { return usuarioBanco(db::Query(&database)); }
double DataServidor() { return dataServidor(db::Query(kDatabaseName)); }
double DataServidor(db::Database& database) { return dataServidor(db::Query(&database)); }

} // namespace module
