// Key preview: the window sees each key pressed in any of its controls before
// the focused control does, as the old toolkit's KeyPreview did. The filter
// follows controls added later.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace forms {


class KeyPreview : public QObject {
public:
    // handler: true consumes the key, false lets the focused control have it.
    using Handler = std::function<bool(QWidget* focused, QKeyEvent* key)>;
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    QWidget* window_;
    Handler handler_;
};

} // namespace forms
