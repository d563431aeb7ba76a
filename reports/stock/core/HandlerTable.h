// The before-open handlers as data: each statement's shape, the summary
// whose current row keys it, the keys it takes from that row and what sets
// it apart from the rest of its shape. The handler functions read this
// table; nothing about one statement is written anywhere else.
#pragma once

#include <QString>
#include <QStringList>

namespace stock {

enum class Shape { Summary, AnalyticList, AddressedList, SelfBound };

// Keys a label list takes from its summary row.
enum RowKey : unsigned {
    KeyLinha = 1u << 0,           // SEQUENCIAL_LINHA -> P_LINHA
    KeyContrato = 1u << 1,        // ID_ORDEM_VENDA -> P_CONTRATO, else SEM_CONTRATO
    KeyCamara = 1u << 2,          // CODIGO_CAMARA -> P_CAMARA, else P_SEM_CAMARA
    KeyDia = 1u << 3,             // DATA_PRODUCAO -> P_DATA, always on
    KeySif = 1u << 4,             // CODIGO_SIF -> P_CODIGO_SIF, P_QUEBRA_SIF by the break
    KeyRastreabilidade = 1u << 5, // RASTREABILIDADE_ORIGINAL -> P_RASTREABILIDADE, else SEM_RASTREABILIDADE
    KeyAlmoxarifado = 1u << 6,    // CODIGO_ALMOXARIFADO -> P_ALMOXARIFADO
    KeyFornecedor = 1u << 7,      // FORNECEDOR -> P_FORNECEDOR
    KeyValidade = 1u << 8,        // DIAS_VALIDADE, and DATA_VALIDADE under the validity break
    KeyLoteSeparacao = 1u << 9,   // ETIQUETA_LOTE -> P_ETIQUETA_LOTE
    KeyDataEtiqueta = 1u << 10,   // DATA_ETIQUETA -> P_DATA_ETIQUETA
    KeyQualidade = 1u << 11,      // ID_QUALIDADE_CARCACA -> P_QUALIDADE_CARCACA
    KeyNomenclatura = 1u << 12,   // CODIGO_NOMENCLATURA -> P_CODIGO_NOMENCLATURA
};

enum Trait : unsigned {
    BindsProdBloqFirst = 1u << 0,  // binds FILTRA_PROD_BLOQ before switching
    ExpiryOrderings = 1u << 1,     // the validity orderings under break 7
    TendalClassOnly = 1u << 2,     // of the class parameters only P_TENDAL occurs
    AgeDefaults = 1u << 3,         // stock age 0 and 9999 when the fields hold no number
    NoAddressSplit = 1u << 4,      // no P_QUEBRA_ENDERECAMENTO block
    TraceBlocks = 1u << 5,         // P_RASTREABILIDADE, SEM_RASTREABILIDADE blocks
};

struct HandlerRow {
    const char* statement;
    Shape shape;
    const char* summary; // label lists: the statement whose row keys them
    unsigned keys;
    unsigned traits;
};

// The def of a statement; null for one without a handler.
const HandlerRow* handlerRow(const QString& statement);
const HandlerRow* handlerRowByHandlerName(const QString& handlerName);
QStringList handledStatementNames();

// Every block name a handler switches off first, in call order.
QStringList switchOffList(const HandlerRow& def);

} // namespace stock
