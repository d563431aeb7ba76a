// The EST03 window on a started module over the hand-made host database:
// the module's real lookup dialogs, prompts answered by the test, and the
// exception handler recording what reaches it.
#pragma once

#include "reports/stock/StockWindow.h"
#include "tests/module/ModuleFixture.h"

#include <QDialog>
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

} // namespace stocktest
