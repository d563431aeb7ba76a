// A report: a layout with its print settings and output device. It generates
// the pages once and sends them to the device: the screen (a viewer paints
// them), a printer through QPrinter after the print dialog, or a PDF file
// written atomically. Questions to the user go through an injectable print
// dialog callback; the engine never opens a window of its own.
#pragma once

#include "platform/report/DisplayList.h"
#include "platform/report/Generator.h"
#include "platform/report/Layout.h"

#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace io {
class OutputTarget;
}

namespace report {

enum class DeviceType { Screen, Printer, PDFFile };
QString deviceTypeName(DeviceType type);            // "Screen", "Printer", "PDFFile"
DeviceType deviceTypeFromName(const QString& name); // throws for an unknown name

struct PageRange {
    int from = 0; // 1-based; 0 means every page
    int to = 0;
};

// Answers the print dialog: may change the printer, fills the range; false cancels.
using PrintDialogFn = std::function<bool(QPrinter& printer, PageRange& range)>;

struct PrintSettings {
    QString documentName = QStringLiteral("Report");
    DeviceType deviceType = DeviceType::Screen;
    bool showPrintDialog = true;
    QString outputFileName; // the file of the PDFFile device

    QString textFileName = QStringLiteral("($MyDocuments)\\Report.pdf");

    // textFileName with "($MyDocuments)" resolved and backslashes as slashes.
    QString resolvedTextFileName() const;
};

class Report {
public:
    explicit Report(QString name);
    ~Report();

    Layout& layout() { return *layout_; }
    PrintSettings settings;
    ProgressFn progress;
    PrintDialogFn printDialog; // none: print every page without asking
    std::function<QDateTime()> clock; // the printing date and time; none: now

    // Generates the pages afresh (band events run again).
    GenerateStatus generate();
    bool isGenerated() const { return generated_; }
    const Document& document() const { return doc_; }
    int pageCount() const { return doc_.pageCount(); }
    void paintPage(int pageIndex, QPainter& painter, double pxPerMm, QPointF origin = {}) const;

    // Generates and sends the pages to the device of the settings. Returns
    // false when the run was cancelled (progress or print dialog). The PDF
    // device writes pages as they are generated and keeps none of them.
    bool print();
    // Generates the pages into a PDF document written to target as they are
    // made; the caller commits the target. False when cancelled.
    bool writePdf(io::OutputTarget& target);
    // The print path of the viewer: pages already generated, to the printer.
    bool printGenerated();

private:
    GenerateStatus run(const PageSink& sink);
    std::unique_ptr<Layout> layout_;
    Document doc_;
    bool generated_ = false;
};

} // namespace report
