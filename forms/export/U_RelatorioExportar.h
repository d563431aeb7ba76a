// TF_RelatorioExportar: the export dialog. It asks for a format (Excel or
// PDF) and a file, and exports the opener's query to a spreadsheet or its
// report to a PDF file through a hidden print form that lives as long as
// the dialog. exportar_relatorio opens it.
#pragma once

#include "forms/base/C_Consult_Form5.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

namespace report {
class Report;
}

namespace forms {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;

    // Set by the opener before showing.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // The hidden exporter.
    QPointer<TF_Print_Form5> F_Print_Form5;

    void FormShow();
    void b_arquivoClick();
    // Ends the editing of the focused field, then exports.
    void B_LocalizaClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Opens the export dialog modally for a query, a report and a column count,
// and releases it when it closes.
void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);

inline constexpr const char* kCaminhoVazio =
    "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";

} // namespace forms
