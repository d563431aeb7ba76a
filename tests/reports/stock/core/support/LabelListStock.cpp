// The independent computation behind the label lists' tests. It reads the
// stock view and the tables the lists join with plain SELECTs and decides
// every condition in C++, so that a fault in a statement's text and a fault
// here would have to coincide to pass unnoticed.
#include "tests/reports/stock/core/support/LabelListStock.h"

#include <QSet>
#include <cmath>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

namespace labellist {

namespace {

using Row = sqlite3_stmt*;

// Prepares the SQL once and hands each row to the callback. The row handle is the live statement,
// so its columns must be read inside the callback, before the next step moves on. SQL that cannot
// be prepared, for instance because a table is absent, throws with SQLite's own message.
void forEachRow(sqlite3* db, const char* sql, const std::function<void(Row)>& each)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot read the stock: ") + sqlite3_errmsg(db));
    while (sqlite3_step(s) == SQLITE_ROW)
        each(s);
    sqlite3_finalize(s);
}

bool isNull(Row r, int i) { return sqlite3_column_type(r, i) == SQLITE_NULL; }
// SQLite converts a NULL to 0 here, and real() does the same. Columns where null must stay
// distinct from 0 therefore go through optInteger or optReal.
qint64 integer(Row r, int i) { return sqlite3_column_int64(r, i); }
double real(Row r, int i) { return sqlite3_column_double(r, i); }
Opt optInteger(Row r, int i) { return isNull(r, i) ? Opt() : Opt(integer(r, i)); }
std::optional<double> optReal(Row r, int i) { return isNull(r, i) ? std::nullopt : std::optional<double>(real(r, i)); }
QString text(Row r, int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, i))); }
std::optional<QString> optText(Row r, int i)
{
    // Oracle keeps no empty strings: an empty text is null.
    if (isNull(r, i) || text(r, i).isEmpty())
        return std::nullopt;
    return text(r, i);
}

// Null becomes empty text, the way Oracle's concatenation treats it, so a supplier text can still
// be built around an absent number.
QString orEmpty(const Opt& v) { return v ? QString::number(*v) : QString(); }

// The defaults are set before tune runs, so a tune can override them. The chamber tune relies on
// this to clear addressedOnly on its second list.
ListDefinition listDefinition(const QString& name, bool analytic, const std::function<void(ListDefinition&)>& tune)
{
    ListDefinition s;
    s.name = name;
    s.analytic = analytic;
    s.addressedOnly = !analytic;
    tune(s);
    return s;
}

