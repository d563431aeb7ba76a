// The first-generation single-choice lookup dialog.
#include "lookup/PesquisaGlobal.h"

#include "lookup/SearchText.h"

#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup {

namespace {
const QString kParam = QStringLiteral("WordSearch");
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
void run(const std::function<void()>& handler) { ui::Application::instance().dispatch(handler); }

// Where the outermost ORDER BY starts, or -1: the last one whose tail closes
// no parenthesis it did not open (so not one inside a sub-select).
qsizetype outerOrderBy(const QString& text)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype found = -1;
    auto it = orderBy.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        int depth = 0;
        bool outer = true;
        for (qsizetype i = m.capturedEnd(); i < text.size() && outer; ++i) {
            if (text[i] == u'(')
                ++depth;
            else if (text[i] == u')' && --depth < 0)
                outer = false;
        }
        if (outer)
            found = m.capturedStart();
    }
    return found;
}
} // namespace

QString toggledSorting(const QString& text, const QString& column)
{
    const QString quoted = quoteIdentifier(column);
    const QString ascending = QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */");
    const bool descending = text.contains(ascending, Qt::CaseInsensitive);
    QString base = text;
    const qsizetype at = outerOrderBy(base);
    if (at >= 0)
        base.truncate(at);
    while (base.endsWith(u' ') || base.endsWith(u'\n') || base.endsWith(u'\r'))
        base.chop(1);
    return base + (descending ? QStringLiteral(" order by ") + quoted + QStringLiteral(" DESC /* ORDER DESC */")
                              : ascending);
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : QDialog(parent), Panel_ToolBar(new ToolStrip(this)), Panel1(new QWidget(this)),
      Word_Search(new QLineEdit(Panel1)), RadioConteudo(new QRadioButton(QStringLiteral("Conteúdo"), Panel1)),
      RadioIniciado(new QRadioButton(QStringLiteral("Iniciado por"), Panel1)),
      RadioFinalizado(new QRadioButton(QStringLiteral("Finalizado por"), Panel1)),
      B_Pesquisa(new QToolButton(Panel1)), DBGrid1(new QTableView(this)), menu(this)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);
    B_OK = Panel_ToolBar->addButton("B_OK", QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->addButton("B_Cancela", QStringLiteral("&Cancela"));

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioConteudo->setChecked(true);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->addWidget(Word_Search, 1);
    panel->addWidget(RadioConteudo);
    panel->addWidget(RadioIniciado);
    panel->addWidget(RadioFinalizado);
    panel->addWidget(B_Pesquisa);

    setUpGrid(DBGrid1, &DataSource1);
    stackLookupWindow(this, Panel_ToolBar, Panel1, DBGrid1);
    Word_Search->installEventFilter(this);

    onSignal(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    onSignal(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    onSignal(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    onSignal(menu.Pesquisar1, &QAction::triggered, this, [this] { B_PesquisaClick(); });
    onSignal(menu.OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    onSignal(menu.Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    onSignal(DBGrid1, &QTableView::doubleClicked, this, [this] { B_OKClick(); });
    ui::onEvent(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { DBGrid1TitleClick(Query.columnName(section)); });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QString TF_PesquisaGlobal::pattern() const
{
    const QString v = Word_Search->text().trimmed().toUpper();
    if (RadioIniciado->isChecked())
        return v + u'%';
    if (RadioFinalizado->isChecked())
        return u'%' + v;
    return u'%' + v + u'%';
}

void TF_PesquisaGlobal::openQuery()
{
    try {
        Query.open();
    } catch (...) {
        DataSource1.reload();
        throw;
    }
    DataSource1.reload();
    if (DataSource1.rowCount() > 0)
        DBGrid1->setCurrentIndex(DataSource1.index(0, 0));
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    WaitCursor wait;
    if (Query.hasParam(kParam))
        Query.setString(kParam, pattern());
    Query.close();
    openQuery();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString& fieldName)
{
    if (fieldName.isEmpty())
        return;
    WaitCursor wait;
    const QStringList old = Query.lines();
    Query.setText(toggledSorting(old.join(QStringLiteral("\n")), fieldName));
    try {
        openQuery();
    } catch (const std::exception&) {
        ui::showMessage(ui::MessageType::Error, QString::fromUtf8(kSortFailed));
        Query.setLines(old);
        openQuery();
    }
}

db::Value TF_PesquisaGlobal::Open()
{
    struct Close {
        db::Query& q;
        ~Close() { q.close(); }
    } close{Query};
    results_.clear();
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    menu.Pesquisar1->setEnabled(WordSearch);
    const int result = ui::prompts().execDialog(*this);
    hide();
    if (result != Accepted || !Query.isOpen() || DataSource1.rowCount() == 0)
        return {};
    const QModelIndex current = DBGrid1->currentIndex();
    Query.moveTo(current.isValid() ? current.row() : 0);
    for (int i = 0; i < Query.fieldCount(); ++i)
        results_ << Query.currentValue(i);
    return GetResults(ResultField);
}

db::Value TF_PesquisaGlobal::GetResults(int column) const { return results_.value(column - 1); }

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first list comes from a search with the empty box: unfiltered.
    run([this] {
        if (WordSearch)
            Word_Search->setFocus();
        else
            DBGrid1->setFocus();
        B_PesquisaClick();
    });
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event->key()))
        run([this] { B_OKClick(); });
    else if (event->key() == Qt::Key_Escape)
        run([this] { B_CancelaClick(); });
    else if (event->key() == Qt::Key_F3 && menu.Pesquisar1->isEnabled())
        run([this] { B_PesquisaClick(); });
    else
        return QDialog::keyPressEvent(event);
    event->accept();
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress
        && isEnter(static_cast<QKeyEvent*>(event)->key())) {
        run([this] {
            B_PesquisaClick();
            DBGrid1->setFocus();
        });
        return true;
    }
    if (watched == Word_Search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && moveIntoGrid(DBGrid1))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
