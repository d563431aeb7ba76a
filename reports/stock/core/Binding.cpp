// The three handler shapes. Each begins by switching off every block its
// statement can hold, so the text after an open depends only on this open's
// filters, run state and summary row; a parameter inside a block is bound
// right after its block is switched on, never before.
#include "reports/stock/core/Binding.h"

#include "reports/stock/core/FieldText.h"
#include "reports/stock/core/HandlerTable.h"
#include "reports/stock/core/StatementCatalogue.h"

#include "module/data/SqlBlocks.h"
#include "platform/db/Query.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace stock {

namespace {

db::Value number(double v) { return db::Value::fromFloat(v); }
// False is bound as the number 0, a real value, so the statement can tell it from the null that
// stands for "not given".
db::Value flag(bool v) { return db::Value::fromFloat(v ? 1 : 0); }

// The texts a handler's switches gave before. A label list re-opened under
// every summary row goes from the same text through the same switches to
// one of a few texts; each is switched once, and a text handed back
// unchanged is recognised by its shared storage.
class SwitchMemo {
public:
    template<class Switch>
    QString switched(const QString& before, const QStringList& off, const QStringList& on, Switch&& doSwitch)
    {
        for (const Entry& e : entries_) {
            // The pointer and size test settles the usual case cheaply; the full compare catches
            // an equal text held in other storage. Both switch lists belong to the key, since the
            // same text under other switches gives another result.
            const bool same = (e.before.constData() == before.constData() && e.before.size() == before.size())
                || e.before == before;
            if (same && e.off == off && e.on == on)
                return e.after;
        }
        // The entry stored first goes first, however recently it was used: with eight held, a
        // ninth text pushes out the oldest. This bounds the memo when the filters keep changing.
        if (entries_.size() >= kEntries)
            entries_.erase(entries_.begin());
        entries_.push_back({before, off, on, doSwitch()});
        return entries_.back().after;
    }

private:
    struct Entry {
        QString before;
        QStringList off, on;
        QString after;
    };
    static constexpr std::size_t kEntries = 8;
    std::vector<Entry> entries_;
};

// One opening of one statement. It holds references to the query, filters and run state, so it
// must not outlive them, and its helpers turn one filter each into entries of the lists. Helpers
// with a bind argument switch only the block when it is false and leave the parameter alone.
class Open {
public:
    Open(db::Query& query, const HandlerRow& def, const BindingContext& context, SwitchMemo& memo)
        : q(query), def(def), f(*context.filters), s(*context.state), summary(context.summary), memo_(memo)
    {
    }

    // The switches and binds of an open are collected and applied at its end
    // in one rewrite of the text: the same text and values as switching
    // block by block and binding right after, without re-reading the text at
    // every step of every label list's open.
    void on(const char* block) { onList << QString::fromLatin1(block); }
    void set(const char* name, const db::Value& v) { binds.emplace_back(QString::fromLatin1(name), v); }
    void switchOff() { offList = switchOffList(def); }
    void apply()
    {
        // Off is applied before on, so a block named in both lists ends switched on: with company
        // 5, P_CODIGO_EMPRESA is cleared with the rest and then restored. Without the off pass, a
        // block left on by the previous open would stay in the text.
        const QString before = q.text();
        const QString after = memo_.switched(before, offList, onList, [&] {
            return module::switchBlocks(module::switchBlocks(before, offList, false), onList, true);
        });
        if (after.constData() != before.constData() && after != before)
            q.setText(after);
        // Binds follow the text, because a parameter inside a block needs that block switched on
        // first. They run in the order collected, so when a name was set twice the later value is
        // applied last.
        for (const auto& [name, value] : binds)
            q.setParam(name, value);
    }

