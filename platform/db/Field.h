// A field of the current row of a query: a light view by column index.
#pragma once

#include "platform/db/Value.h"

namespace db {

class Query;

class Field {
public:
    Field(Query* query, int index) : query_(query), index_(index) {}

    int index() const { return index_; }
    QString name() const;
    FieldType type() const;
    bool isNull() const { return value().isNull(); }
    Value value() const;

    QString asString() const;     // dates in the short date format
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    double asDayNumber() const;
    QByteArray asBytes() const;
    // What a grid or a report shows, following the format settings.
    QString displayText() const;

    // Edits the current row in the query's local cache (see Query::edit).
    void setValue(const Value& v);

private:
    Query* query_;
    int index_;
};

} // namespace db
