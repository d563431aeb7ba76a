// Each summary statement's grouping as the labels see it: which joins keep
// a label, which group it falls in, which of its columns name the group.
#include "tests/reports/stock/core/support/SummaryStock.h"

#include <cmath>
#include <stdexcept>

namespace stocktest {

namespace {

using Key = std::optional<QStringList>;

// Integers pass through double so that their text comes from the same formatting as the result
// cells: 12 becomes "12" on both sides, and null becomes "-".
QString k(const Opt& v) { return keyText(v ? OptReal(double(*v)) : OptReal()); }
QString k(double v) { return keyText(OptReal(v)); }
QString k(const OptText& v) { return keyText(v); }

// Statements that join the line, the warehouse or both as inner joins.
bool lineJoin(const Label& l) { return l.linhaExiste; }
// The company is read through a left join to the warehouse, so a value here shows that the
// warehouse row was found.
bool warehouseJoin(const Label& l) { return l.empresa.has_value(); }

// Fills in what the definitions have in common. Members not set here keep the defaults of
// SummaryDefinition, and the caller overrides them afterwards where a statement differs.
SummaryDefinition make(const QString& name, QStringList keys, bool ageRange,
                 std::function<Key(const Label&, const Reading&, double)> key)
{
    SummaryDefinition s;
    s.name = name;
    s.keyColumns = std::move(keys);
    s.tendalAgeRange = ageRange;
    s.key = std::move(key);
    return s;
}

// In each definition the key function must return its parts in the order of the column names
// beside it, because actual() builds its key by walking those columns. Returning nullopt stands
// for a failed inner join and drops the label from that statement.
QList<SummaryDefinition> build()
{
    QList<SummaryDefinition> defs;
    SummaryDefinition contrato = make("Q_Contrato", {"ID_ORDEM_VENDA", "SEQUENCIAL_PRODUTO"}, false,
                                [](const Label& l, const Reading&, double) -> Key {
                                    // No join is tested here, so a label without a contract is not
                                    // dropped: it groups under "-" for the contract.
                                    return QStringList{k(l.contrato), k(l.produto)};
                                });
    // The pieces total has another column name in this statement; actual() reads it through this
    // member.
    contrato.pecas = "QUANTIDADE_PECAS";
    defs << contrato;

    defs << make("Q_Linha", {"SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      if (!lineJoin(l) || !warehouseJoin(l))
                          return std::nullopt;
                      return QStringList{k(l.linha), k(l.produto)};
                  });
    defs << make("Q_Data", {"SEQUENCIAL_LINHA", "DATA_PRODUCAO", "SEQUENCIAL_PRODUTO"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      if (!lineJoin(l) || !warehouseJoin(l))
                          return std::nullopt;
                      return QStringList{k(l.linha), k(l.producao), k(l.produto)};
                  });
    defs << make("Q_DataEmbalagem", {"SEQUENCIAL_LINHA", "DATA_PRODUCAO", "DATA_ETIQUETA", "SEQUENCIAL_PRODUTO"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      if (!lineJoin(l) || !warehouseJoin(l))
                          return std::nullopt;
                      // The packing moment is cut to its day, so labels printed at 45000.25 and
                      // 45000.75 share a group. The production date goes in as stored.
                      return QStringList{k(l.linha), k(l.producao), k(std::floor(l.etiqueta)), k(l.produto)};
                  });
    defs << make("Q_DataFornecedor", {"SEQUENCIAL_LINHA", "DATA_PRODUCAO", "SEQUENCIAL_PRODUTO", "FORNECEDOR"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      if (!lineJoin(l) || !warehouseJoin(l))
                          return std::nullopt;
                      // The supplier is the text put together in readLabel, an identity, two
                      // spaces and a name; a label without one groups under "-".
                      return QStringList{k(l.linha), k(l.producao), k(l.produto), k(l.fornecedor)};
                  });

    SummaryDefinition produto = make(
        "Q_Produto", {"SEQUENCIAL_PRODUTO", "DATA_PRODUCAO", "CODIGO_SIF", "DATA_VALIDADE", "DIAS_VALIDADE"}, true,
        [](const Label& l, const Reading& f, double today) -> Key {
            if (!lineJoin(l) || !warehouseJoin(l))
                return std::nullopt;
            // Days of validity count from the base date when there is one, otherwise from the
            // frozen clock. Either is cut to the whole day, so the hour does not change the count.
            const double from = f.dataBase ? std::floor(*f.dataBase) : std::floor(today);
            // SIF and expiry date split the groups only under breaks 8 and 7; otherwise they are
            // "-" for each label. The day count stays in the key under any break, with the expiry
            // day itself included: expiry 45010 seen from 45000 gives 11, and a label expiring
            // today gives 1.
            return QStringList{k(l.produto), k(l.producao), f.quebra == 8 ? k(l.sif) : k(Opt()),
                               f.quebra == 7 ? k(l.validade) : k(Opt()), k(std::floor(l.validade) - from + 1)};
        });
    // Tells actual() not to read the addressed columns, and expected() to leave those totals at
    // zero.
    produto.addressed = false;
    defs << produto;

    SummaryDefinition lote = make("Q_LoteSeparacao", {"SEQUENCIAL_PRODUTO", "DATA_PRODUCAO"}, true,
                            [](const Label& l, const Reading&, double) -> Key {
                                if (!lineJoin(l) || !warehouseJoin(l))
                                    return std::nullopt;
                                return QStringList{k(l.produto), k(l.producao)};
                            });
    lote.addressed = false;
    // A label counts once for each separation-lot row it reaches: with 2 rows its box, weight and
    // pieces are doubled, and with 0 it drops out of the statement.
    lote.multiplicity = [](const Label& l) { return l.lotesSeparacao; };
    defs << lote;

    defs << make("Q_Camara", {"ID_CAMARA", "SEQUENCIAL_PRODUTO"}, false,
                  [](const Label& l, const Reading&, double) -> Key {
                      // Only the warehouse is required. A label outside any chamber stays and
                      // groups under "-".
                      if (!warehouseJoin(l))
                          return std::nullopt;
                      return QStringList{k(l.camara), k(l.produto)};
                  });

    SummaryDefinition rastro = make("Q_Rastreabilidade", {"SEQUENCIAL_LINHA", "RASTREABILIDADE_ORIGINAL", "SEQUENCIAL_PRODUTO"},
                              true, [](const Label& l, const Reading&, double) -> Key {
                                  // Here the line is required but not the warehouse, so a label
                                  // whose warehouse row is missing still counts.
                                  if (!lineJoin(l))
                                      return std::nullopt;
                                  return QStringList{k(l.linha), k(l.rastreabilidade), k(l.produto)};
                              });
    // Both names differ from the usual ones, and actual() also goes by QTD_PC to choose the
    // matching not-addressed column.
    rastro.pecas = "QTD_PC";
    rastro.pecasEnd = "QTD_PC_END";
    defs << rastro;

    defs << make("Q_Grupo", {"CODIGO_FAMILIA", "CODIGO_GRUPO", "SEQUENCIAL_PRODUTO"}, false,
                  [](const Label& l, const Reading&, double) -> Key {
                      // readLabel sets the family and the group together or not at all, so testing
                      // the family covers both joins.
                      if (!warehouseJoin(l) || !l.familia)
                          return std::nullopt;
                      return QStringList{k(l.familia), k(l.grupo), k(l.produto)};
                  });
    defs << make("Q_TipoConservacao", {"CODIGO_FAMILIA", "CODIGO_GRUPO", "SEQUENCIAL_PRODUTO", "ID_TIPO_CONSERVACAO"},
                  true, [](const Label& l, const Reading&, double) -> Key {
                      // The existence flag is tested, not the product's conservation id, because
                      // an id pointing at no row would fail the inner join too.
                      if (!warehouseJoin(l) || !l.familia || !l.conservacaoExiste)
                          return std::nullopt;
                      return QStringList{k(l.familia), k(l.grupo), k(l.produto), k(l.conservacao)};
                  });
    defs << make("qryLinhaAbate", {"SEQUENCIAL_LINHA", "ID_QUALIDADE_CARCACA", "SEQUENCIAL_PRODUTO"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      // The quality is already resolved by readLabel, which leaves it empty when
                      // the quality row does not exist or the half is one the statement does not
                      // read.
                      if (!lineJoin(l) || !warehouseJoin(l) || !l.qualidade)
                          return std::nullopt;
                      return QStringList{k(l.linha), k(l.qualidade), k(l.produto)};
                  });
    defs << make("Q_Nomenclatura", {"CODIGO_NOMENCLATURA", "SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO"}, false,
                  [](const Label& l, const Reading&, double) -> Key {
                      // No test on the nomenclature is needed: readLabel gives 0 when there is
                      // none, so such labels form group "0" and not "-".
                      if (!lineJoin(l) || !warehouseJoin(l))
                          return std::nullopt;
                      return QStringList{k(l.nomenclatura), k(l.linha), k(l.produto)};
                  });
    defs << make("Q_Almoxarifado", {"CODIGO_ALMOXARIFADO", "SEQUENCIAL_PRODUTO"}, true,
                  [](const Label& l, const Reading&, double) -> Key {
                      if (!warehouseJoin(l))
                          return std::nullopt;
                      return QStringList{k(double(l.almoxarifado)), k(l.produto)};
                  });

    SummaryDefinition endereco = make(
        "Q_CamaraEndereco", {"ID_CAMARA", "CODIGO_ENDERECO", "ID_PALLET", "SEQUENCIAL_PRODUTO", "NUMERO_CAIXA"}, false,
        [](const Label& l, const Reading& f, double) -> Key {
            if (!warehouseJoin(l))
                return std::nullopt;
            // The synthetic form keeps five key columns but fills only chamber and product, so
            // address, pallet and box are expected to be null in the result.
            if (f.tipoRelatorio != 0)
                return QStringList{k(l.camara), k(Opt()), k(Opt()), k(l.produto), k(Opt())};
            // A label without a pallet is keyed as 0, while a missing address or box number stays
            // "-".
            return QStringList{k(l.camara), k(l.codigoEndereco), k(l.pallet.value_or(0)), k(l.produto),
                               k(l.numeroCaixa)};
        });
    endereco.addressed = false;
    // With this off, SummaryStock::selected rejects type G labels for the address statement,
    // whatever the filters say.
    endereco.tendalBranch = false;
    defs << endereco;
    return defs;
}

} // namespace

const QList<SummaryDefinition>& summaryDefinitions()
{
    // Built on first use and kept for the rest of the program, so references to its entries stay
    // valid.
    static const QList<SummaryDefinition> defs = build();
    return defs;
}

const SummaryDefinition& summaryDefinition(const QString& name)
{
    for (const SummaryDefinition& s : summaryDefinitions())
        if (s.name == name)
            return s;
    // An unknown name throws, so a misspelt statement fails at once and is not compared against
    // nothing.
    throw std::invalid_argument("no summary statement " + name.toStdString());
}

} // namespace stocktest
