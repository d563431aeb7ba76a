// The PDF file and printer devices: both paint the display list page by page.
#include "platform/report/Devices.h"
#include "platform/report/PagePainter.h"

#include "platform/io/OutputTarget.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

namespace report {

namespace {

// Margins are zero, so positions in the display list count from the edge of the paper.
QPageLayout pageLayoutFor(const PageSetup& page)
{
    const QPageSize size(QSizeF(page.paperWidth, page.paperHeight), QPageSize::Millimeter, page.paperName, QPageSize::ExactMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

// Both indexes are zero-based and inclusive. The painter starts on an open page, so newPage runs
// only between pages.
void paintRange(const Document& doc, QPainter& painter, double pxPerMm, int from, int to, const std::function<bool()>& newPage)
{
    for (int i = from; i <= to; ++i) {
        if (i > from && !newPage())
            throw std::runtime_error("Could not start a new page");
        paintPage(doc, i, painter, pxPerMm);
    }
}

} // namespace

// The painter is declared after the writer and so destroyed before it; it must not outlive the
// device it paints on.
struct PdfFileWriter::Impl {
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int pages = 0;
};

PdfFileWriter::PdfFileWriter(io::OutputTarget& target, const PageSetup& page, const PrintSettings& settings)
    : d_(std::make_unique<Impl>())
{
    d_->writer = std::make_unique<QPdfWriter>(&target.device());
    d_->writer->setTitle(settings.documentName);
    d_->writer->setCreator(QStringLiteral("EST03"));
    // Set before painting begins, since addPage derives its scale from it: 600 / 25.4 is about
    // 23.6 pixels per millimetre.
    d_->writer->setResolution(600);
    d_->writer->setPageLayout(pageLayoutFor(page));
    if (!d_->painter.begin(d_->writer.get()))
        throw std::runtime_error("Cannot start the PDF writer");
}

// Ends the painter when finish() was not reached, for instance after an exception.
PdfFileWriter::~PdfFileWriter()
{
    if (d_->painter.isActive())
        d_->painter.end();
}

void PdfFileWriter::addPage(const Document& doc, int pageIndex)
{
    // The first page exists once the painter has begun; asking for a new one there would leave a
    // blank sheet in front.
    if (d_->pages++ > 0 && !d_->writer->newPage())
        throw std::runtime_error("Could not start a new page");
    paintPage(doc, pageIndex, d_->painter, d_->writer->resolution() / 25.4);
}

void PdfFileWriter::finish()
{
    // Ending the painter writes the document's trailer into the target.
    d_->painter.end();
    d_->writer.reset();
}

void writePdf(const Document& doc, const PageSetup& page, const PrintSettings& settings, const QString& fileName)
{
    io::OutputTarget target(fileName);
    PdfFileWriter writer(target, page, settings);
    for (int i = 0; i < doc.pageCount(); ++i)
        writer.addPage(doc, i);
    writer.finish();
    // Committing comes last, after the trailer is written; an exception on the way skips it.
    target.commit();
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
    // The dialog comes before the check for an empty document, so cancelling returns false even
    // with no pages.
    if (settings.showPrintDialog && dialog && !dialog(printer, range))
        return false;
    if (doc.pageCount() == 0)
        return true;
    const int from = range.from > 0 ? std::clamp(range.from, 1, doc.pageCount()) : 1;
    // Zero or less leaves an end open. With 10 pages, 3 to 20 prints 3 to 10, and 8 to 5 prints
    // page 8 alone. Clamping from first keeps the bounds of this clamp in order.
    const int to = range.to > 0 ? std::clamp(range.to, from, doc.pageCount()) : doc.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Cannot start printing on " + printer.printerName().toStdString());
    const double pxPerMm = printer.resolution() / 25.4;
    // The range counts pages from 1, paintRange from 0.
    paintRange(doc, painter, pxPerMm, from - 1, to - 1, [&] { return printer.newPage(); });
    painter.end();
    return true;
}

} // namespace report
