// The seam through which a dialect adapter rewrites statement texts before
// a backend prepares them. Without one, the text passes through.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct pg_conn; // libpq's PGconn

namespace db {

struct Translation {
    // Statements to run in order, in the backend's dialect (SQLite or
    // PostgreSQL); parameters spelled ":NAME" (upper case). The last
    // one's rows are the result of a query that has rows.
    QStringList statements;
    // Result column names and types of the last statement, as the source
    // dialect would give them; empty when the translator does not know.
    QStringList columnNames;
    std::vector<FieldType> columnTypes;
    // For a column of unknown type that has the type of a bind (:d,
    // TRUNC(:d), :d + 1): the bind's name; empty otherwise or when unknown.
    QStringList columnTypeParams;
    // Texts the statements take as bound values rather than as literals
    // (a role's password): parameter name (upper case, no colon) and value.
    // They are bound after the caller's own parameters, to every statement
    // that names them.
    std::vector<std::pair<QString, QString>> textBindings;
};

class Translator {
public:
    virtual ~Translator() = default;
    // Called once for every connection the database takes on, so that the
    // translator can register the functions its output calls.
    virtual void attach(sqlite3* connection) = 0;
    // Throws DbError for a statement it cannot translate.
    virtual std::shared_ptr<const Translation> translate(const QString& text, sqlite3* connection) = 0;
    // The form of a statement text that errors may carry: the text itself,
    // or one with secrets it holds (a role's password) blanked out.
    // The same for a PostgreSQL server connection.
    virtual void attachPostgres(pg_conn* /*connection*/) {}
    virtual std::shared_ptr<const Translation> translatePostgres(const QString& text, pg_conn* /*connection*/)
    {
        throw DbError(0, QStringLiteral("this adapter does not write PostgreSQL"), textForErrors(text));
    }
    virtual QString textForErrors(const QString& text) const { return text; }
};

} // namespace db
