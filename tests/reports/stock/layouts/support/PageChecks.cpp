/*
 * Measures generated pages and layouts in millimetres and returns each breach as a line of text,
 * so an empty list means a pass and a failure names the texts involved. The overlap, cut and
 * printable area checks collect the text items of a page and compare their boxes with the width
 * the font metrics give. The caption check reads the layout's controls instead of pages. Messages
 * number pages from 1, while pagesWith returns indexes from 0.
 */
#include "tests/reports/stock/layouts/support/PageChecks.h"

#include "platform/db/FormatSettings.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/TextMetrics.h"

#include <QImage>
#include <QPainter>

namespace layouttest {

namespace {

// Slack for rounding: boxes that share an edge, or overlap by less than this, do not count as
// faults.
constexpr double kTolerance = 0.05; // mm

// The pointers refer into page.items, so they hold only while the document is neither changed nor
// generated again.
std::vector<const report::TextItem*> textItems(const report::Page& page)
{
    std::vector<const report::TextItem*> out;
    for (const report::PageItem& item : page.items)
        if (const auto* t = std::get_if<report::TextItem>(&item))
            out.push_back(t);
    return out;
}

double textWidth(const report::Document& doc, const report::TextItem& t)
{
    return report::TextMetrics::width(doc.fonts[std::size_t(t.font)], t.text);
}

// The span of the text itself, anchored as its alignment places it, and held
// to the box where the engine cuts or shrinks it.
QRectF textRect(const report::Document& doc, const report::TextItem& t)
{
    QRectF text = t.rect;
    // Starts at the left edge of the box with the text's own width, then moves by alignment. A 26
    // mm text in a box from 10 to 30 spans 10..36 left aligned, 4..30 right aligned and 7..33
    // centred; the height stays the box's.
    text.setWidth(textWidth(doc, t));
    if (t.align == report::Align::Right)
        text.moveRight(t.rect.right());
    else if (t.align == report::Align::Center)
        text.moveCenter(t.rect.center());
    // Text that does not spill is kept within its box, so its span cannot exceed it.
    if (t.fit != report::TextItem::Fit::Spill && text.width() > t.rect.width())
        return t.rect;
    return text;
}

// What a run claims on the page: its box, and beyond it any text that is
// wider than the box and not cut at the box's edge.
QRectF drawnRect(const report::Document& doc, const report::TextItem& t)
{
    return t.rect.united(textRect(doc, t));
}

// Two texts on one line closer than this read as one word.
constexpr double kMinGap = 0.3; // mm

bool touching(const QRectF& a, const QRectF& b)
{
    // The vertical overlap must exceed the tolerance, so rows stacked edge to edge, one ending at
    // 10 and the next starting at 10, are not one line.
    const bool sameLine = a.top() < b.bottom() - kTolerance && b.top() < a.bottom() - kTolerance;
    // Of the two differences the larger is the distance between the spans, and it is negative when
    // they overlap. Spans 10..20 and 20.2..30 give -20 and 0.2, so the gap is 0.2 and they touch.
    const double gap = std::max(a.left() - b.right(), b.left() - a.right());
    return sameLine && gap < kMinGap;
}

} // namespace

QStringList overlappingTexts(const report::Document& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto items = textItems(doc.pages[p]);
        // Measured once per item, since the loops below use each rectangle for many pairs.
        std::vector<QRectF> drawn, text;
        for (const report::TextItem* t : items) {
            drawn.push_back(drawnRect(doc, *t));
            text.push_back(textRect(doc, *t));
        }
        // Starting j after i compares each pair of a page once and no text with itself.
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                // Shrinking one of the two boxes is enough to require an overlap larger than the
                // tolerance.
                const QRectF a = drawn[i].adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
                // Overlap is judged on the claimed boxes, closeness on the text spans alone:
                // adjoining boxes are fine as long as their texts stand apart.
                if (a.intersects(drawn[j]))
                    out << QStringLiteral("'%1' overlaps '%2' on page %3").arg(items[i]->text, items[j]->text).arg(p + 1);
                else if (touching(text[i], text[j]))
                    out << QStringLiteral("'%1' touches '%2' on page %3").arg(items[i]->text, items[j]->text).arg(p + 1);
            }
    }
    return out;
}

