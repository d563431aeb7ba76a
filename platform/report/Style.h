// Shared style vocabulary of the report engine: fonts, alignment and the
// unit conversions. Every position and size in the engine is in millimetres.
#pragma once

#include <QColor>
#include <QString>

namespace report {

enum class Align { Left, Right, Center };

constexpr double kMmPerPoint = 25.4 / 72.0;

struct FontDescription {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const FontDescription&) const = default;
};

// The family actually installed for a designed one: Arial is metric-compatible
// with Liberation Sans, which is what a Linux desktop carries.
QString installedFamily(const QString& family);

} // namespace report
