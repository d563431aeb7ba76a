// The report-filter lookup dialog.
#include "lookup/PesquisaGlobal5Report.h"

#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <stdexcept>

namespace lookup {

namespace {

PesquisaDialog::Generation reportGeneration()
{
    PesquisaDialog::Generation g;
    g.comparisons = comparisons();
    g.hideRowId = false;
    // A sorting set by replaceSorting erases everything from the ORDER BY marker on, which would
    // take the active-flag line with it.
    g.titleSorts = false; // the active-flag line follows the sorting marker
    return g;
}

QToolButton* stripButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

// Puts the parameter record back to its defaults when Open is left, by return or by exception, so
// one lookup's settings do not reach the next.
struct ResetOnExit {
    TF_PesquisaGlobal5Report& dialog;
    ~ResetOnExit() { dialog.ReiniciaParametros(); }
};

struct Flag {
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
};

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : PesquisaDialog("F_PesquisaGlobal5Report", {526, 380}, reportGeneration(), parent), B_Localiza(searchButton),
      cxGrid1(DBGrid1), pnlAtivo(new QWidget(this)), chkAtivos(new QCheckBox(QStringLiteral("Ativos"), pnlAtivo)),
      chkInativos(new QCheckBox(QStringLiteral("Inativos"), pnlAtivo)), pnlMultiplasSelecao(new QWidget(this))
{
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    QPalette p = cxGrid1->palette();
    p.setColor(QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(p);

    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkAtivos->setChecked(true);
    auto* activeRow = new QHBoxLayout(pnlAtivo);
    activeRow->setContentsMargins(4, 0, 4, 0);
    activeRow->addWidget(chkAtivos);
    activeRow->addWidget(chkInativos);
    activeRow->addStretch();

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = stripButton(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("✔"),
                                    QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = stripButton(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("✘"),
                                   QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = stripButton(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("⇄"),
                                    QStringLiteral("Inverter Seleção"));
    auto* tickRow = new QHBoxLayout(pnlMultiplasSelecao);
    tickRow->setContentsMargins(4, 2, 4, 2);
    tickRow->addWidget(b_SelecionarTodos);
    tickRow->addWidget(b_DesmarcarTodos);
    tickRow->addWidget(b_InverterSelecao);
    tickRow->addStretch();

    auto* main = static_cast<QVBoxLayout*>(layout());
    // The cast relies on the base dialog having a vertical box layout. The active-flag row goes
    // directly below the search panel and the tick buttons go to the end.
    main->insertWidget(main->indexOf(Panel1) + 1, pnlAtivo);
    main->addWidget(pnlMultiplasSelecao);

    // The clicked signal comes from the user's action and not from setChecked, so FormShow can
    // reset both boxes without starting a search for each.
    onSignal(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    onSignal(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    onSignal(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    onSignal(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    onSignal(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    ReiniciaParametros();
}

// Wraps the caller's statement under the alias T. For a condition on NOME and active rows only,
// the lines after the wrapped text are the WHERE marker, the WHERE line, the ORDER BY marker and "
// AND ATIVO = 1 ". That last line begins with AND, so it needs a condition line before it.
QStringList TF_PesquisaGlobal5Report::statementLines(const QString& conditionLine, const QString& active) const
{
    QStringList lines{QStringLiteral("SELECT T.*  FROM (")};
    lines += parametrosPesquisa.Sql.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    lines << QStringLiteral(") T ") << QLatin1String(kWhereMarker);
    if (!conditionLine.isEmpty())
        lines << conditionLine;
    lines << QLatin1String(kOrderByMarker);
    // The test is for null, not for empty: an empty text from activeLine() still adds a blank
    // line, while a null one adds nothing.
    if (!active.isNull())
        lines << active;
    return lines;
}

// Opens the statement without condition or flag line, so that setUpGrid can read the column names
// and count. Parameters of an earlier search are dropped because this text names none of them.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query.close();
    Query.clearParams();
    Query.setLines(statementLines({}, {}));
    openQuery();
}

QString TF_PesquisaGlobal5Report::activeLine() const
{
    // isVisibleTo asks whether the panel would show along with the dialog, so the answer is
    // already right before the dialog itself is on screen.
    if (!pnlAtivo->isVisibleTo(this))
        return {};
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        return QStringLiteral(" AND ") + activeField_ + QStringLiteral(" = 1 ");
    if (chkInativos->isChecked() && !chkAtivos->isChecked())
        return QStringLiteral(" AND ") + activeField_ + QStringLiteral(" = 0 ");
    // With both boxes checked no restriction is needed, and the result is empty but not null.
    return QStringLiteral("");
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // The guards run in reverse order: the query is closed first, then the parameters are reset.
    // The reference p and the ResultField read by chosenCodes therefore keep the caller's values
    // until the result has been built.
    ResetOnExit reset{*this};
    CloseOnExit close{Query};
    const TParametrosPesquisa& p = parametrosPesquisa;
    multiple_ = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multiple_);

    activeField_ = p.nomeCampoAtivo;
    // Without a named flag column, ATIVO is assumed when the statement's text contains it in any
    // letter case. If activeField_ stays empty, the check boxes are hidden and no flag line is
    // added.
    if (activeField_.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        activeField_ = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!activeField_.isEmpty());

    // The query must be open before setUpGrid, which takes its checks, column indexes and search
    // list from the result.
    MontaConsulta();
    setUpGrid();
    setTag(1);
    if (!runModal())
        return std::nullopt;
    return chosenCodes();
}

void TF_PesquisaGlobal5Report::setUpGrid()
{
    const int fields = Query.fieldCount();
    // The rest of the class treats field 0 as the tick column, so any other first column is
    // refused before the dialog is shown.
    if (multiple_ && (fields == 0 || Query.columnName(0).toUpper() != QLatin1String("SEL")))
        throw std::runtime_error("A lookup with ticks needs the statement's first column to be SEL");
    // The tick column does not count towards the limit: ten fields pass with ticks, nine without.
    if (fields - (multiple_ ? 1 : 0) > kReportGridColumns)
        throw std::runtime_error("The lookup's statement has more columns than its grid");

    searchButton->setVisible(true);
    Panel1->setVisible(true);
    menu.Pesquisar1->setEnabled(true);

    // Both field numbers are set before reload, so the views read the new result with the right
    // tick and flag columns. -1 switches either feature off.
    DataSource1.setTickField(multiple_ ? 0 : -1);
    DataSource1.setActiveField(activeField_.isEmpty() ? -1 : Query.fieldIndex(activeField_));
    DataSource1.reload();
    QueryAfterOpen();

    QComboBox* columns = Panel1->ComboBox1;
    columns->clear();
    // The flag column is not offered for searching, and with ticks the leading SEL entry is
    // removed afterwards. For SEL, CODIGO, ATIVO, NOME the list is CODIGO, NOME.
    for (int i = 0; i < fields; ++i)
        if (Query.columnName(i).toUpper() != activeField_.toUpper())
            columns->addItem(Query.columnName(i));
    // The grid's GridFit sizes the columns to the new result.
    if (multiple_)
        columns->removeItem(0);
    // DefaultField counts from 1 in this shortened list, so 2 selects index 1, which is NOME in a
    // list of CODIGO, NOME. DefaultOperator 3 likewise selects index 2, "Contendo".
    columns->setCurrentIndex(parametrosPesquisa.DefaultField - 1);
    Panel1->ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator - 1);
    Word_SearchChange();
}

void TF_PesquisaGlobal5Report::QueryAfterOpen()
{
    // The active flag only colours the rows.
    for (int i = 0; i < Query.fieldCount(); ++i)
        cxGrid1->setColumnHidden(i, !activeField_.isEmpty() && Query.columnName(i).toUpper() == activeField_.toUpper());
}

void TF_PesquisaGlobal5Report::FormShow()
{
    PesquisaDialog::FormShow();
    // The dialog opens on active rows only, whatever was checked when it was last used. The search
    // below reads these boxes, so they are set first.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The modal loop has not started: a single row must not close the
    // dialog, and several rows only end this step.
    setSearchMayClose(false);
    // The destructor allows closing again even when the search throws; otherwise later searches
    // would keep the restriction.
    struct Back {
        TF_PesquisaGlobal5Report& d;
        ~Back() { d.setSearchMayClose(true); }
    } back{*this};
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With the flag in use, both boxes off would describe no rows, so the user is asked for at
    // least one.
    if (pnlAtivo->isVisibleTo(this) && !chkAtivos->isChecked() && !chkInativos->isChecked())
        ui::refuse(ui::MessageType::Information, QString::fromUtf8(kBothUnchecked));
    WaitCursor wait;
    // Typing "sil" for NOME with "Contendo" and the upper-case option gives WHERE Upper("NOME")
    // LIKE :PESQUISA_VALOR, with %SIL% as the value to bind.
    const Condition condition =
        searchCondition(Panel1->ComboBox1->currentText(), Panel1->caseOption(), Panel1->ComboBox2->currentText(),
                        Panel1->Word_Search->text());
    // A new text discards the previous condition and every tick.
    Query.setLines(statementLines(condition.line, activeLine()));
    Query.setString(QLatin1String(kSearchParam), condition.value);
    openQuery();
    finishSearch();
}

template <class F>
void TF_PesquisaGlobal5Report::retick(F newState)
{
    const int rows = DataSource1.rowCount();
    if (rows == 0 || !multiple_)
        return;
    // recNo counts from 1 and moveTo from 0. Without a current row this is -1, and the query is
    // not moved back.
    const int current = Query.recNo() - 1;
    for (int row = 0; row < rows; ++row)
        DataSource1.setTicked(row, newState(DataSource1.isTicked(row)));
    if (current >= 0)
        Query.moveTo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    retick([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    retick([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    retick([](bool ticked) { return !ticked; });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    const int row = syncCurrentRow();
    if (row < 0)
        return;
    // The row is ticked, never toggled, so double-clicking one that is already ticked still
    // returns it along with the other ticked rows.
    if (multiple_)
        DataSource1.setTicked(row, true);
    B_OKClick();
}

QStringList TF_PesquisaGlobal5Report::chosenCodes()
{
    QStringList codes;
    const int rows = Query.isOpen() ? Query.recordCount() : 0;
    const int result = parametrosPesquisa.ResultField;
    if (multiple_) {
        // Field numbers count SEL as 0, so ResultField names the data column.
        if (rows == 1) {
            // A single row is taken whether or not it is ticked, so the user need not tick the
            // only choice.
            Query.first();
            codes << Query.field(result).asString();
            return codes;
        }
        // Codes come out in row order. With several rows and no tick the list is empty, which
        // differs from the nothing that Open returns on a cancel.
        for (int row = 0; row < rows; ++row)
            if (DataSource1.isTicked(row)) {
                Query.moveTo(row);
                codes << Query.field(result).asString();
            }
        return codes;
    }
    // There is no SEL column here, so ResultField 1 is field 0. Without a current row the list
    // stays empty.
    if (syncCurrentRow() >= 0)
        codes << Query.field(result - 1).asString();
    return codes;
}

} // namespace lookup
