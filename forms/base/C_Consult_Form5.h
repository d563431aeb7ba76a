// TF_Consult_Form5: a single window with a find button, detail, print and
// chart buttons for descendants to bind, and re-sorting of a grid's query by
// a click on a column title.
#pragma once

#include "forms/base/C_Form5.h"

#include <memory>

class QPrinter;

namespace db {
class Query;
}

namespace forms {


class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    // The printer that PrintDialog1 sets up; made on first use.
    QPrinter& PrintDialog1();

    // Ends the editing of the focused field (its exit rule runs, and a
    // refusal ends the click); descendants search after it.
    virtual void B_LocalizaClick();
    // Re-sorts Query by FieldName, the field of the clicked grid column.
    void CliqueTitulo(db::Query& Query, const QString& FieldName);

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace forms
