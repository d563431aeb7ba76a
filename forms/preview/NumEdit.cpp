// Key filtering, value conversion and the unfocused display of TNumEdit.
#include "forms/preview/NumEdit.h"

#include "platform/db/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

namespace forms {

// Filters typed keys so that they build a signed decimal number, and paints that number formatted
// while the box has no focus. The text itself holds the plain form: setValue writes it, Value
// parses it, and paintEvent draws formattedText over an empty panel instead. keyPressEvent sends
// digits, the decimal point and the minus sign to their own methods, which edit text and cursor
// together. Leaving the box checks the range; a value outside it brings the focus back, and exited
// is emitted only when the value passes.
TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); })
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QChar TNumEdit::decimalPoint() const
{
    const QString p = db::FormatSettings::current().locale.decimalPoint();
    return p.isEmpty() ? QChar(u'.') : p[0];
}

double TNumEdit::Value() const
{
    const QString t = text();
    const QChar point = decimalPoint();
    QString plain;
    bool seenPoint = false;
    // Characters other than digits and the first decimal point are skipped, since pasted text does
    // not pass through the key filter. With a comma as the point, "-1.234,50" gives plain
    // "1234.50" and the result -1234.5; an empty text gives 0.
    for (QChar c : t) {
        if (c.isDigit())
            plain += c;
        else if (c == point && !seenPoint) {
            plain += u'.';
            seenPoint = true;
        }
    }
    const double v = plain.toDouble();
    return t.startsWith(u'-') ? -v : v;
}

void TNumEdit::setValue(double value)
{
    QString t = QString::number(value, 'f', decimals_);
    // QString::number writes a period and no group separators, so swapping that one character is
    // enough: 1234.5 with two decimals and a comma becomes "1234,50".
    t.replace(u'.', decimalPoint());
    setText(t);
    update();
}

QString TNumEdit::formattedText() const
{
    QLocale l = db::FormatSettings::current().locale;
    l.setNumberOptions(showSeparator_ ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    return l.toString(Value(), 'f', decimals_);
}

bool TNumEdit::event(QEvent* event)
{
    // Of the control-key combinations the box keeps only the clipboard ones;
    // the rest (Ctrl+Z among them) stay free for the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) && !key->matches(QKeySequence::Copy)
            && !key->matches(QKeySequence::Paste) && !key->matches(QKeySequence::Cut)) {
            // An ignored override tells Qt that the box does not claim the key, so a matching
            // shortcut can fire.
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    // The handler sees the key before any filtering; returning true swallows it.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString t = event->text();
    const int key = event->key();
    // Keys that are no characters (arrows, Home, Delete) and the keys the window
    // acts on (Enter, Esc, Tab) keep their usual meaning.
    if (t.isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QChar c = t[0];
    // Comma and period both count as the decimal point, whichever of them the current format uses.
    if (c.isDigit())
        typeDigit(c);
    else if (c == u',' || c == u'.')
        typeDecimalPoint();
    else if (c == u'-')
        toggleSign();
    else
        refuse();
}

void TNumEdit::typeDigit(QChar c)
{
    QString s = text();
    const int pos = cursorPosition();
    const bool selected = hasSelectedText();
    if (s.startsWith(u'-') && !selected && pos == 0)
        return refuse(); // nothing goes in front of the sign
    const int point = s.indexOf(decimalPoint());
    if (point >= 0 && !selected && pos > point && s.size() - point - 1 >= decimals_) {
        if (pos >= s.size())
            return refuse();
        // The decimals are full: the last one gives way to the typed digit.
        s.chop(1);
        // With two decimals, typing 9 right after the comma of "12,34" gives "12,3" and then
        // "12,93", with the cursor behind the 9.
        s.insert(pos, c);
        setText(s);
        setCursorPosition(pos + 1);
        return;
    }
    insert(QString(c));
}

void TNumEdit::typeDecimalPoint()
{
    if (decimals_ == 0)
        return refuse();
    const QChar p = decimalPoint();
    const int existing = text().indexOf(p);
    // A number has one point, so typing another just moves the cursor behind the first. If the
    // selection includes the point, it is about to be replaced and a new one may go in.
    if (existing >= 0 && !(hasSelectedText() && selectedText().contains(p))) {
        deselect();
        setCursorPosition(existing + 1);
        return;
    }
    if (hasSelectedText())
        del();
    QString s = text();
    const int pos = cursorPosition();
    s.insert(pos, p);
    // Cuts what would be too many decimals: a point typed after the 2 of "12345", with two
    // decimals, gives "12,345" and then "12,34".
    s.truncate(pos + 1 + decimals_);
    setText(s);
    setCursorPosition(pos + 1);
}

void TNumEdit::toggleSign()
{
    QString s = text();
    // With everything selected, as after entering the box, a minus starts a new negative number
    // instead of flipping the old one.
    if (hasSelectedText() && selectedText() == s && !s.isEmpty()) {
        setText(QStringLiteral("-"));
        return;
    }
    const int pos = cursorPosition();
    if (s.startsWith(u'-')) {
        s.remove(0, 1);
        setText(s);
        // The text has shifted by one character, so the cursor moves along with it but not below
        // 0.
        setCursorPosition(std::max(0, pos - 1));
    } else {
        s.prepend(u'-');
        setText(s);
        setCursorPosition(pos + 1);
    }
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    firstClick_ = true;
    emit entered();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const double v = Value();
    // Both limits at 0 mean no range check. With 0 and 100, a value of 150 is held back and 100
    // passes.
    if ((MinValue != 0 || MaxValue != 0) && (v < MinValue || v > MaxValue)) {
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            refuse();
        selectAll();
        // Taking the focus back inside its own focus-out confuses the focus chain; do it right after.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); selectAll(); });
        // Leaves before exited is emitted; the returning focus then goes through focusInEvent and
        // emits entered again.
        return;
    }
    firstClick_ = false;
    emit exited();
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // The base handler has just placed the cursor and dropped the selection made on focus-in, so
    // the first click selects everything again. Later clicks place the cursor as usual.
    if (firstClick_) {
        selectAll();
        firstClick_ = false;
    }
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // While editing, the plain text and cursor are painted by the base class, so group separators
    // never get in the way of typing.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(alignment()), formattedText());
}

} // namespace forms
