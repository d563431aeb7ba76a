/*
 * Builds and runs two prompts for saved filters: one takes a typed or picked name, the other picks
 * from a list. Both use one shared frame with a label and OK/Cancel. The caller creates its
 * control as a child of the frame's dialog, adds it, runs the dialog and reads the control before
 * the frame goes out of scope. Cancelling gives nullopt.
 */
#include "reports/stock/window/FilterSetDialogs.h"

#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// A dialog of a prompt, one control and OK/Cancel.
struct PromptDialog {
    PromptDialog(QWidget* parent, const QString& name, const FilterSetDialogTexts& texts) : dialog(parent)
    {
        dialog.setObjectName(name);
        dialog.setWindowTitle(texts.title);
        column = new QVBoxLayout(&dialog);
        auto* label = new QLabel(texts.prompt, &dialog);
        label->setObjectName(QStringLiteral("lblPergunta"));
        column->addWidget(label);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
        buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    }
    // Called once per dialog. The buttons join the layout only here, so that they end up below the
    // control.
    void add(QWidget* control)
    {
        column->addWidget(control);
        column->addWidget(buttons);
        control->setFocus();
    }
    bool accepted() { return ui::prompts().execDialog(dialog) == QDialog::Accepted; }

    // Held by value: label, buttons and control are its children and go with it, so the raw
    // pointers below own nothing.
    QDialog dialog;
    QVBoxLayout* column;
    QDialogButtonBox* buttons;
};

} // namespace

std::optional<QString> askFilterSetName(QWidget* parent, const FilterSetDialogTexts& texts, const QStringList& names)
{
    PromptDialog d(parent, QStringLiteral("F_SalvarFiltro"), texts);
    // An editable list: a new name is typed, an old one picked to replace it.
    auto* list = new QComboBox(&d.dialog);
    list->setObjectName(QStringLiteral("cmbNome"));
    list->setEditable(true);
    // Without this, Enter in the edit would add the typed text to the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(names);
    // Filling an empty combo box selects its first item; clearing that makes the user name the
    // filter to replace.
    list->setCurrentIndex(-1);
    list->lineEdit()->setObjectName(QStringLiteral("edtNome"));
    list->setMinimumContentsLength(30);
    d.add(list);
    if (!d.accepted())
        return std::nullopt;
    // Returned as it stands, so accepting an empty field gives an empty string, not nullopt.
    return list->currentText();
}

std::optional<QString> chooseFilterSet(QWidget* parent, const FilterSetDialogTexts& texts, const QStringList& names)
{
    PromptDialog d(parent, QStringLiteral("F_AbrirFiltro"), texts);
    auto* list = new QListWidget(&d.dialog);
    list->setObjectName(QStringLiteral("lstFiltros"));
    list->addItems(names);
    // With no names there is no row 0, currentItem() stays null, and even OK returns nullopt.
    list->setCurrentRow(0);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &d.dialog, &QDialog::accept);
    d.add(list);
    if (!d.accepted() || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->text();
}

} // namespace stock
