// est03-host: a small host program for the EST03 module. It opens the
// embedded host database (creating the sample one on the first run), leaves
// the session parameters for the module, loads libest03.so and drives it
// through its three exports, as the ERP's own host program would.
#include "est03.h"

#include "hostdb/HostDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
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
void writeSessionParameters(sqlite3* db, const QString& language, const QString& company)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "insert into vorna__vorna_session (name, c_value, n_value) values (?, ?, ?)", -1, &s,
                       nullptr);
    const std::pair<const char*, QString> rows[] = {{"*BDE*LANGUAGE", language}, {"*BDE*DEFAULT COMPANY", company}};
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

QString defaultModulePath()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + "/../plugin/libest03.so", here + "/libest03.so"})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return QStringLiteral("libest03.so");
}

int fail(const QString& message)
{
    std::fprintf(stderr, "est03-host: %s\n", message.toUtf8().constData());
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && qEnvironmentVariableIsEmpty("EST03_NO_DIALOGS"))
        QMessageBox::critical(nullptr, QStringLiteral("EST03"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("est03-host"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the EST03 stock report module on the embedded host database."));
    parser.addHelpOption();
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCommandLineOption dbOption("db", "The host database file.", "file", QDir(dataDir).filePath("est03-demo.db"));
    QCommandLineOption moduleOption("module", "The module library.", "file", defaultModulePath());
    QCommandLineOption languageOption("language", "1 Portuguese, 2 Spanish, 3 English.", "n", "1");
    QCommandLineOption companyOption("company", "The default company.", "code", "1");
    QCommandLineOption nonModalOption("non-modal", "Open the report window without waiting for it.");
    QCommandLineOption scaleOption("scale", "Labels in a new sample database.", "n", "20000");
    parser.addOptions({dbOption, moduleOption, languageOption, companyOption, nonModalOption, scaleOption});
    parser.process(app);

    const QString dbPath = parser.value(dbOption);
    try {
        if (!QFileInfo::exists(dbPath)) {
            const QByteArray password = qgetenv("EST03_ROLE_PASSWORD");
            if (password.isEmpty())
                return fail("The sample database does not exist and EST03_ROLE_PASSWORD is not set to create it.");
            QDir().mkpath(QFileInfo(dbPath).absolutePath());
            hostdb::CreateOptions options;
            options.settings.rolePassword = QString::fromUtf8(password);
            options.sample.labels = parser.value(scaleOption).toLongLong();
            std::fprintf(stderr, "est03-host: creating the sample database %s\n", qPrintable(dbPath));
            hostdb::createDatabase(dbPath, options);
        }
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    hostdb::SqliteHandle db;
    try {
        db = hostdb::openDatabase(dbPath);
        // What the ERP's host does at log-in: its own session conventions.
        exec(db.get(), "select vorna__set_nls_parameters()");
        writeSessionParameters(db.get(), parser.value(languageOption), parser.value(companyOption));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    void* library = dlopen(parser.value(moduleOption).toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(QString::fromUtf8(dlerror()));
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_REstoqueGeral"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    if (!dbSync || !open || !libExit) {
        dlclose(library);
        return fail(QStringLiteral("The module does not export DBSync, Ex_F_REstoqueGeral and LibExit."));
    }

    Est03Error error{};
    const Est03Connection connection{EST03_DRIVER_SQLITE3, db.get()};
    int rc = dbSync(&error, &connection, nullptr);
    if (rc == 0) {
        const bool modal = !parser.isSet(nonModalOption);
        rc = open(&error, modal ? 1 : 0);
        if (rc == 0 && !modal)
            app.exec(); // the window stays open until the user closes the last one
    }
    libExit();
    dlclose(library);
    if (rc != 0)
        return fail(QString::fromUtf8(error.message));
    return 0;
}
