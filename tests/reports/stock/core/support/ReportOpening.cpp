/*
 * Drives the report's own opening code for tests. A run state is built from the filters, the
 * summary is opened with it, and a list is then opened against that summary's current row. The
 * remaining helpers read block names out of statement text and count the rows a list returned.
 */
#include "tests/reports/stock/core/support/ReportOpening.h"

#include "reports/stock/core/Binding.h"
#include "reports/stock/core/ValueLists.h"
#include "reports/stock/core/Variants.h"

#include "module/data/QueryHelpers.h"

#include <QRegularExpression>

namespace stocktest {

// A blank or "0" line skips the lookup and leaves v_sequencialLinha at its default.
stock::RunState runState(db::Database& database, const stock::StockFilters& f)
{
    stock::RunState state;
    const QString line = f.edLinha.text().trimmed();
    if (!line.isEmpty() && line != QLatin1String("0"))
        state.v_sequencialLinha = module::ValorCampo(database, QStringLiteral("VORNA_VEN.LINHA"),
                                                     QStringLiteral("SEQUENCIAL_LINHA"), QStringLiteral("CODIGO_LINHA"),
                                                     QString(), line)
                                      .toFloat();
    stock::writeValueLists(database, f, state, {});
    state.vUtilizaFiltroDataBase = f.ckbDataBase ? 1 : 0;
    return state;
}

std::unique_ptr<stock::PreparedReport> openSummary(db::Database& database, const QString& statement,
                                                   stock::StockFilters f)
{
    auto prints = [&](stock::Break b) {
        return b != stock::Break::None && statement == QLatin1String(stock::variantFor(b).mainQuery);
    };
    // The caller's break is kept if it already prints this statement. Otherwise the first break
    // that does is taken, or None if there is none.
    if (!prints(f.cmbQuebra)) {
        f.cmbQuebra = stock::Break::None;
        for (int i = 0; i < stock::kBreakCount && f.cmbQuebra == stock::Break::None; ++i)
            if (prints(stock::breakAt(i)))
                f.cmbQuebra = stock::breakAt(i);
    }
    // Built after the break is settled, so state and report see the same filters.
    const stock::RunState state = runState(database, f);
    return stock::openVariant(database, f, state);
}

void openList(db::Query& list, const QString& name, const stock::StockFilters& f, const stock::RunState& state,
              const db::Query& summary)
{
    stock::prepareStatement(list, name, {&f, &state, &summary});
    list.open();
}

QStringList blockNames(const QString& text)
{
    // Captures the word before "(I)" in an opening marker: P_X(I) gives P_X.
    static const QRegularExpression start(QStringLiteral("/\\*(\\w+)\\(I\\)\\*/"));
    QStringList names;
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Rewinds to the first row, so earlier reading does not matter; an empty result gives an empty
// map.
std::map<qint64, int> listedIds(db::Query& q, bool byCaixa)
{
    const int column = q.fieldIndex(byCaixa ? QStringLiteral("NUMERO_CAIXA") : QStringLiteral("ID"));
    std::map<qint64, int> ids;
    for (q.first(); !q.eof(); q.next())
        ++ids[q.currentInteger(column)];
    return ids;
}

} // namespace stocktest
