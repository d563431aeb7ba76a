// Queries over the display list and its font table.
#include "platform/report/DisplayList.h"

namespace report {

// Only Arial, in any letter case, is replaced; every other name, even an empty one, comes back
// unchanged.
QString installedFamily(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return family;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem& item : items)
        if (const auto* t = std::get_if<TextItem>(&item))
            out << t->text;
    return out;
}

// The range is half-open so that adjoining ranges never share a text: for 10 to 20, a top of 10
// matches and 20 does not. The pointers lead into items and dangle once that vector reallocates.
std::vector<const TextItem*> Page::textsBetween(double top, double bottom) const
{
    std::vector<const TextItem*> out;
    for (const PageItem& item : items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->rect.top() >= top && t->rect.top() < bottom)
            out.push_back(t);
    return out;
}

// The match is exact and case-sensitive; the first in output order wins, and null means none.
const TextItem* Page::findText(const QString& text) const
{
    for (const PageItem& item : items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    return nullptr;
}

int Document::fontIndex(const FontDescription& fontDescription)
{
    // Few distinct fonts per report: a linear search beats hashing here.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == fontDescription)
            return int(i);
    // Text items store this index, so fonts may be appended but not reordered or removed.
    fonts.push_back(fontDescription);
    return int(fonts.size() - 1);
}

std::size_t Document::memoryUsed() const
{
    std::size_t bytes = sizeof(*this) + outline.capacity() * sizeof(OutlineEntry);
    for (const OutlineEntry& e : outline)
        bytes += e.text.capacity() * sizeof(QChar);
    for (const Page& p : pages) {
        // Capacity counts reserved room too: 10 items in space for 16 count as 16. Characters and
        // pixels live outside the items and are added below.
        bytes += sizeof(Page) + p.items.capacity() * sizeof(PageItem);
        for (const PageItem& item : p.items) {
            if (const auto* t = std::get_if<TextItem>(&item))
                bytes += t->text.capacity() * sizeof(QChar);
            else if (const auto* i = std::get_if<ImageItem>(&item))
                bytes += std::size_t(i->image.sizeInBytes()); // shared images counted each time: an upper bound
        }
    }
    return bytes;
}

} // namespace report
