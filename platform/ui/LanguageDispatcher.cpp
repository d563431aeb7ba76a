#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslations.h"

namespace ui {

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > kLanguageCount)
        language = 1;
    // Qt's dialogs follow the module's language, also the first time, when
    // the design language needs no switch of the module's own texts.
    installQtTranslations(language);
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(language);
}

} // namespace ui
