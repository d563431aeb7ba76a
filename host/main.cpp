// est03-host: a small host program for the EST03 module. It opens the
// embedded host database (creating the sample one on the first run), leaves
// the session parameters for the module, loads libest03.so and drives it
// through its three exports, as the ERP's own host program would.
#include "est03.h"

#include "host/Environment.h"
#include "host/HostOptions.h"
#include "host/Screenshot.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/RuntimeDir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <dlfcn.h>
#include <sqlite3.h>

namespace {

using DBSyncFn = int (*)(Est03Error*, const Est03Connection*, void*);
using ExFn = int (*)(Est03Error*, unsigned char);
using LibExitFn = void (*)();

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        throw std::runtime_error(text.toStdString());
    }
}

// The rows the module reads and deletes in DBSync.
void writeSessionParameters(sqlite3* db, int language, int company)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "insert into vorna__vorna_session (name, c_value, n_value) values (?, ?, ?)", -1, &s,
                       nullptr);
    const std::pair<const char*, QString> rows[] = {{"*BDE*LANGUAGE", QString::number(language)},
                                                       {"*BDE*DEFAULT COMPANY", QString::number(company)}};
    int order = 1;
    for (const auto& [name, value] : rows) {
        const QByteArray v = value.toUtf8();
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, order++);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(s);
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(s);
}

// Beside the program or in the build tree's plugin folder; found from argv[0]
// because no application object exists yet.
// A company code the database does not know would give an empty window
// whose every lookup fails; say so before loading the module.
bool companyExists(sqlite3* db, int company)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "select 1 from vorna_fis__empresa where codigo_empresa = ?", -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int(s, 1, company);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

QString defaultModulePath(const char* argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString here = QFileInfo(self.isEmpty() ? QString::fromLocal8Bit(argv0) : self).absolutePath();
    for (const QString& candidate : {here + "/../plugin/libest03.so", here + "/libest03.so"})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return QStringLiteral("libest03.so");
}

int fail(const QString& message)
{
    std::fprintf(stderr, "est03-host: %s\n", message.toUtf8().constData());
    // Nobody could close a box on a screen nobody sees.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !host::headlessPlatform()
        && qEnvironmentVariableIsEmpty("EST03_NO_DIALOGS"))
        QMessageBox::critical(nullptr, QStringLiteral("EST03 - Estoque Físico de Produto Acabado"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/est03";
    const host::ParsedOptions parsed =
        host::parseOptions(arguments, QDir(dataDir).filePath("est03-demo.db"), defaultModulePath(argv[0]));
    if (parsed.outcome == host::ParsedOptions::Help) {
        std::fputs(qPrintable(parsed.text), stdout);
        return 0;
    }
    if (parsed.outcome == host::ParsedOptions::Refused) {
        std::fprintf(stderr, "est03-host: %s\n", qPrintable(parsed.text));
        return 2;
    }
    if (!host::hasDisplay(arguments)) {
        std::fputs("est03-host: no display to show the window on. Run it in a desktop session, under\n"
                   "xvfb-run -a, or make the report without a window with est03-report.\n",
                   stderr);
        return 2;
    }
    const host::Options& options = parsed.options;
    db::ensureRuntimeDir();
    host::quietPlatformNoise();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("est03-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("EST03"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString dbPath = options.db;
    try {
        if (!QFileInfo::exists(dbPath)) {
            const QByteArray password = qgetenv("EST03_ROLE_PASSWORD");
            if (password.isEmpty())
                return fail("The database " + dbPath
                            + " does not exist, and EST03_ROLE_PASSWORD is not set to create the sample one.");
            QDir().mkpath(QFileInfo(dbPath).absolutePath());
            hostdb::CreateOptions create;
            create.settings.rolePassword = QString::fromUtf8(password);
            create.sample.labels = options.scale;
            std::fprintf(stderr, "est03-host: creating the sample database %s\n", qPrintable(dbPath));
            hostdb::createDatabase(dbPath, create);
        }
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    hostdb::SqliteHandle db;
    try {
        db = hostdb::openDatabase(dbPath);
        // What the ERP's host does at log-in: its own session conventions.
        if (!companyExists(db.get(), options.company))
            return fail(QStringLiteral("The company %1 does not exist in %2.").arg(options.company).arg(dbPath));
        exec(db.get(), "select vorna__set_nls_parameters()");
        writeSessionParameters(db.get(), options.language, options.company);
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    void* library = dlopen(options.module.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(QString::fromUtf8(dlerror()));
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_REstoqueGeral"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    if (!dbSync || !open || !libExit) {
        dlclose(library);
        return fail(QStringLiteral("The module does not export DBSync, Ex_F_REstoqueGeral and LibExit."));
    }

    if (!options.screenshot.isEmpty() || !options.screenshotPreview.isEmpty())
        host::takeScreenshotWhenShown(options.screenshot, options.screenshotPreview);
    Est03Error error{};
    const Est03Connection connection{EST03_DRIVER_SQLITE3, db.get()};
    int rc = dbSync(&error, &connection, nullptr);
    if (rc == 0) {
        rc = open(&error, options.nonModal ? 0 : 1);
        if (rc == 0 && options.nonModal)
            app.exec(); // the window stays open until the user closes the last one
    }
    libExit();
    dlclose(library);
    if (rc != 0)
        return fail(QString::fromUtf8(error.message));
    return 0;
}
