// Texts of the print-form base, by component and property.
#include "forms/print/PrintFormTexts.h"

#include "platform/ui/TranslationTable.h"

namespace forms {

// Each list holds the Portuguese, Spanish and English text in that order; a new entry must keep
// it, since nothing but the position tells the languages apart.
void addPrintFormTexts(ui::TranslationTable& t)
{
    // The literals hold accented letters such as the one in "relatório", so their bytes must be
    // read as UTF-8.
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    t.addProperty(QString(), "windowTitle", {u("Relatorio"), u("Reporte"), u("Report")});
    // In a button's text, & marks the next letter as its Alt shortcut, so "E&xit" answers to
    // Alt+X. Keep the marked letters distinct within one language.
    t.addProperty(u("B_Visualiza"), "text", {u("&Visualiza"), u("&Ver"), u("&View")});
    t.addProperty(u("B_Imprime"), "text", {u("&Imprime"), u("&Imprime"), u("&Print")});
    t.addProperty(u("B_Envia"), "text", {u("&Envia"), u("&Envia"), u("&Send")});
    t.addProperty(u("B_Sair"), "text", {u("&Sair"), u("&Salir"), u("E&xit")});
    t.addProperty(u("B_Visualiza"), "toolTip",
                  {u("Exibir o relatório em vídeo"), u("Vea el informe en video"), u("View the report on video")});
    t.addProperty(u("B_Imprime"), "toolTip", {u("Imprimir o relatório"), u("Imprimir el informe"), u("Print the report")});
    t.addProperty(u("B_Envia"), "toolTip", {u("Enviar E-mail"), u("Enviar correo"), u("Send E-mail")});
    t.addProperty(u("B_Sair"), "toolTip", {u("Fechar a janela"), u("Cierre la ventana"), u("Close the window")});
    t.addMessageBoxTexts();
}

} // namespace forms