    // A column of the summary row; null when the row has no value there.
    db::Value row(const char* column) const
    {
        // Reading a key without a current summary row is an error in the order of calls, so it
        // throws rather than binding null, which would quietly list other labels than the row's.
        if (!summary || !summary->isOpen() || summary->eof())
            throw std::logic_error(std::string(def.statement) + ": its summary statement has no current row");
        const int index = summary->fieldIndex(QString::fromLatin1(column));
        if (index < 0)
            throw std::invalid_argument(std::string(def.statement) + ": the summary row has no column " + column);
        const db::Value v = summary->currentValue(index);
        // An empty text counts as no value, so a key held as "" takes the same branch in keyOrNone
        // as a null one.
        return v.isNull() || v.toText().isEmpty() ? db::Value() : v;
    }
    // The three conversions let null through, so a missing key never turns into 0, a date or an
    // empty text.
    static db::Value asNumber(const db::Value& v) { return v.isNull() ? v : number(v.toFloat()); }
    static db::Value asDate(const db::Value& v) { return v.isNull() ? v : db::Value::fromDateTime(v.toDayNumber()); }
    static db::Value asText(const db::Value& v)
    {
        if (v.isNull() || !v.isNumeric())
            return v.isNull() ? v : db::Value::fromText(v.toText());
        // A whole number is written without decimals, so a code held as 12.0 is bound as "12";
        // 12.5 keeps the value's own text.
        const double d = v.toFloat();
        return db::Value::fromText(d == std::trunc(d) ? QString::number(qint64(d)) : v.toText());
    }

    bool has(unsigned key) const { return def.keys & key; }
    bool trait(unsigned t) const { return def.traits & t; }

