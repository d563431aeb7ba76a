// The backend interface under Query: a connection prepares statement texts
// into cursors; a cursor binds by name, steps, and copies rows out.
#pragma once

#include "platform/db/Value.h"
#include "platform/db/ValueLists.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace db {

class RowBuffer;

class Cursor {
public:
    virtual ~Cursor() = default;
    // Binds one parameter by upper-case name; a name the statement does not
    // hold is ignored (it may sit in a comment or a switched-off block).
    virtual void bind(const QString& name, const Value& value) = 0;
    virtual void clearBindings() = 0;
    virtual bool step() = 0;        // true while a row is there
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    virtual FieldType declaredType(int col) const = 0;
    virtual void copyRow(RowBuffer& rows, int row) const = 0;
};

// A statement text prepared for one connection: one or more cursors, run in
// order, and what is known of the last one's columns.
struct PreparedStatement {
    std::vector<std::unique_ptr<Cursor>> cursors;
    QStringList columnNames;
    std::vector<FieldType> columnTypes;
    QStringList columnTypeParams; // see Translation::columnTypeParams
    std::vector<std::pair<QString, QString>> textBindings; // see Translation::textBindings
    // The value lists the statements take as arrays (ValueLists.h).
    std::vector<ValueLists::Parameter> valueLists;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual PreparedStatement prepare(const QString& text) = 0;
    // Stops the statement running on this connection, if any; it then fails
    // with "ORA-01013: user requested cancel of current operation". Safe to
    // call from any thread and from a signal handler.
    virtual void cancel() = 0;
    // A read-only transaction that sees the database as it was at its start
    // (PostgreSQL takes that moment at the first statement inside it).
    // False, and nothing begun, while a transaction of someone else's is
    // open: what that one sees is what the statements see.
    virtual bool beginReadSnapshot() = 0;
    // Ends it; never throws (a lost connection has ended it already).
    virtual void endReadSnapshot() noexcept = 0;
};

} // namespace db
