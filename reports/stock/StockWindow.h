// The EST03 window: the finished-goods physical stock report.
#pragma once

#include <QWidget>

namespace stock {

class TF_REstoqueGeral : public QWidget {
    Q_OBJECT
public:
    explicit TF_REstoqueGeral(QWidget* parent = nullptr);
};

} // namespace stock
