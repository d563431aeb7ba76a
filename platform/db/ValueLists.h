// The value lists a statement reads as "X IN (SELECT NUMERO FROM
// VORNA.CLAUSULA_IN WHERE CHAVE = n)", for the keys that travel with the
// statement. On a database file they are rows of the session's TEMP table;
// on a server the database object keeps them on the client and every
// statement that reads one gets it as an array bound to a parameter of a
// reserved name ("X = ANY(...)"), so a report writes nothing on the server
// and runs on a standby too.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace db {

class ValueLists {
public:
    // The table's columns a list member fills, one per member as an insert
    // of one value fills one of them.
    enum class Column { Numero, Data, Caracter };

    // Keys 1 to 4: the report's lot, SIF, movement-kind and product-mix lists.
    static bool travels(int key) { return key >= 1 && key <= 4; }

    // The parameter that carries a list's column: "EST03_LIST_2_NUMERO".
    static QString parameterName(int key, Column column);
    struct Parameter {
        QString name;
        int key;
        Column column;
    };
    // The list parameters a translated statement names.
    static std::vector<Parameter> parametersIn(const QString& sql);
    // The server's array type of a column ("numeric[]").
    static QString arrayType(Column column);

    void clear(int key) { lists_.erase(key); }
    void addNumber(int key, double value);
    void addDate(int key, double dayNumber);
    void addText(int key, const QString& value); // an empty text is null, as in the table

    // The column of the key's members as an array literal of the server
    // ("{1,2.5,NULL}", "{\"a\",\"b\\\"c\"}"), bound as text and cast by the statement.
    QString arrayText(int key, Column column) const;

private:
    struct Member {
        Column column;
        std::optional<double> number; // Numero, Data (a day number)
        QString text;                 // Caracter
    };
    std::map<int, std::vector<Member>> lists_;
};

} // namespace db
