// Output devices fed from the display list.
#pragma once

#include "platform/report/Report.h"

namespace io {
class OutputTarget;
}

namespace report {

// A PDF document being written page by page into an output target. finish()
// ends the document; the target's owner then commits it, and until then the
// file does not appear (or replace the old one).
class PdfFileWriter {
public:
    PdfFileWriter(io::OutputTarget& target, const PageSetup& page, const PrintSettings& settings);
    ~PdfFileWriter();
    void addPage(const Document& doc, int pageIndex);
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Writes every page to a PDF file under the output rules of io::OutputTarget.
void writePdf(const Document& doc, const PageSetup& page, const PrintSettings& settings, const QString& fileName);

// Prints through QPrinter. The dialog, when given, may choose the printer and a
// page range; returns false when it was cancelled.
bool printToPrinter(const Document& doc, const PageSetup& page, const PrintSettings& settings,
                    const PrintDialogFn& dialog, QPrinter* printer = nullptr);

} // namespace report
