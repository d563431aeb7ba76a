#include "platform/ui/LanguageDispatcher.h"

namespace ui {

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > kLanguageCount)
        language = 1;
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(language);
}

} // namespace ui
