// TF_Preview: construction of the window and its handlers.
#include "forms/preview/U_Preview.h"
#include "forms/preview/PreviewNavigation.h"

#include "platform/db/FormatSettings.h"
#include "platform/ui/ToolIcons.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

namespace forms {

// Builds the preview dialog in code and turns key presses, clicks and viewer signals into calls on
// one PageViewer. Report generation is lazy: a show clears Executed, and the first focus on the
// page-number box after that runs generate(). Page changes flow back from the viewer into the box,
// and leaving the box or pressing Enter sends its number to the viewer. Most handlers run through
// guarded(), which turns an exception into an error prompt. The report has to be attached before
// the window is shown, as Execute() does.
TF_Preview::TF_Preview(QWidget* parent, PreviewPrompts prompts) : QDialog(parent), prompts_(std::move(prompts))
{
    build();
}

TF_Preview::~TF_Preview()
{
    // The children outlive this part of the window: the page box loses the
    // focus while they are destroyed, and its exit handler must not run then.
    NumEdit1->disconnect(this);
    // OnKeyDown is a plain callback, so disconnect() does not reach it. Its lambda captures this
    // window and has to be dropped separately.
    NumEdit1->OnKeyDown = nullptr;
    // The viewer's handlers write to NumEdit1 and L_Status. The tool bar holding NumEdit1 is an
    // earlier child and is destroyed before the viewer, so a late signal would reach a deleted
    // widget.
    ppViewer1->disconnect(this);
}

// Panel2 becomes the button's parent, so it has to exist before the first call. The handler is a
// member pointer, which lets the four arrows share one guarded connection.
QToolButton* TF_Preview::arrowButton(const QString& name, Qt::ArrowType arrow, const QString& hint, void (TF_Preview::*handler)())
{
    auto* b = new QToolButton(Panel2);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setFixedSize(25, 25);
    b->setToolTip(hint);
    // Without this a click would take the focus from NumEdit1, and its exit handler would jump to
    // the number in the box before the arrow's own move.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    return b;
}

// The order matters: ToolBar1 and Panel2 come before the helpers that use them as parents, and the
// viewer before the Navigation that receives it. The signals of the page box, the viewer and the
// zoom list are connected last, so setting initial values such as page 1 runs no handler.
void TF_Preview::build()
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    resize(979, 692);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid palette(mid); }"));
    auto toolButton = [this](const QString& name, const QString& caption, const QString& hint, const QIcon& icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(icon);
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(65, 50);
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(b);
        return b;
    };
    B_Sair = toolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                        ui::toolIcon("application-exit", QStyle::SP_DialogCloseButton));
    B_Imprime = toolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                           ui::toolIcon("document-print", QStyle::SP_FileIcon));
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded([this] { B_ImprimeClick(); }); });
    ToolButton7 = ToolBar1->addSeparator();
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));

    Panel2 = new QFrame(ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(4, 1, 4, 1);
    paging->setSpacing(1);
    paging->addWidget(new QLabel(QStringLiteral("Paginação"), Panel2), 0, Qt::AlignHCenter);
    // The four arrows hug the page number: the panel does not spread them.
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(2);
    arrows->setSizeConstraint(QLayout::SetFixedSize);
    SpeedButton3 = arrowButton(QStringLiteral("SpeedButton3"), Qt::UpArrow, QStringLiteral("Primeira página"), &TF_Preview::SpeedButton3Click);
    SpeedButton4 = arrowButton(QStringLiteral("SpeedButton4"), Qt::LeftArrow, QStringLiteral("Página anterior"), &TF_Preview::SpeedButton4Click);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // Room for a four-digit page number with its thousands separator.
    NumEdit1->setFixedWidth(NumEdit1->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 12);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    // The separator is for display only. NumEdit1Exit() formats the value again without it before
    // parsing.
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    SpeedButton5 = arrowButton(QStringLiteral("SpeedButton5"), Qt::RightArrow, QStringLiteral("Próxima página"), &TF_Preview::SpeedButton5Click);
    SpeedButton6 = arrowButton(QStringLiteral("SpeedButton6"), Qt::DownArrow, QStringLiteral("Última página"), &TF_Preview::SpeedButton6Click);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4), static_cast<QWidget*>(NumEdit1),
                       static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(SpeedButton6)})
        arrows->addWidget(w);
    paging->addLayout(arrows);
    paging->setAlignment(arrows, Qt::AlignHCenter);
    Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ToolBar1->addWidget(Panel2);

    Panel3 = new QFrame(ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(4, 1, 4, 1);
    zoom->setSpacing(1);
    zoom->addWidget(new QLabel(QStringLiteral("Zoom"), Panel3), 0, Qt::AlignHCenter);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change() compares these texts literally, so a changed or translated item has
    // to be changed there as well. The first item has to stay the page-width one, because
    // FormShow() selects index 0.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});
    // As wide as its longest item in the window's font, never narrower than designed.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AdrockComboBox1->setMinimumWidth(std::max(124, AdrockComboBox1->sizeHint().width()));
    zoom->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(Panel3);
    root->addWidget(ToolBar1);

    ppViewer1 = new PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->pageColor = palette().color(QPalette::Base);
    ppViewer1->backgroundColor = palette().color(QPalette::Dark);
    ppViewer1->pageMargin = 30;
    // Matches the first item of the zoom list, so the list and the view agree when the window
    // opens.
    ppViewer1->setZoomMode(PageViewer::ZoomMode::PageWidth);
    Navigation = new PreviewNavigation(this, ppViewer1);
    // The layout receives Navigation, not the viewer, and gives it all the spare height. The tool
    // bar and the status panel have fixed heights.
    root->addWidget(Navigation, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    statusLayout->addWidget(L_Status);
    root->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto menuItem = [this](const QString& name, const QString& caption, const QKeySequence& key, void (TF_Preview::*handler)()) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        addAction(a); // the shortcuts work while the menu is closed
        connect(a, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return a;
    };
    Imprime1 = menuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), &TF_Preview::Imprime1Click);
    PopupMenu1->addSeparator();
    Irparapgina1 = menuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G), &TF_Preview::Irparapgina1Click);
    Zoom1 = menuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TF_Preview::Zoom1Click);
    PopupMenu1->addSeparator();
    Sair1 = menuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TF_Preview::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in this window's coordinates, while popup() expects screen
    // coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The result is carried out of the guarded lambda by reference. If the handler throws, as
    // Enter does on a number that does not fit, handled stays false and the key is reported as not
    // acted on.
    NumEdit1->OnKeyDown = [this](QKeyEvent* e) {
        bool handled = false;
        guarded([&] { handled = NumEdit1KeyDown(e); });
        return handled;
    };
    connect(NumEdit1, &TNumEdit::entered, this, [this] { guarded([this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { guarded([this] { NumEdit1Exit(); }); });
    connect(ppViewer1, &PageViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &PageViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    // activated fires when the user picks an item, even the one already shown, and not when code
    // sets the index.
    connect(AdrockComboBox1, &QComboBox::activated, this, [this] { guarded([this] { AdrockComboBox1Change(); }); });
}

// The definition can stay in this source file because the template is private and its calls are
// here. The message is read as UTF-8, which matches the toStdString() used in NumEdit1Exit(). When
// prompts_ has no showError, the exception ends here without a message.
template <class F>
void TF_Preview::guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (prompts_.showError)
            prompts_.showError(this, QString::fromUtf8(e.what()));
    }
}

// Only Navigation follows the dispatcher. The captions set in build() stay as they are, and the
// zoom handler relies on that for its comparisons.
void TF_Preview::bindLanguage(ui::LanguageDispatcher* dispatcher)
{
    Navigation->bindLanguage(dispatcher);
}

void TF_Preview::attach(report::Report* Report)
{
    ppViewer1->setReport(Report);
}

// Nothing here calls generate(). The show event resets Executed, and generation waits for the page
// box to receive the focus.
int TF_Preview::Execute(report::Report* Report)
{
    attach(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Resetting Executed on those would generate the report again at the next focus on
    // the page box.
    if (!event->spontaneous())
        FormShow();
}

void TF_Preview::FormShow()
{
    Executed = false;
    // With signals blocked, putting the list back to its first item does not count as a choice of
    // zoom.
    const QSignalBlocker block(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

// Executed stays true even if generate() throws, so entering the box again does not retry until
// FormShow() has cleared it.
void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    // Set first: a second focus while generating must not start another run.
    Executed = true;
    ppViewer1->generate();
}

// Also called directly for Enter, so the number can be applied without leaving the box.
void TF_Preview::NumEdit1Exit()
{
    QLocale l = db::FormatSettings::current().locale;
    // toInt() reads plain digits only. In a locale that groups with a dot, 1234 would become
    // "1.234" and fail, whereas without grouping it is "1234" and parses. The option is set on a
    // local copy, so the shared format settings keep theirs.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = l.toString(NumEdit1->Value(), 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    // Reached when the value has no int form: 3000000000 is formatted in full but exceeds
    // 2147483647, so ok is false. The throw relies on the caller being inside guarded().
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    // No range check is made here: 0 or a number beyond the last page is passed on as typed.
    ppViewer1->gotoPage(page);
}

bool TF_Preview::NumEdit1KeyDown(QKeyEvent* key)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out so that Ctrl+Home on the numeric keypad counts as Ctrl alone.
    // Ctrl+Shift+Home does not, and scrolls to the top of the page instead of going to the first
    // page.
    const bool ctrlAlone = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); return true;
    case Qt::Key_PageUp:
        // Scrolls within the page first and turns it only from the very top. With a single step of
        // 20 and a position of 150, the target is -50, which the bar clamps to 0; the next press
        // then goes to the prior page.
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->priorPage();
            // The maximum is read after the page change, so it is the one in force for the page
            // now shown.
            v->setValue(v->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        // A page that fits the view has value and maximum both 0, so each press turns the page. On
        // a longer one, position 950 of 1000 with a step of 20 is clamped to 1000 before the next
        // press turns it.
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ppViewer1->nextPage();
            v->setValue(0);
        }
        return true;
    case Qt::Key_Home:
        ctrlAlone ? ppViewer1->firstPage() : v->setValue(0);
        return true;
    case Qt::Key_End:
        ctrlAlone ? ppViewer1->lastPage() : v->setValue(v->maximum());
        return true;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); return true;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); return true;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); return true;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); return true;
    // Digits and other editing keys are not claimed, so a page number can still be typed.
    default: return false;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    // Selected, so that typing a page number replaces the one shown.
    if (NumEdit1->hasFocus())
        NumEdit1->selectAll();
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
    L_Status->repaint(); // visible while generation keeps the event loop busy
}

