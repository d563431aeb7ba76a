// The one place through which the module asks the user anything: message
// boxes, file names, the printer dialog and modal dialogs. Tests install a
// handler that answers instead of a person.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

enum class MessageType { Warning, Error, Information, Confirmation };

// Buttons, combinable as flags; a message box answers with one of them.
enum Button : int {
    NoButton = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 4,
    No = 8,
    Abort = 16,
    Retry = 32,
    Ignore = 64,
};

struct MessageRequest {
    MessageType type = MessageType::Information;
    QString caption;
    QString text;
    int buttons = Ok;
    int defaultButton = NoButton;
    QMap<int, QString> buttonTexts; // translated captions, by button
    QWidget* parent = nullptr;
};

struct FileRequest {
    QString caption;
    QString directory;
    QString fileName;
    QString filter;
    QString defaultSuffix;
    QWidget* parent = nullptr;
};

class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    virtual int message(const MessageRequest& request) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(const FileRequest& request) = 0;
    // False when the user cancels; the printer holds the choices otherwise.
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;
    virtual bool printerSetup(QPrinter& printer, QWidget* parent) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
    // Shows a window modally and returns when it has closed.
    virtual void showModal(QWidget& window) = 0;
};

// The handler in force: the real Qt one unless a test installed another.
PromptHandler& prompts();
void setPromptHandler(PromptHandler* handler); // null restores the real one

// Shorthands over prompts().message.
int showMessage(MessageType type, const QString& text, const QString& caption = {}, int buttons = Ok,
                QWidget* parent = nullptr);
// A message with one OK button, then the silent abort: the end of a handler
// that refused the user's input.
[[noreturn]] void refuse(MessageType type, const QString& text, QWidget* focus = nullptr,
                         const QString& caption = {});

} // namespace ui
