// The PDF file and printer devices: both paint the display list page by page.
#include "Devices.h"
#include "PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>

namespace report {

namespace {

QPageLayout pageLayoutFor(const PageSetup& page)
{
    const QPageSize size(QSizeF(page.paperWidth, page.paperHeight), QPageSize::Millimeter, page.paperName, QPageSize::ExactMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

void paintRange(const Document& doc, QPainter& painter, double pxPerMm, int from, int to, const std::function<bool()>& newPage)
{
    for (int i = from; i <= to; ++i) {
        if (i > from && !newPage())
            throw std::runtime_error("Could not start a new page");
        paintPage(doc, i, painter, pxPerMm);
    }
}

} // namespace

void writePdf(const Document& doc, const PageSetup& page, const PrintSettings& settings, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()).toStdString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(settings.documentName);
        writer.setCreator(QStringLiteral("EST03"));
        writer.setResolution(600);
        writer.setPageLayout(pageLayoutFor(page));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("Cannot start the PDF writer");
        if (doc.pageCount() > 0)
            paintRange(doc, painter, writer.resolution() / 25.4, 0, doc.pageCount() - 1, [&] { return writer.newPage(); });
        painter.end();
    }
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()).toStdString());
}

bool printToPrinter(const Document& doc, const PageSetup& page, const PrintSettings& settings,
                    const PrintDialogFn& dialog, QPrinter* given)
{
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = given ? *given : own;
    printer.setDocName(settings.documentName);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(page));
    printer.setFromTo(1, doc.pageCount());
    PageRange range;
    if (settings.showPrintDialog && dialog && !dialog(printer, range))
        return false;
    if (doc.pageCount() == 0)
        return true;
    const int from = range.from > 0 ? std::clamp(range.from, 1, doc.pageCount()) : 1;
    const int to = range.to > 0 ? std::clamp(range.to, from, doc.pageCount()) : doc.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Cannot start printing on " + printer.printerName().toStdString());
    const double pxPerMm = printer.resolution() / 25.4;
    paintRange(doc, painter, pxPerMm, from - 1, to - 1, [&] { return printer.newPage(); });
    painter.end();
    return true;
}

} // namespace report
