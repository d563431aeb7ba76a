// A data pipeline: the row source of a layout or sub-report, bound to one
// query. The engine walks its rows in the order the query returns them.
#pragma once

#include "platform/db/Query.h"

#include <QString>

namespace report {

class Pipeline {
public:
    explicit Pipeline(QString name, db::Query* query = nullptr) : name_(std::move(name)), query_(query) {}

    const QString& name() const { return name_; }
    db::Query* query() const { return query_; }
    void setQuery(db::Query* query) { query_ = query; }

    // Whether printing opens a closed query; some pipelines leave that to their owner.
    bool openDataSource = true;

    // Makes the rows available; a closed query that the pipeline may not open has none.
    void prepare();
    int rowCount() const;
    void moveTo(int row);
    db::Field field(const QString& name) const; // throws when the field is missing

private:
    QString name_;
    db::Query* query_;
};

} // namespace report
