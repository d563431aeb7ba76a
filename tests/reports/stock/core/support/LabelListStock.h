// The label lists' tests in C++ terms: the labels of a stand-in database read
// into plain records, the filter panel's state and a summary row's keys, and
// the independent answer to "which labels does this list hold", computed
// here without SQL over what was read.
#pragma once

#include "tests/reports/stock/core/support/FilterReading.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <ostream>

struct sqlite3;

namespace labellist {

using Opt = std::optional<qint64>;

struct StockLabel {
    qint64 id = 0;
    QString tipo, classe, especie;
    Opt cancelado, expedido, bloqueado, liberadoEntrada, liberadoSaida;
    qint64 produto = 0;
    std::optional<double> peso;
    Opt numeroCaixa;
    double producao = 0, etiqueta = 0;
    std::optional<double> saida;
    Opt sif, contrato, camara, linha, conservacao, loteAbate, itemPcp, qualidade;
    qint64 almoxarifado = 0;
    // Derived from the tables the lists join.
    std::optional<QString> rastreabilidade; // of the label's own planning item
    std::optional<QString> fornecedor;
    int loteSeparacaoMatches = 0;           // rows the separation-lot joins give
    int metadeCarcaca = 0;                  // 1 or 2 when the label's carcass half is graded, else 0
    bool qualidadeExiste = false;           // the 'G' label's own quality exists
};

using Filters = stocktest::Reading;

// The keys a list takes from its summary row; a key the list does not use
// stays empty.
struct RowKeys {
    qint64 produto = 0;
    Opt linha, contrato, sif, camara, almoxarifado;
    std::optional<double> dia;
    std::optional<QString> rastreabilidade, fornecedor;
    bool operator==(const RowKeys&) const = default;
};

// What distinguishes one list from another.
struct ListDefinition {
    QString name;
    bool analytic = true;
    bool quebraBlock = true;          // holds P_QUEBRA_ENDERECAMENTO (analytic lists)
    bool addressedOnly = false;       // the fixed V.ID_CAMARA IS NOT NULL
    bool tendalAgeRange = false;      // Tendal branch in the date-range stock-age form
    bool almoxarifadoOuter = false;
    bool hasId = true;
    enum class Joins { Plain, Trace, Lot, Supplier, Classification } joins = Joins::Plain;
    // Row keys.
    bool keyLinha = false, keyContrato = false, keyDia = false, keySif = false, keyCamara = false,
         keyRastreabilidade = false, keyAlmoxarifado = false, keyFornecedor = false;
};

// Test names print the list's name.
inline void PrintTo(const ListDefinition& list, std::ostream* os) { *os << list.name.toStdString(); }

// Every label list; the addressed twin of an analytic list follows it.
const QList<ListDefinition>& labelLists();
const ListDefinition& labelList(const QString& name);
// The analytic list's addressed twin (by name), or null for the chamber list.
const ListDefinition* addressedTwin(const ListDefinition& analytic);

class LabelStock {
public:
    static LabelStock load(sqlite3* db);

    const QList<StockLabel>& labels() const { return labels_; }
    Filters read(const stock::StockFilters& f) const { return stocktest::readFilters(f, codes_); }
    // The labels a list holds, by ID or by NUMERO_CAIXA,
    // each as often as the statement's joins repeat it; today is the
    // server's clock.
    std::map<qint64, int> expected(const ListDefinition& list, const Filters& f, const RowKeys& keys, double today,
                                   bool byCaixa) const;
    // The keys of the rows a break's summary would print under these
    // filters, as far as the list's keys go: one per distinct key tuple.
    QList<RowKeys> rows(const ListDefinition& list, const Filters& f, double today) const;

private:
    // How many rows of the list's statement the label gives (0: none);
    // keys null means "any row".
    int matches(const StockLabel& l, const ListDefinition& list, const Filters& f, const RowKeys* keys, double today) const;
    int branchMatches(const StockLabel& l, const ListDefinition& list, const Filters& f, const RowKeys* keys,
                      double today) const;
    RowKeys keysOf(const StockLabel& l, const ListDefinition& list) const;

    QList<StockLabel> labels_;
    QHash<qint64, qint64> empresaOfAlmoxarifado_;
    QHash<qint64, std::pair<qint64, Opt>> camaras_; // id -> code, not-for-sale flag
    QSet<qint64> linhas_;
    stocktest::PlantCodes codes_;
};

} // namespace labellist
