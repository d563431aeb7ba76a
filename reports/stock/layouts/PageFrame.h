// The page frame every stock layout shares: the page header with logo,
// title, company and time row, the two-column filter summary whose list
// memos grow downward, the option rows and the "EST03" code box; and the
// page footer with user, emission time and page number. Built once here;
// each layout adds its columns below it.
#pragma once

#include "platform/report/Layout.h"

namespace stock {

// The header controls the band handlers change, by role.
struct HeaderRoles {
    report::ImageBox* logo = nullptr;
    report::Label* title = nullptr;
    report::Label* linha = nullptr;
    report::Label* camara = nullptr;
    report::Label* contrato = nullptr;
    report::Label* conservacao = nullptr;
    report::Label* produto = nullptr;
    report::Label* almoxarifado = nullptr;
    report::Label* diasEstoque = nullptr;
    report::Memo* sif = nullptr;
    report::Memo* especieMovimento = nullptr;
    report::Label* mixCaption = nullptr;
    report::Label* mixValue = nullptr;
    report::Label* dataBaseCaption = nullptr;
    report::Label* dataBaseValue = nullptr;
    report::Label* producaoCaption = nullptr;
    report::Label* producaoValue = nullptr;
    report::Label* embalagemCaption = nullptr;
    report::Label* embalagemValue = nullptr;
    report::Label* estoqueEmCaption = nullptr;
    report::SystemVariable* estoqueEmValue = nullptr;
    report::CheckBox* disponivel = nullptr;
    report::CheckBox* bloqueada = nullptr;
    report::Label* bloqueadaLabel = nullptr;
    // The chamber-and-address layouts only: company, address and user are labels.
    report::Label* empresa = nullptr;
    report::Label* endereco = nullptr;
    report::Label* usuario = nullptr;
};

struct FrameDesign {
    QString title; // the designed (synthetic) title
    double logoWidth = 46.6;
    double logoHeight = 14.6;
    bool diasEstoqueColon = true;
    QString diasEstoqueDesign = QString::fromUtf8("0 à 9999");
    QString disponivelCaption = QString::fromUtf8("Listar Somente Caixas em Câmaras Disponíveis para Venda");
    // Company and user from labels the handler fills, and an "Endereço:" row.
    bool chamberAndAddress = false;
    QString usuarioField = QStringLiteral("usuario");
    QString emissaoCaption = QString::fromUtf8("Emissão");
    double footerHeight = 4.8;
};

struct Frame {
    HeaderRoles roles;
    // Where the layout's own header rows (headings, captions) begin, and the
    // control they shift with when the memos above them grow.
    double bottom = 0;
    report::Control* anchor = nullptr;
};

Frame buildPageFrame(report::Layout& layout, const FrameDesign& design);

// Small builders the layouts share; positions in mm within the band.
report::Label& addLabel(report::Band& band, const QString& name, const QString& caption, double left, double top,
                        double width, double height, double pointSize = 8, bool bold = false,
                        report::Align align = report::Align::Left);
report::DBText& addText(report::Band& band, const QString& name, const QString& field, double left, double top,
                        double width, double height, double pointSize, bool bold = false,
                        report::Align align = report::Align::Left);
report::Line& addLine(report::Band& band, const QString& name, double left, double top, double width);
report::Shape& addFill(report::Band& band, const QString& name, double left, double top, double width, double height,
                       const QColor& fill, bool border = false);

} // namespace stock
