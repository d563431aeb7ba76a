// The EST03 window on a started module over the hand-made host database:
// the module's real lookup dialogs, prompts answered by the test, and the
// exception handler recording what reaches it.
#pragma once

#include "reports/stock/window/StockWindow.h"
#include "tests/module/ModuleFixture.h"

#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Readable values in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace stocktest {

class StockWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Hands the started module its host connection; by default the
    // in-memory fixture database.
    virtual void adoptDatabase();

    // Shows the window (its FormShow runs) and makes it active.
    void showWindow();
    // Types into a field as a user does, replacing its text.
    void type(QWidget* field, const QString& text);
    // Moves the focus from field to the next control; its exit rule runs.
    void leave(QWidget* field);
    // Types and leaves.
    void enter(QWidget* field, const QString& text);
    // The next lookup dialog runs steps while shown; a dialog still open is cancelled.
    void whileLookupShown(std::function<void(QDialog&)> steps);
    // Lets the next lookup choose the row whose first column reads code.
    void chooseInLookup(const QString& code);
    // Marks these rows (by first column) in the next multiple-selection lookup.
    void markInLookup(const QStringList& codes);
    void cancelLookup();
    // Chooses a break in the combo as a user does (its activation handler runs).
    void chooseBreak(stock::Break quebra);
    // The same, with the product classes whose stock the break reports:
    // carcasses alone for the slaughter classification, the rest otherwise.
    void chooseBreakWithItsStock(stock::Break quebra);
    // Clicks a button of the tool bar and lets queued handlers run.
    void click(QWidget* button);
    void settle();
    QStringList messages() const;

    testing_support::FixtureDatabase database;
    ui::ScriptedPrompts prompts;
    QTemporaryDir hostDir;
    std::unique_ptr<stock::TF_REstoqueGeral> window;
    QStringList errors; // what reached the exception handler
    QStringList lookupStatements; // the statements the lookups opened
};

// A printer dialog that sends the printout to a PDF file.
class PrintToFile final : public ui::PromptHandler {
public:
    PrintToFile(ui::ScriptedPrompts& others, QString file) : others_(others), file_(std::move(file))
    {
        ui::setPromptHandler(this);
    }
    ~PrintToFile() override { ui::setPromptHandler(&others_); }
    int message(const ui::MessageRequest& r) override { return others_.message(r); }
    QString saveFileName(const ui::FileRequest& r) override { return others_.saveFileName(r); }
    bool printDialog(QPrinter& printer, QWidget*) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }
    bool printerSetup(QPrinter& p, QWidget* w) override { return others_.printerSetup(p, w); }
    int execDialog(QDialog& d) override { return others_.execDialog(d); }
    void showModal(QWidget& w) override { others_.showModal(w); }
    int asked = 0;

private:
    ui::ScriptedPrompts& others_;
    QString file_;
};

} // namespace stocktest
