// Page viewer: zoom arithmetic, scroll ranges and painting through the
// report's one paint path.
#include "forms/preview/PageViewer.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

namespace forms {

// Shows one report page at a time and drives its generation, navigation, zoom and printing. page_
// is zero-based while the page numbers callers use start at 1. Painting, highlights and scrolling
// all turn millimetres into pixels through pixelsPerMm(), which depends on the zoom mode, the page
// size and the viewport. generate() processes events from inside its progress callback, so
// navigation, painting and cancelling can run in the middle of it.
PageViewer::PageViewer(QWidget* parent)
    : QAbstractScrollArea(parent),
      pageColor(palette().color(QPalette::Window)),
      backgroundColor(palette().color(QPalette::Dark))
{
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

// Null is accepted and counts as a report with no pages. The pointer is only kept, so the report
// must outlive its use here.
void PageViewer::setReport(report::Report* report)
{
    report_ = report;
    page_ = 0;
    updateScrollBars();
    viewport()->update();
}

int PageViewer::pageCount() const
{
    return report_ ? report_->pageCount() : 0;
}

bool PageViewer::generate()
{
    // Events handled during a run can ask for another one; generating_ turns that second call
    // away.
    if (!report_ || generating_)
        return false;
    cancelRequested_ = false;
    setHighlights(-1, {});
    // The caller's own callback is kept, called from the wrapper below and put back at the end.
    report::ProgressFn previous = report_->progress;
    report_->progress = [this, previous](int pages) {
        setStatus(QStringLiteral("Gerando página %1").arg(pages));
        // A rolled-back group may have taken pages away again.
        page_ = std::min(page_, std::max(0, pages - 1));
        emit pagesChanged();
        // The first page is shown at once, with scroll ranges worked out before the repaint.
        if (pages == 1) {
            updateScrollBars();
            viewport()->update();
            emit pageChanged();
        }
        // User input too: the first pages can be read, and closing cancels.
        QCoreApplication::processEvents();
        // Returning false asks the report to stop. Once cancelled, the previous callback is no
        // longer called.
        return !cancelRequested_ && (!previous || previous(pages));
    };
    // A destructor does the clean-up so that it happens on each way out, an exception from
    // generate() included.
    struct Restore {
        PageViewer* v;
        report::ProgressFn previous;
        ~Restore()
        {
            v->report_->progress = previous;
            v->generating_ = false;
        }
    } restore{this, previous};
    generating_ = true;
    const report::GenerateStatus result = report_->generate();
    // The new run may be shorter: page_ 9 with 4 pages becomes 3, and with none it becomes 0.
    page_ = std::min(page_, std::max(0, pageCount() - 1));
    updateScrollBars();
    viewport()->update();
    emit pagesChanged();
    if (result == report::GenerateStatus::Cancelled) {
        setStatus(QStringLiteral("Cancelado"));
        return false;
    }
    setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
    emit pageChanged();
    return true;
}

void PageViewer::gotoPage(int absolutePage)
{
    const int count = pageCount();
    if (count == 0)
        return;
    // std::clamp needs its lower bound not above the upper, hence the return on 0 above. Of 10
    // pages, 12 gives page_ 9 and 0 gives page_ 0.
    const int target = std::clamp(absolutePage, 1, count) - 1;
    if (target == page_)
        return;
    page_ = target;
    viewport()->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(count));
    emit pageChanged();
}

void PageViewer::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    updateScrollBars();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percent)
{
    // At least 1, so the scale never becomes zero or negative. setZoomMode() then refreshes ranges
    // and picture.
    percent_ = std::max(1, percent);
    setZoomMode(ZoomMode::Percentage);
}

QSizeF PageViewer::pageSizeMm() const
{
    // Uses the current page's own size, then the layout's before any page exists, then A4 without
    // a report.
    if (report_ && report_->pageCount() > 0)
        return report_->document().pages[std::size_t(page_)].size;
    if (report_)
        return QSizeF(report_->layout().page.width(), report_->layout().page.height());
    return QSizeF(210, 297);
}

double PageViewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    // The margin is taken off on both sides: 860 pixels less 2 x 30 leaves 800, which over 210 mm
    // gives 3.81 pixels per mm. The floor of 0.1 below keeps the scale positive when the viewport
    // is smaller than its margins.
    const QSize area = viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    switch (mode_) {
    case ZoomMode::PageWidth: return std::max(0.1, area.width() / page.width());
    case ZoomMode::WholePage: return std::max(0.1, std::min(area.width() / page.width(), area.height() / page.height()));
    case ZoomMode::Percentage: break;
    }
    // An inch is 25.4 mm, so 96 dpi at 100 percent gives 3.78 pixels per mm.
    return logicalDpiX() / 25.4 * percent_ / 100.0;
}

void PageViewer::updateScrollBars()
{
    const double scale = pixelsPerMm();
    const QSizeF page = pageSizeMm() * scale;
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    // The range is what does not fit: a page 1131 pixels high plus 60 of margins in a view of 600
    // scrolls from 0 to 591. A page that fits gets a range of 0.
    verticalScrollBar()->setRange(0, std::max(0, int(page.height()) + 2 * pageMargin - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(page.width()) + 2 * pageMargin - view.width()));
}

void PageViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the page width and whole page modes the scale itself follows the viewport, not just the
    // ranges.
    updateScrollBars();
}

void PageViewer::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), backgroundColor);
    const double scale = pixelsPerMm();
    const QSizeF size = pageSizeMm() * scale;
    const QPointF origin = viewportPoint({0, 0});
    p.fillRect(QRectF(origin, size), pageColor);
    // Without a generated page at page_ only the blank sheet is shown.
    if (report_ && page_ < report_->pageCount())
        report_->paintPage(page_, p, scale, origin);
    // Drawn after the page in translucent colours, so the text stays readable beneath the marks.
    if (highlightPage_ == page_ && !highlights_.empty()) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(highlights_.size()); ++i) {
            const QRectF& r = highlights_[std::size_t(i)];
            p.setBrush(i == currentHighlight_ ? QColor(255, 140, 0, 120) : QColor(255, 230, 0, 90));
            p.drawRect(QRectF(origin + r.topLeft() * scale, r.size() * scale).adjusted(-1, -1, 1, 1));
        }
    }
}

void PageViewer::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    // Only sets a flag; the run ends when the next progress call returns false.
    if (generating_)
        cancelGeneration();
}

void PageViewer::setHighlights(int pageIndex, std::vector<QRectF> rects, int current)
{
    // Page -1 matches no page_, so callers pass it to take the marks away.
    highlightPage_ = pageIndex;
    highlights_ = std::move(rects);
    currentHighlight_ = current;
    viewport()->update();
}

QPointF PageViewer::viewportPoint(QPointF mm) const
{
    const double scale = pixelsPerMm();
    const QSizeF size = pageSizeMm() * scale;
    double x = pageMargin - horizontalScrollBar()->value();
    // A page narrower than the viewport with its margins is centred: 600 pixels in 1000 starts at
    // 200. Vertically it keeps the top margin.
    if (size.width() + 2 * pageMargin < viewport()->width())
        x = (viewport()->width() - size.width()) / 2;
    return QPointF(x, pageMargin - verticalScrollBar()->value()) + mm * scale;
}

void PageViewer::ensureVisible(const QRectF& mm)
{
    const double scale = pixelsPerMm();
    // Positions on the scrolled canvas: the page starts pageMargin in.
    const QRectF r(QPointF(pageMargin, pageMargin) + mm.topLeft() * scale, mm.size() * scale);
    const int margin = 40;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // Scrolls only when the rectangle is partly out of view, then centres it: 900 to 920 in a view
    // of 600 gives 610. The scroll bar limits the value to its range.
    if (r.top() < v->value() || r.bottom() > v->value() + viewport()->height())
        v->setValue(int(r.center().y() - viewport()->height() / 2.0));
    // Sideways the rectangle's left edge is put 40 pixels in instead, and nothing moves if the
    // width fits.
    if (h->maximum() > 0 && (r.left() < h->value() || r.right() > h->value() + viewport()->width()))
        h->setValue(int(r.left()) - margin);
}

bool PageViewer::print()
{
    return report_ && report_->isGenerated() && report_->printGenerated();
}

void PageViewer::setStatus(const QString& text)
{
    // statusChanged goes out only for a text that differs.
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged();
}

} // namespace forms
