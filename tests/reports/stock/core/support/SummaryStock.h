// The independent answer for the summary statements: the labels read with
// plain SELECTs into records, each filter and each statement's grouping
// decided in C++, and the totals per group that the statement must return.
#pragma once

#include "tests/reports/stock/core/support/FilterReading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

struct sqlite3;

namespace db {
class Query;
}

namespace stocktest {

using Opt = std::optional<qint64>;
using OptReal = std::optional<double>;
using OptText = std::optional<QString>;

struct Label {
    qint64 id = 0;
    QString tipo;
    OptText classe, especie;
    Opt cancelado, expedido, bloqueado, liberadoEntrada, liberadoSaida;
    qint64 produto = 0;
    QString codigoProduto;
    OptReal peso, quantidade, saida;
    Opt numeroCaixa, sif, contrato, camara, endereco, pallet, linha, conservacao, loteAbate;
    double producao = 0, etiqueta = 0, validade = 0;
    qint64 almoxarifado = 0;
    // What the joined tables say about the label.
    Opt empresa;              // of its warehouse
    Opt codigoCamara, naoDisponivelVenda;
    bool linhaExiste = false, conservacaoExiste = false;
    Opt familia, grupo;       // when material, family and group all exist
    OptText rastreabilidade;  // of its planning item
    OptText fornecedor;
    Opt codigoEndereco;
    Opt nomenclatura;         // standard labels: by carcass half; 'G': its own
    Opt qualidade;            // carcass quality the classification statement reads
    int lotesSeparacao = 0;   // rows the separation-lot joins give
};

// One group's totals. Pieces are null-safe sums.
struct Totals {
    qint64 caixas = 0, caixasEnd = 0;
    double peso = 0, pesoEnd = 0, pecas = 0, pecasEnd = 0;
    int rows = 0; // rows of the statement that fell in the group
    bool operator==(const Totals& o) const;
};
std::ostream& operator<<(std::ostream& os, const Totals& t);

using Groups = std::map<QStringList, Totals>;

// What distinguishes one summary statement from another in the answer.
struct SummaryDefinition {
    QString name;
    QStringList keyColumns;            // the statement's columns that identify a group
    bool tendalAgeRange = false;       // Tendal branch in the date-range stock-age form
    bool tendalBranch = true;
    bool addressed = true;             // returns the addressed / not addressed measures
    QString pecas = "QUANTIDADE", pecasEnd = "QTDE_ENDERECADA";
    // The label's group under these filters; none when the statement's joins drop it.
    std::function<std::optional<QStringList>(const Label&, const Reading&, double today)> key;
    // How many rows of the derived table the label gives (joins may repeat it).
    std::function<int(const Label&)> multiplicity = [](const Label&) { return 1; };
};
inline void PrintTo(const SummaryDefinition& s, std::ostream* os) { *os << s.name.toStdString(); }

const QList<SummaryDefinition>& summaryDefinitions();
const SummaryDefinition& summaryDefinition(const QString& name);

class SummaryStock {
public:
    static SummaryStock load(sqlite3* db);
    const QList<Label>& labels() const { return labels_; }

    // The common selection: does one of the statement's branches keep the label?
    bool selected(const Label& l, const SummaryDefinition& s, const Reading& f, double today) const;
    Groups expected(const SummaryDefinition& s, const Reading& f, double today) const;
    Groups expected(const SummaryDefinition& s, const stock::StockFilters& f, double today) const
    {
        return expected(s, readFilters(f, codes_), today);
    }
    Reading read(const stock::StockFilters& f) const { return readFilters(f, codes_); }
    // The code a user types for a line (SEQUENCIAL_LINHA); empty when none.
    QString lineCode(qint64 sequencial) const { return codes_.lineByCode.key(sequencial); }

private:
    QList<Label> labels_;
    PlantCodes codes_;
};

// The statement's rows folded by the summary's key columns.
Groups actual(db::Query& query, const SummaryDefinition& s);

// A value as the group keys write it: numbers in shortest form, null as "-".
QString keyText(const OptReal& v);
QString keyText(const OptText& v);

} // namespace stocktest
