// Every object, column and routine the stock module names in the host
// database exists under its embedded name, and every column has a type the
// adapter can read.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/SqliteUtil.h"

#include <gtest/gtest.h>
#include <vector>

namespace hostdb::test {
namespace {

// SCHEMA.NAME -> schema__name; SCHEMA.PACKAGE.ROUTINE -> schema__package__routine.
QString embeddedName(const char* oracleName)
{
    // Every dot is replaced, so two-part and three-part names need no separate handling. Names
    // without a dot are only lowercased: DUAL becomes dual, and host_sysdate stays as it is.
    return QString::fromLatin1(oracleName).toLower().replace(u'.', QLatin1String("__"));
}

struct NamedObject {
    // May be written in either case, since embeddedName lowercases it before any lookup.
    const char* name;
    // Also in either case, because the query applies lower() to it. An empty list, as for DUAL,
    // checks only that the object exists.
    std::vector<const char*> columns;
};

// The check runs one way: each name listed here must exist, but extra columns in the database go
// unnoticed. For example, vorna_pcp.parametros also has mascara_rastreabilidade, which is not
// listed. A column that the module starts to use is covered only once it is added here.
const std::vector<NamedObject> kObjects = {
    {"VORNA.CLAUSULA_IN", {"CHAVE", "NUMERO", "DATA", "CARACTER"}},
    {"vorna.vorna_session", {"name", "c_value", "n_value"}},
    {"VORNA_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"}},
    {"vorna_fis.inconsistencia_contabilizacao",
     {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"}},
    {"VORNA.V_POSICAO_ETIQUETA",
     {"ID", "TIPO", "TIPO_CLASSIFICACAO", "CANCELADO", "EXPEDIDO", "BLOQUEADO", "LIBERADO_ENTRADA",
      "LIBERADO_SAIDA", "CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "DESCRICAO_PRODUTO", "CODIGO_MATERIAL", "PESO",
      "QUANTIDADE", "NUMERO_CAIXA", "DATA_PRODUCAO", "DATA_ETIQUETA", "DATA_VALIDADE", "DATA_MOVIMENTACAO_SAIDA",
      "CODIGO_SIF", "ESPECIE_MOVIMENTO", "ID_ORDEM_VENDA", "ID_CAMARA", "ID_ENDERECO_ALMOXARIFADO", "ID_PALLET",
      "CODIGO_ALMOXARIFADO", "SEQUENCIAL_LINHA", "ID_TIPO_CONSERVACAO", "ID_TABELA_PCP", "ID_ITEM_TABELA_PCP",
      "ID_NOMENCLATURA_ABATE", "ID_QUALIDADE_CARCACA", "ID_ITEM_LOTE_DEVOLUCAO", "ID_ITEM_RECEPCAO_PRODUTO",
      "NUMERO_LOTE_ABATE"}},
    {"VORNA_MAT.ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME", "ATIVO"}},
    {"VORNA_MAT.CAMARA",
     {"ID_CAMARA", "CODIGO_CAMARA", "NUMERO_CAMARA", "DESCRICAO", "NAO_DISPONIVEL_VENDA", "POSICAO_CAMARA",
      "TAMANHO_CAMARA", "POSICAO_RUA", "TAMANHO_RUA", "POSICAO_COLUNA", "TAMANHO_COLUNA", "POSICAO_NIVEL",
      "TAMANHO_NIVEL", "POSICAO_APTO", "TAMANHO_APTO"}},
    {"VORNA_MAT.ENDERECO_ALMOXARIFADO",
     {"ID_ENDERECO_ALMOXARIFADO", "ID_CAMARA", "CODIGO_ALMOXARIFADO", "BUSCA", "DESCRICAO", "ATIVO"}},
    {"VORNA_MAT.MATERIAL", {"CODIGO_MATERIAL", "CODIGO_FAMILIA", "CODIGO_GRUPO", "NOME"}},
    {"VORNA_MAT.FAMILIA", {"CODIGO_FAMILIA", "NOME"}},
    {"VORNA_MAT.GRUPO", {"CODIGO_GRUPO", "CODIGO_FAMILIA", "NOME"}},
    {"VORNA_MAT.ESPECIE", {"CODIGO_ESPECIE", "DESCRICAO"}},
    {"VORNA_VEN.ORDEM_VENDA",
     {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "DESCRICAO", "NUMERO_REFERENCIA_CLIENTE", "ID_DESTINO_ABATE"}},
    {"VORNA_VEN.LINHA", {"SEQUENCIAL_LINHA", "CODIGO_LINHA", "DESCRICAO"}},
    {"VORNA_VEN.TIPO_CONSERVACAO", {"ID_TIPO_CONSERVACAO", "DESCRICAO"}},
    {"VORNA_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "SEQUENCIAL_LINHA", "ID_TIPO_CONSERVACAO"}},
    {"VORNA_VEN.PRODUTO_MIX", {"ID_PRODUTO_MIX", "DESCRICAO"}},
    {"VORNA_VEN.PRODUTO_MIX_ITEM", {"ID_PRODUTO_MIX", "SEQUENCIAL_PRODUTO"}},
    {"vorna_ven.parametros", {"codigo_empresa", "almoxarifado_padrao"}},
    {"vorna_pcp.parametros", {"codigo_empresa", "imprime_lote_abate_testeira"}},
    {"VORNA_PCP.TABELA_PCP", {"ID_TABELA_PCP"}},
    {"VORNA_PCP.ITEM_TABELA_PCP",
     {"ID_ITEM_TABELA_PCP", "ID_TABELA_PCP", "SEQUENCIAL_PRODUTO", "RASTREABILIDADE", "CODIGO_EMPRESA", "ID_ORDEM_VENDA"}},
    {"VORNA_PCP.QUARTEIO", {"ID_LOTE_ENTRADA", "ID_REGISTRO_ABATE", "BANDA"}},
    {"VORNA_PEC.REGISTRO_ABATE",
     {"ID_REGISTRO_ABATE", "ID_LINHA_ABATE", "ID_LINHA_ABATE_B", "ID_NOMENCLATURA_ABATE", "ID_NOMENCLATURA_ABATE_B",
      "ID_CARCACA_PESAGEM"}},
    {"VORNA_PEC.CARCACA_PESAGEM", {"ID_CARCACA_PESAGEM", "ID_QUALIDADE_CARCACA"}},
    {"VORNA_PEC.QUALIDADE_CARCACA", {"ID_QUALIDADE_CARCACA", "DESCRICAO"}},
    {"VORNA_PEC.LINHA_ABATE", {"ID_LINHA_ABATE"}},
    {"VORNA_PEC.NOMENCLATURA_ABATE", {"ID_NOMENCLATURA_ABATE", "ID_LINHA_ABATE", "CODIGO_NOMENCLATURA", "NOMENCLATURA"}},
    {"VORNA_PCP.PRODUCAO_AUTOMATICA", {"ID_LOTE_ENTRADA", "ID_PRE_ETIQUETA"}},
    {"VORNA_PCP.PRE_ETIQUETA", {"ID_PRE_ETIQUETA", "ID_LOTE_SEPARACAO", "ID_TABELA_PCP", "SEQUENCIAL_PRODUTO"}},
    {"VORNA_PCP.LOTE_SEPARACAO", {"ID_LOTE_SEPARACAO", "DATA_LOTE", "SEQUENCIA_LOTE"}},
    {"VORNA_PEC.DESTINO_ABATE", {"ID_DESTINO_ABATE", "FORMATACAO_LOTE"}},
    {"VORNA_VEN.ITEM_RECEPCAO_PRODUTO", {"ID_ITEM_RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO"}},
    {"VORNA_VEN.RECEPCAO_PRODUTO", {"ID_RECEPCAO_PRODUTO", "ID_ENTIDADE"}},
    {"VORNA_VEN.ENTIDADE", {"ID_ENTIDADE", "NOME"}},
    {"VORNA_VEN.ITEM_LOTE_DEVOLUCAO", {"ID_ITEM_LOTE_DEVOLUCAO", "ID_BOLETIM_OCORRENCIA_DEV_ITEM"}},
    {"VORNA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV"}},
    {"VORNA_VEN.BOLETIM_OCORRENCIA_DEV", {"ID_BOLETIM_OCORRENCIA_DEV", "CODIGO_CLIENTE"}},
    {"VORNA_FIN.CLIENTE", {"CODIGO_CLIENTE", "ID_ENTIDADE", "RAZAO_SOCIAL"}},
    {"vorna_pec.lote_abate", {"numero_lote", "data", "sequencia", "id_ordem_compra_gado"}},
    {"vorna_pec.ordem_compra_gado", {"id_ordem_compra_gado", "codigo_empresa"}},
    {"vorna_pcp.lote_entrada",
     {"expedido", "cancelado", "data_movimentacao_saida", "data_producao", "codigo_almoxarifado"}},
    {"DUAL", {}},
};

struct NamedRoutine {
    const char* name;
    // The exact number of arguments. SQLite reports -1 for a function registered with a variable
    // number, so such a registration would not match an entry here.
    int arguments;
};

// The names starting with host_ have no schema part and pass through embeddedName unchanged.
const std::vector<NamedRoutine> kRoutines = {
    {"VORNA.PKG_VORNA.GET_EMPRESA", 0},
    {"VORNA.PKG_VORNA.SET_EMPRESA", 1},
    {"VORNA.SET_NLS_PARAMETERS", 0},
    {"vorna.pkg_erro.mensagem_erro", 1},
    {"VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia", 0},
    {"VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia", 0},
    {"VORNA.PERMISSAO_EMPRESA", 1},
    {"VORNA_PCP.NUMERO_REFERENCIA_CLIENTE", 1},
    {"VORNA.SO_NUMERO", 1},
    {"VORNA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", 2},
    {"VORNA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE", 4},
    {"host_sysdate", 0},
    {"host_user", 0},
    {"host_set_role", 2},
};

// One database file serves the whole suite, which is enough because these tests only read. A test
// that wrote to it would change what the others see, depending on the order they run in; such a
// test needs its own FixtureFile.
class SchemaNames : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. It is static, with no test object to hold the
    // file, hence the pointer in a static member.
    static void SetUpTestSuite() { file_ = new FixtureFile; }
    // Runs after the last test. Each test's connection is a local that has been released by then,
    // so the file object outlives every handle taken from it here.
    static void TearDownTestSuite() { delete file_; file_ = nullptr; }
    static FixtureFile* file_;
};
FixtureFile* SchemaNames::file_ = nullptr;

TEST_F(SchemaNames, EveryObjectAndColumnTheModuleNamesExists)
{
    auto db = file_->connect();
    for (const NamedObject& object : kObjects) {
        const QString table = embeddedName(object.name);
        // The comparison with sqlite_schema is case-sensitive, so the object must have been
        // created with a lowercase name. Tables and views are both listed there, so the same check
        // serves V_POSICAO_ETIQUETA and the plain tables. EXPECT rather than ASSERT lets one run
        // report every missing name.
        EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = '%1'").arg(table)), 1)
            << object.name;
        for (const char* column : object.columns) {
            Statement info(db.get(), QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = lower(?)"));
            info.bind(1, table).bind(2, QString::fromLatin1(column));
            EXPECT_TRUE(info.step()) << object.name << "." << column;
        }
    }
}

TEST_F(SchemaNames, EveryRoutineTheModuleCallsIsRegisteredWithItsArity)
{
    // SQLite registers application functions per connection, so this examines what connect() sets
    // up and not something stored in the file.
    auto db = file_->connect();
    for (const NamedRoutine& routine : kRoutines) {
        // The registration is looked up and the routine is not called. Calling would have effects:
        // zera_inconsistencia, for one, deletes rows from the file that the suite shares.
        Statement fn(db.get(), QStringLiteral("SELECT narg FROM pragma_function_list WHERE name = ?"));
        fn.bind(1, embeddedName(routine.name));
        // One name can have several rows, one for each argument count it is registered with. All
        // of them are read, and found stays true once any row has the expected count.
        bool found = false;
        while (fn.step())
            found = found || fn.integer(0) == routine.arguments;
        EXPECT_TRUE(found) << routine.name << " with " << routine.arguments << " arguments";
    }
}

TEST_F(SchemaNames, ColumnsCarryOracleTypesAndTheCatalogueListsEveryViewColumn)
{
    auto db = file_->connect();
    // Counts the columns whose type falls outside the accepted set. NUMBER is accepted with or
    // without precision, while VARCHAR2 must carry a length. An empty catalogue would give 0 as
    // well; the comparison with the view's own column count further down rules that out.
    EXPECT_EQ(integerOf(db.get(), QStringLiteral(
                  "SELECT count(*) FROM all_tab_columns WHERE data_type NOT LIKE 'NUMBER%' AND data_type NOT LIKE"
                  " 'VARCHAR2(%' AND data_type NOT IN ('DATE', 'BLOB')")),
              0);
    // The catalogue holds table names in capitals but keeps the double underscore, so this is the
    // embedded name in upper case and not the dotted Oracle name.
    const QString view = QStringLiteral("VORNA__V_POSICAO_ETIQUETA");
    EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT count(*) FROM all_tab_columns WHERE table_name = '%1'").arg(view)),
              integerOf(db.get(), QStringLiteral("SELECT count(*) FROM pragma_table_info('vorna__v_posicao_etiqueta')")));
    // Types must match to the letter, precision included. SQLite has no date type of its own and
    // these tests handle dates as day numbers, so the declared DATE is what sets such a column
    // apart from a plain number.
    const struct {
        const char* column;
        const char* type;
    } typed[] = {{"DATA_PRODUCAO", "DATE"}, {"DATA_MOVIMENTACAO_SAIDA", "DATE"}, {"PESO", "NUMBER(10,3)"},
                 {"CODIGO_PRODUTO", "VARCHAR2(20)"}, {"NUMERO_LOTE_ABATE", "NUMBER(10)"}};
    for (const auto& t : typed) {
        EXPECT_EQ(textOf(db.get(), QStringLiteral("SELECT data_type FROM all_tab_columns WHERE table_name = '%1'"
                                                  " AND column_name = '%2'").arg(view, QLatin1String(t.column))),
                  QLatin1String(t.type))
            << t.column;
    }
}

// The final check joins five columns with ||, which gives NULL as soon as one part is NULL, so a
// single value that fails to reach the view is enough to fail it.
TEST_F(SchemaNames, TheStockViewHasOneRowPerLabelWithItsSlaughterLot)
{
    auto db = file_->connect();
    // A join in the view that dropped labels without a match, or repeated labels with several
    // matches, would shift this count away from that of lote_entrada.
    EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT count(*) FROM vorna__v_posicao_etiqueta")),
              integerOf(db.get(), QStringLiteral("SELECT count(*) FROM vorna_pcp__lote_entrada")));
    EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT numero_lote_abate FROM vorna__v_posicao_etiqueta WHERE id = 5")), 7001);
    EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT numero_lote_abate FROM vorna__v_posicao_etiqueta WHERE id = 6")), 7002);
    // Label 1 has no slaughter lot but must still be in the view, as the next check reads its
    // product from there. The lot is therefore optional and must not filter rows.
    EXPECT_TRUE(isNullOf(db.get(), QStringLiteral("SELECT numero_lote_abate FROM vorna__v_posicao_etiqueta WHERE id = 1")));
    // Product, line and planning rows reach the view.
    EXPECT_EQ(textOf(db.get(), QStringLiteral(
                  "SELECT codigo_produto || '|' || descricao_produto || '|' || sequencial_linha || '|' ||"
                  " id_tipo_conservacao || '|' || id_tabela_pcp FROM vorna__v_posicao_etiqueta WHERE id = 1")),
              QStringLiteral("1001|Picanha Resfriada|1|1|1"));
}

} // namespace
} // namespace hostdb::test
