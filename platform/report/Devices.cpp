// The PDF file and printer devices: both paint the display list page by page.
#include "platform/report/Devices.h"
#include "platform/report/PagePainter.h"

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

struct PdfFileWriter::Impl {
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int pages = 0;
    explicit Impl(const QString& name) : file(name) {}
};

PdfFileWriter::PdfFileWriter(const QString& fileName, const PageSetup& page, const PrintSettings& settings)
    : d_(std::make_unique<Impl>(fileName))
{
    if (!d_->file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(fileName, d_->file.errorString()).toStdString());
    d_->writer = std::make_unique<QPdfWriter>(&d_->file);
    d_->writer->setTitle(settings.documentName);
    d_->writer->setCreator(QStringLiteral("EST03"));
    d_->writer->setResolution(600);
    d_->writer->setPageLayout(pageLayoutFor(page));
    if (!d_->painter.begin(d_->writer.get()))
        throw std::runtime_error("Cannot start the PDF writer");
}

PdfFileWriter::~PdfFileWriter()
{
    if (d_->painter.isActive())
        d_->painter.end();
    // An uncommitted QSaveFile discards its temporary file.
}

void PdfFileWriter::addPage(const Document& doc, int pageIndex)
{
    if (d_->pages++ > 0 && !d_->writer->newPage())
        throw std::runtime_error("Could not start a new page");
    paintPage(doc, pageIndex, d_->painter, d_->writer->resolution() / 25.4);
}

void PdfFileWriter::commit()
{
    d_->painter.end();
    d_->writer.reset();
    if (!d_->file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(d_->file.fileName(), d_->file.errorString()).toStdString());
}

void writePdf(const Document& doc, const PageSetup& page, const PrintSettings& settings, const QString& fileName)
{
    PdfFileWriter writer(fileName, page, settings);
    for (int i = 0; i < doc.pageCount(); ++i)
        writer.addPage(doc, i);
    writer.commit();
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
