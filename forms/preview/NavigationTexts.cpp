// Texts of the preview's navigation, by component and property.
#include "forms/preview/NavigationTexts.h"

#include "platform/ui/TranslationTable.h"

namespace forms {

// Registers the texts of the preview's navigation in the given table, each as a triple told apart
// by position alone: Portuguese, Spanish, English. Constants go in under a plain key, the other
// texts under a component name and one of its properties.
void addNavigationTexts(ui::TranslationTable& t)
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    t.addConstant(u("Outline"), {u("Estrutura"), u("Estructura"), u("Outline")});
    t.addConstant(u("Pages"), {u("Páginas"), u("Páginas"), u("Pages")});
    // The %1 stays in the text for whoever shows it to fill in, so each translation must keep it.
    t.addConstant(u("NotFound"), {u("Texto não encontrado: \"%1\""), u("Texto no encontrado: \"%1\""), u("Text not found: \"%1\"")});
    // Filled with 3 and 12, the English text reads "Match 3 of 12".
    t.addConstant(u("Match"), {u("Ocorrência %1 de %2"), u("Coincidencia %1 de %2"), u("Match %1 of %2")});
    t.addProperty(u("edLocalizar"), "placeholderText",
                  {u("Localizar no relatório"), u("Buscar en el informe"), u("Find in the report")});
    t.addProperty(u("B_LocalizarAnterior"), "toolTip",
                  {u("Ocorrência anterior (Shift+Enter)"), u("Coincidencia anterior (Mayús+Intro)"), u("Previous match (Shift+Enter)")});
    t.addProperty(u("B_LocalizarProxima"), "toolTip",
                  {u("Próxima ocorrência (Enter)"), u("Siguiente coincidencia (Intro)"), u("Next match (Enter)")});
    t.addProperty(u("B_FecharLocalizar"), "toolTip", {u("Fechar a busca (Esc)"), u("Cerrar la búsqueda (Esc)"), u("Close the search (Esc)")});
    t.addProperty(u("Localizar1"), "text", {u("Localizar ..."), u("Buscar ..."), u("Find ...")});
}

} // namespace forms
