#include "reports/stock/core/CodeResolver.h"

#include "reports/stock/core/LookupStatements.h"
#include "reports/stock/core/StatementCatalogue.h"

#include "module/data/QueryHelpers.h"
#include "platform/db/Query.h"

namespace stock {

namespace {

QString described(db::Database& database, const char* table, const char* column, const char* key, const QVariant& code)
{
    return module::ValorCampo(database, QLatin1String(table), QLatin1String(column), QLatin1String(key), {}, code)
        .toText();
}

} // namespace

QString CodeResolver::empresa(qint64 codigo) const
{
    return described(db_, "VORNA_FIS.Empresa", "Razao_Social", "Codigo_empresa", codigo);
}

QString CodeResolver::linha(const QString& codigo) const
{
    return described(db_, "VORNA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", codigo);
}

QString CodeResolver::camara(qint64 codigo) const
{
    return described(db_, "VORNA_MAT.CAMARA", "DESCRICAO", "CODIGO_CAMARA", codigo);
}

QString CodeResolver::contrato(qint64 id) const
{
    return described(db_, "VORNA_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", id);
}

QString CodeResolver::tipoConservacao(qint64 id) const
{
    return described(db_, "VORNA_VEN.TIPO_CONSERVACAO", "DESCRICAO", "ID_TIPO_CONSERVACAO", id);
}

std::optional<QString> CodeResolver::produto(qint64 codigo, qint64 codigoLinha, qint64 tipoConservacao) const
{
    db::Query q(&db_);
    q.setText(QStringLiteral("select p.descricao\n"
                             "  from vorna_ven.produto p, vorna_ven.linha l\n"
                             " where l.sequencial_linha = p.sequencial_linha\n"
                             "   and l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha)\n"
                             "   and p.id_tipo_conservacao = decode(:id_tipo_conservacao,0,id_tipo_conservacao,"
                             ":id_tipo_conservacao)\n"
                             "   and p.codigo_produto  = :codigo_produto"));
    q.setFloat(QStringLiteral("codigo_produto"), double(codigo));
    q.setFloat(QStringLiteral("codigo_linha"), double(codigoLinha));
    q.setFloat(QStringLiteral("id_tipo_conservacao"), double(tipoConservacao));
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).asString();
}

std::optional<QString> CodeResolver::produtoMix(qint64 id) const
{
    const db::Value mix = module::ValorCampo(db_, QStringLiteral("VORNA_VEN.PRODUTO_MIX"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("ID_PRODUTO_MIX"), {}, id);
    if (mix.isNull())
        return std::nullopt;
    return mix.toText();
}

std::optional<CodeResolver::Endereco> CodeResolver::endereco(qint64 codigoCamara, qint64 codigoAlmoxarifado,
                                                             qint64 busca) const
{
    db::Query q(&db_);
    q.setText(QStringLiteral(
        "select e.busca, e.descricao, e.id_endereco_almoxarifado\n"
        "  from vorna_mat.camara c\n"
        " inner join vorna_mat.endereco_almoxarifado e on c.id_camara = e.id_camara\n"
        " where c.codigo_camara       = decode(nvl(:codigo_camara,0),0,c.codigo_camara,:codigo_camara)\n"
        "   and e.codigo_almoxarifado = decode(nvl(:codigo_almoxarifado,0),0,e.codigo_almoxarifado,"
        ":codigo_almoxarifado)\n"
        "   and e.busca               = :codigo_endereco"));
    q.setInteger(QStringLiteral("codigo_camara"), codigoCamara);
    q.setInteger(QStringLiteral("codigo_almoxarifado"), codigoAlmoxarifado);
    q.setInteger(QStringLiteral("codigo_endereco"), busca);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Endereco{q.field(1).asString(), q.field(2).asString()};
}

std::optional<CodeResolver::Almoxarifado> CodeResolver::almoxarifado(qint64 empresa, const QString& codigo) const
{
    db::Query q(&db_);
    q.setText(QStringLiteral(" SELECT T.* FROM ( ") + lookups::almoxarifado(empresa)
              + QString::fromUtf8(" ) T\n WHERE T.\"Código\" = :codigo_almoxarifado"));
    q.setString(QStringLiteral("codigo_almoxarifado"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Almoxarifado{q.field(0).asString(), q.field(1).asString()};
}

std::optional<qint64> CodeResolver::almoxarifadoPadrao(qint64 empresa) const
{
    db::Query q(&db_);
    q.setText(QStringLiteral("select p.almoxarifado_padrao\n"
                             "  from vorna_ven.parametros p\n"
                             " where p.codigo_empresa = :codigo_empresa"));
    q.setFloat(QStringLiteral("codigo_empresa"), double(empresa));
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).value().toInteger();
}

bool CodeResolver::camaraPossuiEstrutura(qint64 codigoCamara) const
{
    db::Query q(&db_);
    q.setText(QStringLiteral("select id_camara\n"
                             "  from vorna_mat.camara\n"
                             " where ((posicao_camara is not null and tamanho_camara is not null)\n"
                             "     or (posicao_rua is not null and tamanho_rua is not null)\n"
                             "     or (posicao_coluna is not null and tamanho_coluna is not null)\n"
                             "     or (posicao_nivel is not null and tamanho_nivel is not null)\n"
                             "     or (posicao_apto is not null and tamanho_apto is not null))\n"
                             "   and codigo_camara = :codigo_camara"));
    q.setFloat(QStringLiteral("codigo_camara"), double(codigoCamara));
    q.open();
    return !q.eof();
}

std::optional<int> CodeResolver::imprimeLoteAbateTesteira(qint64 empresa) const
{
    db::Query q(&db_);
    q.setText(statementText(QStringLiteral("Q_Parametros")));
    q.setFloat(QStringLiteral("codigo_empresa"), double(empresa));
    q.open();
    if (q.eof() || q.field(0).value().isNull())
        return std::nullopt;
    return int(q.field(0).value().toInteger());
}

} // namespace stock
