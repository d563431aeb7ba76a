// A window's translation component: its texts in the three languages, by
// component name and property, and named constants such as the captions and
// buttons of message boxes. It follows a language dispatcher.
#pragma once

#include "platform/ui/Prompts.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class QWidget;

namespace ui {

class LanguageDispatcher;

class TranslationTable : public QObject {
    Q_OBJECT
public:
    // The window whose components are translated; it also owns the table.
    explicit TranslationTable(QWidget* window);

    // Follows the dispatcher from now on, applying its active language.
    void bind(LanguageDispatcher* dispatcher);

    // objectName empty: the window itself. texts: Portuguese, Spanish, English.
    void addProperty(const QString& objectName, const char* property, const QStringList& texts);
    void addConstant(const QString& key, const QStringList& texts);
    // Adds the captions and button texts of the standard message boxes.
    void addMessageBoxTexts();

    int language() const { return language_; }
    void apply(int language);
    QString constant(const QString& key) const;
    // A message request with the caption of its type and the button texts
    // of the active language.
    MessageRequest translated(MessageRequest request) const;

private:
    struct Entry {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };
    QPointer<QWidget> window_;
    std::vector<Entry> entries_;
    QHash<QString, QStringList> constants_;
    int language_ = 1;
};

} // namespace ui
