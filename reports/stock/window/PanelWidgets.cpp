// The panel's small controls.
#include "reports/stock/window/PanelWidgets.h"

#include "reports/stock/window/DatePopup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace stock {

// Each validator is made a child of the edit, which frees it, since setValidator() does not take
// ownership.
void setInputRule(QLineEdit* edit, Input rule)
{
    switch (rule) {
    case Input::Free: edit->setValidator(nullptr); break;
    case Input::Digits:
        // The star also accepts an empty text, so the field can be cleared. The whole text is
        // tested, so pasting "12a" is refused.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        break;
    case Input::DigitsAndMinus:
        // Last in the brackets, the minus is a plain character. It may stand anywhere and repeat,
        // so "1-2" and "--" both pass.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), edit));
        break;
    }
}

QToolButton* lookupButton(QWidget* parent, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisar (F3)"));
    b->setFocusPolicy(Qt::NoFocus); // F3 in the field reaches it; Tab skips it
    return b;
}

QLabel* descriptionLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    // A text such as "<Todas>" looks like a tag; automatic detection could take it for rich text
    // and show nothing.
    l->setTextFormat(Qt::PlainText);
    // Measured after the font is set, so the width is that of the bold text.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("<Sem Contrato>")));
    return l;
}

DateField::DateField(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    // The mask supplies the slashes and takes digits only, with "_" for blanks; it does not check
    // that the date exists.
    setInputMask(QStringLiteral("99/99/9999;_"));
    // The button is the field's sibling, for the panel's row to place; a
    // field without a parent keeps it as its own child.
    calendarButton_ = new QToolButton(parent ? parent : this);
    calendarButton_->setObjectName(name + QStringLiteral("_calendario"));
    calendarButton_->setIcon(calendarIcon());
    calendarButton_->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    calendarButton_->setFocusPolicy(Qt::NoFocus);
    calendarButton_->setEnabled(isEnabled());
    connect(calendarButton_, &QToolButton::clicked, this, &DateField::openCalendar);
}

// As the button is normally a sibling, disabling the field does not reach it; the state is passed
// on here.
void DateField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        calendarButton_->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

void DateField::openCalendar()
{
    // The button stays enabled beside a read-only field, so that case has to be stopped here.
    if (!isEnabled() || isReadOnly())
        return;
    // Made at the first opening and reused; a picked day comes back through enter().
    if (!popup_)
        popup_ = new DatePopup(this, [this](const QDate& day) { enter(day); });
    setFocus(Qt::PopupFocusReason);
    popup_->open(date().value_or(QDate::currentDate()));
}

void DateField::enter(const QDate& day)
{
    // The day goes in as keys would put it: through the mask, marking the
    // field edited, so that whatever watches typing sees the same.
    setFocus(Qt::OtherFocusReason);
    // With everything selected, the insertion replaces the old date from the first position
    // instead of starting at the cursor.
    selectAll();
    // Digits only, since the mask already holds the slashes: 5 March 2024 goes in as "05032024"
    // and reads 05/03/2024.
    insert(day.toString(QStringLiteral("ddMMyyyy")));
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    // Alt must be the only modifier; other combinations go to the line edit.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        openCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Unfinished and impossible dates both give nullopt: "31/02/2024" fills the mask but is no date.
std::optional<QDate> DateField::date() const
{
    const QDate d = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Unlike enter(), setText() leaves the field unmarked as edited and emits no textEdited.
void DateField::setDate(const std::optional<QDate>& date)
{
    if (date)
        setText(date->toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}

QSize DateField::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    // One digit more than a date needs, leaving room for the cursor.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    s.setWidth(text + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    return s;
}

ListMemo::ListMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would put a tab character into a value.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void ListMemo::appendLines(const QStringList& values)
{
    QString text = toPlainText();
    for (const QString& v : values) {
        // Adds a break only where one is missing: "A" with B and C becomes three lines, with no
        // blank line first and none left at the end. Duplicates are kept.
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        text += v;
    }
    setPlainText(text);
}

// Asks for three lines of text plus frame and margins, but not less than the minimum height.
QSize ListMemo::sizeHint() const
{
    const int lines = fontMetrics().lineSpacing() * 3 + 2 * frameWidth() + 2 * int(document()->documentMargin());
    return {QPlainTextEdit::sizeHint().width(), std::max(lines, minimumSizeHint().height())};
}

void ListMemo::keyPressEvent(QKeyEvent* event)
{
    // Modifiers are not looked at, so Shift+Enter also moves on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

RadioGroup::RadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items)
    : QGroupBox(title, parent), buttons_(this)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The translation table finds the buttons by these names.
        b->setObjectName(name + QStringLiteral("_%1").arg(i));
        // The id is the item's position, which is what itemIndex() and the clicked signal then
        // report.
        buttons_.addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch(1);
    // idClicked comes from clicks only, so setItemIndex() changes the choice without emitting
    // clicked.
    connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

// Gives -1 while no button is checked, as in a new group.
int RadioGroup::itemIndex() const { return buttons_.checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    // An index without a button changes nothing, so -1 does not clear the choice.
    if (QAbstractButton* b = buttons_.button(index))
        b->setChecked(true);
}

} // namespace stock
