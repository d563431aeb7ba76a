-- The host database's objects that the stock module reads, writes or calls
-- through, as SQLite tables: SCHEMA.NAME is schema__name. Columns carry the
-- types the host's own database gives them, so that the adapter and Query
-- read NUMBER, VARCHAR2, DATE and BLOB; dates are day numbers (REAL, days
-- since 1899-12-30). Indexes and the text-conversion triggers are added by
-- finishSchema() after any bulk load, which is much faster than keeping them
-- up to date row by row.

-- Installation settings of the stand-in itself (role-password hash, clock
-- offset, NLS, database user). Not an object of the host system.
CREATE TABLE host_setting (
  name  VARCHAR2(60) NOT NULL PRIMARY KEY,
  value VARCHAR2(4000)
);

-- Column types of every table and view, for expressions whose type SQLite
-- does not keep (filled by finishSchema from the declarations).
CREATE TABLE all_tab_columns (
  table_name  VARCHAR2(128) NOT NULL,
  column_name VARCHAR2(128) NOT NULL,
  data_type   VARCHAR2(106),
  PRIMARY KEY (table_name, column_name)
);

CREATE TABLE dual (dummy VARCHAR2(1));
INSERT INTO dual VALUES ('X');

-- VORNA ---------------------------------------------------------------------
CREATE TABLE vorna__clausula_in (
  chave    NUMBER(10) NOT NULL,
  numero   NUMBER,
  data     DATE,
  caracter VARCHAR2(4000)
);

CREATE TABLE vorna__vorna_session (
  name    VARCHAR2(100) NOT NULL,
  c_value VARCHAR2(4000),
  n_value NUMBER
);

