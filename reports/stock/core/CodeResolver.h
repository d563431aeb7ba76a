// What the host database says of the filter panel's codes: the description
// shown beside a code, whether a code exists for the other fields' values,
// and the facts the panel's state follows. The window's exit rules and the
// command line both ask here; every code is bound, never pasted.
#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace stock {

class CodeResolver {
public:
    explicit CodeResolver(db::Database& database) : db_(database) {}

    // Descriptions; empty when no row has the code.
    QString empresa(qint64 codigo) const;
    QString linha(const QString& codigo) const;
    QString camara(qint64 codigo) const;
    QString contrato(qint64 id) const;
    QString tipoConservacao(qint64 id) const;

    // The product's description, when the product exists in the line and
    // conservation type given (0: any).
    std::optional<QString> produto(qint64 codigo, qint64 codigoLinha, qint64 tipoConservacao) const;
    std::optional<QString> produtoMix(qint64 id) const;

    // The address searched as "busca" in a chamber and a warehouse (0: any).
    struct Endereco {
        QString descricao;
        QString id; // id_endereco_almoxarifado
    };
    std::optional<Endereco> endereco(qint64 codigoCamara, qint64 codigoAlmoxarifado, qint64 busca) const;

    // A warehouse of the company's list (every company's for 0), by the code typed.
    struct Almoxarifado {
        QString codigo;
        QString nome;
    };
    std::optional<Almoxarifado> almoxarifado(qint64 empresa, const QString& codigo) const;
    // The company's default warehouse (0 where its row has none); none
    // without a parameter row.
    std::optional<qint64> almoxarifadoPadrao(qint64 empresa) const;

    // The chamber has a structured address (street, column, level...).
    bool camaraPossuiEstrutura(qint64 codigoCamara) const;
    // The company's imprime_lote_abate_testeira; none without a row or value.
    std::optional<int> imprimeLoteAbateTesteira(qint64 empresa) const;

private:
    db::Database& db_;
};

} // namespace stock
