// The library's exports and its load and unload hooks. Start-up runs when
// the library is loaded; whatever is still owned is freed at unload.
#include "est03.h"

#include "forms/accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "lookup/PesquisaGlobal.h"
#include "lookup/PesquisaGlobal2.h"
#include "lookup/PesquisaGlobal5.h"
#include "lookup/PesquisaGlobal5Report.h"
#include "platform/db/SqliteBackend.h"
#include "hostdb/Routines.h"
#include "module/Lifecycle.h"
#include "reports/stock/window/StockWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <cstring>
#include <exception>

namespace {

// A host without a Qt application of its own gets one from the module.
int argc = 1;
char appName[] = "est03";
char* argv[] = {appName, nullptr};
QApplication* ownApplication = nullptr;

void report(Est03Error* error, const char* message)
{
    if (!error)
        return;
    std::strncpy(error->message, message, sizeof(error->message) - 1);
    error->message[sizeof(error->message) - 1] = '\0';
}

template <class F>
int guarded(Est03Error* error, F&& body)
{
    if (error)
        error->message[0] = '\0';
    try {
        body();
        return 0;
    } catch (const std::exception& e) {
        report(error, e.what());
    } catch (...) {
        report(error, "Unknown failure in the EST03 module");
    }
    return 1;
}

// The accounting listing as the error dialog drives it.
class InconsistencyListingWindow final : public module::InconsistencyListing {
public:
    bool reopen() override
    {
        window_.reopen();
        return window_.Q_Inconsistencia.recordCount() > 0;
    }
    QWidget& window() override { return window_; }

private:
    forms::TF_ProcessarContabilizacaoInconsistencia window_;
};

__attribute__((constructor)) void onLoad()
{
    if (!QApplication::instance())
        ownApplication = new QApplication(argc, argv);
    // The embedded database's server side lives in-process: a connection the
    // module opens by itself gets the host database's routines.
    db::setServerInstaller(hostdb::installRoutines);
    module::Factories f;
    f.pesquisaGlobal = [] { return new lookup::TF_PesquisaGlobal; };
    f.pesquisaGlobal2 = [] { return new lookup::TF_PesquisaGlobal2; };
    f.pesquisaGlobal5 = [] { return new lookup::TF_PesquisaGlobal5; };
    f.pesquisaGlobal5Report = [] { return new lookup::TF_PesquisaGlobal5Report; };
    f.reportWindow = [] { return new stock::TF_REstoqueGeral; };
    f.inconsistencyListing = [] { return std::make_unique<InconsistencyListingWindow>(); };
    try {
        module::startUp(f, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2));
    } catch (const std::exception& e) {
        qWarning("EST03 start-up failed: %s", e.what());
    }
}

__attribute__((destructor)) void onUnload()
{
    module::unload();
    delete ownApplication;
    ownApplication = nullptr;
}

} // namespace

extern "C" {

int DBSync(Est03Error* error, const Est03Connection* connection, void*)
{
    return guarded(error, [&] {
        if (!connection || !connection->handle)
            throw std::invalid_argument("DBSync needs the host's open database connection");
        switch (connection->driver) {
        case EST03_DRIVER_SQLITE3:
            module::DBSync(static_cast<sqlite3*>(connection->handle));
            break;
        case EST03_DRIVER_LIBPQ:
            module::DBSync(static_cast<pg_conn*>(connection->handle));
            break;
        default:
            throw std::invalid_argument("DBSync: unknown kind of database connection");
        }
    });
}

int Ex_F_REstoqueGeral(Est03Error* error, unsigned char modal)
{
    return guarded(error, [&] { module::Ex_F_REstoqueGeral(modal != 0); });
}

void LibExit(void)
{
    guarded(nullptr, [] { module::LibExit(); });
}

} // extern "C"
