// The texts of the print-form base in Portuguese, Spanish and English, and
// the captions and buttons of its message boxes.
#pragma once

namespace ui {
class TranslationTable;
}

namespace forms {


void addPrintFormTexts(ui::TranslationTable& table);

} // namespace forms