QList<ListDefinition> buildLists()
{
    using J = ListDefinition::Joins;
    const std::function<void(ListDefinition&)> product = [](ListDefinition&) {};
    const std::function<void(ListDefinition&)> byLine = [](ListDefinition& s) { s.keyLinha = true; };
    // With the outer flag, matches() keeps labels whose warehouse is unknown. They still drop out
    // in branchMatches() once a company filter is set, since no company can be found for them.
    const std::function<void(ListDefinition&)> byContract = [](ListDefinition& s) {
        s.keyContrato = true;
        s.almoxarifadoOuter = true;
    };
    const std::function<void(ListDefinition&)> byDay = [](ListDefinition& s) {
        s.keyDia = true;
        s.tendalAgeRange = true;
    };
    const std::function<void(ListDefinition&)> byDaySif = [](ListDefinition& s) {
        s.keyDia = s.keySif = true;
        s.tendalAgeRange = true;
    };
    const std::function<void(ListDefinition&)> byTrace = [](ListDefinition& s) {
        s.keyLinha = s.keyRastreabilidade = true;
        s.tendalAgeRange = true;
        s.joins = J::Trace;
    };
    const std::function<void(ListDefinition&)> ranged = [](ListDefinition& s) { s.tendalAgeRange = true; };
    // The Classification join changes more than the keys: matches() then requires a known line,
    // and branchMatches() applies other class, release and packing-date rules.
    const std::function<void(ListDefinition&)> slaughter = [](ListDefinition& s) {
        s.keyLinha = true;
        s.tendalAgeRange = true;
        s.hasId = false;
        s.joins = J::Classification;
    };
    const std::function<void(ListDefinition&)> lot = [](ListDefinition& s) {
        s.keyDia = s.keySif = true;
        s.tendalAgeRange = true;
        s.joins = J::Lot;
    };
    const std::function<void(ListDefinition&)> warehouse = [](ListDefinition& s) { s.keyAlmoxarifado = true; };
    const std::function<void(ListDefinition&)> supplier = [](ListDefinition& s) {
        s.keyDia = s.keyFornecedor = true;
        s.tendalAgeRange = true;
        s.joins = J::Supplier;
    };
    // Clearing quebraBlock keeps addressed labels in the analytic list even when
    // agruparEnderecadas is on. Clearing addressedOnly makes the second list hold unaddressed
    // labels too.
    const std::function<void(ListDefinition&)> chamber = [](ListDefinition& s) {
        s.keyCamara = true;
        s.quebraBlock = false;
        s.addressedOnly = false;
    };

    QList<ListDefinition> lists;
    // Each analytic list goes in directly before its addressed one. addressedTwin() finds the twin
    // by that position alone, so nothing may be inserted between the two.
    auto pair = [&](const QString& ana, const QString& end, const std::function<void(ListDefinition&)>& tune) {
        lists << listDefinition(ana, true, tune) << listDefinition(end, false, tune);
    };
    pair("Q_LinhaAna", "Q_LinhaAnaEnderecadas", byLine);
    pair("Q_ContratoAna", "Q_ContratoAnaEnderecadas", byContract);
    pair("Q_DataAna", "Q_DataAnaEnderecadas", byDay);
    pair("Q_DataEmbalagemAna", "Q_DataEmbalagemAnaEnderecadas", byDay);
    pair("Q_ProdutoAna", "Q_ProdutoAnaEnderecadas", byDaySif);
    lists << listDefinition("Q_CamaraAna", true, chamber);
    // A copy of the chamber list that no report opens.
    lists << listDefinition("Q_CamaraAnaEnderecadas", false, chamber);
    pair("Q_RastreabilidadeAna", "Q_RastreabilidadeAnaEnderecadas", byTrace);
    pair("Q_GrupoAna", "Q_GrupoAnaEnderecadas", product);
    // Only the addressed list of the pair just added loses its ID; the analytic Q_GrupoAna keeps
    // it. The line must stay right after that pair call, as last() follows the most recent entry.
    lists.last().hasId = false;
    pair("Q_TipoConservacaoAna", "Q_TipoConservacaoAnaEnderecadas", ranged);
    pair("qryLinhaAbateAnalitico", "qryLinhaAbateAnaliticoEnd", slaughter);
    pair("Q_NomenclaturaAna", "Q_NomenclaturaAnaEnderecada", byLine);
    pair("Q_LoteSeparacaoAna", "Q_LoteSeparacaoAnaEnderecadas", lot);
    pair("Q_AlmoxarifadoAna", "Q_AlmoxarifadoAnaEnderecadas", warehouse);
    pair("Q_DataAnaFornecedor", "Q_DataAnaEnderecadasFornecedor", supplier);
    return lists;
}

// A null is never in a list, as with SQL's IN, so a label without the value fails as soon as the
// filter is set.
template <class T>
bool inList(const Opt& v, const QList<T>& list)
{
    return v && list.contains(*v);
}

} // namespace

// Built on first use and kept for the whole run, so the references and pointers that labelList()
// and addressedTwin() return stay valid.
const QList<ListDefinition>& labelLists()
{
    static const QList<ListDefinition> lists = buildLists();
    return lists;
}

// An unknown name throws, so a misspelt name in a test cannot pass as an empty list.
const ListDefinition& labelList(const QString& name)
{
    for (const ListDefinition& s : labelLists())
        if (s.name == name)
            return s;
    throw std::invalid_argument("no such label list: " + name.toStdString());
}

// Takes the entry after the one with the same name, so the argument must be an analytic list.
// Given an addressed one, it would return the next pair's analytic list.
const ListDefinition* addressedTwin(const ListDefinition& analytic)
{
    if (analytic.keyCamara)
        return nullptr;
    const auto& lists = labelLists();
    for (qsizetype i = 0; i + 1 < lists.size(); ++i)
        if (lists[i].name == analytic.name)
            return &lists[i + 1];
    return nullptr;
}

