/*
 * Gives each lookup test a new in-memory SQLite database with two small code tables and a module
 * started on it, and takes both down afterwards. A test first hands its steps to whileShown, which
 * only stores them; they run when a later Open shows its dialog. Exceptions that reach the
 * application's handler are collected as texts, to be checked once Open has returned.
 */
#include "tests/lookup/LookupFixture.h"

#include "platform/db/DbError.h"
#include "hostdb/HostDatabase.h"
#include "module/Lifecycle.h"
#include "platform/ui/Application.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace lookup_testing {

void LookupTest::SetUp()
{
    sqlite3_open(":memory:", &db_);
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("FIXTURE-ROLE-PW");
    options.data = hostdb::CreateOptions::Data::Fixture;
    hostdb::populateDatabase(db_, options);
    exec(QStringLiteral("CREATE TABLE lookup_item (codigo NUMBER(10), descricao VARCHAR2(40), ativo NUMBER(1));"
                        "INSERT INTO lookup_item VALUES (1, 'Picanha', 1), (2, 'Pão d''Alho', 1),"
                        " (3, 'Alcatra', 0), (4, 'Acém_100%', 0), (5, NULL, 1);"
                        "CREATE TABLE lookup_unico (codigo NUMBER(10), descricao VARCHAR2(40), ativo NUMBER(1));"
                        "INSERT INTO lookup_unico VALUES (7, 'Sozinho', 1), (8, 'Antigo', 0);"));
    // Static, so the tests of one process share the directory, which is removed at exit.
    static QTemporaryDir hostDir;
    module::startUp(module::Factories{}, hostDir.path());
    module::DBSync(db_);
    ui::Application::instance().setExceptionHandler(
        [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
}

void LookupTest::TearDown()
{
    module::LibExit();
    module::unload();
    sqlite3_close(db_);
}

void LookupTest::whileShown(std::function<void(QDialog&)> steps)
{
    prompts.onDialog = [steps](QDialog& dialog) {
        // Clears the answer of an earlier showing, as a test may open the same dialog twice.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        steps(dialog);
        return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    };
}

void LookupTest::exec(const QString& sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        // SQLite allocated the message, so it is copied and freed before the throw.
        sqlite3_free(message);
        throw db::DbError(1, text, sql);
    }
}

int linesWith(const QStringList& lines, const QString& text)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace lookup_testing
