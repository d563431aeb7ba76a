// est03-host: a small host program for the EST03 module. It opens the host
// database, an embedded file (creating the sample one on the first run) or a
// PostgreSQL server, leaves the session parameters for the module, loads
// libest03.so and drives it through its three exports, as the ERP's own host
// program would.
#include "est03.h"

#include "host/Environment.h"
#include "host/HostSession.h"
#include "host/HostOptions.h"
#include "host/Screenshot.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/PgBackend.h"
#include "platform/db/RuntimeDir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <dlfcn.h>

namespace {

using DBSyncFn = int (*)(Est03Error*, const Est03Connection*, void*);
using ExFn = int (*)(Est03Error*, unsigned char);
using LibExitFn = void (*)();

// Beside the program or in the build tree's plugin folder; found from argv[0]
// because no application object exists yet.
QString defaultModulePath(const char* argv0)
{
    // The kernel's link to the running binary is right even when the program was found through
    // PATH, where argv[0] carries no folder. canonicalFilePath() gives an empty string if the link
    // cannot be resolved, and only then is argv[0] used.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString here = QFileInfo(self.isEmpty() ? QString::fromLocal8Bit(argv0) : self).absolutePath();
    // The first match wins: a program in /x/host tries /x/plugin/libest03.so before
    // /x/host/libest03.so.
    for (const QString& candidate : {here + "/../plugin/libest03.so", here + "/libest03.so"})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    // A bare name without a slash makes dlopen search the loader's own library paths.
    return QStringLiteral("libest03.so");
}

// Returns the exit code 1, so that main can report and leave in one statement. The cast gives null
// while no QApplication exists, and the message then goes to stderr alone.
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
    // Copied before QApplication is built, because its constructor removes the options it
    // recognises from argv; hasDisplay needs the complete list.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // GenericDataLocation does not depend on the application name, which is set only further down.
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/est03";
    const host::ParsedOptions parsed =
        host::parseOptions(arguments, QDir(dataDir).filePath("est03-demo.db"), defaultModulePath(argv[0]));
    if (parsed.outcome == host::ParsedOptions::Help) {
        std::fputs(qPrintable(parsed.text), stdout);
        return 0;
    }
    // Exit code 2 means that the run was refused before it began (bad options or no display);
    // fail() gives 1 for what goes wrong later.
    if (parsed.outcome == host::ParsedOptions::Refused) {
        std::fprintf(stderr, "est03-host: %s\n", qPrintable(parsed.text));
        return 2;
    }
    // Tested before QApplication is constructed, since Qt aborts the process when it cannot reach
    // a display.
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
    const bool onServer = db::isServerConnectionString(dbPath);
    try {
        // Only a missing file is created; a server's database has to exist already.
        if (!onServer && !QFileInfo::exists(dbPath)) {
            const QByteArray password = qgetenv("EST03_ROLE_PASSWORD");
            // Checked before mkpath, so that a run without the password leaves no empty folder
            // behind.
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

    // Declared outside the try block so that the session outlives the module: it is destroyed when
    // main returns, after LibExit and dlclose, and before app.
    std::unique_ptr<host::HostSession> session;
    try {
        session = onServer ? host::openServerSession(dbPath) : host::openFileSession(dbPath);
        // What the ERP's host does at log-in: its own session conventions.
        if (!session->companyExists(options.company))
            return fail(QStringLiteral("The company %1 does not exist in %2.")
                            .arg(options.company)
                            .arg(onServer ? QStringLiteral("the server's database") : dbPath));
        session->setNlsParameters();
        session->writeSessionParameters(options.language, options.company);
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    // RTLD_NOW resolves the functions at load time, so an unresolved one is reported here by
    // dlerror and not in the middle of a call.
    void* library = dlopen(options.module.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(QString::fromUtf8(dlerror()));
    // The casts check nothing: the aliases at the top must match the module's exported signatures
    // exactly.
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_REstoqueGeral"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    if (!dbSync || !open || !libExit) {
        dlclose(library);
        return fail(QStringLiteral("The module does not export DBSync, Ex_F_REstoqueGeral and LibExit."));
    }

    // Arranged before the window opens, because in the modal case main runs no event loop of its
    // own afterwards.
    if (!options.screenshot.isEmpty() || !options.screenshotPreview.isEmpty())
        host::takeScreenshotWhenShown(options.screenshot, options.screenshotPreview);
    // Value-initialised, so that a failure code returned without a text does not print garbage.
    Est03Error error{};
    const Est03Connection connection = session->connection();
    int rc = dbSync(&error, &connection, nullptr);
    if (rc == 0) {
        rc = open(&error, options.nonModal ? 0 : 1);
        if (rc == 0 && options.nonModal)
            app.exec(); // the window stays open until the user closes the last one
    }
    // Runs after a failed DBSync or open as well, and must precede dlclose, which may unmap its
    // code.
    libExit();
    dlclose(library);
    if (rc != 0)
        return fail(QString::fromUtf8(error.message));
    return 0;
}
