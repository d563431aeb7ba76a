#include "platform/ui/WindowPlaces.h"

#include "platform/io/UserFiles.h"
#include "platform/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace ui {

namespace {

QString& chosenFile()
{
    static QString file;
    return file;
}

QString key(const QString& user, const QString& window)
{
    // QSettings keys treat '/' as a group separator and '\\' specially.
    QString u = user.isEmpty() ? QStringLiteral("-") : user;
    u.replace(u'/', u'_').replace(u'\\', u'_');
    return u + u'/' + window + QStringLiteral("/geometry");
}

} // namespace

WindowPlaces::WindowPlaces() : file_(file()) {}

void WindowPlaces::setFile(const QString& file) { chosenFile() = file; }

QString WindowPlaces::file()
{
    if (!chosenFile().isEmpty())
        return chosenFile();
    return io::userSettingsFile(QStringLiteral("windows.conf"));
}

std::optional<QRect> WindowPlaces::saved(const QString& user, const QString& window) const
{
    const QSettings settings(file_, QSettings::IniFormat);
    const QVariant v = settings.value(key(user, window));
    if (v.typeId() != QMetaType::QRect || v.toRect().isEmpty())
        return std::nullopt;
    return v.toRect();
}

void WindowPlaces::save(const QString& user, const QString& window, const QRect& place)
{
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key(user, window), place);
    settings.sync();
}

void WindowPlaces::restore(QWidget& w, const QString& user) const
{
    const std::optional<QRect> place = saved(user, w.objectName());
    if (place)
        w.resize(place->size()); // a window of fixed size keeps its own
    const QScreen* home = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!home)
        return;
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    const QRect fallback = centredOn(home->availableGeometry(), w.size());
    const std::optional<QRect> wanted = place ? std::optional(QRect(place->topLeft(), w.size())) : std::nullopt;
    const QRect r = placeOnScreens(wanted, screens, fallback);
    if (r.size() != w.size())
        w.resize(r.size());
    w.move(r.topLeft());
}

void WindowPlaces::remember(const QWidget& w, const QString& user)
{
    const bool normal = !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const QRect place = normal ? QRect(w.pos(), w.size()) : w.normalGeometry();
    save(user, w.objectName(), place);
}

} // namespace ui
