// Column widths are measured on the cells (all of them for a lookup-sized
// result) and the titles; a wider-than-window result scrolls sideways rather
// than cutting a description.
#include "lookup/GridFit.h"

#include "platform/ui/QtTranslations.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace lookup {

namespace {
constexpr int kMeasureAllRowsUpTo = 5000;
}

GridFit::GridFit(QTableView* grid)
    : QObject(grid), grid_(grid), viewport_(grid->viewport()), empty_(new QLabel(grid->viewport()))
{
    setObjectName(QStringLiteral("GridFit"));
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    empty_->setObjectName(QStringLiteral("lblNenhumRegistro"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->hide();
    viewport_->installEventFilter(this);
    // Hiding or showing a column (ROWID, the active flag) changes which one
    // is last; a width the user drags stays as it is.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int, int before, int after) {
        if (before == 0 || after == 0)
            fit();
    });
    follow();
}

void GridFit::follow()
{
    QAbstractItemModel* model = grid_->model();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, [this] { fit(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fit(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { fit(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { fit(); });
    fit();
}

int GridFit::lastVisibleColumn() const
{
    const QHeaderView* header = grid_->horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void GridFit::fit()
{
    QAbstractItemModel* model = grid_->model();
    if (fitting_ || !model)
        return;
    fitting_ = true;
    QHeaderView* header = grid_->horizontalHeader();
    header->setResizeContentsPrecision(model->rowCount() <= kMeasureAllRowsUpTo ? -1 : 1000);
    for (int c = 0; c < model->columnCount(); ++c)
        if (!header->isSectionHidden(c))
            grid_->resizeColumnToContents(c);
    const int last = lastVisibleColumn();
    const int room = grid_->viewport()->width() - header->length();
    if (last >= 0 && room > 0)
        header->resizeSection(last, header->sectionSize(last) + room);

    const bool empty = model->columnCount() > 0 && model->rowCount() == 0;
    if (empty) {
        empty_->setText(emptyText());
        empty_->setGeometry(grid_->viewport()->rect());
    }
    empty_->setVisible(empty);
    fitting_ = false;
}

QString GridFit::emptyText()
{
    switch (ui::qtTranslationsLanguage()) {
    case 2: return QStringLiteral("Ningún registro encontrado.");
    case 3: return QStringLiteral("No records found.");
    default: return QStringLiteral("Nenhum registro encontrado.");
    }
}

bool GridFit::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is compared, never asked for: while the grid is destroyed
    // its viewport still sends events after the scroll area part is gone, and
    // calling grid_->viewport() then is a call on a half-destroyed object.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace lookup
