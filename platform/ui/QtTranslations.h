// Qt's own texts (the buttons of message boxes, the file, print and page
// set-up dialogs) in the module's language, and the box titles that go with
// them, so that no platform dialog speaks English in a Portuguese window.
#pragma once

#include <QString>

namespace ui {

enum class MessageType;

// Installs the translations of language (1 Portuguese, 2 Spanish, 3 English)
// in place of the previous ones. False when Qt's file for it is missing (the
// dialogs then stay in English).
bool installQtTranslations(int language);
// The language last installed; 1 until then.
int qtTranslationsLanguage();

// The title of a message box of type in the installed language, for boxes
// whose caller gave none: never the program's file name.
QString messageTitle(MessageType type);

} // namespace ui
