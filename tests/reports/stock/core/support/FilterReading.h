// How the independent computation reads the filter panel: every field of the
// report's filters turned into the plain values the statements are meant to
// apply, decided here from the panel's texts without the report's code. A
// period holds whole days: [first, second) with second the day after its end.
#pragma once

#include "reports/stock/core/Filters.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

struct sqlite3;

namespace stocktest {

struct Reading {
    qint64 empresa = 0;
    qint64 linha = 0;        // SEQUENCIAL_LINHA of the line code; 0 every line
    qint64 contrato = 0;     // -1 labels without one
    qint64 camara = 0;       // chamber code; -1 labels in no chamber
    qint64 almoxarifado = 0;
    qint64 conservacao = 0;
    double produto = 0;      // the product code as a number; 0 every product
    std::optional<std::pair<double, double>> periodo, embalagem;
    bool disponivelVenda = false;
    std::optional<QList<qint64>> lotes, sifs, mix; // mix: SEQUENCIAL_PRODUTO of its items
    std::optional<QStringList> especies;
    std::optional<double> dataBase;
    bool tendal = true, desossa = true, miudo = true, subProduto = true;
    qint64 diaIni = 0, diaFim = 9999;
    int producaoBloqueada = 0;
    int quebra = -1;
    bool ordemAlfabetica = false;
    int tipoRelatorio = 0;
    bool agruparEnderecadas = false;
    bool quebraSif = false;  // break 8
};

// What the panel's codes name in the plant: line codes, mix items.
struct PlantCodes {
    QHash<QString, qint64> lineByCode;
    QHash<qint64, QList<qint64>> mixItems;
    static PlantCodes load(sqlite3* db);
};

Reading readFilters(const stock::StockFilters& f, const PlantCodes& codes);

// Day number of a date at midnight.
double dayOf(const QDate& date);

} // namespace stocktest
