// Rows of a summary statement written out as SQL, for the scripted runs:
// every field the grid layouts read, with the values a test cares about.
#pragma once

#include <QString>
#include <QStringList>

namespace layouttest {

struct StockRow {
    QString code = QStringLiteral("1001");
    QString description = QStringLiteral("Picanha");
    double caixasNaoEnd = 1, pesoNaoEnd = 10, caixasEnd = 1, pesoEnd = 10;
    double media = 10;
    // Further columns: "1 SEQUENCIAL_LINHA, 'Linha A' DESCRICAO_LINHA"; %code stands for the code.
    QString extra;
};

// One SELECT per row, joined by UNION ALL; columns named as the statements name them.
QString stockRows(const QList<StockRow>& rows);

// A list of n labels numbered from first, for every row (DATA_PRODUCAO, NUMERO_CAIXA, PESO).
QString labelRows(int n, int first = 1);

} // namespace layouttest
