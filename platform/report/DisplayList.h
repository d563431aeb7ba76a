// The output of page generation: every page as a list of drawing items
// (text runs, lines, rectangles, images) with positions in millimetres from
// the page's top-left corner. Preview, printer and PDF all paint from it, and
// tests read it.
#pragma once

#include "platform/report/Style.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <variant>
#include <vector>

namespace report {

struct TextItem {
    QRectF rect;
    QString text;
    int font = 0; // index into Document::fonts
    Align align = Align::Left;
    // What the text does when it is wider than its box. A designed text
    // spills over. A value from the database may be longer than its column
    // was designed for and must not run over the column beside it: a text
    // is cut at the box's edge on the side away from its alignment, and a
    // number, which a cut would turn into another number, is drawn smaller
    // until it fits.
    enum class Fit { Spill, Clip, Shrink };
    Fit fit = Fit::Spill;
};

struct LineItem {
    QLineF line;
    double weight = 0.26;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    QColor fill; // invalid: not filled
    QColor pen;  // invalid: no border
    double penWeight = 0.26;
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page {
    int pageNumber = 1; // the number printed on the page; restarts with some groups
    QSizeF size;        // mm
    std::vector<PageItem> items;

    // The text runs of the page, in output order.
    QStringList texts() const;
    // Text runs whose top lies within [top, bottom) mm.
    std::vector<const TextItem*> textsBetween(double top, double bottom) const;
    const TextItem* findText(const QString& text) const;
};

// A group's start, for the preview's outline: its nesting level (0 the
// outermost group), what its header printed, and the page it starts on.
struct OutlineEntry {
    int level = 0;
    QString text;
    int pageIndex = 0;

    bool operator==(const OutlineEntry&) const = default;
};

struct Document {
    QString name;
    std::vector<FontDescription> fonts;
    std::vector<Page> pages;
    std::vector<OutlineEntry> outline; // in report order

    int fontIndex(const FontDescription& fontDescription);
    int pageCount() const { return int(pages.size()); }
    std::size_t memoryUsed() const;
};

} // namespace report
