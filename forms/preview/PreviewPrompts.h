// What the preview window asks of the user or reports to the user, as one
// replaceable set of callbacks, so tests answer instead of a person.
#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <functional>

class QWidget;

namespace forms {


struct PreviewPrompts {
    // A failure of a handler (the application's error dialog stands behind this).
    std::function<void(QWidget* parent, const QString& message)> showError;
    // The print dialog of the viewer's print path.
    std::function<bool(QWidget* parent, QPrinter& printer, report::PageRange& range)> printDialog;

    // Qt message box and print dialog.
    static PreviewPrompts standard();
};

} // namespace forms
