/*
 * Turns the list filters into rows of the value-list table and records in the run state which
 * filters are on and what the page header says about them. writeValueLists empties the four keys,
 * then refills them from the memos and the product mix. checkBaseDate must run after it, because
 * writeValueLists lowers the base-date flag that checkBaseDate raises.
 */
#include "reports/stock/core/ValueLists.h"

#include "reports/stock/core/FieldText.h"

#include "module/data/QueryHelpers.h"
#include "platform/db/Query.h"

#include <QRegularExpression>

namespace stock {

namespace {

// A new list needs its key here and in the clearing loop of writeValueLists, or rows of an earlier
// run would stay in it.
enum ListKey : int { KeyLote = 1, KeySif = 2, KeyEspecie = 3, KeyMix = 4 };

const char* const kInvalidLine = "Campo Inválido: ";
const char* const kBaseDateRefused =
    "OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base existem etiquetas "
    "expedidas ou canceladas sem registro no campo data movimentação saída";

// One list memo into its key. Lot and SIF numbers are codes: a line that is
// not a whole number ("101,202", two codes on one line) is refused rather
// than read as a decimal under some locale. Only such a line is the user's
// to mend; a write the database refuses (locked, read-only, full) ends the
// run, since a report on part of the list would pass for the whole.
void writeList(db::Database& database, const QString& memo, int key, bool asNumber, bool& flag, QString* header,
               const std::function<void(const QString&)>& warn)
{
    // A blank memo writes no row and leaves the flag lowered, so the list does not filter.
    if (memo.trimmed().isEmpty()) {
        if (header)
            *header = QStringLiteral("<Todos>");
        return;
    }
    const QStringList lines = memo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // Raised before the conversion, so a memo whose lines are all refused still counts as a
        // filter in use.
        flag = true;
        QVariant value(line);
        if (asNumber) {
            try {
                value = QVariant(double(integerOf(line)));
            } catch (const ConversionError&) {
                if (warn)
                    warn(QString::fromUtf8(kInvalidLine) + line);
                // A refused line skips both the insert and the header text, so the header names
                // just the lines that were written.
                continue;
            }
        }
        // Stands outside the try block, so a failed write leaves the function as an exception and
        // is not reported as an invalid line.
        module::InsereClausulaIn(database, key, value);
        if (header)
            *header = header->isEmpty() ? line : *header + QStringLiteral(", ") + line.trimmed();
    }
}

} // namespace

void writeValueLists(db::Database& database, const StockFilters& f, RunState& state,
                     const std::function<void(const QString&)>& warn)
{
    // The state may come from an earlier run, so flags, keys and header texts are all cleared
    // before the first list is written.
    state.vUtilizaFiltroLote = false;
    state.vUtilizaFiltroSIF = false;
    state.vUtilizaFiltroEspecieMovimento = false;
    state.vUtilizaFiltroMixProduto = false;
    state.vUtilizaFiltroDataBase = false;
    for (int key : {KeyLote, KeySif, KeyEspecie, KeyMix})
        module::LimpaClausulaIn(database, key);
    state.cabecalhoSIF.clear();
    state.cabecalhoEspecieMovimento.clear();
    state.cabecalhoMixProduto.clear();

    // The lot list has no header text, hence the null pointer.
    writeList(database, f.memoLoteAbate, KeyLote, true, state.vUtilizaFiltroLote, nullptr, warn);
    writeList(database, f.MemoSIF, KeySif, true, state.vUtilizaFiltroSIF, &state.cabecalhoSIF, warn);
    writeList(database, f.edtEspecieMovimento, KeyEspecie, false, state.vUtilizaFiltroEspecieMovimento,
              &state.cabecalhoEspecieMovimento, warn);

    if (f.ckbMixProduto) {
        // The check box alone raises the flag, even when the mix turns out to have no items.
        state.vUtilizaFiltroMixProduto = true;
        state.cabecalhoMixProduto = f.edtMixProduto.text() + QStringLiteral(" - ") + f.txtMixProduto;
        db::Query items(&database);
        // With 0 the DECODE compares the column with itself and takes the items of all mixes; with
        // 7 it takes those of mix 7.
        items.setLines({QStringLiteral("SELECT SEQUENCIAL_PRODUTO"), QStringLiteral("  FROM VORNA_VEN.PRODUTO_MIX_ITEM"),
                        QStringLiteral(" WHERE ID_PRODUTO_MIX = DECODE(:ID_PRODUTO_MIX, 0, ID_PRODUTO_MIX, :ID_PRODUTO_MIX)")});
        items.setFloat(QStringLiteral("ID_PRODUTO_MIX"), double(f.edtMixProduto.value()));
        items.open();
        for (; !items.eof(); items.next())
            module::InsereClausulaIn(database, KeyMix, QVariant(items.currentFloat(0)));
    }
}

std::optional<Refusal> checkBaseDate(db::Database& database, StockFilters& f, RunState& state)
{
    if (!f.ckbDataBase)
        return std::nullopt;
    // Raised before the guard statement runs, so it stays up even when the run is refused below.
    state.vUtilizaFiltroDataBase = true;
    // An empty warehouse, or one that is no number, is every warehouse.
    if (!f.Edt_Almoxarifado.ifAny())
        f.Edt_Almoxarifado = Code(qint64{0});
    const double almoxarifado = double(f.Edt_Almoxarifado.value());
    db::Query guard(&database);
    // Looks for labels of the last 100 days, shipped or cancelled, that have no exit date. The nvl
    // calls let one filled column suffice: expedido 1 with a null cancelado gives 1, which is
    // above 0. Warehouse 0 matches any warehouse through the DECODE.
    guard.setLines({
        QStringLiteral("select 1 existe"),
        QStringLiteral("  from vorna_pcp.lote_entrada l, vorna_mat.almoxarifado a"),
        QStringLiteral(" where nvl(l.expedido,0)+nvl(l.cancelado,0) > 0"),
        QStringLiteral("   and l.data_movimentacao_saida is null"),
        QStringLiteral("   and l.data_producao >= sysdate-100"),
        QStringLiteral("   and a.codigo_almoxarifado = l.codigo_almoxarifado"),
        QStringLiteral("   and a.codigo_almoxarifado = decode(:codigo_almoxarifado,0,a.codigo_almoxarifado,:codigo_almoxarifado)"),
        QStringLiteral(" order by nvl(l.expedido,0)+nvl(l.cancelado,0), l.data_movimentacao_saida"),
    });
    guard.setFloat(QStringLiteral("codigo_almoxarifado"), almoxarifado);
    guard.open();
    // One row is enough to refuse; its content is not read.
    if (!guard.eof())
        return Refusal{QString::fromUtf8(kBaseDateRefused), BoxType::Warning, QString()};
    return std::nullopt;
}

} // namespace stock
