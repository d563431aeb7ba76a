// Logos drawn with QPainter on a QImage and encoded as PNG in memory.
#include "hostdb/Logo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace hostdb {

QByteArray companyLogoPng(int company)
{
    static const QColor palette[] = {QColor(10, 36, 106), QColor(160, 20, 30), QColor(20, 110, 60), QColor(200, 120, 0)};
    // abs keeps the index within the palette for a negative number.
    const QColor main = palette[std::abs(company) % 4];
    QImage image(160, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(main);
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(18 + company % 3 * 4, 18, 28, 28));
        p.setBrush(main.lighter(130));
        // Each bar's foot stays at y = 56, as its top drops by the 6 it loses in height. Company 5
        // gets five bars, the last ending at x = 144 of 160.
        for (int bar = 0; bar < 3 + company % 3; ++bar)
            p.drawRect(QRectF(70 + bar * 16, 14 + bar * 6, 10, 42 - bar * 6));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace hostdb
