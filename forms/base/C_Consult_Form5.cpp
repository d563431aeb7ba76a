// The consult window: find button and sorting by a column title.
#include "forms/base/C_Consult_Form5.h"

#include "forms/base/SortClause.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QPrinter>
#include <QToolButton>

namespace forms {

// Adds a find button and three more to the strip, after the B_Sair button that the base window put
// there, and lets the window re-sort a query. Only the find button is connected here; its lambda
// calls the virtual B_LocalizaClick, so a descendant's override runs without a connection of its
// own. CliqueTitulo rewrites the statement's lines and reopens the query in one go.
TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    ToolButton1 = strip_.addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = strip_.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                  QStringLiteral("Localiza um registro"));
    b_detalhe = strip_.addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                 QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = strip_.addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = strip_.addButton(QStringLiteral("b_grafico"), QString::fromUtf8("&Gráfico"),
                                 QStringLiteral("Exibir o gráfico da consulta"));
    // Hidden from the start; a descendant that has a chart must show it itself.
    b_grafico->setVisible(false);
    ui::onEvent(B_Localiza, &QToolButton::clicked, this, [this](auto&&...) { B_LocalizaClick(); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrinter& TF_Consult_Form5::PrintDialog1()
{
    // The window owns the printer, so the returned reference stays good until the window is
    // destroyed.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void TF_Consult_Form5::B_LocalizaClick() { exitRules().leaveField(); }

void TF_Consult_Form5::CliqueTitulo(db::Query& Query, const QString& FieldName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restoring in a destructor takes the wait cursor away even when open() throws.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    Query.setLines(sortedByField(Query.lines(), FieldName));
    Query.open();
}

} // namespace forms
