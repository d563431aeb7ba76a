// The filter panel's texts in the window's three languages (Portuguese as
// designed, Spanish, English): captions, options, groups, tool tips and the
// break list. Printed reports keep the Portuguese names.
#pragma once

#include <QLocale>
#include <QStringList>

class QComboBox;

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

} // namespace stock
