// Text search over generated pages: where a piece of text occurs in the text
// runs of the display list, as rectangles on the page. Case and accents are
// ignored, so "acem" finds "ACÉM".
#pragma once

#include "platform/report/DisplayList.h"

#include <QRectF>
#include <vector>

namespace report {

struct TextHit {
    int pageIndex = 0;
    int itemIndex = 0; // the text run's index in the page's items
    QRectF rect;       // mm, the matched part of the run
};

// Occurrences of needle on one page, in output order; none for an empty needle.
std::vector<TextHit> findOnPage(const Document& doc, int pageIndex, const QString& needle);
// Occurrences on every page, page by page.
std::vector<TextHit> findInDocument(const Document& doc, const QString& needle);

// text without accents and in case-folded form; map, when given, receives for
// each character of the result the index of the character of text it came from.
QString foldForSearch(const QString& text, std::vector<int>* map = nullptr);

} // namespace report
