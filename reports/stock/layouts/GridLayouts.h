// The twelve layouts that print the stock grid, as data: each row names the
// layout, its titles, its groups with their break fields and header items,
// its columns (caption, column group, field, format, position, size,
// blank-when-zero, repeated-value suppression) and its label lists. One
// builder (GridBuilder) turns a row into a layout.
#pragma once

#include "reports/stock/core/Variants.h"
#include "reports/stock/layouts/HeaderHandlers.h"
#include "reports/stock/layouts/LabelLists.h"

#include <vector>

namespace stock {

enum class ColumnFormat { AsReturned, Count, Weight, Average2, Average1, FieldDate };
enum class Heading { None, NaoEnderecadas, Enderecadas, Total };

struct GridColumn {
    QString caption;
    Heading heading = Heading::None;
    QString field;
    ColumnFormat format = ColumnFormat::AsReturned;
    double left = 0;  // mm from the left margin
    double width = 0;
    bool blankWhenZero = false;
    bool suppressRepeated = false;
    bool total = false; // summed in the group footers and the summary
    report::Align align = report::Align::Left;
    double pointSize = 0; // 0: the layout's detail size
    QString name;         // the control's name where a handler addresses it
};

// A label or data text of a group header.
struct GroupItem {
    QString caption; // a label, or
    QString field;   // a data text of this field
    double left = 0;
    double width = 0;
    bool bold = true;
    report::Align align = report::Align::Left;
    bool memo = false; // a data memo that wraps at any character
    QString name;      // the control's name (a group may break on its text)
};

struct GridGroup {
    QString name;
    QString breakField;
    QString breakControl; // breaks on the printed text of this header item instead
    double headerHeight = 7;
    double itemTop = 1.5;
    double itemSize = 10;
    bool headerFill = false;
    bool lineUnder = false;
    std::vector<GroupItem> items;
    bool totals = true;
    bool footerFill = false;
    double footerHeight = 6.1;
    bool keepTogether = false;
    bool restartPageNumbers = false;
    bool reprintHeaderAboveFooter = true;
    bool reprintHeaderOnNewPage = true;
};

struct GridDesign {
    Layout layout;
    QString designedTitle;
    HeaderDesign header;
    bool landscape = false;
    double detailSize = 6;
    double totalsSize = 0;  // 0: the detail size
    double captionSize = 8;
    double headingSize = 8;
    std::vector<GridGroup> groups;
    std::vector<GridColumn> columns;
    LabelKind labelKind = LabelKind::DateAndLabel;
    QString firstList;
    QString secondList;      // empty: the layout has one list only
    bool diasEstoqueColon = true; // "Dias Estoque:"; seven layouts print it without the colon
    QString diasEstoqueDesign = QString::fromUtf8("0 à 9999");
    QString disponivelCaption = QString::fromUtf8("Listar Somente Caixas em Câmaras Disponíveis para Venda");
    QString usuarioField = QStringLiteral("usuario");
    QString emissaoCaption = QString::fromUtf8("Emissão");
    QString summaryCaption;  // printed before the grand totals, when set
    double firstListFooter = 0;
    bool supplierRules = false; // subtotals and suppressed repeats in the synthetic type only
};

const std::vector<GridDesign>& gridDesigns();
// The design of a grid layout; throws std::out_of_range for a layout of
// another builder.
const GridDesign& gridDesign(Layout layout);

} // namespace stock
