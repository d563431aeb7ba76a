#include "module/Lifecycle.h"
#include "module/data/QueryHelpers.h"

#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <stdexcept>

namespace module {

namespace {

// Function-local, not namespace-scope: the library's load-time constructor
// calls startUp, and may run before this file's static initialisers, which
// would then wipe the factories it had set (the window came out blank).
Factories& factoryTable()
{
    static Factories table;
    return table;
}
std::function<double()>& clockOverride()
{
    static std::function<double()> c;
    return c;
}

QWidget* create(const std::function<QWidget*()>& factory, const char* name)
{
    QWidget* w = factory ? factory() : new QWidget;
    if (w->objectName().isEmpty())
        w->setObjectName(QString::fromLatin1(name));
    ui::Application::instance().own(w);
    return w;
}

template <class T>
void freeObject(QPointer<T>& ref)
{
    T* object = ref.data();
    ref.clear(); // the reference goes before the object
    ui::Application::instance().release(object);
}

} // namespace

ModuleObjects& objects()
{
    static ModuleObjects all;
    return all;
}

TDataModule_Library& dataModule()
{
    if (!objects().DataModule_Library)
        throw std::logic_error("The module's data module does not exist (the library is not started)");
    return *objects().DataModule_Library;
}

void setLocalClock(std::function<double()> c) { clockOverride() = std::move(c); }

double localClock()
{
    const auto& clock = clockOverride();
    return clock ? clock() : db::dayNumberFromDateTime(QDateTime::currentDateTime());
}

void startUp(const Factories& given, const QString& hostProgramDir)
{
    Factories& factories = factoryTable();
    factories = given;
    ModuleObjects& o = objects();
    o.F_PesquisaGlobal = create(factories.pesquisaGlobal, "F_PesquisaGlobal");
    o.F_PesquisaGlobal2 = create(factories.pesquisaGlobal2, "F_PesquisaGlobal2");
    o.F_PesquisaGlobal5 = create(factories.pesquisaGlobal5, "F_PesquisaGlobal5");
    o.F_PesquisaGlobal5Report = create(factories.pesquisaGlobal5Report, "F_PesquisaGlobal5Report");
    o.F_Erro = ui::Application::instance().createForm<TF_Erro>();
    o.F_Erro->setListingFactory(factories.inconsistencyListing);
    o.DataModule_Library = ui::Application::instance().createForm<TDataModule_Library>(hostProgramDir);
    db::FormatSettings::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // Separators follow the user's locale as the host program has it: its
    // default locale when it chose one, the system's otherwise. The module
    // keeps its own copy of these settings, so it reads them here.
    db::FormatSettings::current().locale = QLocale();
}

namespace {

// Attaches the host's connection, reads and consumes the session
// parameters on it, and switches the language they name.
void adoptHostConnection(const std::function<void(db::Database&)>& attach)
{
    ui::Application& app = ui::Application::instance();
    app.createHandle();
    QPointer<TF_Erro> erro = objects().F_Erro;
    app.setExceptionHandler([erro](const std::exception& e) {
        if (erro)
            erro->Translate(e);
    });
    TDataModule_Library& dm = dataModule();
    dm.Database1.closeDatasets();
    dm.Database1.close();
    attach(dm.Database1);
    const QString params = dm.CarregaParametrosSessao();
    dm.Database1.close();
    dm.Database1.setParamsText(params);
    attach(dm.Database1);
    bool ok = false;
    const int language = dm.Database1.param(QStringLiteral("LANGUAGE")).value_or(QString()).trimmed().toInt(&ok);
    dm.siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

} // namespace

void DBSync(sqlite3* handle)
{
    adoptHostConnection([handle](db::Database& d) { d.attachHandle(handle); });
}

void DBSync(pg_conn* connection)
{
    adoptHostConnection([connection](db::Database& d) { d.attachPostgres(connection); });
}

void Ex_F_REstoqueGeral(bool modal)
{
    ui::Application& app = ui::Application::instance();
    const Factories& factories = factoryTable();
    QWidget* window = factories.reportWindow ? factories.reportWindow() : new QWidget;
    window->setObjectName(QStringLiteral("F_REstoqueGeral"));
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(QString::fromUtf8(kReportCaption));
    app.own(window);
    objects().F_REstoqueGeral = window;
    double server = 0;
    try {
        server = DataServidor();
    } catch (...) {
        app.release(window);
        throw;
    }
    const double local = localClock();
    if (!modal) {
        window->show();
        return;
    }
    struct Release {
        QWidget* w;
        ~Release() { ui::Application::instance().release(w); }
    } release{window};
    if (server - 0.125 > local || server + 0.125 < local) {
        ui::showMessage(ui::MessageType::Warning, QString::fromUtf8(kClockWarning));
        return;
    }
    ui::prompts().showModal(*window);
}

void LibExit()
{
    ModuleObjects& o = objects();
    freeObject(o.F_PesquisaGlobal);
    freeObject(o.F_PesquisaGlobal2);
    freeObject(o.F_PesquisaGlobal5);
    freeObject(o.F_PesquisaGlobal5Report);
    // The handler must not outlive the dialog it calls.
    ui::Application::instance().clearExceptionHandler();
    freeObject(o.F_Erro);
    freeObject(o.DataModule_Library);
}

void unload()
{
    ui::Application::instance().clearExceptionHandler();
    ui::Application::instance().freeOwned();
}

} // namespace module
