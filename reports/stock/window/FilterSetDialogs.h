// The two small dialogs of the saved filters: one asks the name to save the
// panel under, the other lists the saved names to open one. Both run through
// the module's prompts, where tests answer them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace stock {

struct FilterSetDialogTexts {
    QString title;
    QString prompt;
    QString ok;
    QString cancel;
};

// The typed name (F_SalvarFiltro, its field edtNome), offered the saved names
// to pick from; nothing when cancelled.
std::optional<QString> askFilterSetName(QWidget* parent, const FilterSetDialogTexts& texts, const QStringList& names);
// The chosen name (F_AbrirFiltro, its list lstFiltros); nothing when cancelled.
std::optional<QString> chooseFilterSet(QWidget* parent, const FilterSetDialogTexts& texts, const QStringList& names);

} // namespace stock