    void company(bool bind)
    {
        // Zero or a negative company means no restriction: the block stays off and nothing is
        // bound.
        if (f.edt_empresa.value() > 0) {
            on("P_CODIGO_EMPRESA");
            if (bind)
                set("P_CODIGO_EMPRESA", codeValue(f.edt_empresa));
        }
    }
    void lineFromFilter(bool bind)
    {
        // The field only decides whether to restrict; the value bound is v_sequencialLinha from
        // the run state, which must already belong to the line in the field when the statement
        // opens.
        if (f.edLinha.value() > 0) {
            on("P_LINHA");
            if (bind)
                set("P_LINHA", number(s.v_sequencialLinha));
        }
    }
    void contractFromFilter(bool bind)
    {
        // Three cases: -1 asks for labels without a contract and needs no value, 1 or more asks
        // for that contract, and anything else, such as 0 for an empty field, leaves both blocks
        // off.
        const qint64 c = f.edContrato.value();
        if (c == -1) {
            on("SEM_CONTRATO");
        } else if (c >= 1) {
            on("P_CONTRATO");
            if (bind)
                set("P_CONTRATO", codeValue(f.edContrato));
        }
    }
    void chamberFromFilter(bool bind)
    {
        // The same convention as the contract: -1 switches on P_SEM_CAMARA, 7 switches on P_CAMARA
        // with 7 as its value, and 0 restricts nothing.
        const qint64 c = f.edCamara.value();
        if (c == -1) {
            on("P_SEM_CAMARA");
        } else if (c >= 1) {
            on("P_CAMARA");
            if (bind)
                set("P_CAMARA", codeValue(f.edCamara));
        }
    }
    void productionPeriod(bool bind)
    {
        if (f.Chk_Periodo) {
            on("P_DATA");
            if (bind) {
                set("P_DATA_INICIAL", dateValue(f.DT_Inicial));
                set("P_DATA_FINAL", periodEndValue(f.DT_Final));
            }
        }
    }
    void packingPeriod()
    {
        // Unlike the production period, this one takes no bind argument: its two dates are bound
        // in every handler, the summary's included.
        if (f.chk_dataEmbalagem) {
            on("P_DATA_EMBALAGEM");
            set("P_DATA_EMBALAGEM_INI", dateValue(f.DT_EmbalagemInicio));
            set("P_DATA_EMBALAGEM_FIM", periodEndValue(f.DT_EmbalagemFim));
        }
    }
    // The lot block holds the lot list's condition in every statement, the
    // address statement's too.
    void lists()
    {
        // These follow the run state's flags, not the filter fields, and only switch blocks; no
        // parameter is bound here for any of the three.
        if (s.vUtilizaFiltroLote)
            on("P_LOTE_ABATE");
        if (s.vUtilizaFiltroEspecieMovimento)
            on("P_ESPECIE_MOVIMENTO");
        if (s.vUtilizaFiltroMixProduto)
            on("P_MIX_PRODUTO");
    }
    void warehouseFromFilter()
    {
        if (f.Edt_Almoxarifado.value() > 0) {
            on("P_ALMOXARIFADO");
            set("P_ALMOXARIFADO", codeValue(f.Edt_Almoxarifado));
        }
    }
    void conservation()
    {
        if (f.edtConservacao.value() > 0) {
            on("P_ID_TIPO_CONSERVACAO");
            set("P_ID_TIPO_CONSERVACAO", codeValue(f.edtConservacao));
        }
    }
    void availableForSale()
    {
        if (f.chkListarSomenteCaixasDisponivel)
            on("P_DISPONIVEL_VENDA");
    }
    void ordering()
    {
        // Any choice other than OrdemCodigo sorts by description. Exactly one ordering block goes
        // on per call; the expiry pair is used only when the statement has the trait and the break
        // is ProdutoValidade, so the same break on a statement without it takes the plain pair.
        const bool alphabetical = f.rgOrdenacao != OrdemCodigo;
        if (trait(ExpiryOrderings) && f.cmbQuebra == Break::ProdutoValidade)
            on(alphabetical ? "P_ORDER_VALIDADEDESC" : "P_ORDER_VALIDADECOD");
        else
            on(alphabetical ? "P_ORDER_DESCRICAO" : "P_ORDER_CODIGO");
    }
    void inStockOnly()
    {
        // This reads the check box itself, while the P_DATA_BASE block follows
        // vUtilizaFiltroDataBase. With the box ticked both blocks stay off.
        if (!f.ckbDataBase) {
            on("P_CANCELADO");
            on("P_EXPEDIDO");
        }
    }
    db::Value baseDate() const
    {
        // A missing or invalid date gives null, never a made-up day.
        return f.edtDataBase && f.edtDataBase->isValid() ? db::Value::fromDateTime(db::dayNumberFromDate(*f.edtDataBase))
                                                         : db::Value();
    }
    void stockAge()
    {
        // With the trait an empty bound opens the range on its side: an empty start and an end of
        // 30 give 0 to 30, and two empty fields give 0 to 9999. Without it each field's value() is
        // bound as it is.
        if (trait(AgeDefaults)) {
            set("P_DIA_ESTOQUE_INI", number(f.EdtDiasEstoqueIni.ifAny().value_or(0)));
            set("P_DIA_ESTOQUE_FIM", number(f.EdtDiasEstoqueFim.ifAny().value_or(9999)));
        } else {
            set("P_DIA_ESTOQUE_INI", number(f.EdtDiasEstoqueIni.value()));
            set("P_DIA_ESTOQUE_FIM", number(f.EdtDiasEstoqueFim.value()));
        }
    }
    void classes()
    {
        set("P_TENDAL", flag(f.chkTendal));
        // A statement with this trait gets only P_TENDAL; the other three parameters are not set
        // on it.
        if (trait(TendalClassOnly))
            return;
        set("P_DESOSSA", flag(f.chkDesossa));
        set("P_MIUDO", flag(f.chkMiudos));
        set("P_SUBPRODUTO", flag(f.chkSubProduto));
    }

