// Page thumbnails: pictures painted on demand through the report's one paint path.
#include "forms/preview/PageThumbnails.h"
#include "forms/preview/PageViewer.h"

#include <QPainter>

namespace forms {

// Serves the report's pages as list rows, where the row is the zero-based page index, and paints a
// picture only when the view asks for a row's decoration. Up to 48 pictures are kept, each at the
// cache's default cost of 1. count_ is the number of rows the view has been told of and changes
// only in sync(), between the begin and end calls, so sync() has to run before followPage() can
// select a new page.
ThumbnailModel::ThumbnailModel(PageViewer* viewer, QObject* parent)
    : QAbstractListModel(parent), viewer_(viewer), pictures_(48)
{
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

void ThumbnailModel::sync()
{
    const int pages = viewer_->pageCount();
    if (pages < count_ || (!viewer_->isGenerating() && pages == count_)) {
        // Pages taken back by a rolled-back group, or the end of a run whose
        // pages may differ from what was painted: start over.
        beginResetModel();
        pictures_.clear();
        count_ = pages;
        endResetModel();
        return;
    }
    if (pages > count_) {
        // The last page seen may have been finished again since.
        pictures_.remove(count_ - 1);
        // The range is inclusive: going from 3 to 5 pages announces rows 3 and 4.
        beginInsertRows({}, count_, pages - 1);
        count_ = pages;
        endInsertRows();
    }
}

QPixmap ThumbnailModel::picture(int pageIndex) const
{
    if (QPixmap* cached = pictures_.object(pageIndex))
        return *cached;
    const report::Report* r = viewer_->report();
    const QSizeF mm = r->document().pages[std::size_t(pageIndex)].size;
    // Pixels per mm: a page of 210 x 297 mm gives 110 / 210 = 0.524 and a picture 155 pixels high.
    const double scale = kWidth / mm.width();
    auto* pixmap = new QPixmap(kWidth, int(mm.height() * scale));
    pixmap->fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is copied below.
        QPainter p(pixmap);
        r->paintPage(pageIndex, p, scale);
        p.setPen(Qt::gray);
        // A one-pixel outline reaches one pixel past its rectangle, so the right and bottom edges
        // are pulled in.
        p.drawRect(pixmap->rect().adjusted(0, 0, -1, -1));
    }
    // Copied before insert(), which hands the pixmap to the cache, and the cache may delete it.
    const QPixmap out = *pixmap;
    pictures_.insert(pageIndex, pixmap);
    return out;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    // The viewer can have fewer pages than count_ until sync() runs, so both limits are checked.
    if (!index.isValid() || index.row() >= count_ || !viewer_->report() || index.row() >= viewer_->pageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return QString::number(index.row() + 1);
    case Qt::DecorationRole: return picture(index.row());
    case Qt::TextAlignmentRole: return int(Qt::AlignHCenter | Qt::AlignTop);
    default: return {};
    }
}

PageThumbnails::PageThumbnails(PageViewer* viewer, QWidget* parent) : QListView(parent), viewer_(viewer), model_(viewer)
{
    setObjectName(QStringLiteral("lvMiniaturas"));
    setModel(&model_);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setIconSize(QSize(ThumbnailModel::kWidth, int(ThumbnailModel::kWidth * 1.5)));
    setSpacing(6);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { viewer_->gotoPage(i.row() + 1); });
}

void PageThumbnails::followPage()
{
    // Invalid while the model has no row for the page, for example with no report pages.
    const QModelIndex i = model_.index(viewer_->absolutePageNo() - 1);
    if (!i.isValid())
        return;
    const QSignalBlocker block(this);
    setCurrentIndex(i);
    scrollTo(i);
}

} // namespace forms
