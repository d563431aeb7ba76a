// What the page headers print, taken once per run from the filters and the
// run state: the texts of the filter summary as the window shows them. The
// header handlers read this snapshot on every page, never a widget.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QImage>
#include <QString>

namespace stock {

struct HeaderTexts {
    // "code - description", as the code edit and its label show them.
    QString linha, camara, contrato, conservacao, produto, almoxarifado;
    QString diasEstoque;        // "0 à 9999"
    QString sif, especieMovimento;
    QString mixProduto;         // code " - " description of the chosen mix
    QString dataBase;           // the base date as its edit shows it
    QString producao, embalagem; // "start a end"
    QString empresa;            // "( code ) - name", the chamber-and-address headers
    QString endereco;           // the address filter, the chamber-and-address headers
    QString usuario;            // the database user, read by the layouts that print it from a label
    QImage logo;                // the current company's logo; null prints none
};

// The texts of the filters and run state; the logo and the user are left
// for the caller, which reads them from the database.
HeaderTexts headerTexts(const StockFilters& filters, const RunState& state);

// A date as the window's date edits show it; empty for none.
QString dateText(const std::optional<QDate>& date);

} // namespace stock
