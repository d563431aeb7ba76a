// The filter panel's texts in the window's three languages (Portuguese as
// designed, Spanish, English): captions, options, groups, tool tips and the
// break list. Printed reports keep the Portuguese names.
#pragma once

#include <QLocale>
#include <QStringList>

class QComboBox;
class QLabel;

namespace ui {
class TranslationTable;
}

namespace stock {

// Adds the panel's texts to the window's table, by component and property.
void addPanelTexts(ui::TranslationTable& table);
// The break list's captions in a language (1 to 3), in list order.
QStringList breakCaptions(int language);
// The locale of a language (1 to 3): the calendars' month and day names.
QLocale languageLocale(int language);
// Rewrites the break list's items in a language; the choice stays.
void translateBreakList(QComboBox& list, int language);

// A code's description beside its field: the database's name, or the
// design's mark for every code ("<Todas>", "<Todos>"). The panel shows the
// mark in the window's language; the report prints it in Portuguese, as
// designed.
QString descriptionIn(const QString& printed, int language);
// Shows a description (given as printed) on its label in a language.
void showDescription(QLabel& label, const QString& printed, int language);
// The label's description as the report prints it.
QString printedDescription(const QLabel& label);

} // namespace stock
