// Checks on generated pages that every layout must pass, and small readers
// of the display list.
#pragma once

#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QStringList>

namespace layouttest {

// "text overlaps text on page N" for every pair of text runs whose boxes,
// widened by any text that is wider than its box and not cut at its edge,
// overlap; "touches" for two texts of one line with no visible gap between.
QStringList overlappingTexts(const report::Document& doc);
// Texts matching the pattern that are wider than their box and so print cut.
QStringList cutTexts(const report::Document& doc, const QRegularExpression& pattern);
// Text runs that reach outside the printable area of the page set-up.
QStringList textsOutsidePrintableArea(const report::Document& doc, const report::PageSetup& page);
// Data texts of the detail band standing outside the caption named after them.
QStringList valuesOutsideCaptions(report::Layout& layout);

// Every text of the document, page after page.
QStringList allTexts(const report::Document& doc);
// How many times a text is printed in the document.
int countOf(const report::Document& doc, const QString& text);
// Pages (0-based) on which a text is printed.
QList<int> pagesWith(const report::Document& doc, const QString& text);

// A number as the pages print it in pt_BR.
QString count(double v);
QString weight(double v);

// Renders a page to a PNG file for a person to look at.
void savePng(const report::Report& report, int page, const QString& path);

} // namespace layouttest