// Spilling texts are passed over because they print in full. With the tolerance, a 20.04 mm text
// in a 20 mm box passes and a 20.06 mm one is listed.
QStringList cutTexts(const report::Document& doc, const QRegularExpression& pattern)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::TextItem* t : textItems(doc.pages[p]))
            if (t->fit != report::TextItem::Fit::Spill && pattern.match(t->text).hasMatch()
                && textWidth(doc, *t) > t->rect.width() + kTolerance)
                out << QStringLiteral("'%1' (%2 mm) fitted to %3 mm at %4 mm on page %5")
                           .arg(t->text)
                           .arg(textWidth(doc, *t), 0, 'f', 1)
                           .arg(t->rect.width(), 0, 'f', 1)
                           .arg(t->rect.left(), 0, 'f', 1)
                           .arg(p + 1);
    return out;
}

QStringList textsOutsidePrintableArea(const report::Document& doc, const report::PageSetup& page)
{
    // The origin moves out by one tolerance, so width and height grow by two to gain the same
    // slack on the far sides.
    const QRectF area(page.marginLeft - kTolerance, page.marginTop - kTolerance,
                      page.printableWidth() + 2 * kTolerance,
                      page.height() - page.marginTop - page.marginBottom + 2 * kTolerance);
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::TextItem* t : textItems(doc.pages[p]))
            if (!area.contains(drawnRect(doc, *t)))
                out << QStringLiteral("'%1' at (%2, %3, %4 x %5) on page %6")
                           .arg(t->text)
                           .arg(t->rect.left())
                           .arg(t->rect.top())
                           .arg(t->rect.width())
                           .arg(t->rect.height())
                           .arg(p + 1);
    return out;
}

// Pairs a value with its caption by name, the value's name plus "Titulo". Hidden values and those
// without such a caption are skipped. Visibility and positions are read as they stand at the call,
// so anything that alters the layout beforehand counts.
QStringList valuesOutsideCaptions(report::Layout& layout)
{
    QStringList out;
    for (const auto& c : layout.detail.controls()) {
        const auto* value = dynamic_cast<const report::DBText*>(c.get());
        if (!value || !value->visible)
            continue;
        const report::Control* caption = layout.findControl(value->name() + "Titulo");
        if (!caption)
            continue;
        // A visible value under a hidden caption is reported as such, and its position is then not
        // compared.
        if (!caption->visible)
            out << value->name() + " has a hidden caption";
        else if (value->left < caption->left - kTolerance
                 || value->left + value->width > caption->left + caption->width + kTolerance)
            out << QStringLiteral("%1 (%2..%3) is not under its caption (%4..%5)")
                       .arg(value->name())
                       .arg(value->left)
                       .arg(value->left + value->width)
                       .arg(caption->left)
                       .arg(caption->left + caption->width);
    }
    return out;
}

QStringList allTexts(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        out << p.texts();
    return out;
}

// Counts texts equal to the whole string; a longer text that contains it does not count.
int countOf(const report::Document& doc, const QString& text) { return int(allTexts(doc).count(text)); }

QList<int> pagesWith(const report::Document& doc, const QString& text)
{
    QList<int> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        if (doc.pages[p].findText(text))
            out << p;
    return out;
}

// The format has a positive and a negative part, and the separators come from the current locale.
// Under the pt_BR locale that main() sets, weight(1234.5) gives "1.234,500".
QString count(double v) { return report::formatNumber(v, "#,0;-#,0", db::FormatSettings::current().locale); }
QString weight(double v) { return report::formatNumber(v, "#,0.000;-#,0.000", db::FormatSettings::current().locale); }

void savePng(const report::Report& report, int page, const QString& path)
{
    // The same scale sizes the image and paints the page, so they must stay equal; a 210 x 297 mm
    // page becomes 1260 x 1782 pixels.
    const double pxPerMm = 6;
    const QSizeF size = report.document().pages[page].size;
    QImage image(int(size.width() * pxPerMm), int(size.height() * pxPerMm), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    report.paintPage(page, painter, pxPerMm);
    // Painting must be finished before the image is saved.
    painter.end();
    image.save(path);
}

} // namespace layouttest
