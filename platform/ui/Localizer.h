// The localizer of the grid and editor controls: texts by resource name,
// loaded from an INI file that lists one language per section.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ui {

class Localizer {
public:
    // Reads the file; false when it cannot be read. Sections keep file order.
    bool load(const QString& path);
    QStringList languages() const { return order_; }
    // Selects a language by index from 0, clamped to the languages there are.
    void selectLanguage(int index);
    int languageIndex() const { return index_; }
    void setActive(bool on) { active_ = on; }
    bool isActive() const { return active_; }
    // The text for a resource in the selected language, or the built-in one.
    QString text(const QString& resource, const QString& builtIn) const;

private:
    QStringList order_;
    QHash<QString, QHash<QString, QString>> sections_;
    int index_ = -1;
    bool active_ = false;
};

} // namespace ui
