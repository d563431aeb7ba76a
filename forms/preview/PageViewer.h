// The page viewer: shows one generated page of a report at a time, with a
// zoom (page width, whole page or a percentage), scroll bars, page
// navigation and a status text that follows generation and navigation.
#pragma once

#include "platform/report/Report.h"

#include <QAbstractScrollArea>
#include <vector>

namespace forms {


class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget* parent = nullptr);

    void setReport(report::Report* report);
    report::Report* report() const { return report_; }

    // Generates the report's pages, showing progress in the status; false
    // when cancelled. The first page shows as soon as it is finished, and the
    // window answers the user while later pages generate; hiding the viewer
    // cancels.
    bool generate();
    void cancelGeneration() { cancelRequested_ = true; }
    bool isGenerating() const { return generating_; }

    int absolutePageNo() const { return page_ + 1; }
    int pageCount() const;
    void gotoPage(int absolutePage); // out of range: the nearest page
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(absolutePageNo() - 1); }
    void nextPage() { gotoPage(absolutePageNo() + 1); }
    void lastPage() { gotoPage(pageCount()); }

    void setZoomMode(ZoomMode mode);
    void setZoomPercentage(int percent);
    ZoomMode zoomMode() const { return mode_; }
    int zoomPercentage() const { return percent_; }
    double pixelsPerMm() const; // the scale in use

    const QString& status() const { return status_; }

    // Prints the generated pages through the report's print dialog.
    bool print();

    // Marks found text on one page (mm rectangles); current is the index of
    // the one to tell apart, -1 for none. An empty list clears the marks.
    void setHighlights(int pageIndex, std::vector<QRectF> rects, int current = -1);
    const std::vector<QRectF>& highlights() const { return highlights_; }
    // Scrolls so that the rectangle (mm on the current page) is in view.
    void ensureVisible(const QRectF& mm);
    // Where a point of the current page (mm) is in the viewport.
    QPointF viewportPoint(QPointF mm) const;

    QColor pageColor;
    QColor backgroundColor;
    int pageMargin = 30;

signals:
    void pageChanged();
    void statusChanged();
    // The number of generated pages changed (while generating, or a new run).
    void pagesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setStatus(const QString& text);
    void updateScrollBars();
    QSizeF pageSizeMm() const;

    report::Report* report_ = nullptr;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::PageWidth;
    int percent_ = 100;
    QString status_;
    bool cancelRequested_ = false;
    bool generating_ = false;
    int highlightPage_ = -1;
    std::vector<QRectF> highlights_;
    int currentHighlight_ = -1;
};

} // namespace forms
