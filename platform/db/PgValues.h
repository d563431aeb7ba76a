// Values between db::Value / RowBuffer and PostgreSQL's text forms, kept to
// the kinds the SQLite backend gives for the same Oracle declarations:
// integer types as integers, numeric as an integer when its value is whole
// and a float otherwise, dates and timestamps as day numbers, bytea as
// bytes, an empty text as null (Oracle's meaning).
#pragma once

#include "platform/db/Value.h"

#include <QByteArray>

namespace db {

class RowBuffer;

using PgOid = unsigned int;

// The field type of a result column of that type.
FieldType pgFieldType(PgOid type);

// Stores a value the server sent in text form into a row cell (left null
// for an empty text).
void copyPgValue(RowBuffer& rows, int row, int col, PgOid type, const char* text, int length);

// A bound value as a query parameter: its type and its text, or its raw
// bytes in binary form for bytea.
// A text goes with no type of its own: the server reads it as what its
// place in the statement needs (a number beside a number column), as the
// host database converts a text implicitly.
struct PgParam {
    PgOid type = 0;     // 0: the server infers it
    bool isNull = true;
    bool binary = false;
    QByteArray data;
};
PgParam pgParam(const Value& value);

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+TZ][ BC]" as a day number; false for
// anything else (infinity, say).
bool parsePgTimestamp(const char* text, int length, double* dayNumber);

} // namespace db
