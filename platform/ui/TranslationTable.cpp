#include "platform/ui/TranslationTable.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QWidget>

namespace ui {

TranslationTable::TranslationTable(QWidget* window) : QObject(window), window_(window) {}

void TranslationTable::bind(LanguageDispatcher* dispatcher)
{
    connect(dispatcher, &LanguageDispatcher::languageChanged, this, &TranslationTable::apply);
    apply(dispatcher->activeLanguage());
}

void TranslationTable::addProperty(const QString& objectName, const char* property, const QStringList& texts)
{
    entries_.push_back({objectName, QByteArray(property), texts});
}

void TranslationTable::addConstant(const QString& key, const QStringList& texts) { constants_.insert(key, texts); }

void TranslationTable::addMessageBoxTexts()
{
    const QStringList rows[][2] = {
        {{"Warning"}, {"Warning", "Advertencia", "Warning"}},
        {{"Error"}, {"Error", "Error", "Error"}},
        {{"Information"}, {"Information", QString::fromUtf8("Información"), "Information"}},
        {{"Confirm"}, {"Confirm", "Confirmar", "Confirm"}},
        {{"Yes"}, {"&Yes", QString::fromUtf8("&Sí"), "&Yes"}},
        {{"No"}, {"&No", "&No", "&No"}},
        {{"OK"}, {"OK", "OK", "OK"}},
        {{"Cancel"}, {"Cancel", "Cancelar", "Cancel"}},
        {{"Abort"}, {"&Abort", "&Abortar", "&Abort"}},
        {{"Retry"}, {"&Retry", "&Reintente", "&Retry"}},
        {{"Ignore"}, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {{"All"}, {"&All", "&Todo", "&All"}},
        {{"NoToAll"}, {"N&o to All", "N&o a todo", "N&o to All"}},
        {{"YesToAll"}, {"Yes to &All", QString::fromUtf8("Sí &a todo"), "Yes to &All"}},
        {{"Help"}, {"&Help", "&Ayudar", "&Help"}},
    };
    for (const auto& row : rows)
        addConstant(row[0].first(), row[1]);
}

void TranslationTable::apply(int language)
{
    language_ = language;
    if (!window_)
        return;
    for (const Entry& e : entries_) {
        QObject* target = e.objectName.isEmpty() ? static_cast<QObject*>(window_.data())
                                                 : window_->findChild<QObject*>(e.objectName);
        if (target && language - 1 < e.texts.size())
            target->setProperty(e.property.constData(), e.texts.at(language - 1));
    }
}

QString TranslationTable::constant(const QString& key) const
{
    const QStringList texts = constants_.value(key);
    return language_ - 1 < texts.size() ? texts.at(language_ - 1) : QString();
}

MessageRequest TranslationTable::translated(MessageRequest r) const
{
    if (r.caption.isEmpty()) {
        switch (r.type) {
        case MessageType::Warning: r.caption = constant("Warning"); break;
        case MessageType::Error: r.caption = constant("Error"); break;
        case MessageType::Information: r.caption = constant("Information"); break;
        case MessageType::Confirmation: r.caption = constant("Confirm"); break;
        }
    }
    const std::pair<int, const char*> buttons[] = {{Ok, "OK"},     {Cancel, "Cancel"}, {Yes, "Yes"},      {No, "No"},
                                                   {Abort, "Abort"}, {Retry, "Retry"},   {Ignore, "Ignore"}};
    for (const auto& [button, key] : buttons)
        if ((r.buttons & button) && constants_.contains(key))
            r.buttonTexts.insert(button, constant(key));
    return r;
}

} // namespace ui
