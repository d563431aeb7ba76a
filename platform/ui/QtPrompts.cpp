#include "platform/ui/QtPrompts.h"
#include "platform/ui/QtTranslations.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {

namespace {

struct ButtonMap {
    int ours;
    QMessageBox::StandardButton qt;
};
constexpr ButtonMap kButtons[] = {
    {Ok, QMessageBox::Ok},       {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes},
    {No, QMessageBox::No},       {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon iconFor(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Ends a local event loop when the watched window is hidden or destroyed.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    ~CloseWatcher() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop* loop_;
};

} // namespace

int QtPrompts::message(const MessageRequest& r)
{
    // Without a title the window system would show the program's file name.
    const QString title = r.caption.isEmpty() ? messageTitle(r.type) : r.caption;
    QMessageBox box(iconFor(r.type), title, r.text, QMessageBox::NoButton, r.parent);
    for (const auto& b : kButtons) {
        if (!(r.buttons & b.ours))
            continue;
        QPushButton* button = box.addButton(b.qt);
        if (r.buttonTexts.contains(b.ours))
            button->setText(r.buttonTexts.value(b.ours));
        if (r.defaultButton == b.ours)
            box.setDefaultButton(button);
    }
    const int answer = box.exec();
    for (const auto& b : kButtons)
        if (answer == b.qt)
            return b.ours;
    return Cancel;
}

QString QtPrompts::saveFileName(const FileRequest& r)
{
    QFileDialog dialog(r.parent, r.caption, r.directory, r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    // The caller asks about overwriting in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool QtPrompts::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // Callers that know the page count put it in the printer's range.
    if (printer.toPage() > 0)
        dialog.setMinMax(1, printer.toPage());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::printerSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompts::execDialog(QDialog& dialog) { return dialog.exec(); }

void QtPrompts::showModal(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->exec();
        return;
    }
    // A plain window: application-modal, with a local loop until it closes.
    QEventLoop loop;
    CloseWatcher watcher(&window, &loop);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    loop.exec(QEventLoop::DialogExec);
}

} // namespace ui
