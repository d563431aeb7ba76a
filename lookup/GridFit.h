// How a lookup's result grid looks: every column as wide as its widest cell
// or title, the last one stretched to the grid's width, no wrapping, and a
// line in the grid itself when a search found nothing.
#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;
class QTableView;

namespace lookup {

class GridFit : public QObject {
public:
    // Follows the grid's model and size from now on; owned by the grid.
    explicit GridFit(QTableView* grid);

    // Sizes the columns again (done by itself on a new result or a resize).
    void fit();
    // What the grid says when the result is empty, in the module's language.
    static QString emptyText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    int lastVisibleColumn() const;

    QTableView* grid_;
    // Taken once: the viewport set when the fit began to follow the grid.
    QPointer<QWidget> viewport_;
    QLabel* empty_;
    bool fitting_ = false;
};

} // namespace lookup
