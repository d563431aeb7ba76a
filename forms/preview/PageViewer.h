// The page viewer: shows one generated page of a report at a time, with a
// zoom (page width, whole page or a percentage), scroll bars, page
// navigation and a status text that follows generation and navigation.
#pragma once

#include "platform/report/Report.h"

#include <QAbstractScrollArea>

namespace forms {


class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget* parent = nullptr);

    void setReport(report::Report* report);
    report::Report* report() const { return report_; }

    // Generates the report's pages, showing progress in the status; false when cancelled.
    bool generate();
    void cancelGeneration() { cancelRequested_ = true; }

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

    QColor pageColor;
    QColor backgroundColor;
    int pageMargin = 30;

signals:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
};

} // namespace forms
