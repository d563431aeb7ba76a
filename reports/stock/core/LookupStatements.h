// The statements of the EST03 panel's lookups. Values taken from other
// fields enter them only as integers: the dialogs take a finished
// statement, so a number is written out as a literal, never a field's text.
#pragma once

#include <QString>

namespace stock::lookups {

// A field's text as a lookup reads it: blank or not a number counts as 0.
qint64 numberOr0(const QString& text);

QString empresa();
QString almoxarifado(qint64 empresa);
QString linha();
QString camara();
QString contrato(qint64 empresa);
QString conservacao();
QString produto(qint64 linha, qint64 conservacao);
QString mixProduto();
QString endereco(qint64 almoxarifado, qint64 camara);
QString loteAbate(qint64 empresa); // the company of the field, or the current one when 0
QString especieMovimento();

} // namespace stock::lookups
