// Row access of a pipeline over a query.
#include "platform/report/Pipeline.h"

#include <stdexcept>

namespace report {

// Shields callers from a missing or closed query: rowCount() is then zero, so a loop over the rows
// never reaches moveTo(), which needs a query to be set.
void Pipeline::prepare()
{
    if (query_ && !query_->isOpen() && openDataSource)
        query_->open();
}

int Pipeline::rowCount() const
{
    return query_ && query_->isOpen() ? query_->recordCount() : 0;
}

void Pipeline::moveTo(int row)
{
    query_->moveTo(row);
}

db::Field Pipeline::field(const QString& name) const
{
    if (!query_)
        throw std::logic_error("Pipeline " + name_.toStdString() + " has no query");
    return query_->fieldByName(name);
}

} // namespace report
