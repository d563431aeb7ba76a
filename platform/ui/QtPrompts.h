// The real prompt handler: Qt message boxes and dialogs.
#pragma once

#include "platform/ui/Prompts.h"

namespace ui {

class QtPrompts final : public PromptHandler {
public:
    int message(const MessageRequest& request) override;
    QString saveFileName(const FileRequest& request) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    bool printerSetup(QPrinter& printer, QWidget* parent) override;
    int execDialog(QDialog& dialog) override;
    void showModal(QWidget& window) override;
};

} // namespace ui
