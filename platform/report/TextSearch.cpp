// Text search: fold both sides, then measure the matched part of each run
// with the engine's own metrics so the highlight covers the printed glyphs.
#include "platform/report/TextSearch.h"
#include "platform/report/TextMetrics.h"

namespace report {

// Searches by folding the needle and each text run to an accent-free, case-folded form and
// comparing those. foldForSearch() also records which source character each folded one came from,
// so findOnPage() can turn a hit back into a range of the printed text, and matchedPart() turns
// that range into a rectangle.
QString foldForSearch(const QString& text, std::vector<int>* map)
{
    QString out;
    out.reserve(text.size());
    if (map) {
        map->clear();
        map->reserve(std::size_t(text.size()));
    }
    for (int i = 0; i < text.size(); ++i) {
        // A character at a time, so every folded character knows its origin.
        const QString decomposed = QString(text[i]).normalized(QString::NormalizationForm_KD);
        for (QChar c : decomposed) {
            if (c.category() == QChar::Mark_NonSpacing)
                continue;
            for (QChar f : QString(c).toCaseFolded()) {
                out += f;
                // One source character may yield several folded ones, which then share its index:
                // the ligature "ﬁ" gives "f" and "i", both mapped to i.
                if (map)
                    map->push_back(i);
            }
        }
    }
    return out;
}

namespace {

QRectF matchedPart(const Document& doc, const TextItem& t, int from, int length)
{
    const FontDescription& font = doc.fonts.at(std::size_t(t.font));
    const double whole = TextMetrics::width(font, t.text);
    const double before = TextMetrics::width(font, t.text.left(from));
    const double part = TextMetrics::width(font, t.text.mid(from, length));
    // The rectangle is the text's box, not its ink, so the start follows from the alignment: a
    // right-aligned run 30 mm wide in a box ending at 100 starts at 70.
    double left = t.rect.left();
    if (t.align == Align::Right)
        left = t.rect.right() - whole;
    else if (t.align == Align::Center)
        left = t.rect.center().x() - whole / 2;
    return QRectF(left + before, t.rect.top(), part, std::min(t.rect.height(), TextMetrics::lineHeight(font)));
}

} // namespace

std::vector<TextHit> findOnPage(const Document& doc, int pageIndex, const QString& needle)
{
    std::vector<TextHit> hits;
    const QString folded = foldForSearch(needle);
    // A blank needle is refused, which also keeps the step of the search loop above zero;
    // otherwise its spaces count in the match.
    if (folded.trimmed().isEmpty() || pageIndex < 0 || pageIndex >= doc.pageCount())
        return hits;
    const Page& page = doc.pages[std::size_t(pageIndex)];
    std::vector<int> map;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const auto* t = std::get_if<TextItem>(&page.items[i]);
        if (!t)
            continue;
        const QString hay = foldForSearch(t->text, &map);
        for (qsizetype at = hay.indexOf(folded); at >= 0; at = hay.indexOf(folded, at + folded.size())) {
            const int first = map[std::size_t(at)];
            // Maps the last matched character, not the one after it, which may not exist. Needle
            // "em" in "ACÉM" is found at 2, so first is 2, last is 3 and the length is 2.
            const int last = map[std::size_t(at + folded.size() - 1)];
            hits.push_back({pageIndex, int(i), matchedPart(doc, *t, first, last - first + 1)});
        }
    }
    return hits;
}

std::vector<TextHit> findInDocument(const Document& doc, const QString& needle)
{
    std::vector<TextHit> hits;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<TextHit> onPage = findOnPage(doc, p, needle);
        hits.insert(hits.end(), onPage.begin(), onPage.end());
    }
    return hits;
}

} // namespace report
