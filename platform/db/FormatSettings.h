// How values are shown to the user: the short date format, the time format
// and the locale that gives the decimal separator. One process-wide set.
#pragma once

#include <QLocale>
#include <QString>

namespace db {

struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt pattern
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QLocale locale = QLocale::system();

    static FormatSettings& current();

    QString formatFloat(double v) const;       // up to 15 significant digits, no grouping
    QString formatDate(double dayNumber) const;
    QString formatDateTime(double dayNumber) const; // the time only when it is not midnight
};

} // namespace db
