// TNumEdit: a one-line edit box for a number. Unfocused it shows the value
// formatted (decimals, thousands separators, alignment); focused it shows the
// plain fixed-point text and filters what is typed: digits, one decimal
// separator (comma and full stop both stand for the locale's), a sign toggle,
// and the clipboard keys.
#pragma once

#include <QLineEdit>
#include <functional>

namespace forms {


class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double value);
    int Decimals() const { return decimals_; }
    void setDecimals(int decimals) { decimals_ = std::max(0, decimals); update(); }
    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on) { showSeparator_ = on; update(); }
    // Both 0: no range check.
    double MinValue = 0;
    double MaxValue = 0;

    // Runs when leaving is refused because the value is out of range; none: a beep.
    std::function<void(TNumEdit&)> OnOutOfRange;
    // Sees every key first; returning true consumes it (the window's key-down handler).
    std::function<bool(QKeyEvent*)> OnKeyDown;
    std::function<void()> beep;

    // The text shown while the box does not have the focus.
    QString formattedText() const;

signals:
    void entered(); // the box got the focus
    void exited();  // the box lost the focus with an acceptable value

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QChar decimalPoint() const;
    void typeDigit(QChar c);
    void typeDecimalPoint();
    void toggleSign();
    void refuse() { if (beep) beep(); }

    int decimals_ = 2;
    bool showSeparator_ = true;
    bool firstClick_ = false;
};

} // namespace forms
