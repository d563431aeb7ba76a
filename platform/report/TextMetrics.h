// Text measurement in millimetres, independent of any screen: widths and line
// heights are taken at a fixed high resolution so that the page breaks of the
// preview, the printer and the PDF file are the same.
#pragma once

#include "platform/report/Style.h"

#include <QFont>
#include <QStringList>

namespace report {

enum class WrapMode { Words, AnyCharacter };

// The QFont that draws a FontDescription; its point size still has to be scaled for
// the target device.
QFont qfontFor(const FontDescription& fontDescription);

class TextMetrics {
public:
    static double width(const FontDescription& font, const QString& text);
    static double lineHeight(const FontDescription& font);
    // Breaks text into lines no wider than width; explicit line breaks are kept.
    static QStringList wrap(const FontDescription& font, const QString& text, double width, WrapMode mode);
};

} // namespace report