    db::Query& q;
    const HandlerRow& def;
    const StockFilters& f;
    const RunState& s;
    const db::Query* summary;
    QStringList offList, onList;
    std::vector<std::pair<QString, db::Value>> binds;
    SwitchMemo& memo_;
};

void summaryHandler(Open& o)
{
    // Collected first, but apply() still sets it after the text has been switched, like every
    // other bind.
    if (o.trait(BindsProdBloqFirst))
        o.set("FILTRA_PROD_BLOQ", number(o.f.grpbxProducaoBloqueada));
    o.switchOff();
    // Company, line, contract, chamber and production period only switch their blocks here, as
    // false is passed for bind. The packing period, warehouse and conservation bind their own
    // values.
    o.company(false);
    o.lineFromFilter(false);
    o.contractFromFilter(false);
    o.chamberFromFilter(false);
    o.productionPeriod(false);
    o.packingPeriod();
    o.lists();
    // Only the block is switched on; the other two handlers also bind DATA_BASE beside it.
    if (o.s.vUtilizaFiltroDataBase)
        o.on("P_DATA_BASE");
    o.warehouseFromFilter();
    o.conservation();
    o.availableForSale();
    o.ordering();
    o.inStockOnly();
}

// The keys that split a summary row beyond product, line, contract,
// chamber, day and SIF: each list restricts to exactly its row's labels.
// A row key that a label may lack: its value bound in its block, or, for the
// row of labels without one, the block that selects those.
void keyOrNone(Open& o, const char* column, const char* param, const char* noneBlock,
               db::Value (*convert)(const db::Value&))
{
    // Exactly one of the two blocks goes on. For CODIGO_CAMARA, a row with 7 switches on P_CAMARA
    // and binds 7; a row without a chamber switches on P_SEM_CAMARA and binds nothing.
    const db::Value value = o.row(column);
    if (value.isNull()) {
        o.on(noneBlock);
        return;
    }
    o.on(param);
    o.set(param, convert(value));
}

void splitKeys(Open& o)
{
    if (o.has(KeyValidade)) {
        o.set("P_DIAS_VALIDADE", Open::asNumber(o.row("DIAS_VALIDADE")));
        // DATA_VALIDADE is read only under the break by expiry date. Under another break the
        // summary may lack that column, and row() would throw; the parameter is then bound as
        // null. All four expiry parameters get a value in either case, so none keeps one from an
        // earlier row.
        const bool byDate = o.f.cmbQuebra == Break::ProdutoValidade;
        o.set("P_QUEBRA_VALIDADE", flag(byDate));
        o.set("P_DATA_VALIDADE", byDate ? Open::asDate(o.row("DATA_VALIDADE")) : db::Value());
        o.set("P_VALIDADE_BASE", o.s.vUtilizaFiltroDataBase ? o.baseDate() : db::Value());
    }
    if (o.has(KeyLoteSeparacao))
        o.set("P_ETIQUETA_LOTE", Open::asText(o.row("ETIQUETA_LOTE")));
    if (o.has(KeyDataEtiqueta))
        o.set("P_DATA_ETIQUETA", Open::asDate(o.row("DATA_ETIQUETA")));
    // The quality and nomenclature keys are bound in the type the summary row gives them, without
    // conversion.
    if (o.has(KeyQualidade))
        o.set("P_QUALIDADE_CARCACA", o.row("ID_QUALIDADE_CARCACA"));
    if (o.has(KeyNomenclatura))
        o.set("P_CODIGO_NOMENCLATURA", o.row("CODIGO_NOMENCLATURA"));
}

// Restricts a label list to the current summary row, so the summary must be open and on a row. For
// line, contract, chamber and day, a statement that has the key takes the row's value and ignores
// the filter; one without it falls back on the filter. With KeyCamara and no chamber filter, the
// row of chamber 7 thus lists chamber 7 alone. No ordering block is switched on here, unlike in
// the other two handlers.
void listHandler(Open& o)
{
    const StockFilters& f = o.f;
    o.switchOff();
    o.set("P_SEQUENCIAL_PRODUTO", Open::asNumber(o.row("SEQUENCIAL_PRODUTO")));
    o.stockAge();
    o.classes();
    o.set("FILTRA_SIF", flag(o.s.vUtilizaFiltroSIF));
    // The classification summary is given no base-date flag, so its Tendal
    // branch keeps only labels released into stock; its lists follow it, or
    // they would list boxes the row does not count.
    o.set("FILTRA_DATA_BASE", o.trait(TendalClassOnly) ? db::Value() : flag(o.s.vUtilizaFiltroDataBase));
    o.set("FILTRA_PROD_BLOQ", number(f.grpbxProducaoBloqueada));
    if (o.has(KeySif)) {
        o.set("P_CODIGO_SIF", Open::asText(o.row("CODIGO_SIF")));
        o.set("P_QUEBRA_SIF", flag(f.cmbQuebra == Break::ProdutoSif));
    }
    if (o.has(KeyFornecedor))
        o.set("P_FORNECEDOR", Open::asText(o.row("FORNECEDOR")));
    splitKeys(o);

    o.company(true);
    if (o.has(KeyLinha)) {
        const db::Value linha = o.row("SEQUENCIAL_LINHA");
        // A row without a line adds no line condition: there is no block for labels lacking one
        // here, and the filter is not consulted.
        if (!linha.isNull()) {
            o.on("P_LINHA");
            o.set("P_LINHA", Open::asNumber(linha));
        }
    } else {
        o.lineFromFilter(true);
    }
    if (o.has(KeyContrato)) {
        keyOrNone(o, "ID_ORDEM_VENDA", "P_CONTRATO", "SEM_CONTRATO", Open::asNumber);
    } else {
        o.contractFromFilter(true);
    }
    if (o.has(KeyCamara)) {
        // The block compares chamber codes; the row of labels in no chamber
        // lists only those.
        keyOrNone(o, "CODIGO_CAMARA", "P_CAMARA", "P_SEM_CAMARA", Open::asNumber);
    } else {
        o.chamberFromFilter(true);
    }
    if (o.has(KeyRastreabilidade))
        keyOrNone(o, "RASTREABILIDADE_ORIGINAL", "P_RASTREABILIDADE", "SEM_RASTREABILIDADE", Open::asText);
    if (o.has(KeyDia)) {
        // The same block as the production period, but with one day in P_DATA instead of the two
        // period ends, so a statement with KeyDia needs that parameter in its block.
        o.on("P_DATA");
        o.set("P_DATA", Open::asDate(o.row("DATA_PRODUCAO")));
    } else {
        o.productionPeriod(true);
    }
    o.packingPeriod();
    if (o.has(KeyAlmoxarifado)) {
        const db::Value almoxarifado = o.row("CODIGO_ALMOXARIFADO");
        if (!almoxarifado.isNull()) {
            o.on("P_ALMOXARIFADO");
            o.set("P_ALMOXARIFADO", Open::asNumber(almoxarifado));
        }
    }
    // Runs after the row's warehouse and uses the same block and parameter, so a filter above 0 is
    // applied last. With no filter, the row's value stands.
    o.warehouseFromFilter();
    // The address split applies to the AnalyticList shape only; an AddressedList comes through
    // this handler too, but never gets the block.
    if (o.def.shape == Shape::AnalyticList && !o.trait(NoAddressSplit) && f.chkAgruparEnderecadas)
        o.on("P_QUEBRA_ENDERECAMENTO");
    o.lists();
    if (o.s.vUtilizaFiltroDataBase) {
        o.on("P_DATA_BASE");
        o.set("DATA_BASE", o.baseDate());
    }
    o.conservation();
    o.availableForSale();
    o.inStockOnly();
}

// Serves statements that stand alone: everything comes from the filters and the run state, row()
// is never called, and so the context needs no summary. This is why each helper with a bind
// argument gets true.
void selfBoundHandler(Open& o)
{
    const StockFilters& f = o.f;
    o.switchOff();
    o.company(true);
    o.lineFromFilter(true);
    o.contractFromFilter(true);
    o.chamberFromFilter(true);
    o.productionPeriod(true);
    o.packingPeriod();
    o.warehouseFromFilter();
    // The typed code only decides whether to restrict; the value bound is the id in
    // V_Id_EnderecoAlmoxarifado. Whoever fills the filters must resolve it first, as the command
    // line does before it runs the report.
    if (f.Edt_Endereco.value() > 0) {
        o.on("P_ENDERECO_ALMOXARIFADO");
        o.set("ID_ENDERECO_ALMOXARIFADO", codeValue(f.V_Id_EnderecoAlmoxarifado));
    }
    if (f.Pnl_EstruturaEnderecoVisible) {
        const std::pair<const QString*, const char*> parts[] = {
            {&f.Edt_CamaraRua, "P_PESQUISA_CAMARA_RUA"},
            {&f.Edt_CamaraColuna, "P_PESQUISA_CAMARA_COLUNA"},
            {&f.Edt_CamaraNivel, "P_PESQUISA_CAMARA_NIVEL"},
            {&f.Edt_CamaraApto, "P_PESQUISA_CAMARA_APTO"},
        };
        for (const auto& [text, name] : parts) {
            // Each part restricts on its own, so street and level can be given without the column.
            // A field of blanks counts as empty, but a filled one is bound as typed, outer blanks
            // included.
            if (!text->trimmed().isEmpty()) {
                o.on(name);
                o.set(name, db::Value::fromText(*text));
            }
        }
    }
    o.lists();
    if (o.s.vUtilizaFiltroDataBase) {
        o.on("P_DATA_BASE");
        o.set("DATA_BASE", o.baseDate());
    }
    o.conservation();
    o.availableForSale();
    o.ordering();
    // Bound whether or not a product was given, and not tied to a block here; the query's own
    // database is passed along to work out the value.
    o.set("P_CODIGO_PRODUTO", productCodeValue(o.q.database(), f.EdtProduto));
    o.stockAge();
    o.classes();
    o.set("FILTRA_SIF", flag(o.s.vUtilizaFiltroSIF));
    o.set("TIPO_RELATORIO", number(f.rgTipoRelatorio));
    o.set("FILTRA_PROD_BLOQ", number(f.grpbxProducaoBloqueada));
    o.inStockOnly();
}

void runHandler(db::Query& query, const HandlerRow& def, const BindingContext& context, SwitchMemo& memo)
{
    // Checked before Open is built, since its constructor dereferences both. A null summary is let
    // through, because only row() needs one.
    if (!context.filters || !context.state)
        throw std::logic_error(std::string(def.statement) + ": opened without filters");
    Open o(query, def, context, memo);
    switch (def.shape) {
    case Shape::Summary: summaryHandler(o); break;
    case Shape::AnalyticList:
    case Shape::AddressedList: listHandler(o); break;
    case Shape::SelfBound: selfBoundHandler(o); break;
    }
    // The query is changed only here, after the handler has finished. If a handler throws, for
    // example on a missing summary column, the text and parameters stay as they were.
    o.apply();
}

} // namespace

