// What the cursors of one PostgreSQL connection share. libpq runs one
// command at a time on a connection, while a query may still be streaming
// its rows when another one runs (a detail query opened for each master
// row): before any other command goes out, the streaming cursor reads the
// rest of its rows into its own buffer.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

struct pg_conn;

namespace db {

class PgStream {
public:
    // Reads every row still on the wire into the stream's own buffer.
    virtual void bufferRest() = 0;

protected:
    ~PgStream() = default;
};

struct PgSession {
    pg_conn* connection = nullptr; // null once the connection is gone
    PgStream* streaming = nullptr; // whose rows are on the wire
    quint64 statementCount = 0;
    // The value-list settings as this session last set them (ValueLists.h);
    // forgotten when a transaction ends, which may have undone them.
    std::map<QString, QString> listSettings;

    // Frees the connection for a command of `owner` (null: of no cursor).
    void makeFree(PgStream* owner)
    {
        if (streaming && streaming != owner) {
            PgStream* other = streaming;
            streaming = nullptr;
            other->bufferRest();
        }
    }
    QByteArray nextStatementName() { return "est03_" + QByteArray::number(++statementCount); }
};

} // namespace db
