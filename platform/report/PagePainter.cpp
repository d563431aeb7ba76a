// Display-list painting. Fonts are sized through the device's logical dpi so a
// point is a point on paper at any zoom and resolution.
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>

namespace report {

void paintPage(const Document& doc, int pageIndex, QPainter& painter, double pxPerMm, QPointF origin)
{
    const Page& page = doc.pages.at(std::size_t(pageIndex));
    const double dpiY = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto toDev = [&](const QRectF& r) {
        return QRectF(origin.x() + r.x() * pxPerMm, origin.y() + r.y() * pxPerMm, r.width() * pxPerMm, r.height() * pxPerMm);
    };
    auto pt = [&](QPointF p) { return QPointF(origin.x() + p.x() * pxPerMm, origin.y() + p.y() * pxPerMm); };

    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    fonts.reserve(doc.fonts.size());
    metrics.reserve(doc.fonts.size());
    for (const FontDescription& fontDescription : doc.fonts) {
        QFont f = qfontFor(fontDescription);
        // pointSize * dpi / 72 device pixels must equal pointSize in mm times pxPerMm.
        f.setPointSizeF(fontDescription.pointSize * kMmPerPoint * pxPerMm * 72.0 / dpiY);
        fonts.push_back(f);
        metrics.emplace_back(f, painter.device());
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    int currentFont = -1;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (t->font != currentFont) {
                painter.setFont(fonts[std::size_t(t->font)]);
                painter.setPen(doc.fonts[std::size_t(t->font)].color);
                currentFont = t->font;
            }
            const int h = t->align == Align::Right ? Qt::AlignRight : t->align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            const QRectF box = toDev(t->rect);
            // Fitting only the texts that need it keeps the PDF free of a
            // clip path or a font change per value.
            const double advance = t->fit == TextItem::Fit::Spill ? 0 : metrics[std::size_t(t->font)].horizontalAdvance(t->text);
            const bool tooWide = advance > box.width();
            if (tooWide) {
                painter.save();
                if (t->fit == TextItem::Fit::Clip) {
                    // Only the width is cut: a descender may reach below a
                    // box drawn as tight as the line.
                    painter.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
                } else {
                    QFont smaller = fonts[std::size_t(t->font)];
                    smaller.setPointSizeF(smaller.pointSizeF() * box.width() / advance * 0.98);
                    painter.setFont(smaller);
                }
            }
            painter.drawText(box, h | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, t->text);
            if (tooWide)
                painter.restore();
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(l->color, l->weight * pxPerMm));
            painter.drawLine(QLineF(pt(l->line.p1()), pt(l->line.p2())));
            currentFont = -1;
        } else if (const auto* r = std::get_if<RectItem>(&item)) {
            painter.setPen(r->pen.isValid() ? QPen(r->pen, r->penWeight * pxPerMm) : QPen(Qt::NoPen));
            painter.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(toDev(r->rect));
            painter.setBrush(Qt::NoBrush);
            currentFont = -1;
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            painter.drawImage(toDev(i->rect), i->image);
        }
    }
    painter.restore();
}

} // namespace report
