-- Indexes of the host objects, built after the data is loaded: the lookups
-- search by code and the base-date guard looks for shipped labels without an
-- exit date by warehouse and production date.
--
-- The label lists re-open once per summary row, so each must reach only the
-- labels of its row: every list's row keys lead an index (product, then the
-- contract, chamber or warehouse of the row, or the stock flags and the type
-- of its branch for the lists keyed by product and production day alone).
-- The summaries read the labels in stock of one type; the carcass branch
-- also bounds the production date, which the stock index carries last.
CREATE INDEX ix_clausula_in_chave ON vorna__clausula_in (chave);
CREATE INDEX ix_vorna_session_name ON vorna__vorna_session (name);
CREATE INDEX ix_almoxarifado_empresa ON vorna_mat__almoxarifado (codigo_empresa);
CREATE INDEX ix_endereco_camara ON vorna_mat__endereco_almoxarifado (id_camara, busca);
CREATE INDEX ix_endereco_busca ON vorna_mat__endereco_almoxarifado (busca);
CREATE INDEX ix_produto_linha ON vorna_ven__produto (sequencial_linha);
CREATE INDEX ix_ordem_venda_empresa ON vorna_ven__ordem_venda (codigo_empresa);
CREATE INDEX ix_lote_abate_ordem ON vorna_pec__lote_abate (id_ordem_compra_gado, data);
CREATE INDEX ix_ordem_compra_empresa ON vorna_pec__ordem_compra_gado (codigo_empresa);
CREATE INDEX ix_item_tabela_tabela ON vorna_pcp__item_tabela_pcp (id_tabela_pcp, sequencial_produto);
CREATE INDEX ix_pre_etiqueta_lote ON vorna_pcp__pre_etiqueta (id_lote_separacao);
CREATE INDEX ix_registro_lote ON vorna_pec__registro_abate (id_lote_abate);
CREATE INDEX ix_lote_entrada_estoque ON vorna_pcp__lote_entrada (expedido, cancelado, tipo, data_producao);
CREATE INDEX ix_lote_entrada_produto ON vorna_pcp__lote_entrada (sequencial_produto, expedido, cancelado, tipo, data_producao);
CREATE INDEX ix_lote_entrada_produto_ordem ON vorna_pcp__lote_entrada (sequencial_produto, id_ordem_venda, expedido, cancelado, tipo, data_producao);
CREATE INDEX ix_lote_entrada_produto_camara ON vorna_pcp__lote_entrada (sequencial_produto, id_camara, expedido, cancelado, tipo, data_producao);
CREATE INDEX ix_lote_entrada_produto_almoxarifado ON vorna_pcp__lote_entrada (sequencial_produto, codigo_almoxarifado, expedido, cancelado, tipo, data_producao);
CREATE INDEX ix_lote_entrada_camara ON vorna_pcp__lote_entrada (id_camara);
CREATE INDEX ix_lote_entrada_ordem ON vorna_pcp__lote_entrada (id_ordem_venda);
CREATE INDEX ix_lote_entrada_almoxarifado ON vorna_pcp__lote_entrada (codigo_almoxarifado, data_producao);
-- Half of the quarters are second halves. Without an index on the half the
-- planner takes "banda = 2" for a rare value and, at a million labels, walks
-- every second-half quarter for every carcass weighing; with its figures it
-- starts from the labels in stock and reaches each quarter by its key.
CREATE INDEX ix_quarteio_banda ON vorna_pcp__quarteio (banda);