// Handlers are found by this derived name, so the suffix must agree with what
// handlerRowByHandlerName looks up.
QString handlerName(const QString& statement) { return statement + QStringLiteral("BeforeOpen"); }

QStringList handledStatements() { return handledStatementNames(); }

std::function<void(db::Query&)> beforeOpenHandler(const QString& name, const BindingContext& context)
{
    const HandlerRow* def = handlerRowByHandlerName(name);
    // An unknown name fails here, when the handler is made, and not later at the first open.
    if (!def)
        throw std::invalid_argument("Unknown before-open handler: " + name.toStdString());
    // Shared, because copies of a std::function copy what it captures: all copies of this handler
    // then use one memo, which lives as long as the last of them.
    auto memo = std::make_shared<SwitchMemo>();
    // The context is captured by value, but what it points at is read at each open. It must still
    // be alive then, and changes made to the filters or the summary's position between opens take
    // effect.
    return [def, context, memo](db::Query& q) { runHandler(q, *def, context, *memo); };
}

void prepareStatement(db::Query& query, const QString& statement, const BindingContext& context)
{
    // Checked before the query is touched, so an unknown statement leaves it open and unchanged.
    if (!handlerRow(statement))
        throw std::invalid_argument("No before-open handler for statement: " + statement.toStdString());
    // The old result is closed before its text is replaced. The new text is the catalogue's, with
    // no filter applied yet; that happens in beforeOpen. Each call makes a new handler with an
    // empty memo, so a list opened under many rows gains from being prepared once and reopened.
    query.close();
    query.setText(statementText(statement));
    query.beforeOpen = beforeOpenHandler(handlerName(statement), context);
}

} // namespace stock
