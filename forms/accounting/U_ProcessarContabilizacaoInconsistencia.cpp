/*
 * A window that lists the rows of one query in a grid and prints them through a report on the same
 * query. The constructor sets up the toolbar, SQL, grid and report, and only then calls
 * FormCreate, which stores the heading texts and loads the data. The grid holds a text copy of the
 * rows, while the report reads the query itself. Pressing the print button starts the report,
 * which calls back into the form to fill its page header.
 */
#include "forms/accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "forms/accounting/InconsistencyReport.h"

#include "platform/db/FormatSettings.h"
#include "module/data/QueryHelpers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {

struct GridColumn {
    const char* caption;
    const char* field;
    int width; // 0: the rest of the width
};

// DESCRICAO is the shortened alias from the form's SQL, not the DESCRICAO_ERRO column that the
// report prints.
constexpr GridColumn kGridColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 76}, {"Data", "DATA", 74},           {"Chave", "CHAVE", 69},
    {"Espécie", "ESPECIE", 126},       {"Documento", "DOCUMENTO", 146}, {"Descrição", "DESCRICAO", 0},
};

} // namespace

// FormCreate has to stay last: it opens the query and fills the grid, so the SQL, model_, cxGrid1
// and footerCount must all exist by then.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(QString::fromLatin1(module::kDatabaseName))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(885, 560 + ToolStrip::kHeight);

    strip_.addDivider(QStringLiteral("ToolButton2"));
    B_Imprime = strip_.addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QString::fromUtf8("Imprimir o relatório"));
    ui::onEvent(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    // i.* keeps the whole descricao_erro for the report, and the extra column cuts it for the
    // grid. A description of 400 characters shows its first 250 on screen and reaches the report
    // with all 400.
    Q_Inconsistencia.setLines({QStringLiteral("select i.*,"),
                               QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                               QStringLiteral("  from vorna_fis.inconsistencia_contabilizacao i"),
                               QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});

    model_ = new QStandardItemModel(this);
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(model_);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->setWordWrap(false);
    cxGrid1->verticalHeader()->hide();
    footerCount = new QLabel(clientArea());
    footerCount->setObjectName(QStringLiteral("cxGrid1FooterCount"));
    footerCount->setContentsMargins(6, 3, 6, 3);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1);
    layout->addWidget(footerCount);

    Relatorio = accounting::buildInconsistencyReport(Q_Inconsistencia);
    // Ties the header texts to the print run itself, so the labels are filled from the form's
    // strings each time the band is about to print.
    Relatorio->layout().pageHeader.beforePrint = [this](report::Band&) { RelatorioBeforePrint(); };
    Relatorio->printDialog = [this](QPrinter& printer, report::PageRange&) {
        return ui::prompts().printDialog(printer, this);
    };
    FormCreate();
}

// Members are destroyed in reverse order of declaration, so Relatorio goes before
// Q_Inconsistencia, whose address its pipeline holds. Keep that order in the class.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// The company and period texts are taken once, here; a later reopen() renews the rows but leaves
// these texts as they were.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    sEmpresaContabil = module::NomeEmpresa(module::EmpresaAtual());
    // Two reads of the server clock, as the period is "today a today".
    const db::FormatSettings& fmt = db::FormatSettings::current();
    // Stored in its own statement because the operands of + have no fixed order of evaluation. If
    // midnight falls between the two reads, the earlier day still stands on the left.
    const QString from = fmt.formatDate(module::DataServidor());
    sPeriodoContabil = from + QStringLiteral(" a ") + fmt.formatDate(module::DataServidor());
    reopen();
}

void TF_ProcessarContabilizacaoInconsistencia::reopen()
{
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    fillGrid();
}

// Moves the query's cursor through all rows and puts it back on the first one. The model is
// rebuilt from nothing, so calling this again leaves no old rows behind.
void TF_ProcessarContabilizacaoInconsistencia::fillGrid()
{
    // Clearing a QStandardItemModel drops its header labels too, which is why they are set again
    // on each fill.
    model_->clear();
    QStringList captions;
    for (const GridColumn& c : kGridColumns)
        captions << QString::fromUtf8(c.caption);
    model_->setHorizontalHeaderLabels(captions);
    const db::FormatSettings& fmt = db::FormatSettings::current();
    int rows = 0;
    for (Q_Inconsistencia.first(); !Q_Inconsistencia.eof(); Q_Inconsistencia.next(), ++rows) {
        QList<QStandardItem*> items;
        for (const GridColumn& c : kGridColumns) {
            const db::Field f = Q_Inconsistencia.fieldByName(QString::fromLatin1(c.field));
            // The day only: a time of day would not fit the column and means nothing here.
            const bool date = f.type() == db::FieldType::Date || f.type() == db::FieldType::DateTime;
            auto* item = new QStandardItem(date && !f.isNull() ? fmt.formatDate(f.asDayNumber()) : f.displayText());
            if (date)
                item->setTextAlignment(Qt::AlignCenter);
            if (f.type() == db::FieldType::Float || f.type() == db::FieldType::Integer)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The model takes ownership of the items, so nothing here deletes them.
        model_->appendRow(items);
    }
    Q_Inconsistencia.first();
    // The designed widths, widened where a value or a title would be cut.
    for (int i = 0; i < int(std::size(kGridColumns)); ++i) {
        if (kGridColumns[i].width == 0)
            continue;
        // The designed width acts as a minimum: with 69 for CHAVE, contents needing 90 give 90,
        // and contents needing 40 give 69. The column with width 0 is skipped and takes the
        // remaining space as the stretched last section.
        cxGrid1->resizeColumnToContents(i);
        cxGrid1->setColumnWidth(i, std::max(cxGrid1->columnWidth(i), kGridColumns[i].width));
    }
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Works on a copy, so the shared format settings stay unchanged. Clearing the number options
    // brings back group separators if they were switched off: 1234 rows read "1.234" in a
    // Brazilian locale.
    QLocale locale = fmt.locale;
    locale.setNumberOptions({});
    footerCount->setText(QStringLiteral("Total: ") + locale.toString(rows));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    Relatorio->settings.deviceType = report::DeviceType::Printer;
    Relatorio->print();
}

// Runs from the page header's beforePrint callback, not from the button handler. The control names
// must match those given in buildInconsistencyReport.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->layout().control<report::Label>(QStringLiteral("pplbEmpresa")).caption = sEmpresaContabil;
    Relatorio->layout().control<report::Label>(QStringLiteral("pplbPeriodo")).caption = sPeriodoContabil;
}

} // namespace forms
