// A prompt handler for tests: it records every request and answers from a
// queue given in advance (OK, or cancel, when the queue is empty).
#pragma once

#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

class ScriptedPrompts final : public PromptHandler {
public:
    ScriptedPrompts() { setPromptHandler(this); }
    ~ScriptedPrompts() override { setPromptHandler(nullptr); }

    std::deque<int> messageAnswers;
    std::deque<QString> fileAnswers;
    std::deque<bool> printAnswers;
    // Decides a dialog's result; by default the dialog is rejected.
    std::function<int(QDialog&)> onDialog;

    std::vector<MessageRequest> messages;
    std::vector<FileRequest> files;
    int printDialogs = 0;
    std::vector<QString> dialogs; // object names of the dialogs shown

    int message(const MessageRequest& r) override
    {
        messages.push_back(r);
        if (messageAnswers.empty())
            return (r.buttons & Ok) ? Ok : Cancel;
        const int a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    QString saveFileName(const FileRequest& r) override
    {
        files.push_back(r);
        if (fileAnswers.empty())
            return {};
        QString a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
    bool printDialog(QPrinter&, QWidget*) override { return nextPrint(); }
    bool printerSetup(QPrinter&, QWidget*) override { return nextPrint(); }
    int execDialog(QDialog& d) override
    {
        dialogs.push_back(d.objectName());
        return onDialog ? onDialog(d) : int(QDialog::Rejected);
    }

    // Modal windows are recorded and returned from at once, after onModal.
    std::function<void(QWidget&)> onModal;
    std::vector<QString> modalWindows;
    void showModal(QWidget& w) override
    {
        modalWindows.push_back(w.objectName());
        if (onModal)
            onModal(w);
    }

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }

private:
    bool nextPrint()
    {
        ++printDialogs;
        if (printAnswers.empty())
            return false;
        const bool a = printAnswers.front();
        printAnswers.pop_front();
        return a;
    }
};

} // namespace ui
