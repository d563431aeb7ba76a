// A started module (for its language dispatcher), a print form, an
// in-memory database with typed columns, prompts answered by the test and a
// launcher that records the programs it is asked to start.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "forms/print/C_Print_Form5.h"
#include "forms/print/SpreadsheetOpener.h"
#include "platform/report/Report.h"
#include "platform/ui/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct sqlite3;

class RecordingLauncher final : public forms::ProgramLauncher {
public:
    RecordingLauncher() { forms::setLauncher(this); }
    ~RecordingLauncher() override { forms::setLauncher(nullptr); }

    std::optional<QString> desktopDefault; // what "xdg-mime query default" answers
    QStringList startable;                 // programs that start
    QStringList started;                   // "program arg arg ..."

    std::optional<QString> output(const QString& program, const QStringList& arguments) override
    {
        started << (QStringList{program} + arguments).join(u' ');
        return desktopDefault;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << (QStringList{program} + arguments).join(u' ');
        return startable.contains(program);
    }
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const char* sql);
    QString file(const QString& name) const { return dir.filePath(name); }
    // A one-page report over query.
    std::unique_ptr<report::Report> makeReport();
    void setLanguage(int language);
    void showWindow();

    QTemporaryDir dir;
    QTemporaryDir hostDir;
    ui::ScriptedPrompts prompts;
    RecordingLauncher programs;
    sqlite3* handle = nullptr;
    std::unique_ptr<db::Database> database;
    db::Query query;
    std::unique_ptr<forms::TF_Print_Form5> window;
};
