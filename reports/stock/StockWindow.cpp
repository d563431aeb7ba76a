/*
 * Sets the stock window's object name, title and starting size, and nothing else.
 */
#include "reports/stock/StockWindow.h"

namespace stock {

TF_REstoqueGeral::TF_REstoqueGeral(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setWindowTitle(QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado"));
    resize(800, 600);
}

} // namespace stock
