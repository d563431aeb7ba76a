// Lookup dialogs on a started module over the hand-made host database, with
// two small code tables of their own, prompts answered by the test, and
// the exception handler recording what reaches it.
#pragma once

#include "platform/ui/ScriptedPrompts.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

struct sqlite3;

namespace lookup_testing {

// lookup_item: 1 'Picanha' active, 2 'Pão d''Alho' active, 3 'Alcatra'
// inactive, 4 'Acém_100%' inactive, 5 no description, active.
// lookup_unico: 7 'Sozinho' active, 8 'Antigo' inactive.
inline constexpr const char* kItems = "select codigo, descricao, ativo from lookup_item";

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next modal show runs steps while the dialog is shown; the answer
    // is the dialog's result (a dialog still open is cancelled).
    void whileShown(std::function<void(QDialog&)> steps);
    void exec(const QString& sql) const;

    sqlite3* db_ = nullptr;
    ui::ScriptedPrompts prompts;
    QStringList errors; // what reached the exception handler
};

// Lines of the query text that hold the text.
int linesWith(const QStringList& lines, const QString& text);

} // namespace lookup_testing