void TF_Preview::B_ImprimeClick()
{
    report::Report* r = ppViewer1->report();
    if (!r)
        return;
    // The report's own dialog answer wins; otherwise the window's prompt asks.
    const report::PrintDialogFn own = r->printDialog;
    // The lambda captures this window, so it may stay in the report only while print() runs.
    if (!own && prompts_.printDialog)
        r->printDialog = [this](QPrinter& printer, report::PageRange& range) { return prompts_.printDialog(this, printer, range); };
    // Restores the report's own function on every way out, including an exception from print().
    // Without it the report would keep a callback into a window that may be gone. When the report
    // had its own dialog, the same value is simply written back.
    struct Restore {
        report::Report* r;
        report::PrintDialogFn fn;
        ~Restore() { r->printDialog = fn; }
    } restore{r, own};
    ppViewer1->print();
}

void TF_Preview::Imprime1Click()
{
    // Going through the button keeps one path for menu, shortcut and click, and a disabled button
    // ignores click().
    B_Imprime->click();
}

void TF_Preview::Sair1Click()
{
    B_Sair->click();
}

void TF_Preview::Irparapgina1Click()
{
    // If the report has not been generated since the window was shown, this focus change also
    // starts generation through NumEdit1Enter().
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

// Items are told apart by text, not index. Anything but the three named ones is read as a
// percentage: "75%" loses its sign and becomes 75. "Tamanho Normal" and "100%" give the same zoom.
void TF_Preview::AdrockComboBox1Change()
{
    const QString item = AdrockComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomMode(PageViewer::ZoomMode::PageWidth);
    else if (item == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomMode(PageViewer::ZoomMode::WholePage);
    else if (item == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QString(item).remove(u'%').toInt());
    // The page box carries the navigation keys, so the focus returns there and the arrows scroll
    // the page again instead of changing the zoom item.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

} // namespace forms
