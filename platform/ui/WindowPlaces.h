// The places where the user left the module's windows, per user, in
// windows.conf beside the module's other settings (est03/ under the user's
// configuration folder). A window opens where it was closed, kept on the
// screens there are now; nothing remembered opens it centred on its screen.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace ui {

class WindowPlaces {
public:
    // The file of the process: windows.conf in the module's settings folder,
    // unless setFile chose another.
    WindowPlaces();
    explicit WindowPlaces(QString file) : file_(std::move(file)) {}
    // Where the process keeps the places from now on (tests keep theirs apart).
    static void setFile(const QString& file);
    static QString file();

    // The frame's top-left corner and the client size window had when the
    // user closed it; nothing when none was kept or the entry is unreadable.
    std::optional<QRect> saved(const QString& user, const QString& window) const;
    void save(const QString& user, const QString& window, const QRect& place);

    // Moves (and, when its size may change, sizes) w to its remembered place
    // on the screens there are, or centres it on its screen. Call it when w
    // is about to show, once its layout has set its size.
    void restore(QWidget& w, const QString& user) const;
    // Remembers w's place as it is now (its normal place when maximised).
    void remember(const QWidget& w, const QString& user);

private:
    QString file_;
};

} // namespace ui