// Reads the lookup tables into hashes first and the stock view last, because each label's derived
// fields are resolved from those hashes while its row is being read. Where a table repeats an id,
// the later row replaces the earlier one.
LabelStock LabelStock::load(sqlite3* db)
{
    LabelStock stock;
    forEachRow(db, "SELECT codigo_almoxarifado, codigo_empresa FROM vorna_mat__almoxarifado",
               [&](Row r) { stock.empresaOfAlmoxarifado_.insert(integer(r, 0), integer(r, 1)); });
    forEachRow(db, "SELECT id_camara, codigo_camara, nao_disponivel_venda FROM vorna_mat__camara",
               [&](Row r) { stock.camaras_.insert(integer(r, 0), {integer(r, 1), optInteger(r, 2)}); });
    forEachRow(db, "SELECT sequencial_linha FROM vorna_ven__linha", [&](Row r) { stock.linhas_.insert(integer(r, 0)); });

    struct Item {
        qint64 tabela;
        Opt produto, ordemVenda;
        std::optional<QString> rastreabilidade;
    };
    QHash<qint64, Item> items;
    // The initialiser follows Item's member order, not the SELECT's: column 4, the contract, comes
    // before column 3, the traceability text.
    forEachRow(db, "SELECT id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, rastreabilidade, id_ordem_venda"
                   " FROM vorna_pcp__item_tabela_pcp",
               [&](Row r) { items.insert(integer(r, 0), {integer(r, 1), optInteger(r, 2), optInteger(r, 4), optText(r, 3)}); });

    // Supplier texts: receipts and returns.
    QHash<qint64, Opt> receiptOfItem, entityOfReceipt, bulletinItemOfReturnItem, bulletinOfItem, clientOfBulletin;
    QHash<qint64, std::optional<QString>> entityName;
    QHash<qint64, std::pair<Opt, std::optional<QString>>> clients;
    forEachRow(db, "SELECT id_item_recepcao_produto, id_recepcao_produto FROM vorna_ven__item_recepcao_produto",
               [&](Row r) { receiptOfItem.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_recepcao_produto, id_entidade FROM vorna_ven__recepcao_produto",
               [&](Row r) { entityOfReceipt.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_entidade, nome FROM vorna_ven__entidade",
               [&](Row r) { entityName.insert(integer(r, 0), optText(r, 1)); });
    forEachRow(db, "SELECT id_item_lote_devolucao, id_boletim_ocorrencia_dev_item FROM vorna_ven__item_lote_devolucao",
               [&](Row r) { bulletinItemOfReturnItem.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev FROM vorna_ven__boletim_ocorrencia_dev_item",
               [&](Row r) { bulletinOfItem.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_boletim_ocorrencia_dev, codigo_cliente FROM vorna_ven__boletim_ocorrencia_dev",
               [&](Row r) { clientOfBulletin.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT codigo_cliente, id_entidade, razao_social FROM vorna_fin__cliente",
               [&](Row r) { clients.insert(integer(r, 0), {optInteger(r, 1), optText(r, 2)}); });
    // An empty key, an unknown id and a null value all give an empty result, so calls can be
    // nested and a break at any hop empties the whole chain.
    auto follow = [](const QHash<qint64, Opt>& map, const Opt& key) -> Opt {
        return key && map.contains(*key) ? map.value(*key) : Opt();
    };

    // Separation lots: label -> pre-label -> lot, planning items, contract, destination.
    QHash<qint64, Opt> preLabelOfLabel;
    struct PreLabel {
        Opt lote, tabela, produto;
    };
    QHash<qint64, PreLabel> preLabels;
    QSet<qint64> separationLots, destinations;
    QHash<qint64, Opt> destinationOfContract;
    forEachRow(db, "SELECT id_lote_entrada, id_pre_etiqueta FROM vorna_pcp__producao_automatica",
               [&](Row r) { preLabelOfLabel.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_pre_etiqueta, id_lote_separacao, id_tabela_pcp, sequencial_produto FROM vorna_pcp__pre_etiqueta",
               [&](Row r) { preLabels.insert(integer(r, 0), {optInteger(r, 1), optInteger(r, 2), optInteger(r, 3)}); });
    forEachRow(db, "SELECT id_lote_separacao FROM vorna_pcp__lote_separacao", [&](Row r) { separationLots.insert(integer(r, 0)); });
    forEachRow(db, "SELECT id_destino_abate FROM vorna_pec__destino_abate", [&](Row r) { destinations.insert(integer(r, 0)); });
    forEachRow(db, "SELECT id_ordem_venda, id_destino_abate FROM vorna_ven__ordem_venda",
               [&](Row r) { destinationOfContract.insert(integer(r, 0), optInteger(r, 1)); });
    // Keeps one entry per planning item, including repeated and null contracts, because each item
    // is a row the separation-lot join can produce. Items without a product cannot join and are
    // left out.
    QHash<std::pair<qint64, qint64>, QList<Opt>> contractsOfTableProduct;
    for (const Item& it : items)
        if (it.produto)
            contractsOfTableProduct[{it.tabela, *it.produto}] << it.ordemVenda;

    // Slaughter grading: label -> quarter -> record -> weighing -> quality.
    QHash<qint64, std::pair<Opt, Opt>> quarters; // label -> record, half
    QHash<qint64, Opt> weighingOfRecord, qualityOfWeighing;
    QSet<qint64> qualities;
    forEachRow(db, "SELECT id_lote_entrada, id_registro_abate, banda FROM vorna_pcp__quarteio",
               [&](Row r) { quarters.insert(integer(r, 0), {optInteger(r, 1), optInteger(r, 2)}); });
    forEachRow(db, "SELECT id_registro_abate, id_carcaca_pesagem FROM vorna_pec__registro_abate",
               [&](Row r) { weighingOfRecord.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_carcaca_pesagem, id_qualidade_carcaca FROM vorna_pec__carcaca_pesagem",
               [&](Row r) { qualityOfWeighing.insert(integer(r, 0), optInteger(r, 1)); });
    forEachRow(db, "SELECT id_qualidade_carcaca FROM vorna_pec__qualidade_carcaca", [&](Row r) { qualities.insert(integer(r, 0)); });

    forEachRow(db,
               "SELECT id, tipo, tipo_classificacao, especie_movimento, cancelado, expedido, bloqueado,"
               " liberado_entrada, liberado_saida, sequencial_produto, peso, numero_caixa, data_producao,"
               " data_etiqueta, data_movimentacao_saida, codigo_sif, id_ordem_venda, id_camara, sequencial_linha,"
               " id_tipo_conservacao, numero_lote_abate, id_item_tabela_pcp, id_qualidade_carcaca,"
               " codigo_almoxarifado, id_item_lote_devolucao, id_item_recepcao_produto"
               " FROM vorna__v_posicao_etiqueta",
               [&](Row r) {
                   StockLabel l;
                   l.id = integer(r, 0);
                   l.tipo = text(r, 1);
                   l.classe = text(r, 2);
                   l.especie = text(r, 3);
                   l.cancelado = optInteger(r, 4);
                   l.expedido = optInteger(r, 5);
                   l.bloqueado = optInteger(r, 6);
                   l.liberadoEntrada = optInteger(r, 7);
                   l.liberadoSaida = optInteger(r, 8);
                   l.produto = integer(r, 9);
                   l.peso = optReal(r, 10);
                   l.numeroCaixa = optInteger(r, 11);
                   l.producao = real(r, 12);
                   l.etiqueta = real(r, 13);
                   l.saida = optReal(r, 14);
                   l.sif = optInteger(r, 15);
                   l.contrato = optInteger(r, 16);
                   l.camara = optInteger(r, 17);
                   l.linha = optInteger(r, 18);
                   l.conservacao = optInteger(r, 19);
                   l.loteAbate = optInteger(r, 20);
                   l.itemPcp = optInteger(r, 21);
                   l.qualidade = optInteger(r, 22);
                   l.almoxarifado = integer(r, 23);
                   const Opt returnItem = optInteger(r, 24);
                   const Opt receiptItem = optInteger(r, 25);

                   if (l.itemPcp && items.contains(*l.itemPcp))
                       l.rastreabilidade = items.value(*l.itemPcp).rastreabilidade;

                   // A DEV label with a return item gets a supplier text even if the chain to the
                   // client breaks; it is then just the two separating spaces. Without a return
                   // item the supplier stays null. Entity 12 named NAME gives "12  NAME".
                   if (l.especie == QLatin1String("DEV")) {
                       if (returnItem) {
                           const Opt client = follow(clientOfBulletin, follow(bulletinOfItem, follow(bulletinItemOfReturnItem, returnItem)));
                           const auto c = client && clients.contains(*client) ? clients.value(*client)
                                                                               : std::pair<Opt, std::optional<QString>>();
                           l.fornecedor = orEmpty(c.first) + QStringLiteral("  ") + c.second.value_or(QString());
                       }
                   } else {
                       // Unlike the return branch, a receipt needs an entity above 0; otherwise
                       // the supplier stays null. An entity without a name still gives its number
                       // and the two spaces.
                       const Opt entity = follow(entityOfReceipt, follow(receiptOfItem, receiptItem));
                       if (entity && *entity > 0)
                           l.fornecedor = QString::number(*entity) + QStringLiteral("  ")
                                          + entityName.value(*entity).value_or(QString());
                   }

                   const Opt pre = preLabelOfLabel.value(l.id);
                   if (pre && preLabels.contains(*pre)) {
                       const PreLabel& p = preLabels[*pre];
                       // The pre-label must carry the label's own product, a known separation lot
                       // and a planning table; failing one of these, the count stays 0.
                       if (p.produto && *p.produto == l.produto && p.lote && separationLots.contains(*p.lote) && p.tabela)
                           for (const Opt& contract : contractsOfTableProduct.value({*p.tabela, *p.produto})) {
                               // One match per planning item whose contract is known and leads to
                               // a known destination. With three items for the table and product,
                               // two of them on such contracts, the label counts 2 and a Lot list
                               // shows it twice.
                               const Opt destination = follow(destinationOfContract, contract);
                               if (contract && destinationOfContract.contains(*contract) && destination
                                   && destinations.contains(*destination))
                                   ++l.loteSeparacaoMatches;
                           }
                   }

                   if (quarters.contains(l.id)) {
                       const auto [record, half] = quarters.value(l.id);
                       const Opt weighing = follow(weighingOfRecord, record);
                       const Opt quality = follow(qualityOfWeighing, weighing);
                       // Each hop must exist, as in an inner join, down to a known quality. A null
                       // half then counts as 1, and a half other than 1 or 2 gives 0, which keeps
                       // the label out of the Classification lists' E branch.
                       if (record && weighingOfRecord.contains(*record) && weighing
                           && qualityOfWeighing.contains(*weighing) && quality && qualities.contains(*quality))
                           l.metadeCarcaca = !half || *half == 1 ? 1 : (*half == 2 ? 2 : 0);
                   }
                   l.qualidadeExiste = l.qualidade && qualities.contains(*l.qualidade);
                   stock.labels_ << l;
               });
    stock.codes_ = stocktest::PlantCodes::load(db);
    return stock;
}

// Gives 1 when the label passes every condition of its type's branch, else 0; join effects are
// left to matches(). Comparing an empty optional with a number by != is true, so a null flag fails
// tests such as "cancelado is 0", just as a null fails an equality in SQL. With keys null, the
// filter panel's own line, contract, chamber and period apply instead of the row's.
int LabelStock::branchMatches(const StockLabel& l, const ListDefinition& list, const Filters& f, const RowKeys* keys,
                              double today) const
{
    using J = ListDefinition::Joins;
    const bool classification = list.joins == J::Classification;
    const double day = std::floor(today);
    // The two age forms differ when the production date has a time part. With today 100.6,
    // production 95.5 and both limits 5, the whole-day age is 100 - 95 = 5 and passes, while the
    // range form asks for 95 <= 95.5 <= 95 and fails.
    const double age = day - std::floor(l.producao);
    const bool stdAge = age >= f.diaIni && age <= f.diaFim;
    const bool rangeAge = l.producao >= day - f.diaFim && l.producao <= day - f.diaIni;

    if (l.tipo == QLatin1String("E")) {
        if (classification) {
            if (l.classe != QLatin1String("CCO") || !f.tendal || l.metadeCarcaca == 0)
                return 0;
        } else {
            const bool cls = (l.classe == QLatin1String("CCO") && f.tendal) || (l.classe == QLatin1String("CSO") && f.desossa)
                             || (l.classe == QLatin1String("MIU") && f.miudo)
                             || (l.classe == QLatin1String("SUB") && f.subProduto);
            if (!cls)
                return 0;
        }
        if (!stdAge)
            return 0;
    } else if (l.tipo == QLatin1String("G")) {
        if (!f.tendal)
            return 0;
        // Under a base date the entry flag only has to be non-null; without one, or in a
        // Classification list, it must be exactly 1.
        const bool dataBase = f.dataBase.has_value();
        // The classification statements read no base-date flag.
        if (dataBase && !classification ? !l.liberadoEntrada : l.liberadoEntrada != 1)
            return 0;
        // A Classification list wants an exit flag of 0 whatever the base date, plus a known
        // quality. Elsewhere a base date accepts each non-null exit flag, because the date test
        // further down decides whether the label had left.
        if (classification) {
            if (l.liberadoSaida != 0 || !l.qualidadeExiste)
                return 0;
        } else if (dataBase ? !l.liberadoSaida : l.liberadoSaida != 0) {
            return 0;
        }
        if (!(list.tendalAgeRange ? rangeAge : stdAge))
            return 0;
    } else {
        return 0;
    }

    // With a base date these flags are ignored, since they describe the present and not the stock
    // on that day.
    if (!f.dataBase && (l.cancelado != 0 || l.expedido != 0))
        return 0;
    if (keys && l.produto != keys->produto)
        return 0;
    if (f.sifs && !inList(l.sif, *f.sifs))
        return 0;
    // Value 1 keeps labels with bloqueado exactly 0 and value 2 those with exactly 1, so a null
    // flag fails both. Other values do not filter.
    if ((f.producaoBloqueada == 1 && l.bloqueado != 0) || (f.producaoBloqueada == 2 && l.bloqueado != 1))
        return 0;
    if (list.addressedOnly && !l.camara)
        return 0;
    // Both sides are optionals, so a row without a SIF matches the labels without one.
    if (keys && list.keySif && f.quebraSif && l.sif != keys->sif)
        return 0;

    if (f.empresa > 0) {
        if (!empresaOfAlmoxarifado_.contains(l.almoxarifado) || empresaOfAlmoxarifado_.value(l.almoxarifado) != f.empresa)
            return 0;
    }
    if (keys) {
        // For a list keyed by line, the row's key replaces the filter's line. An empty key then
        // sets no condition at all, unlike an empty contract or chamber key.
        const Opt linha = list.keyLinha ? keys->linha : (f.linha > 0 ? Opt(f.linha) : Opt());
        if (linha && l.linha != linha)
            return 0;
    } else if (f.linha > 0 && l.linha != f.linha) {
        return 0;
    }
    // The label's chamber (code, not-for-sale flag), when it has a known one.
    const auto found = l.camara ? camaras_.constFind(*l.camara) : camaras_.cend();
    // Stays null both for an unaddressed label and for one whose chamber id is unknown. The tests
    // below check l.camara where that difference matters.
    const std::pair<qint64, Opt>* camara = found != camaras_.cend() ? &found.value() : nullptr;
    if (keys && list.keyContrato) {
        // An empty contract key demands a label without a contract. In the filter, -1 asks for the
        // same, 1 and above name a contract, and 0 leaves it open.
        if (keys->contrato ? l.contrato != keys->contrato : l.contrato.has_value())
            return 0;
    } else if ((f.contrato == -1 && l.contrato) || (f.contrato >= 1 && l.contrato != f.contrato)) {
        return 0;
    }
    if (keys && list.keyCamara) {
        // The key holds the chamber's code, while the label holds its id, hence the lookup. An
        // empty key demands an unaddressed label.
        if (keys->camara ? !camara || camara->first != *keys->camara : l.camara.has_value())
            return 0;
    } else if ((f.camara == -1 && l.camara) || (f.camara >= 1 && (!camara || camara->first != f.camara))) {
        return 0;
    }
    if (keys && list.keyRastreabilidade && l.rastreabilidade != keys->rastreabilidade)
        return 0;
    // A list keyed by day needs keys->dia filled, as it is dereferenced unchecked. The match is
    // exact, time part included, and replaces the period filter, whose end is exclusive.
    if (keys && list.keyDia) {
        if (l.producao != *keys->dia)
            return 0;
    } else if (f.periodo && (l.producao < f.periodo->first || l.producao >= f.periodo->second)) {
        return 0;
    }
    const bool embalagemBlock = !(classification && l.tipo == QLatin1String("G"));
    if (embalagemBlock && f.embalagem && (l.etiqueta < f.embalagem->first || l.etiqueta >= f.embalagem->second))
        return 0;
    // Here the filter wins over the row's key, the reverse of the line, contract and chamber rules
    // above.
    const Opt almoxarifado = f.almoxarifado > 0 ? Opt(f.almoxarifado)
                             : (keys && list.keyAlmoxarifado ? keys->almoxarifado : Opt());
    if (almoxarifado && l.almoxarifado != *almoxarifado)
        return 0;
    // With grouping on, addressed labels leave the analytic list, so that they appear only in its
    // addressed twin.
    if (f.agruparEnderecadas && list.analytic && list.quebraBlock && l.camara)
        return 0;
    if (f.lotes && !inList(l.loteAbate, *f.lotes))
        return 0;
    if (f.especies && !f.especies->contains(l.especie))
        return 0;
    if (f.mix && !f.mix->contains(l.produto))
        return 0;
    // In stock on the base date means labelled by then and not yet gone. With base date 100 and
    // label date 98, an exit at 100 drops the label, while an exit at 100.5 or none keeps it.
    if (f.dataBase && !((!l.saida || *l.saida > *f.dataBase) && l.etiqueta <= *f.dataBase))
        return 0;
    if (f.conservacao > 0 && l.conservacao != f.conservacao)
        return 0;
    // Only a known chamber with a non-zero flag excludes the label; no chamber, an unknown one or
    // a null flag lets it through.
    if (f.disponivelVenda && camara && camara->second.value_or(0) != 0)
        return 0;
    // A null supplier stands as "X" on both sides, so a row without a supplier finds the labels
    // without one.
    if (keys && list.keyFornecedor
        && l.fornecedor.value_or(QStringLiteral("X")) != keys->fornecedor.value_or(QStringLiteral("X")))
        return 0;
    return 1;
}

// Applies what the joins do around the branch: an inner join to an unknown warehouse or line
// removes the label, and the lot join repeats it. A Lot label with no lot matches gives 0 even if
// its branch passes.
int LabelStock::matches(const StockLabel& l, const ListDefinition& list, const Filters& f, const RowKeys* keys,
                        double today) const
{
    using J = ListDefinition::Joins;
    if (!list.almoxarifadoOuter && !empresaOfAlmoxarifado_.contains(l.almoxarifado))
        return 0;
    if (list.joins == J::Classification && !(l.linha && linhas_.contains(*l.linha)))
        return 0;
    if (!branchMatches(l, list, f, keys, today))
        return 0;
    return list.joins == J::Lot ? l.loteSeparacaoMatches : 1;
}

// Fills only the keys the list uses, in the form branchMatches() compares them: the chamber as its
// code, the day with its time part.
RowKeys LabelStock::keysOf(const StockLabel& l, const ListDefinition& list) const
{
    RowKeys k;
    k.produto = l.produto;
    if (list.keyLinha)
        k.linha = l.linha;
    if (list.keyContrato)
        k.contrato = l.contrato;
    if (list.keyDia)
        k.dia = l.producao;
    if (list.keySif)
        k.sif = l.sif;
    if (list.keyCamara && l.camara)
        k.camara = camaras_.value(*l.camara).first;
    if (list.keyRastreabilidade)
        k.rastreabilidade = l.rastreabilidade;
    if (list.keyAlmoxarifado)
        k.almoxarifado = l.almoxarifado;
    if (list.keyFornecedor)
        k.fornecedor = l.fornecedor;
    return k;
}

// Labels that share an identity add up: two labels in box 7 giving 1 and 2 rows yield 7 -> 3.
// Labels without a box number gather under -1, and labels giving no rows leave no entry.
std::map<qint64, int> LabelStock::expected(const ListDefinition& list, const Filters& f, const RowKeys& keys, double today,
                                          bool byCaixa) const
{
    std::map<qint64, int> ids;
    for (const StockLabel& l : labels_)
        if (const int n = matches(l, list, f, &keys, today))
            ids[byCaixa ? l.numeroCaixa.value_or(-1) : l.id] += n;
    return ids;
}

// A summary row covers addressed and unaddressed labels alike, so grouping and the addressed-only
// condition are lifted on copies before matching. Null keys make the panel's own filters decide.
// Rows come out in the order of their first label.
QList<RowKeys> LabelStock::rows(const ListDefinition& list, const Filters& f, double today) const
{
    Filters all = f;
    all.agruparEnderecadas = false;
    ListDefinition every = list;
    every.analytic = true;
    every.addressedOnly = false;
    QList<RowKeys> out;
    for (const StockLabel& l : labels_) {
        if (!matches(l, every, all, nullptr, today))
            continue;
        RowKeys k = keysOf(l, list);
        // Without the SIF break, rows differing only in SIF are one row, so the key is cleared
        // before the duplicate check.
        if (list.keySif && !f.quebraSif)
            k.sif.reset();
        if (!out.contains(k))
            out << k;
    }
    return out;
}

} // namespace labellist
