// The standard prompts: a Qt message box and the Qt print dialog.
#include "PreviewPrompts.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

PreviewPrompts PreviewPrompts::standard()
{
    PreviewPrompts p;
    p.showError = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QStringLiteral("Error"), message);
    };
    p.printDialog = [](QWidget* parent, QPrinter& printer, report::PageRange& range) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, std::max(1, printer.toPage()));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.printRange() == QPrinter::PageRange)
            range = {printer.fromPage(), printer.toPage()};
        return true;
    };
    return p;
}
