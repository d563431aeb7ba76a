// The standard prompts: failures go to the module's exception handler (the
// error dialog), the print dialog through the module's prompt seam.
#include "forms/preview/PreviewPrompts.h"

#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <QPrinter>
#include <stdexcept>

namespace forms {

PreviewPrompts PreviewPrompts::standard()
{
    PreviewPrompts p;
    p.showError = [](QWidget*, const QString& message) {
        ui::Application::instance().handleException(std::runtime_error(message.toStdString()));
    };
    p.printDialog = [](QWidget* parent, QPrinter& printer, report::PageRange& range) {
        if (!ui::prompts().printDialog(printer, parent))
            return false;
        if (printer.printRange() == QPrinter::PageRange)
            range = {printer.fromPage(), printer.toPage()};
        return true;
    };
    return p;
}

} // namespace forms
