#include "platform/ui/Prompts.h"
#include "platform/ui/QtPrompts.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/SilentAbort.h"

#include <QWidget>

namespace ui {

namespace {
PromptHandler* installed = nullptr;
}

PromptHandler& prompts()
{
    static QtPrompts real;
    return installed ? *installed : real;
}

void setPromptHandler(PromptHandler* handler) { installed = handler; }

int showMessage(MessageType type, const QString& text, const QString& caption, int buttons, QWidget* parent)
{
    MessageRequest r;
    r.type = type;
    r.text = text;
    r.caption = caption.isEmpty() ? messageTitle(type) : caption;
    r.buttons = buttons;
    r.parent = parent;
    return prompts().message(r);
}

void refuse(MessageType type, const QString& text, QWidget* focus, const QString& caption)
{
    showMessage(type, text, caption, Ok, focus ? focus->window() : nullptr);
    if (focus)
        focus->setFocus();
    abortSilently();
}

} // namespace ui
