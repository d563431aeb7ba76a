// The lookup grids' model over a query's buffered rows.
#include "lookup/QueryModel.h"

#include <QBrush>
#include <QColor>

namespace lookup {

namespace {
// Flags come back as integers, floats or texts depending on the statement.
bool isOne(const db::Value& v) { return v.isNumeric() ? v.toFloat() == 1.0 : v.toText().trimmed() == QLatin1String("1"); }
}

QueryModel::QueryModel(db::Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {}

// The counts are kept here so that views can ask for them without touching the query; a closed
// query counts as an empty table. The reset makes attached views drop their old indexes.
void QueryModel::reload()
{
    beginResetModel();
    const bool open = query_.isOpen();
    rows_ = open ? query_.recordCount() : 0;
    columns_ = open ? query_.fieldCount() : 0;
    endResetModel();
}

template <class F>
auto QueryModel::atRow(int row, F read) const
{
    // recNo counts from 1, so this is the index moveTo expects, or -1 when there is no current row
    // and nothing to go back to.
    const int current = query_.recNo() - 1;
    query_.moveTo(row);
    // The destructor runs after read's result has been built, and also when read throws, so
    // painting a cell does not shift the caller's current row.
    struct Back {
        db::Query& q;
        int row;
        ~Back()
        {
            if (row >= 0)
                q.moveTo(row);
        }
    } back{query_, current};
    return read();
}

bool QueryModel::isTicked(int row) const
{
    if (tickField_ < 0 || !query_.isOpen() || row < 0 || row >= rows_)
        return false;
    return atRow(row, [&] { return isOne(query_.currentValue(tickField_)); });
}

void QueryModel::setTicked(int row, bool ticked)
{
    if (tickField_ < 0 || !query_.isOpen() || row < 0 || row >= rows_)
        return;
    // Edit, set and post work on the query's current row, so all three must run inside atRow.
    atRow(row, [&] {
        query_.edit();
        query_.setFieldValue(tickField_, db::Value::fromInteger(ticked ? 1 : 0));
        query_.post();
        return 0;
    });
    // The change is announced only after atRow has put the query back, so a view that reads cells
    // in response starts from the right row.
    const QModelIndex cell = index(row, tickField_);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    // The counts may be older than the query's state until reload is called, so the query's
    // openness is checked as well as the cached bounds.
    if (!index.isValid() || !query_.isOpen() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    const int row = index.row();
    const int column = index.column();
    // The tick column answers the check state alone; with a display text its 1 or 0 would appear
    // beside the box.
    if (column == tickField_) {
        if (role == Qt::CheckStateRole)
            return isTicked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return atRow(row, [&] { return query_.field(column).displayText(); });
    case Qt::TextAlignmentRole: {
        // Numbers line up by their units; everything else reads from the left.
        const db::FieldType type = query_.field(column).type();
        const bool number = type == db::FieldType::Integer || type == db::FieldType::Float;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::ForegroundRole:
        if (activeField_ >= 0) {
            // A flag of 1, 1.0 or " 1 " counts as active and keeps the view's normal colour; other
            // values give red.
            const bool active = atRow(row, [&] { return isOne(query_.currentValue(activeField_)); });
            if (!active)
                return QBrush(Qt::red);
        }
        return {};
    default: return {};
    }
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check-state changes in the tick column are accepted. Without a tick column tickField_
    // is -1, which no valid index matches.
    if (!index.isValid() || index.column() != tickField_ || role != Qt::CheckStateRole)
        return false;
    setTicked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers, and sections beyond the cached columns, fall back to Qt's default numbering, so
    // columnName is not asked for a field outside the result.
    if (orientation != Qt::Horizontal || section >= columns_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole)
        return section == tickField_ ? QString() : query_.columnName(section);
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == tickField_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace lookup
