// Debian ships Qt's catalogues in qt6-translations-l10n; the file names are
// Qt's own (qtbase_pt_BR, not qtbase_pt, which does not exist).
#include "platform/ui/QtTranslations.h"

#include "platform/ui/Prompts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace ui {

namespace {

int installed = 1;

const char* catalogue(int language)
{
    switch (language) {
    case 2: return "qtbase_es";
    case 3: return "qtbase_en";
    default: return "qtbase_pt_BR";
    }
}

std::unique_ptr<QTranslator>& current()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool installQtTranslations(int language)
{
    if (language < 1 || language > 3)
        language = 1;
    installed = language;
    auto& translator = current();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    auto next = std::make_unique<QTranslator>();
    if (!next->load(QString::fromLatin1(catalogue(language)), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
    return true;
}

int qtTranslationsLanguage() { return installed; }

QString messageTitle(MessageType type)
{
    // Portuguese, Spanish, English: the words the old toolkit's boxes used.
    static const char* const titles[4][3] = {
        {"Aviso", "Advertencia", "Warning"},
        {"Erro", "Error", "Error"},
        {"Informação", "Información", "Information"},
        {"Confirmação", "Confirmación", "Confirm"},
    };
    int row = 0;
    switch (type) {
    case MessageType::Warning: row = 0; break;
    case MessageType::Error: row = 1; break;
    case MessageType::Information: row = 2; break;
    case MessageType::Confirmation: row = 3; break;
    }
    return QString::fromUtf8(titles[row][installed - 1]);
}

} // namespace ui
