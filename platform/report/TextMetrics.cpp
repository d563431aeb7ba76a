// Font metrics at 720 dpi on an image device, converted to millimetres.
#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace report {

namespace {

// Measures text on a one-pixel image set to 720 dpi, so no screen has a say in the result, and
// converts pixels to millimetres. width(), lineHeight() and wrap() all take their metrics from
// metricsFor(), which builds its font with qfontFor(). wrap() splits the text into paragraphs and
// fills each line as far as it goes.
constexpr int kDpi = 720;

const QImage& referenceDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Qt wants dots per metre: 720 / 0.0254 rounds to 28346.
        img.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        img.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
        return img;
    }();
    return image;
}

double pxToMm(double px) { return px * 25.4 / kDpi; }

QFontMetricsF metricsFor(const FontDescription& fontDescription)
{
    return QFontMetricsF(qfontFor(fontDescription), &referenceDevice());
}

} // namespace

QFont qfontFor(const FontDescription& fontDescription)
{
    QFont f(installedFamily(fontDescription.family));
    f.setPointSizeF(fontDescription.pointSize);
    f.setBold(fontDescription.bold);
    f.setItalic(fontDescription.italic);
    f.setUnderline(fontDescription.underline);
    // Unhinted outlines scale linearly, so a width measured here holds on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double TextMetrics::width(const FontDescription& font, const QString& text)
{
    return pxToMm(metricsFor(font).horizontalAdvance(text));
}

double TextMetrics::lineHeight(const FontDescription& font)
{
    return pxToMm(metricsFor(font).lineSpacing());
}

QStringList TextMetrics::wrap(const FontDescription& font, const QString& text, double width, WrapMode mode)
{
    const QFontMetricsF fm = metricsFor(font);
    // The box width in pixels, so fits() compares without converting: 25.4 mm gives 720.
    const double limit = width * kDpi / 25.4;
    QStringList out;
    // "\r\n" stands first in the pattern so that it counts as one break, not two. Empty text still
    // yields one empty line.
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        QString line;
        auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= limit; };
        if (mode == WrapMode::AnyCharacter) {
            for (QChar c : paragraph) {
                // The isEmpty() test lets a character wider than the box take a line of its own
                // instead of pushing out empty lines.
                if (!line.isEmpty() && !fits(line + c)) {
                    out << line;
                    line.clear();
                }
                line += c;
            }
            out << line;
            continue;
        }
        const QStringList words = paragraph.split(u' ');
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line.clear();
            // A word wider than the box is cut where it must be.
            for (QChar c : word) {
                if (!line.isEmpty() && !fits(line + c)) {
                    out << line;
                    line.clear();
                }
                line += c;
            }
        }
        // The last line is still pending here; after a cut word it holds the word's tail, which
        // following words may have joined.
        out << line;
    }
    return out;
}

} // namespace report
