// Enter-as-Tab: in an edit, Enter moves on to the next field; in a grid it
// moves to the next column, wrapping to the first; in a multi-line text box
// it makes a new line. Installed on a window as an event filter.
#pragma once

#include <QObject>

namespace ui {

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Handles Enter for the focused widget; true when it was consumed.
    static bool handleEnter(QWidget* focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
