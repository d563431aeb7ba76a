// The panel's lookup statements.
#include "reports/stock/core/LookupStatements.h"

#include <stdexcept>

namespace stock::lookups {

namespace {
// Writes plain digits with an optional minus sign, without grouping, so the result can stand in a
// statement as a literal. Taking an integer keeps a field's text from getting this far.
QString number(qint64 v) { return QString::number(v); }
}

qint64 numberOr0(const QString& text)
{
    bool ok = false;
    // The whole text must be one integer that fits 64 bits: " 12 " gives 12 and "-1" gives -1,
    // while "12a", "1,5" and a number that is too long give 0. Most callers' statements treat 0 as
    // no restriction.
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Offers just the companies for which the database's permission function returns 1. The statement
// sets no order.
QString empresa()
{
    return QString::fromUtf8("select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\"\n"
                             "  from vorna_fis.empresa\n"
                             " where vorna.permissao_empresa(empresa.codigo_empresa) = 1");
}

QString almoxarifado(qint64 empresa)
{
    QString sql = QString::fromUtf8("select a.codigo_almoxarifado \"Código\", a.nome \"Descrição\", a.ativo\n"
                                    "  from vorna_mat.almoxarifado a\n");
    // Company 0 leaves the condition out and lists the warehouses of all companies. The order by
    // is appended last because it has to follow the optional where.
    if (empresa != 0)
        sql += QStringLiteral(" where a.codigo_empresa = ") + number(empresa) + u'\n';
    return sql + QStringLiteral(" order by a.codigo_almoxarifado");
}

// The fixed row's code is the text '0', so the numeric line codes go through to_char to match it
// in the union. The outer select lets the order by cover the fixed row and the table rows
// together.
QString linha()
{
    return QString::fromUtf8("/*PRG# 8303*/\n"
                             "select * from (\n"
                             "select '0' \"Código\", ' <Todas>' \"Linha\" from dual\n"
                             "union all\n"
                             "select to_char(codigo_linha), descricao from vorna_ven.linha\n"
                             ") order by \"Linha\"");
}

// Two leading spaces sort "<Todas>" ahead of "<Sem Câmara>", which has one, and both ahead of
// ordinary descriptions when sorted by character code. Code 0 stands for every chamber and -1 for
// none.
QString camara()
{
    return QString::fromUtf8("/*PRG# 8303*/\n"
                             "select * from (\n"
                             "select 0 \"Código\", '  <Todas>' \"Câmara\", 0 \"Número Câmara\" from dual\n"
                             "union all\n"
                             "select -1, ' <Sem Câmara>', 0 from dual\n"
                             "union all\n"
                             "select codigo_camara, descricao||' - '||codigo_camara, numero_camara\n"
                             "  from vorna_mat.camara\n"
                             ") order by \"Câmara\"");
}

QString contrato(qint64 empresa)
{
    QString sql = QString::fromUtf8("/*PRG# 8303*/\n"
                                    "select * from (\n"
                                    "select 0 \"Id\", '  <Todos>' \"Ordem venda\", ' ' \"Número ref.\" from dual\n"
                                    "union all\n"
                                    "select -1, ' <Sem Contrato>', ' ' from dual\n"
                                    "union all\n"
                                    "select id_ordem_venda, substr(descricao,1,55), numero_referencia_cliente\n"
                                    "  from vorna_ven.ordem_venda\n");
    if (empresa != 0)
        sql += QStringLiteral(" where codigo_empresa = ") + number(empresa) + u'\n';
    return sql + QStringLiteral(") order by \"Ordem venda\"");
}

// Unlike the line and product lookups, this one adds no "all" row, so the dialog itself offers no
// way back to 0.
QString conservacao()
{
    return QString::fromUtf8("select id_tipo_conservacao \"Código\", descricao \"Descrição\"\n"
                             "  from vorna_ven.tipo_conservacao\n"
                             " order by id_tipo_conservacao");
}

// Both arguments narrow the list independently, and 0 switches either off. The line arrives as its
// code while a product stores the line's sequential key, hence the join. The fixed row stays
// whatever the filters are, and codes sort as text, "10" before "9".
QString produto(qint64 linha, qint64 conservacao)
{
    QString sql = QString::fromUtf8("select * from (\n"
                                    "select '0' \"Código Produto\", '<Todos>' \"Descrição\" from dual\n"
                                    "union all\n"
                                    "select p.codigo_produto, p.descricao\n"
                                    "  from vorna_ven.produto p, vorna_ven.linha l\n"
                                    " where l.sequencial_linha = p.sequencial_linha\n");
    if (linha != 0)
        sql += QStringLiteral("   and l.codigo_linha = ") + number(linha) + u'\n';
    if (conservacao != 0)
        sql += QStringLiteral("   and p.id_tipo_conservacao = ") + number(conservacao) + u'\n';
    return sql + QString::fromUtf8(") order by \"Código Produto\"");
}

QString mixProduto()
{
    return QString::fromUtf8("select pm.id_produto_mix \"Código\", pm.descricao \"Descrição\"\n"
                             "  from vorna_ven.produto_mix pm\n"
                             " order by pm.id_produto_mix asc");
}

QString endereco(qint64 almoxarifado, qint64 camara)
{
    // The condition 1 = 1 is always true and is there so that each optional filter can start with
    // "and", whether one, both or neither is added. The inner join leaves out addresses that have
    // no matching chamber.
    QString sql = QString::fromUtf8("select e.busca \"Código\", e.descricao \"Descrição\", e.ATIVO\n"
                                    "  from vorna_mat.camara c\n"
                                    " inner join vorna_mat.endereco_almoxarifado e on c.id_camara = e.id_camara\n"
                                    " where 1 = 1\n");
    if (almoxarifado != 0)
        sql += QStringLiteral("   and e.codigo_almoxarifado = ") + number(almoxarifado) + u'\n';
    if (camara != 0)
        sql += QStringLiteral("   and c.codigo_camara = ") + number(camara) + u'\n';
    return sql + QStringLiteral(" order by e.descricao");
}

// The company condition is always written, so 0 does not mean all companies here: it would look
// for a company coded 0. The caller has to put in the current company first. The newest lots come
// first.
QString loteAbate(qint64 empresa)
{
    return QString::fromUtf8("select lo.numero_lote \"Número Lote\", lo.data \"Data Abate\", lo.sequencia \"Sequência\"\n"
                             "  from vorna_pec.lote_abate lo, vorna_pec.ordem_compra_gado oc\n"
                             " where lo.id_ordem_compra_gado        = oc.id_ordem_compra_gado\n"
                             "   and oc.codigo_empresa = ")
           + number(empresa) + QStringLiteral("\n order by lo.data desc");
}

QString especieMovimento()
{
    return QString::fromUtf8("select E.CODIGO_ESPECIE \"Espécie\", E.DESCRICAO \"Descrição\"\n"
                             "  from VORNA_MAT.ESPECIE E\n"
                             " order by E.CODIGO_ESPECIE");
}

} // namespace stock::lookups
