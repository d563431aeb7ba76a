// Report: generation and dispatch to the output device.
#include "platform/report/Report.h"
#include "platform/report/Devices.h"
#include "platform/report/PagePainter.h"

#include "platform/io/OutputTarget.h"

#include <QStandardPaths>
#include <stdexcept>

namespace report {

// Runs the page generator over the layout and routes the pages by device type. run() is the common
// path: generate() gives it an empty sink and records completion, while writePdf() gives it a sink
// that hands each page to the PDF writer. printGenerated() works from the document filled earlier,
// so generate() has to come first.
QString deviceTypeName(DeviceType type)
{
    switch (type) {
    case DeviceType::Screen: return QStringLiteral("Screen");
    case DeviceType::Printer: return QStringLiteral("Printer");
    case DeviceType::PDFFile: return QStringLiteral("PDFFile");
    }
    return {};
}

DeviceType deviceTypeFromName(const QString& name)
{
    // Compares with deviceTypeName(), so both directions share one spelling; a new device type
    // must be added to this list too.
    for (DeviceType t : {DeviceType::Screen, DeviceType::Printer, DeviceType::PDFFile})
        if (deviceTypeName(t).compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw std::invalid_argument("Unknown device type " + name.toStdString());
}

QString PrintSettings::resolvedTextFileName() const
{
    QString path = textFileName;
    path.replace(QStringLiteral("($MyDocuments)"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    path.replace(u'\\', u'/');
    return path;
}

Report::Report(QString name) : layout_(std::make_unique<Layout>(std::move(name))) {}
Report::~Report() = default;

GenerateStatus Report::generate()
{
    const GenerateStatus status = run({});
    // Set only here: a run through writePdf() leaves isGenerated() false even when it completes.
    generated_ = status == GenerateStatus::Completed;
    return status;
}

GenerateStatus Report::run(const PageSink& sink)
{
    // Cleared before generating, so a run that is cancelled or throws does not leave the flag of
    // an earlier one standing.
    generated_ = false;
    doc_.name = settings.documentName;
    GenerateOptions options;
    options.progress = progress;
    options.printDateTime = clock ? clock() : QDateTime::currentDateTime();
    options.pageDone = sink;
    return generatePages(*layout_, doc_, options);
}

void Report::paintPage(int pageIndex, QPainter& painter, double pxPerMm, QPointF origin) const
{
    report::paintPage(doc_, pageIndex, painter, pxPerMm, origin);
}

bool Report::print()
{
    if (settings.deviceType == DeviceType::PDFFile) {
        if (settings.outputFileName.isEmpty())
            throw std::invalid_argument("The PDF device has no output file name");
        io::OutputTarget target(settings.outputFileName);
        if (!writePdf(target))
            return false; // the target goes without committing: no file
        // Reached only after writer.finish(); a cancelled run returns above without committing.
        target.commit();
        return true;
    }
    if (generate() == GenerateStatus::Cancelled)
        return false;
    if (settings.deviceType == DeviceType::Printer)
        return printGenerated();
    return true; // the screen: a viewer paints the generated pages
}

bool Report::writePdf(io::OutputTarget& target)
{
    PdfFileWriter writer(target, layout_->page, settings);
    if (run([&](const Document& doc, int page) { writer.addPage(doc, page); }) == GenerateStatus::Cancelled)
        return false;
    writer.finish();
    return true;
}

bool Report::printGenerated()
{
    return printToPrinter(doc_, layout_->page, settings, printDialog);
}

} // namespace report