-- Which companies each database user may see (PERMISSAO_EMPRESA).
CREATE TABLE vorna__usuario_empresa (
  usuario        VARCHAR2(30) NOT NULL,
  codigo_empresa NUMBER(3) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- VORNA_FIS -----------------------------------------------------------------
CREATE TABLE vorna_fis__empresa (
  codigo_empresa NUMBER(3) NOT NULL PRIMARY KEY,
  razao_social   VARCHAR2(60) NOT NULL,
  logotipo       BLOB
);

CREATE TABLE vorna_fis__inconsistencia_contabilizacao (
  codigo_empresa NUMBER(3),
  data           DATE,
  chave          NUMBER(12),
  especie        VARCHAR2(30),
  documento      VARCHAR2(40),
  descricao_erro VARCHAR2(4000)
);

-- What the last failed on-line accounting run found; grava_inconsistencia
-- records it, zera_inconsistencia clears it.
CREATE TABLE vorna_fis__ctb_online_erro (
  codigo_empresa NUMBER(3),
  data           DATE,
  chave          NUMBER(12),
  especie        VARCHAR2(30),
  documento      VARCHAR2(40),
  descricao_erro VARCHAR2(4000)
);

-- VORNA_FIN -----------------------------------------------------------------
CREATE TABLE vorna_fin__cliente (
  codigo_cliente NUMBER(10) NOT NULL PRIMARY KEY,
  id_entidade    NUMBER(10),
  razao_social   VARCHAR2(60)
);

-- VORNA_MAT -----------------------------------------------------------------
CREATE TABLE vorna_mat__almoxarifado (
  codigo_almoxarifado NUMBER(6) NOT NULL PRIMARY KEY,
  codigo_empresa      NUMBER(3) NOT NULL,
  nome                VARCHAR2(60) NOT NULL,
  ativo               NUMBER(1) DEFAULT 1
);

-- A chamber with a position/size pair has structured addresses: the part of
-- the address description at that position and of that size.
CREATE TABLE vorna_mat__camara (
  id_camara            NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_camara        NUMBER(6) NOT NULL UNIQUE,
  numero_camara        NUMBER(6),
  descricao            VARCHAR2(60),
  codigo_almoxarifado  NUMBER(6),
  nao_disponivel_venda NUMBER(1),
  posicao_camara       NUMBER(3),
  tamanho_camara       NUMBER(3),
  posicao_rua          NUMBER(3),
  tamanho_rua          NUMBER(3),
  posicao_coluna       NUMBER(3),
  tamanho_coluna       NUMBER(3),
  posicao_nivel        NUMBER(3),
  tamanho_nivel        NUMBER(3),
  posicao_apto         NUMBER(3),
  tamanho_apto         NUMBER(3)
);

CREATE TABLE vorna_mat__endereco_almoxarifado (
  id_endereco_almoxarifado NUMBER(10) NOT NULL PRIMARY KEY,
  id_camara                NUMBER(10),
  codigo_almoxarifado      NUMBER(6),
  busca                    NUMBER(10),
  descricao                VARCHAR2(60),
  ativo                    NUMBER(1) DEFAULT 1
);

CREATE TABLE vorna_mat__familia (
  codigo_familia NUMBER(6) NOT NULL PRIMARY KEY,
  nome           VARCHAR2(60)
);

CREATE TABLE vorna_mat__grupo (
  codigo_grupo   NUMBER(6) NOT NULL PRIMARY KEY,
  codigo_familia NUMBER(6) NOT NULL,
  nome           VARCHAR2(60)
);

CREATE TABLE vorna_mat__material (
  codigo_material NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_familia  NUMBER(6),
  codigo_grupo    NUMBER(6),
  nome            VARCHAR2(100)
);

CREATE TABLE vorna_mat__especie (
  codigo_especie VARCHAR2(3) NOT NULL PRIMARY KEY,
  descricao      VARCHAR2(60)
);

-- VORNA_VEN -----------------------------------------------------------------
CREATE TABLE vorna_ven__linha (
  sequencial_linha NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_linha     NUMBER(10) NOT NULL UNIQUE,
  descricao        VARCHAR2(60)
);

CREATE TABLE vorna_ven__tipo_conservacao (
  id_tipo_conservacao NUMBER(6) NOT NULL PRIMARY KEY,
  descricao           VARCHAR2(60)
);

CREATE TABLE vorna_ven__produto (
  sequencial_produto  NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_produto      VARCHAR2(20) NOT NULL UNIQUE,
  descricao           VARCHAR2(100),
  sequencial_linha    NUMBER(10),
  id_tipo_conservacao NUMBER(6),
  codigo_material     NUMBER(10)
);

CREATE TABLE vorna_ven__produto_mix (
  id_produto_mix NUMBER(10) NOT NULL PRIMARY KEY,
  descricao      VARCHAR2(60)
);

CREATE TABLE vorna_ven__produto_mix_item (
  id_produto_mix     NUMBER(10) NOT NULL,
  sequencial_produto NUMBER(10) NOT NULL,
  PRIMARY KEY (id_produto_mix, sequencial_produto)
);

CREATE TABLE vorna_ven__ordem_venda (
  id_ordem_venda            NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa            NUMBER(3),
  descricao                 VARCHAR2(100),
  numero_referencia_cliente VARCHAR2(30),
  codigo_cliente            NUMBER(10),
  id_destino_abate          NUMBER(10)
);

CREATE TABLE vorna_ven__parametros (
  codigo_empresa      NUMBER(3) NOT NULL PRIMARY KEY,
  almoxarifado_padrao NUMBER(6)
);

CREATE TABLE vorna_ven__entidade (
  id_entidade NUMBER(10) NOT NULL PRIMARY KEY,
  nome        VARCHAR2(60)
);

CREATE TABLE vorna_ven__recepcao_produto (
  id_recepcao_produto NUMBER(10) NOT NULL PRIMARY KEY,
  id_entidade         NUMBER(10),
  data                DATE
);

CREATE TABLE vorna_ven__item_recepcao_produto (
  id_item_recepcao_produto NUMBER(10) NOT NULL PRIMARY KEY,
  id_recepcao_produto      NUMBER(10) NOT NULL,
  sequencial_produto       NUMBER(10)
);

CREATE TABLE vorna_ven__boletim_ocorrencia_dev (
  id_boletim_ocorrencia_dev NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_cliente            NUMBER(10),
  data                      DATE
);

CREATE TABLE vorna_ven__boletim_ocorrencia_dev_item (
  id_boletim_ocorrencia_dev_item NUMBER(10) NOT NULL PRIMARY KEY,
  id_boletim_ocorrencia_dev      NUMBER(10) NOT NULL
);

CREATE TABLE vorna_ven__item_lote_devolucao (
  id_item_lote_devolucao         NUMBER(10) NOT NULL PRIMARY KEY,
  id_boletim_ocorrencia_dev_item NUMBER(10)
);

-- VORNA_PEC -----------------------------------------------------------------
CREATE TABLE vorna_pec__ordem_compra_gado (
  id_ordem_compra_gado NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa       NUMBER(3) NOT NULL,
  data                 DATE
);

CREATE TABLE vorna_pec__lote_abate (
  id_lote_abate        NUMBER(10) NOT NULL PRIMARY KEY,
  numero_lote          NUMBER(10) NOT NULL,
  data                 DATE,
  sequencia            NUMBER(6),
  id_ordem_compra_gado NUMBER(10)
);

CREATE TABLE vorna_pec__linha_abate (
  id_linha_abate NUMBER(10) NOT NULL PRIMARY KEY,
  descricao      VARCHAR2(60)
);

CREATE TABLE vorna_pec__nomenclatura_abate (
  id_nomenclatura_abate NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_abate        NUMBER(10),
  codigo_nomenclatura   NUMBER(6),
  nomenclatura          VARCHAR2(60)
);

CREATE TABLE vorna_pec__qualidade_carcaca (
  id_qualidade_carcaca NUMBER(10) NOT NULL PRIMARY KEY,
  descricao            VARCHAR2(60)
);

CREATE TABLE vorna_pec__carcaca_pesagem (
  id_carcaca_pesagem   NUMBER(10) NOT NULL PRIMARY KEY,
  id_qualidade_carcaca NUMBER(10),
  peso                 NUMBER(10,3)
);

-- One slaughtered animal; its two carcass halves may get their own
-- slaughter line and nomenclature (the _B columns; null: as the first half).
CREATE TABLE vorna_pec__registro_abate (
  id_registro_abate       NUMBER(10) NOT NULL PRIMARY KEY,
  id_lote_abate           NUMBER(10),
  id_linha_abate          NUMBER(10),
  id_linha_abate_b        NUMBER(10),
  id_nomenclatura_abate   NUMBER(10),
  id_nomenclatura_abate_b NUMBER(10),
  id_carcaca_pesagem      NUMBER(10)
);

CREATE TABLE vorna_pec__destino_abate (
  id_destino_abate NUMBER(10) NOT NULL PRIMARY KEY,
  descricao        VARCHAR2(60),
  formatacao_lote  VARCHAR2(30)
);

-- VORNA_PCP -----------------------------------------------------------------
CREATE TABLE vorna_pcp__parametros (
  codigo_empresa              NUMBER(3) NOT NULL PRIMARY KEY,
  imprime_lote_abate_testeira NUMBER(1),
  -- How traceability codes print: '#' takes the next character of the
  -- code, anything else is written as it stands; null prints the code.
  mascara_rastreabilidade     VARCHAR2(40)
);

CREATE TABLE vorna_pcp__tabela_pcp (
  id_tabela_pcp  NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(3),
  data           DATE
);

CREATE TABLE vorna_pcp__item_tabela_pcp (
  id_item_tabela_pcp NUMBER(10) NOT NULL PRIMARY KEY,
  id_tabela_pcp      NUMBER(10) NOT NULL,
  sequencial_produto NUMBER(10),
  rastreabilidade    VARCHAR2(30),
  codigo_empresa     NUMBER(3),
  id_ordem_venda     NUMBER(10)
);

CREATE TABLE vorna_pcp__lote_separacao (
  id_lote_separacao NUMBER(10) NOT NULL PRIMARY KEY,
  data_lote         DATE,
  sequencia_lote    NUMBER(6)
);

CREATE TABLE vorna_pcp__pre_etiqueta (
  id_pre_etiqueta    NUMBER(10) NOT NULL PRIMARY KEY,
  id_lote_separacao  NUMBER(10),
  id_tabela_pcp      NUMBER(10),
  sequencial_produto NUMBER(10)
);

CREATE TABLE vorna_pcp__producao_automatica (
  id_lote_entrada NUMBER(10) NOT NULL PRIMARY KEY,
  id_pre_etiqueta NUMBER(10)
);

-- The quarter a label came from: its carcass (slaughter record) and half.
CREATE TABLE vorna_pcp__quarteio (
  id_lote_entrada   NUMBER(10) NOT NULL PRIMARY KEY,
  id_registro_abate NUMBER(10),
  banda             NUMBER(1)
);

-- The labels (boxes). 'E' labels carry a class, 'G' labels the release flags
-- and their own nomenclature and quality.
CREATE TABLE vorna_pcp__lote_entrada (
  id                       NUMBER(10) NOT NULL PRIMARY KEY,
  tipo                     VARCHAR2(1) NOT NULL,
  tipo_classificacao       VARCHAR2(3),
  cancelado                NUMBER(1),
  expedido                 NUMBER(1),
  bloqueado                NUMBER(1),
  liberado_entrada         NUMBER(1),
  liberado_saida           NUMBER(1),
  sequencial_produto       NUMBER(10) NOT NULL,
  peso                     NUMBER(10,3),
  quantidade               NUMBER(6),
  numero_caixa             NUMBER(10),
  data_producao            DATE,
  data_etiqueta            DATE,
  data_validade            DATE,
  data_movimentacao_saida  DATE,
  codigo_sif               NUMBER(6),
  especie_movimento        VARCHAR2(3),
  id_ordem_venda           NUMBER(10),
  id_camara                NUMBER(10),
  id_endereco_almoxarifado NUMBER(10),
  id_pallet                NUMBER(10),
  codigo_almoxarifado      NUMBER(6),
  id_item_tabela_pcp       NUMBER(10),
  id_nomenclatura_abate    NUMBER(10),
  id_qualidade_carcaca     NUMBER(10),
  id_item_lote_devolucao   NUMBER(10),
  id_item_recepcao_produto NUMBER(10)
);

-- The stock view: one row per label, with its product's code, description,
-- material, line and conservation type, its planning table, and the number
-- of the slaughter lot its carcass came from (through its quarter).
-- Every column is a plain column reference, or a sub-select of one, so that
-- its declared type reaches the reader.
--
-- A statement pays only for what it reads. The line and planning item are
-- LEFT JOINs on their tables' keys, which both databases leave out when no
-- column of theirs is used. The lot number is a sub-select and not a chain
-- of joins: SQLite leaves out only the last join of a chain (the one before
-- it is still used by its ON), so every label would look up its quarter and
-- slaughter record for nothing. A label has at most one quarter (its key),
-- a quarter one record and a record one lot, so the sub-select gives the
-- row the joins gave, or null where they found nothing.
CREATE VIEW vorna__v_posicao_etiqueta AS
SELECT l.id                       AS id,
       l.tipo                     AS tipo,
       l.tipo_classificacao       AS tipo_classificacao,
       l.cancelado                AS cancelado,
       l.expedido                 AS expedido,
       l.bloqueado                AS bloqueado,
       l.liberado_entrada         AS liberado_entrada,
       l.liberado_saida           AS liberado_saida,
       p.codigo_produto           AS codigo_produto,
       l.sequencial_produto       AS sequencial_produto,
       p.descricao                AS descricao_produto,
       p.codigo_material          AS codigo_material,
       l.peso                     AS peso,
       l.quantidade               AS quantidade,
       l.numero_caixa             AS numero_caixa,
       l.data_producao            AS data_producao,
       l.data_etiqueta            AS data_etiqueta,
       l.data_validade            AS data_validade,
       l.data_movimentacao_saida  AS data_movimentacao_saida,
       l.codigo_sif               AS codigo_sif,
       l.especie_movimento        AS especie_movimento,
       l.id_ordem_venda           AS id_ordem_venda,
       l.id_camara                AS id_camara,
       l.id_endereco_almoxarifado AS id_endereco_almoxarifado,
       l.id_pallet                AS id_pallet,
       l.codigo_almoxarifado      AS codigo_almoxarifado,
       li.sequencial_linha        AS sequencial_linha,
       p.id_tipo_conservacao      AS id_tipo_conservacao,
       it.id_tabela_pcp           AS id_tabela_pcp,
       l.id_item_tabela_pcp       AS id_item_tabela_pcp,
       l.id_nomenclatura_abate    AS id_nomenclatura_abate,
       l.id_qualidade_carcaca     AS id_qualidade_carcaca,
       l.id_item_lote_devolucao   AS id_item_lote_devolucao,
       l.id_item_recepcao_produto AS id_item_recepcao_produto,
       (SELECT lo.numero_lote
          FROM vorna_pcp__quarteio q
          JOIN vorna_pec__registro_abate r ON r.id_registro_abate = q.id_registro_abate
          JOIN vorna_pec__lote_abate lo ON lo.id_lote_abate = r.id_lote_abate
         WHERE q.id_lote_entrada = l.id) AS numero_lote_abate
  FROM vorna_pcp__lote_entrada l
  JOIN vorna_ven__produto p ON p.sequencial_produto = l.sequencial_produto
  LEFT JOIN vorna_ven__linha li ON li.sequencial_linha = p.sequencial_linha
  LEFT JOIN vorna_pcp__item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp;
