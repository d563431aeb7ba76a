// The language dispatcher: the active language of every translatable window
// of the module (1 Portuguese, 2 Spanish, 3 English).
#pragma once

#include <QObject>
#include <QStringList>

namespace ui {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kLanguageCount = 3;

    explicit LanguageDispatcher(QObject* parent = nullptr) : QObject(parent) {}

    static QStringList languages() { return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}; }
    int activeLanguage() const { return active_; }
    // A number outside 1 to 3 falls back to 1, the design language.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    int active_ = 1;
};

} // namespace ui
