/*
 * Writes SQL that yields ready-made rows without needing a table, for a scripted run to open as
 * its main statement or as a label list. Both functions only assemble text; nothing is executed
 * here.
 */
#include "tests/reports/stock/layouts/support/StockRows.h"

namespace layouttest {

// The list must hold at least one row, because an empty one would leave a bare ORDER BY.
QString stockRows(const QList<StockRow>& rows)
{
    QStringList selects;
    // Numbers the rows so that the final ORDER BY returns them in list order.
    int seq = 0;
    for (const StockRow& r : rows) {
        const double caixas = r.caixasNaoEnd + r.caixasEnd;
        const double peso = r.pesoNaoEnd + r.pesoEnd;
        // One value feeds several column names: with caixasNaoEnd 3 and caixasEnd 1, %4 puts 3 in
        // three columns and %8 puts 4 in four.
        QString s = QStringLiteral(
                        "SELECT %1 SEQ, 'Frigorifico Modelo' P_EMPRESA, 'VORNA' usuario, 'VORNA' USUARIO, '%2' CODIGO_PRODUTO,"
                        " '%3' DESCRICAO_PRODUTO, %4 CAIXAS_NAO_END, %4 QTDE_NAO_ENDERECADAS, %4 QTD_PC_NAO_END,"
                        " %5 PESO_NAO_END, %6 CAIXAS_END, %6 QTDE_ENDERECADA, %6 QTD_PC_END, %7 PESO_END,"
                        " %8 CAIXAS, %8 QUANTIDADE, %8 QUANTIDADE_PECAS, %8 QTD_PC, %9 PESO, %10 MEDIA")
                        .arg(seq++)
                        .arg(r.code, r.description)
                        .arg(r.caixasNaoEnd)
                        .arg(r.pesoNaoEnd)
                        .arg(r.caixasEnd)
                        .arg(r.pesoEnd)
                        .arg(caixas)
                        .arg(peso)
                        .arg(r.media);
        if (!r.extra.isEmpty())
            s += QStringLiteral(", ") + QString(r.extra).replace(QStringLiteral("%code"), r.code);
        selects << s;
    }
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY SEQ");
}

// n = 3 and first = 5 give labels 5, 6 and 7. The seed row comes out whatever the limit is, so n
// must be at least 1.
QString labelRows(int n, int first)
{
    return QStringLiteral("WITH RECURSIVE n(x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM n WHERE x < %2)"
                          " SELECT 46100 DATA_PRODUCAO, x NUMERO_CAIXA, 20.5 PESO FROM n")
        .arg(first)
        .arg(first + n - 1);
}

} // namespace layouttest
