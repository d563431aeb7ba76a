// The run's binding and the summary statements' before-open step, written
// from the filter rules alone so that they can later be held against the
// window's own handlers.
#include "tests/reports/stock/core/support/SummaryBinding.h"

#include "module/data/QueryHelpers.h"
#include "module/data/SqlBlocks.h"
#include "reports/stock/core/StatementCatalogue.h"

#include <QRegularExpression>

namespace stocktest {

namespace {

db::Value number(double v) { return db::Value::fromFloat(v); }
db::Value flag(bool v) { return db::Value::fromFloat(v ? 1 : 0); }
// A missing day becomes a default-constructed value, so a date parameter can still be bound when
// its filter is off.
db::Value date(const std::optional<double>& day) { return day ? db::Value::fromDate(*day) : db::Value(); }

// These two statements share the AGRUPA_ flags and the extra expiry orders; runParameters,
// switchOffList and beforeOpen rely on this one test to agree about them.
bool isProductStatement(const QString& s) { return s == "Q_Produto" || s == "Q_LoteSeparacao"; }

void on(db::Query& q, const QString& block) { module::AtivaBlocoSQL(q, {block}, true); }

// The summary shape of the before-open step; the address statement binds
// everything itself.
void beforeOpen(db::Query& q, const QString& statement, const SummaryFilters& f)
{
    const bool selfBound = statement == "Q_CamaraEndereco";
    // The text keeps its blocks between opens, so a filter dropped since the last open would still
    // restrict the rows unless its block were switched off here first.
    module::AtivaBlocoSQL(q, switchOffList(statement), false);
    // runParameters returns an empty list for this statement, so bindRun sets nothing on it and
    // the values have to be bound here, both those outside the blocks and those inside them.
    if (selfBound) {
        q.setParam("TIPO_RELATORIO", number(f.tipoRelatorio));
        q.setParam("P_TENDAL", flag(f.tendal));
        q.setParam("P_DESOSSA", flag(f.desossa));
        q.setParam("P_MIUDO", flag(f.miudo));
        q.setParam("P_SUBPRODUTO", flag(f.subProduto));
        q.setParam("P_DIA_ESTOQUE_INI", number(f.diaIni));
        q.setParam("P_DIA_ESTOQUE_FIM", number(f.diaFim));
        q.setParam("P_CODIGO_PRODUTO", number(f.produto));
        // The flag only tells whether a SIF list is in force; the codes themselves travel in value
        // list 2, written by writeValueLists.
        q.setParam("FILTRA_SIF", flag(f.sifs.has_value()));
        q.setParam("FILTRA_PROD_BLOQ", number(f.producaoBloqueada));
    }
    // Zero leaves the block off. For the other statements bindRun has already set the value by
    // name, so here only the block changes. The line, contract, chamber and period filters below
    // split the work the same way.
    if (f.empresa > 0) {
        on(q, "P_CODIGO_EMPRESA");
        if (selfBound)
            q.setParam("P_CODIGO_EMPRESA", number(f.empresa));
    }
    if (f.linha > 0) {
        on(q, "P_LINHA");
        if (selfBound)
            q.setParam("P_LINHA", number(f.linha));
    }
    // The contract picks at most one block: -1 switches on SEM_CONTRATO, 25 switches on
    // P_CONTRATO, and 0 leaves both off so that labels pass with or without a contract.
    if (f.contrato == -1) {
        on(q, "SEM_CONTRATO");
    } else if (f.contrato >= 1) {
        on(q, "P_CONTRATO");
        if (selfBound)
            q.setParam("P_CONTRATO", number(f.contrato));
    }
    if (f.camara == -1) {
        on(q, "P_SEM_CAMARA");
    } else if (f.camara >= 1) {
        on(q, "P_CAMARA");
        if (selfBound)
            q.setParam("P_CAMARA", number(f.camara));
    }
    if (f.periodo) {
        on(q, "P_DATA");
        if (selfBound) {
            q.setParam("P_DATA_INICIAL", db::Value::fromDate(f.periodo->first));
            q.setParam("P_DATA_FINAL", db::Value::fromDate(f.periodo->second));
        }
    }
    // runParameters names neither packing date, so they are bound here for whichever statement is
    // opening, not just for the address one.
    if (f.embalagem) {
        on(q, "P_DATA_EMBALAGEM");
        q.setParam("P_DATA_EMBALAGEM_INI", db::Value::fromDate(f.embalagem->first));
        q.setParam("P_DATA_EMBALAGEM_FIM", db::Value::fromDate(f.embalagem->second));
    }
    // The lot list restricts every break, the address statement included.
    if (f.lotes)
        on(q, "P_LOTE_ABATE");
    // Neither this block nor the lot and mix blocks gets a parameter: their values come from the
    // value lists, species under key 3, lots under key 1, mix under key 4.
    if (f.especies)
        on(q, "P_ESPECIE_MOVIMENTO");
    if (f.mix)
        on(q, "P_MIX_PRODUTO");
    if (f.dataBase) {
        on(q, "P_DATA_BASE");
        if (selfBound)
            q.setParam("DATA_BASE", db::Value::fromDateTime(*f.dataBase));
    }
    if (f.almoxarifado > 0) {
        on(q, "P_ALMOXARIFADO");
        q.setParam("P_ALMOXARIFADO", number(f.almoxarifado));
    }
    if (f.conservacao > 0) {
        on(q, "P_ID_TIPO_CONSERVACAO");
        q.setParam("P_ID_TIPO_CONSERVACAO", number(f.conservacao));
    }
    if (f.disponivelVenda)
        on(q, "P_DISPONIVEL_VENDA");
    // Exactly one order block ends up on. With break 7, Q_Produto sorted by code takes
    // P_ORDER_VALIDADECOD; with break 8 the same statement takes P_ORDER_CODIGO.
    if (isProductStatement(statement) && f.quebra == 7)
        on(q, f.ordemAlfabetica ? "P_ORDER_VALIDADEDESC" : "P_ORDER_VALIDADECOD");
    else
        on(q, f.ordemAlfabetica ? "P_ORDER_DESCRICAO" : "P_ORDER_CODIGO");
    // Without a base date, cancelled and shipped labels are kept out by these blocks. With one
    // they stay off, because a label shipped since then was still in stock on that date;
    // SummaryStock::selected skips its own test under the same condition.
    if (!f.dataBase) {
        on(q, "P_CANCELADO");
        on(q, "P_EXPEDIDO");
    }
}

// Sets the parameters by name before the open. One list of calls serves the different statements,
// since runParameters decides which of them take effect.
void bindRun(db::Query& q, const QString& statement, const SummaryFilters& f)
{
    const QStringList names = runParameters(statement);
    // Names the statement does not list are passed over, so a parameter added below reaches a
    // statement only once runParameters names it too.
    auto set = [&](const char* name, const db::Value& v) {
        if (names.contains(QLatin1String(name)))
            q.setParam(QLatin1String(name), v);
    };
    set("P_CODIGO_PRODUTO", number(f.produto));
    set("P_CODIGO_EMPRESA", number(f.empresa));
    set("P_LINHA", number(f.linha));
    set("P_CAMARA", number(f.camara));
    set("P_CONTRATO", number(f.contrato));
    // The run binds the period's dates also when the period is off; the
    // edits then hold nothing.
    set("P_DATA_INICIAL", date(f.periodo ? std::optional<double>(f.periodo->first) : std::nullopt));
    set("P_DATA_FINAL", date(f.periodo ? std::optional<double>(f.periodo->second) : std::nullopt));
    set("P_DIA_ESTOQUE_INI", number(f.diaIni));
    set("P_DIA_ESTOQUE_FIM", number(f.diaFim));
    set("P_TENDAL", flag(f.tendal));
    set("P_DESOSSA", flag(f.desossa));
    set("P_MIUDO", flag(f.miudo));
    set("P_SUBPRODUTO", flag(f.subProduto));
    set("FILTRA_SIF", flag(f.sifs.has_value()));
    set("FILTRA_PROD_BLOQ", number(f.producaoBloqueada));
    set("DATA_BASE", f.dataBase ? db::Value::fromDateTime(*f.dataBase) : db::Value());
    set("P_ID_TIPO_CONSERVACAO", number(f.conservacao));
    set("FILTRA_DATA_BASE", flag(f.dataBase.has_value()));
    set("AGRUPA_SIF", flag(f.quebra == 8));
    set("AGRUPA_VALIDADE", flag(f.quebra == 7));
}

} // namespace

QStringList runParameters(const QString& statement)
{
    // An empty list turns bindRun into a no-op for these two; the address statement is bound in
    // beforeOpen instead.
    if (statement == "Q_CamaraEndereco" || statement == "Q_Parametros")
        return {};
    QStringList names{"P_CODIGO_PRODUTO", "P_CODIGO_EMPRESA", "P_LINHA", "P_CAMARA", "P_CONTRATO",
                      "P_DATA_INICIAL", "P_DATA_FINAL", "P_DIA_ESTOQUE_INI", "P_DIA_ESTOQUE_FIM",
                      "P_TENDAL", "P_DESOSSA", "P_MIUDO", "P_SUBPRODUTO", "FILTRA_SIF", "FILTRA_PROD_BLOQ",
                      "DATA_BASE", "P_ID_TIPO_CONSERVACAO", "FILTRA_DATA_BASE"};
    // Without the three class flags and FILTRA_DATA_BASE, this statement cannot tell the run's
    // base-date mode from its parameters. SummaryStock::selected mirrors that by keeping the
    // strict release flags for it.
    if (statement == "qryLinhaAbate") {
        for (const char* n : {"P_DESOSSA", "P_MIUDO", "P_SUBPRODUTO", "FILTRA_DATA_BASE"})
            names.removeAll(QLatin1String(n));
    }
    if (isProductStatement(statement))
        names << "AGRUPA_SIF" << "AGRUPA_VALIDADE";
    return names;
}

QStringList switchOffList(const QString& statement)
{
    QStringList names{"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA",
                      "P_CODIGO_EMPRESA", "P_ALMOXARIFADO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO",
                      "P_MIX_PRODUTO", "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA",
                      "P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_DATA_EMBALAGEM", "P_CANCELADO", "P_EXPEDIDO"};
    // The extra names go right behind the two common orders, ahead of P_DATA_EMBALAGEM.
    const int afterOrders = names.indexOf("P_ORDER_DESCRICAO") + 1;
    if (isProductStatement(statement)) {
        // Both inserts use the same position, so the second pushes the first back: the list reads
        // P_ORDER_DESCRICAO, P_ORDER_VALIDADECOD, P_ORDER_VALIDADEDESC.
        names.insert(afterOrders, "P_ORDER_VALIDADEDESC");
        names.insert(afterOrders, "P_ORDER_VALIDADECOD");
    }
    if (statement == "Q_CamaraEndereco") {
        const QStringList address{"P_ENDERECO_ALMOXARIFADO", "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA",
                                  "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO"};
        // The moving index keeps the address names in their written order; a fixed one would
        // reverse them.
        for (int i = 0; i < address.size(); ++i)
            names.insert(afterOrders + i, address[i]);
    }
    return names;
}

QStringList blockNames(const QString& text)
{
    static const QRegularExpression start(QStringLiteral("/\\*(\\w+)\\(I\\)\\*/"));
    QStringList names;
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A block may open several times in one text, for example once in each branch of a union,
        // but is listed once.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

void writeValueLists(const SummaryFilters& f)
{
    // The four lists are cleared even when their filters are off, since values from an earlier run
    // would otherwise remain. They are addressed by key alone, not by query, so one set serves
    // whichever statement opens next.
    for (int key = 1; key <= 4; ++key)
        module::LimpaClausulaIn(key);
    // A missing list and an empty one both insert nothing. What tells them apart is the block or
    // the FILTRA_SIF flag, which is on for an empty list as well.
    for (qint64 v : f.lotes.value_or(QList<qint64>()))
        module::InsereClausulaIn(1, double(v));
    for (qint64 v : f.sifs.value_or(QList<qint64>()))
        module::InsereClausulaIn(2, double(v));
    for (const QString& v : f.especies.value_or(QStringList()))
        module::InsereClausulaIn(3, v);
    for (qint64 v : f.mix.value_or(QList<qint64>()))
        module::InsereClausulaIn(4, double(v));
}

void openSummary(db::Query& query, const QString& statement, const SummaryFilters& f)
{
    query.close();
    writeValueLists(f);
    // The text keeps the blocks of the previous open, as the window's
    // statement does; the run's parameters must be there whatever they are.
    if (query.lines().isEmpty())
        query.setText(stock::statementText(statement));
    // The filters are captured by value, so the handler stays usable after the caller's object is
    // gone. Opening the query again without this function reuses these same filters.
    query.beforeOpen = [statement, f](db::Query& q) { beforeOpen(q, statement, f); };
    // The run's parameters go in before the open; the block switching and the parameters inside
    // the blocks follow when open calls the handler.
    bindRun(query, statement, f);
    query.open();
}

} // namespace stocktest
