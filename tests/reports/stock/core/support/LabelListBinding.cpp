// The label lists' switching and binding as the report does it under a
// summary row.
#include "tests/reports/stock/core/support/LabelListBinding.h"

#include "module/data/QueryHelpers.h"
#include "module/data/SqlBlocks.h"

namespace labellist {

namespace {

void on(db::Query& q, const QString& block) { module::AtivaBlocoSQL(q, {block}, true); }

// For parameters that only some of the lists hold. Those set directly in openList are expected in
// every list it is given.
void bindIfHeld(db::Query& q, const QString& name, const db::Value& v)
{
    if (q.hasParam(name))
        q.setParam(name, v);
}

// Whole numbers and flags are both bound as floats, a flag as 1 or 0.
db::Value number(qint64 v) { return db::Value::fromFloat(double(v)); }
db::Value flag(bool v) { return db::Value::fromFloat(v ? 1 : 0); }
// A missing text is bound as null and not as an empty text.
db::Value text(const std::optional<QString>& v) { return v ? db::Value::fromText(*v) : db::Value(); }

} // namespace

// Fills the four value lists: 1 lots, 2 SIF codes, 3 movement kinds, 4 mix products. openList only
// switches the matching conditions on and passes no members, so this has to run before it with the
// same filters.
void writeValueLists(const Filters& f)
{
    // The lists are kept by key outside any query, so members of an earlier filter would stay in
    // them if they were not cleared first.
    for (int key = 1; key <= 4; ++key)
        module::LimpaClausulaIn(key);
    for (qint64 v : f.lotes.value_or(QList<qint64>()))
        module::InsereClausulaIn(1, QVariant::fromValue<double>(double(v)));
    for (qint64 v : f.sifs.value_or(QList<qint64>()))
        module::InsereClausulaIn(2, QVariant::fromValue<double>(double(v)));
    for (const QString& v : f.especies.value_or(QStringList()))
        module::InsereClausulaIn(3, v);
    for (qint64 v : f.mix.value_or(QList<qint64>()))
        module::InsereClausulaIn(4, QVariant::fromValue<double>(double(v)));
}

// Opens a list for one summary row. Where the list is keyed by a field, the row's value generally
// takes the place of the panel's filter; elsewhere the panel's filter applies. The order matters:
// close, switch every block off, bind, switch on what applies, then open.
void openList(db::Query& q, const ListSpec& list, const Filters& f, const RowKeys& keys)
{
    q.close();
    // Starting from no active block keeps the previous row's choice out. Otherwise a row with a
    // contract followed by one without would leave both P_CONTRATO and SEM_CONTRATO on.
    module::AtivaBlocoSQL(q, stocktest::blockNames(q.text()), false);

    q.setParam(QStringLiteral("P_SEQUENCIAL_PRODUTO"), number(keys.produto));
    q.setParam(QStringLiteral("P_DIA_ESTOQUE_INI"), number(f.diaIni));
    q.setParam(QStringLiteral("P_DIA_ESTOQUE_FIM"), number(f.diaFim));
    q.setParam(QStringLiteral("P_TENDAL"), flag(f.tendal));
    bindIfHeld(q, QStringLiteral("P_DESOSSA"), flag(f.desossa));
    bindIfHeld(q, QStringLiteral("P_MIUDO"), flag(f.miudo));
    bindIfHeld(q, QStringLiteral("P_SUBPRODUTO"), flag(f.subProduto));
    q.setParam(QStringLiteral("FILTRA_SIF"), flag(f.sifs.has_value()));
    q.setParam(QStringLiteral("FILTRA_DATA_BASE"), flag(f.dataBase.has_value()));
    q.setParam(QStringLiteral("FILTRA_PROD_BLOQ"), number(f.producaoBloqueada));
    if (list.keySif) {
        // The code is passed as text, and as null when the row has none; the flag tells the
        // statement whether the summary was split by SIF at all.
        q.setParam(QStringLiteral("P_QUEBRA_SIF"), flag(f.quebraSif));
        q.setParam(QStringLiteral("P_CODIGO_SIF"), keys.sif ? db::Value::fromText(QString::number(*keys.sif)) : db::Value());
    }
    if (list.keyFornecedor)
        q.setParam(QStringLiteral("P_FORNECEDOR"), text(keys.fornecedor));

    if (f.empresa > 0) {
        on(q, QStringLiteral("P_CODIGO_EMPRESA"));
        q.setParam(QStringLiteral("P_CODIGO_EMPRESA"), number(f.empresa));
    }
    // In a list keyed by line the panel's line is not consulted, so a row without a line leaves
    // the block off even when the panel names one.
    const Opt linha = list.keyLinha ? keys.linha : (f.linha > 0 ? Opt(f.linha) : Opt());
    if (linha) {
        on(q, QStringLiteral("P_LINHA"));
        q.setParam(QStringLiteral("P_LINHA"), number(*linha));
    }
    // A row without a contract lists only labels without one. In a list not keyed by contract the
    // panel decides: -1 asks for labels without a contract, 1 or more for that contract, and 0
    // leaves both blocks off.
    if (list.keyContrato) {
        if (keys.contrato) {
            on(q, QStringLiteral("P_CONTRATO"));
            q.setParam(QStringLiteral("P_CONTRATO"), number(*keys.contrato));
        } else {
            on(q, QStringLiteral("SEM_CONTRATO"));
        }
    } else if (f.contrato == -1) {
        on(q, QStringLiteral("SEM_CONTRATO"));
    } else if (f.contrato >= 1) {
        on(q, QStringLiteral("P_CONTRATO"));
        q.setParam(QStringLiteral("P_CONTRATO"), number(f.contrato));
    }
    // The chamber list's row gives its chamber by code, which the block
    // compares; a row of labels in no chamber lists only those.
    if (list.keyCamara) {
        if (keys.camara) {
            on(q, QStringLiteral("P_CAMARA"));
            q.setParam(QStringLiteral("P_CAMARA"), number(*keys.camara));
        } else {
            on(q, QStringLiteral("P_SEM_CAMARA"));
        }
    } else if (f.camara == -1) {
        on(q, QStringLiteral("P_SEM_CAMARA"));
    } else if (f.camara >= 1) {
        on(q, QStringLiteral("P_CAMARA"));
        q.setParam(QStringLiteral("P_CAMARA"), number(f.camara));
    }
    // There is no panel filter for this key, so only the row decides between its own text and the
    // labels without one.
    if (list.keyRastreabilidade) {
        if (keys.rastreabilidade) {
            on(q, QStringLiteral("P_RASTREABILIDADE"));
            q.setParam(QStringLiteral("P_RASTREABILIDADE"), db::Value::fromText(*keys.rastreabilidade));
        } else {
            on(q, QStringLiteral("SEM_RASTREABILIDADE"));
        }
    }
    // The same block serves two uses: a keyed list binds the row's single day to P_DATA, otherwise
    // the period binds its two bounds. The row's day wins over the period, and keys.dia must be
    // set whenever the list is keyed by day.
    if (list.keyDia) {
        on(q, QStringLiteral("P_DATA"));
        q.setParam(QStringLiteral("P_DATA"), db::Value::fromDateTime(*keys.dia));
    } else if (f.periodo) {
        on(q, QStringLiteral("P_DATA"));
        q.setParam(QStringLiteral("P_DATA_INICIAL"), db::Value::fromDate(f.periodo->first));
        q.setParam(QStringLiteral("P_DATA_FINAL"), db::Value::fromDate(f.periodo->second));
    }
    if (f.embalagem) {
        on(q, QStringLiteral("P_DATA_EMBALAGEM"));
        q.setParam(QStringLiteral("P_DATA_EMBALAGEM_INI"), db::Value::fromDate(f.embalagem->first));
        q.setParam(QStringLiteral("P_DATA_EMBALAGEM_FIM"), db::Value::fromDate(f.embalagem->second));
    }
    if (list.keyAlmoxarifado && keys.almoxarifado) {
        on(q, QStringLiteral("P_ALMOXARIFADO"));
        q.setParam(QStringLiteral("P_ALMOXARIFADO"), number(*keys.almoxarifado));
    }
    // Bound after the row's own value, so when both are set the panel's number is the one the
    // query runs with.
    if (f.almoxarifado > 0) {
        on(q, QStringLiteral("P_ALMOXARIFADO"));
        q.setParam(QStringLiteral("P_ALMOXARIFADO"), number(f.almoxarifado));
    }
    if (f.agruparEnderecadas)
        on(q, QStringLiteral("P_QUEBRA_ENDERECAMENTO"));
    // These three blocks take no parameter here, as their members come from writeValueLists. A
    // list that is in force but empty still switches its block on. SIF codes have no block and go
    // through FILTRA_SIF above.
    if (f.lotes)
        on(q, QStringLiteral("P_LOTE_ABATE"));
    if (f.especies)
        on(q, QStringLiteral("P_ESPECIE_MOVIMENTO"));
    if (f.mix)
        on(q, QStringLiteral("P_MIX_PRODUTO"));
    if (f.dataBase) {
        // The block and its parameter have different names: P_DATA_BASE is switched on, DATA_BASE
        // is bound.
        on(q, QStringLiteral("P_DATA_BASE"));
        q.setParam(QStringLiteral("DATA_BASE"), db::Value::fromDateTime(*f.dataBase));
    }
    if (f.conservacao > 0) {
        on(q, QStringLiteral("P_ID_TIPO_CONSERVACAO"));
        q.setParam(QStringLiteral("P_ID_TIPO_CONSERVACAO"), number(f.conservacao));
    }
    if (f.disponivelVenda)
        on(q, QStringLiteral("P_DISPONIVEL_VENDA"));
    // The cancelled and shipped conditions apply to today's stock only. With a base date they stay
    // off, since a label shipped on the 5th was still in stock on the 3rd.
    if (!f.dataBase) {
        on(q, QStringLiteral("P_CANCELADO"));
        on(q, QStringLiteral("P_EXPEDIDO"));
    }
    q.open();
}

// Counts how often each id is listed instead of collecting a plain set, so a label listed twice
// shows: rows 5, 5, 6 give 5 twice and 6 once. byCaixa picks the box number as the id in place of
// the ID column.
std::map<qint64, int> listedIds(db::Query& q, bool byCaixa)
{
    const int column = q.fieldIndex(byCaixa ? QStringLiteral("NUMERO_CAIXA") : QStringLiteral("ID"));
    std::map<qint64, int> ids;
    for (q.first(); !q.eof(); q.next())
        ++ids[q.currentInteger(column)];
    return ids;
}

} // namespace labellist
