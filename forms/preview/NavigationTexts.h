// The texts of the preview's outline, page list and search bar in
// Portuguese, Spanish and English.
#pragma once

namespace ui {
class TranslationTable;
}

namespace forms {

// Properties of the search bar's widgets, and the constants "Outline",
// "Pages", "NotFound" (%1: the text sought) and "Match" (%1 of %2).
void addNavigationTexts(ui::TranslationTable& table);

} // namespace forms
