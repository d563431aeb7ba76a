// The shared query helpers: value lists, a column's value by key, and the
// company, user and clock facts of the session. Each runs one statement on a
// temporary query and lets the database error through. The forms without a
// database find "Data_Base" by name, as the module's windows do; the report
// core passes its database explicitly.
#pragma once

#include "platform/db/Value.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Database;
}

namespace module {

inline constexpr const char* kDatabaseName = "Data_Base";

// A value's text form under the module's format settings: numbers with the
// locale's separators, dates as "dd/mm/yyyy" with the time when not midnight.
QString textForm(const QVariant& value);

// Value lists (VORNA.CLAUSULA_IN), one member per row under a key. On a
// server the report's keys (db::ValueLists::travels) are kept by the
// database object and sent with the statements that read them.
void InsereClausulaIn(int chave, const QVariant& valor); // "Tipo de dado inválido!" for other types
void LimpaClausulaIn(int chave);
void InsereClausulaIn(db::Database& database, int chave, const QVariant& valor);
void LimpaClausulaIn(db::Database& database, int chave);

// The value of column in the first row of table whose keyColumn equals the
// key (bound, never pasted); null when there is no such row.
db::Value ValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const QVariant& chave);
db::Value ValorCampo(db::Database& database, const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const QVariant& chave);

QString NomeEmpresa(double empresa);        // "<Todas>" for 0 or less
std::unique_ptr<QImage> LogotipoEmpresa();  // null on any failure
int EmpresaAtual();
QString UsuarioBanco();
double DataServidor();                      // a day number

QString NomeEmpresa(db::Database& database, double empresa);
std::unique_ptr<QImage> LogotipoEmpresa(db::Database& database);
int EmpresaAtual(db::Database& database);
QString UsuarioBanco(db::Database& database);
double DataServidor(db::Database& database);

} // namespace module
