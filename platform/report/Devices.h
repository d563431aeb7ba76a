// Output devices fed from the display list.
#pragma once

#include "platform/report/Report.h"

namespace report {

// A PDF file being written page by page. The file appears (or replaces the
// old one) only on commit; an object destroyed before that leaves no trace.
class PdfFileWriter {
public:
    PdfFileWriter(const QString& fileName, const PageSetup& page, const PrintSettings& settings);
    ~PdfFileWriter();
    void addPage(const Document& doc, int pageIndex);
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Writes every page to a PDF file, replacing it only once the whole file is written.
void writePdf(const Document& doc, const PageSetup& page, const PrintSettings& settings, const QString& fileName);

// Prints through QPrinter. The dialog, when given, may choose the printer and a
// page range; returns false when it was cancelled.
bool printToPrinter(const Document& doc, const PageSetup& page, const PrintSettings& settings,
                    const PrintDialogFn& dialog, QPrinter* printer = nullptr);

} // namespace report
