// The module's life: start-up at load, adopting the host's connection
// (DBSync), opening the stock window (Ex_F_REstoqueGeral) and freeing the
// module-wide objects (LibExit). The windows of higher layers are made by
// factories that the library hands in at load.
#pragma once

#include "module/DataModuleLibrary.h"
#include "module/ErrorDialog.h"

#include <QPointer>
#include <QWidget>
#include <functional>

struct sqlite3;
struct pg_conn;

namespace module {

struct Factories {
    std::function<QWidget*()> pesquisaGlobal;
    std::function<QWidget*()> pesquisaGlobal2;
    std::function<QWidget*()> pesquisaGlobal5;
    std::function<QWidget*()> pesquisaGlobal5Report;
    std::function<QWidget*()> reportWindow; // TF_REstoqueGeral
    InconsistencyListingFactory inconsistencyListing;
};

// The module-wide objects, by the names the rest of the module uses.
struct ModuleObjects {
    QPointer<QWidget> F_PesquisaGlobal;
    QPointer<QWidget> F_PesquisaGlobal2;
    QPointer<QWidget> F_PesquisaGlobal5;
    QPointer<QWidget> F_PesquisaGlobal5Report;
    QPointer<TF_Erro> F_Erro;
    QPointer<TDataModule_Library> DataModule_Library;
    QPointer<QWidget> F_REstoqueGeral; // the stock window created last
};
ModuleObjects& objects();

// The data module; throws when the module has not started or has exited.
TDataModule_Library& dataModule();

// The local clock as a day number; tests replace it.
void setLocalClock(std::function<double()> clock);
double localClock();

void startUp(const Factories& factories, const QString& hostProgramDir);
// Adopts the host's open connection: an embedded database file or a
// PostgreSQL server session. Neither is ever closed here.
void DBSync(sqlite3* handle);
void DBSync(pg_conn* connection);
void Ex_F_REstoqueGeral(bool modal);
void LibExit();
// At unload: frees whatever the application object still owns.
void unload();

inline constexpr const char* kClockWarning = "Data/hora do servidor é muito diferente do computador local.";
inline constexpr const char* kReportCaption = "EST03 - Estoque Físico de Produto Acabado";

} // namespace module
