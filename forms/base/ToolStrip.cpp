// The tool bar strip. The row is a plain frame rather than a QToolBar so that
// a button can be hidden with setVisible like any other control.
#include "forms/base/ToolStrip.h"

#include "platform/ui/ToolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Builds the white strip and fills its row with buttons and dividers. The constructor stacks a top
// margin, the button row and a bevel line inside Panel_ToolBar, and ends the row with a stretch.
// addButton and addDivider insert just before that stretch, so items stay on the left in the order
// of the calls. The widgets belong to their Qt parents, which is why plain pointers are enough
// here.
QFrame* whitePanel(const QString& name, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // A child widget normally lets its parent's background show through; with this set it fills
    // itself with the palette's Window colour, made white below.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::white);
    f->setPalette(p);
    return f;
}

// One row of the icon table: the button name to match, then the two icon choices handed on to
// ui::toolIcon.
struct ButtonGlyph {
    const char* button;
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// By button name, case-insensitively: the print form says B_Imprime, the
// consult form b_imprime.
constexpr ButtonGlyph kGlyphs[] = {
    {"B_Sair", "application-exit", QStyle::SP_DialogCloseButton},
    {"B_Visualiza", "document-print-preview", QStyle::SP_FileDialogContentsView},
    {"B_Imprime", "document-print", QStyle::SP_FileIcon},
    {"B_Exportar", "document-save-as", QStyle::SP_DialogSaveButton},
    {"B_Envia", "mail-send", QStyle::SP_ArrowForward},
    {"B_Localiza", "edit-find", QStyle::SP_FileDialogContentsView},
    {"b_detalhe", "document-properties", QStyle::SP_FileDialogInfoView},
    {"b_grafico", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
};

QIcon glyphFor(const QString& name)
{
    // A name that is not in the table gets a null icon, so the button shows its caption alone.
    for (const ButtonGlyph& g : kGlyphs)
        if (name.compare(QLatin1String(g.button), Qt::CaseInsensitive) == 0)
            return ui::toolIcon(g.theme, g.fallback);
    return {};
}

} // namespace

ToolStrip::ToolStrip(QWidget* window)
{
    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), window);
    // The fixed heights have to add up: 5 for the margin, 40 + 2 for the row and 3 for the bevel
    // make the 50 of kHeight. Change them together.
    Panel_ToolBar->setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whitePanel(QStringLiteral("ToolBar1"), Panel_ToolBar);
    ToolBar1->setFixedHeight(kButtonHeight + 2);
    row_ = new QHBoxLayout(ToolBar1);
    row_->setContentsMargins(2, 0, 2, 0);
    row_->setSpacing(5);
    row_->addStretch(1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    column->addWidget(Panel_TopToolBar);
    column->addWidget(ToolBar1);
    column->addWidget(Bevel_Panel);
}

QToolButton* ToolStrip::addButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(glyphFor(name));
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    b->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: navy; }"));
    b->setFocusPolicy(Qt::NoFocus); // a tool button never takes the focus from the field being edited
    // The stretch is the last item, at count() - 1. With the stretch alone the count is 1 and the
    // first button goes in at 0; the next one goes in at 1.
    row_->insertWidget(row_->count() - 1, b);
    return b;
}

QFrame* ToolStrip::addDivider(const QString& name)
{
    auto* d = new QFrame(ToolBar1);
    d->setObjectName(name);
    d->setFrameShape(QFrame::VLine);
    d->setFrameShadow(QFrame::Sunken);
    d->setFixedHeight(kButtonHeight);
    row_->insertWidget(row_->count() - 1, d);
    return d;
}

} // namespace forms
