// A table model over a db::Query for the lookup grids: one column per
// field, read from the query's buffered rows. The query keeps a single
// current row, so reading a cell moves to its row and back. An optional
// tick column edits its field in the query's local cache; an optional
// active-flag field paints inactive rows red.
#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>

namespace lookup {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(db::Query& query, QObject* parent = nullptr);

    // Call after every open or close of the query.
    void reload();

    // The field shown as a check box (ticked when its value is 1); -1 for none.
    void setTickField(int field) { tickField_ = field; }
    int tickField() const { return tickField_; }
    // Rows whose field is not "1" are drawn red; -1 for none.
    void setActiveField(int field) { activeField_ = field; }

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Runs read at a row, then puts the query back on its current row.
    template <class F>
    auto atRow(int row, F read) const;

    db::Query& query_;
    int rows_ = 0;
    int columns_ = 0;
    int tickField_ = -1;
    int activeField_ = -1;
};

} // namespace lookup
