// Opening the module's lookup dialogs.
#include "reports/stock/window/LookupDialogs.h"

#include "lookup/PesquisaGlobal5.h"
#include "lookup/PesquisaGlobal5Report.h"
#include "lookup/PesquisaMultiplaSelecao5.h"
#include "module/Lifecycle.h"

#include <memory>
#include <stdexcept>

namespace stock::lookups {

namespace {

// The cast gives null both for an object that was not made and for one of another class, so both
// end in the exception naming the dialog. The reference is to the module's object; callers must
// not delete it.
template <class Dialog>
Dialog& shared(QWidget* object, const char* name)
{
    auto* dialog = qobject_cast<Dialog*>(object);
    if (!dialog)
        throw std::logic_error(std::string("The module has no lookup dialog ") + name);
    return *dialog;
}

} // namespace

std::optional<QString> chooseOne(const QString& sql, int defaultOperator)
{
    auto& dialog = shared<lookup::TF_PesquisaGlobal5>(module::objects().F_PesquisaGlobal5, "F_PesquisaGlobal5");
    const db::Value chosen = dialog.Open(sql, 1, 2, defaultOperator, lookup::pgWordSearch);
    // Only a null value counts as no choice; an empty text would still be returned as chosen.
    if (chosen.isNull())
        return std::nullopt;
    return chosen.toText();
}

std::optional<QStringList> chooseFiltered(const QString& sql)
{
    auto& dialog = shared<lookup::TF_PesquisaGlobal5Report>(module::objects().F_PesquisaGlobal5Report,
                                                            "F_PesquisaGlobal5Report");
    // Open() takes no query, so it has to be set first, and on each call because the dialog is
    // shared.
    dialog.parametrosPesquisa.Sql = sql;
    return dialog.Open();
}

std::optional<QStringList> chooseSeveral(const QString& sql)
{
    // This one belongs to the call and is destroyed on return.
    auto dialog = std::make_unique<lookup::TF_PesquisaMultiplaSelecao5>();
    return dialog->Open(sql, 1, 2, kContendo, lookup::pgWordSearchMultiplaSelecao);
}

} // namespace stock::lookups
