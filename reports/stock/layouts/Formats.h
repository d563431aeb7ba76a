// The display formats and colours the stock layouts share. Formats are in
// the designer's syntax; the engine prints them with the module's locale
// ("1.234,567" in pt_BR).
#pragma once

#include <QColor>
#include <QString>

namespace stock::format {

inline QString count() { return QStringLiteral("#,0;-#,0"); }
inline QString weight() { return QStringLiteral("#,0.000;-#,0.000"); }
inline QString average2() { return QStringLiteral("#,0.00;-#,0.00"); }
inline QString average1() { return QStringLiteral("#,0.0;-#,0.0"); }
inline QString date() { return QStringLiteral("dd/mm/yyyy"); }
inline QString dateTime() { return QStringLiteral("dd/mm/yyyy hh:nn"); }

inline QColor lightYellow() { return QColor(255, 255, 128); }
inline QColor lightGrey() { return QColor(215, 215, 215); }
inline QColor veryLightGrey() { return QColor(239, 239, 239); }

} // namespace stock::format
