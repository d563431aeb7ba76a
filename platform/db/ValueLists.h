// The value lists a statement reads as "X IN (SELECT NUMERO FROM
// VORNA.CLAUSULA_IN WHERE CHAVE = n)", for the keys that travel with the
// statement. On a database file they are rows of the session's TEMP table;
// on a server the database object keeps them on the client, and a statement
// that reads one takes it as an array from a setting of the session
// ("est03.list_2_numero"), which the cursor sets just before it runs the
// statement whenever the list differs from what the session holds. A
// setting is no write: a report writes nothing on the server and runs on a
// standby too, and the statement's text holds no parameter of its own.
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

    // The session setting that carries a list's column: "est03.list_2_numero".
    static QString settingName(int key, Column column);
    struct Parameter {
        QString name;
        int key;
        Column column;
    };
    // The list settings a translated statement reads; name is the setting's.
    static std::vector<Parameter> parametersIn(const QString& sql);
    // The server's array type of a column ("numeric[]").
    static QString arrayType(Column column);

    void clear(int key) { lists_.erase(key); }
    void addNumber(int key, double value);
    void addDate(int key, double dayNumber);
    void addText(int key, const QString& value); // an empty text is null, as in the table

    // The column of the key's members as an array literal of the server
    // ("{1,2.5,NULL}", "{\"a\",\"b\\\"c\"}"), set as text and cast by the statement.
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
