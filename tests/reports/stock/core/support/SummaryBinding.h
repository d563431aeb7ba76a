// Opening a summary statement the way the report does: the run binds the
// parameters that stand outside every block, then the statement's
// before-open step switches every block off, switches on those whose filter
// is in force and binds the parameters inside them right after. The filter
// panel is reduced to the values these steps read.
#pragma once

#include "platform/db/Query.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace stocktest {

struct SummaryFilters {
    qint64 empresa = 0;
    qint64 linha = 0;        // SEQUENCIAL_LINHA; 0 every line
    qint64 contrato = 0;     // -1 labels without one
    qint64 camara = 0;       // chamber code; -1 labels in no chamber
    qint64 almoxarifado = 0;
    qint64 conservacao = 0;
    qint64 produto = 0;      // product code; 0 every product
    std::optional<std::pair<double, double>> periodo, embalagem; // day numbers
    bool disponivelVenda = false;
    std::optional<QList<qint64>> lotes, sifs, mix; // mix: SEQUENCIAL_PRODUTO of its items
    std::optional<QStringList> especies;
    std::optional<double> dataBase;
    bool tendal = true, desossa = true, miudo = true, subProduto = true;
    qint64 diaIni = 0, diaFim = 9999;
    int producaoBloqueada = 0;
    int quebra = -1;         // break item; 7 and 8 group by expiry date or SIF
    bool ordemAlfabetica = false;
    int tipoRelatorio = 0;   // the address statement: 0 analytic, 1 synthetic
};

// The parameters the report run sets by name before opening the statement.
QStringList runParameters(const QString& statement);
// Every block name the statement's before-open step switches off first.
QStringList switchOffList(const QString& statement);
// The block names a text holds, in order of first appearance.
QStringList blockNames(const QString& text);

// Rewrites value-list keys 1 to 4 from the filters, as the run does.
void writeValueLists(const SummaryFilters& f);

// Loads the designed text into an empty query (a query already holding it
// keeps the blocks of its last open), installs the before-open step, binds
// the run's parameters and opens.
void openSummary(db::Query& query, const QString& statement, const SummaryFilters& f);

} // namespace stocktest
