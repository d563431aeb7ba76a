// Page viewer: zoom arithmetic, scroll ranges and painting through the
// report's one paint path.
#include "forms/preview/PageViewer.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

namespace forms {

PageViewer::PageViewer(QWidget* parent)
    : QAbstractScrollArea(parent),
      pageColor(palette().color(QPalette::Window)),
      backgroundColor(palette().color(QPalette::Dark))
{
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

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
    if (!report_)
        return false;
    cancelRequested_ = false;
    report::ProgressFn previous = report_->progress;
    report_->progress = [this, previous](int pages) {
        setStatus(QStringLiteral("Gerando página %1").arg(pages));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !cancelRequested_ && (!previous || previous(pages));
    };
    report::GenerateStatus result;
    try {
        result = report_->generate();
    } catch (...) {
        report_->progress = previous;
        throw;
    }
    report_->progress = previous;
    page_ = 0;
    updateScrollBars();
    viewport()->update();
    if (result == report::GenerateStatus::Cancelled) {
        setStatus(QStringLiteral("Cancelado"));
        return false;
    }
    setStatus(QStringLiteral("Página 1 de %1").arg(pageCount()));
    emit pageChanged();
    return true;
}

void PageViewer::gotoPage(int absolutePage)
{
    const int count = pageCount();
    if (count == 0)
        return;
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
    percent_ = std::max(1, percent);
    setZoomMode(ZoomMode::Percentage);
}

QSizeF PageViewer::pageSizeMm() const
{
    if (report_ && report_->pageCount() > 0)
        return report_->document().pages[std::size_t(page_)].size;
    if (report_)
        return QSizeF(report_->layout().page.width(), report_->layout().page.height());
    return QSizeF(210, 297);
}

double PageViewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    const QSize area = viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    switch (mode_) {
    case ZoomMode::PageWidth: return std::max(0.1, area.width() / page.width());
    case ZoomMode::WholePage: return std::max(0.1, std::min(area.width() / page.width(), area.height() / page.height()));
    case ZoomMode::Percentage: break;
    }
    return logicalDpiX() / 25.4 * percent_ / 100.0;
}

void PageViewer::updateScrollBars()
{
    const double scale = pixelsPerMm();
    const QSizeF page = pageSizeMm() * scale;
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(page.height()) + 2 * pageMargin - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(page.width()) + 2 * pageMargin - view.width()));
}

void PageViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PageViewer::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), backgroundColor);
    const double scale = pixelsPerMm();
    const QSizeF size = pageSizeMm() * scale;
    double x = pageMargin - horizontalScrollBar()->value();
    if (size.width() + 2 * pageMargin < viewport()->width())
        x = (viewport()->width() - size.width()) / 2;
    const QPointF origin(x, pageMargin - verticalScrollBar()->value());
    p.fillRect(QRectF(origin, size), pageColor);
    if (report_ && page_ < report_->pageCount())
        report_->paintPage(page_, p, scale, origin);
}

bool PageViewer::print()
{
    return report_ && report_->isGenerated() && report_->printGenerated();
}

void PageViewer::setStatus(const QString& text)
{
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged();
}

} // namespace forms
