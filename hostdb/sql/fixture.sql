-- A small hand-made plant with known answers, for tests. Dates are day
-- numbers written as julianday(x) - 2415018.5 (days since 1899-12-30).
--
-- Companies: 1 'Frigorífico Modelo Ltda.' (PNG logo, set by buildFixture),
--   2 'açougue são joão ltda' (lower case with accents, no logo).
-- Users: VORNA may see companies 1 and 2; CONSULTA only company 1.
-- Parameters: vorna_ven.parametros default warehouse 1 -> 10, 2 -> null;
--   vorna_pcp.parametros company 1 prints the slaughter lot (1) with the
--   traceability mask '##.###-#', company 2 does not (0) and has no mask.
-- Warehouses: 10 'Central' (company 1), 11 'Reserva' (company 1, inactive),
--   20 'Filial' (company 2).
-- Chambers: 1 code 101 'Resfriados' in 10, structured (street 2/2, column
--   5/2, level 8/1, apartment 10/2), for sale; 2 code 102 'Congelados' in 10,
--   not for sale; 3 code 201 'Filial' in 20, sale flag null.
-- Addresses: 1 (chamber 1, search 1001, 'R01C02N3A04'), 2 (chamber 1, 1002,
--   'R02C01N1A01', inactive), 3 (chamber 2, 2001, 'Porta 1').
-- Lines: 1 code 10 'Bovinos', 2 code 20 'Miúdos'. Conservation: 1
--   Resfriado, 2 Congelado. Families 1 Bovinos (group 11 Traseiro), 2 Miúdos
--   (group 21 Vísceras).
-- Products: 1 '1001' Picanha Resfriada, 2 '1002' Alcatra Congelada (line 1);
--   3 '2001' Fígado Congelado (line 2); 4 '3001' Meia Carcaça Bovina
--   (line 1); 5 'KIT-7A' Kit Churrasco (letters, no labels).
-- Mixes: 1 Churrasco = products 1, 2; 2 Miúdos = product 3.
-- Contracts: 0 'SEM CONTRATO'; 500 (company 1, reference 'REF-ABC-1234567',
--   destination 1 with lot format 'DDMMYY-PPPP-SSS'); 501 (company 2,
--   reference '77', destination 2 without format).
-- Slaughter: lot 7001 of 2026-03-01 (record 1: halves on lines 1 and 2,
--   nomenclatures 1 'Boi' and 2 'Vaca', quality 1 'Extra'); lot 7002 of
--   2026-03-02 (record 2: line 1, nomenclature 1, quality 2 ' ').
-- Planning table 1 (company 1, 2026-03-02): item 1 product 1, code
--   '1234567', contract 500; item 2 product 2, no code, no contract.
-- Separation lot 1 (2026-03-02, sequence 3); pre-label 1 for product 1 of
--   planning table 1; label 1 was produced through it.
-- Supplier: entity 1 'Fornecedor Beta', receipt 1, receipt item 1. Client 1
--   'Cliente Alfa Supermercados' (entity 900), return report 1, item 1,
--   return-lot item 1.
-- Clock: the database's SYSDATE reads 2026-03-09 10:00 when the file is
--   made (set by buildFixture), so ages and days to expiry stay put.
-- Labels (production 2026-03-02 unless said; packed at noon the same day;
--   expiry 30 days after production unless said):
--   1 E CSO product 1, 10.5 kg, 2 pieces, warehouse 10, chamber 1, address 1,
--     pallet 900, contract 500, item 1, SIF 1234, PRD, in stock
--   2 E CSO product 1, 12 kg, 3 pieces, warehouse 10, no chamber, contract
--     500, item 1, SIF 4321, PRD, in stock, blocked, expires on the clock's
--     day (2026-03-09)
--   3 E CSO product 2, 8 kg, 1 piece, produced 2026-03-01, warehouse 10,
--     chamber 2, address 3, item 2, SIF 1234, DEV (return item 1), shipped
--     2026-03-05 10:00
--   4 E MIU product 3, no weight, no pieces, produced 2026-02-20, warehouse
--     20, chamber 3, contract 501, SIF 2468, REC (receipt item 1), cancelled
--     2026-03-04
--   5 E CCO product 4, 25 kg, 1 piece, warehouse 10, chamber 1, SIF 1234,
--     quarter of record 1 half 2 (lot 7001), in stock
--   6 G product 4, 110 kg, released in, not out, warehouse 10, nomenclature
--     1, quality 1, quarter of record 2 half 1 (lot 7002), in stock
--   7 G product 4, 105 kg, not released in, warehouse 10, in stock
--   8 E SUB product 3, 15 kg, produced 2026-03-01, warehouse 20, shipped
--     without an exit date
--   9 E CSO product 1, 9 kg, produced 2026-02-25, warehouse 20, chamber 3,
--     blocked flag null, SIF 2468, in stock, expired 2026-03-07
-- Accounting: the last failed run found 2 inconsistencies (company 1).
-- Session rows: *BDE*LANGUAGE = 2 (order 1), *BDE*DEFAULT COMPANY = 1
--   (order 2), and one row of another program.

INSERT INTO vorna_fis__empresa VALUES (1, 'Frigorífico Modelo Ltda.', NULL), (2, 'açougue são joão ltda', NULL);
INSERT INTO vorna__usuario_empresa VALUES ('VORNA', 1), ('VORNA', 2), ('CONSULTA', 1);
INSERT INTO vorna_ven__parametros VALUES (1, 10), (2, NULL);
INSERT INTO vorna_pcp__parametros VALUES (1, 1, '##.###-#'), (2, 0, NULL);

INSERT INTO vorna_mat__almoxarifado VALUES (10, 1, 'Central', 1), (11, 1, 'Reserva', 0), (20, 2, 'Filial', 1);
INSERT INTO vorna_mat__camara (id_camara, codigo_camara, numero_camara, descricao, codigo_almoxarifado,
  nao_disponivel_venda, posicao_rua, tamanho_rua, posicao_coluna, tamanho_coluna, posicao_nivel, tamanho_nivel,
  posicao_apto, tamanho_apto)
VALUES (1, 101, 1, 'Resfriados', 10, 0, 2, 2, 5, 2, 8, 1, 10, 2),
       (2, 102, 2, 'Congelados', 10, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (3, 201, 1, 'Filial', 20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO vorna_mat__endereco_almoxarifado VALUES
  (1, 1, 10, 1001, 'R01C02N3A04', 1), (2, 1, 10, 1002, 'R02C01N1A01', 0), (3, 2, 10, 2001, 'Porta 1', 1);
INSERT INTO vorna_mat__especie VALUES ('PRD', 'Produção'), ('DEV', 'Devolução de Cliente'), ('REC', 'Recebimento');

INSERT INTO vorna_ven__linha VALUES (1, 10, 'Bovinos'), (2, 20, 'Miúdos');
INSERT INTO vorna_ven__tipo_conservacao VALUES (1, 'Resfriado'), (2, 'Congelado');
INSERT INTO vorna_mat__familia VALUES (1, 'Bovinos'), (2, 'Miúdos');
INSERT INTO vorna_mat__grupo VALUES (11, 1, 'Traseiro'), (21, 2, 'Vísceras');
INSERT INTO vorna_mat__material VALUES (501, 1, 11, 'Picanha'), (502, 1, 11, 'Alcatra'), (503, 2, 21, 'Fígado'),
  (504, 1, 11, 'Meia Carcaça'), (505, 1, 11, 'Kit');
INSERT INTO vorna_ven__produto VALUES
  (1, '1001', 'Picanha Resfriada', 1, 1, 501), (2, '1002', 'Alcatra Congelada', 1, 2, 502),
  (3, '2001', 'Fígado Congelado', 2, 2, 503), (4, '3001', 'Meia Carcaça Bovina', 1, 1, 504),
  (5, 'KIT-7A', 'Kit Churrasco', 1, 1, 505);
INSERT INTO vorna_ven__produto_mix VALUES (1, 'Churrasco'), (2, 'Miúdos');
INSERT INTO vorna_ven__produto_mix_item VALUES (1, 1), (1, 2), (2, 3);

INSERT INTO vorna_pec__destino_abate VALUES (1, 'Mercado Interno', 'DDMMYY-PPPP-SSS'), (2, 'Exportação', NULL);
INSERT INTO vorna_ven__ordem_venda VALUES
  (0, NULL, 'SEM CONTRATO', NULL, NULL, 1),
  (500, 1, 'Contrato Exportação União Europeia - Cliente Alfa Supermercados', 'REF-ABC-1234567', 1, 1),
  (501, 2, 'Contrato Filial', '77', 2, 2);
INSERT INTO vorna_ven__entidade VALUES (1, 'Fornecedor Beta');
INSERT INTO vorna_ven__recepcao_produto VALUES (1, 1, julianday('2026-02-20') - 2415018.5);
INSERT INTO vorna_ven__item_recepcao_produto VALUES (1, 1, 3);
INSERT INTO vorna_fin__cliente VALUES (1, 900, 'Cliente Alfa Supermercados'), (2, 901, 'Cliente Beta');
INSERT INTO vorna_ven__boletim_ocorrencia_dev VALUES (1, 1, julianday('2026-03-01') - 2415018.5);
INSERT INTO vorna_ven__boletim_ocorrencia_dev_item VALUES (1, 1);
INSERT INTO vorna_ven__item_lote_devolucao VALUES (1, 1);

INSERT INTO vorna_pec__ordem_compra_gado VALUES (1, 1, julianday('2026-02-27') - 2415018.5);
INSERT INTO vorna_pec__lote_abate VALUES (1, 7001, julianday('2026-03-01') - 2415018.5, 1, 1),
  (2, 7002, julianday('2026-03-02') - 2415018.5, 2, 1);
INSERT INTO vorna_pec__linha_abate VALUES (1, 'Linha A'), (2, 'Linha B');
INSERT INTO vorna_pec__nomenclatura_abate VALUES (1, 1, 10, 'Boi'), (2, 2, 20, 'Vaca');
INSERT INTO vorna_pec__qualidade_carcaca VALUES (1, 'Extra'), (2, ' ');
INSERT INTO vorna_pec__carcaca_pesagem VALUES (1, 1, 260.5), (2, 2, 240.0);
INSERT INTO vorna_pec__registro_abate VALUES (1, 1, 1, 2, 1, 2, 1), (2, 2, 1, NULL, 1, NULL, 2);

INSERT INTO vorna_pcp__tabela_pcp VALUES (1, 1, julianday('2026-03-02') - 2415018.5);
INSERT INTO vorna_pcp__item_tabela_pcp VALUES (1, 1, 1, '1234567', 1, 500), (2, 1, 2, NULL, 1, NULL);
INSERT INTO vorna_pcp__lote_separacao VALUES (1, julianday('2026-03-02') - 2415018.5, 3);
INSERT INTO vorna_pcp__pre_etiqueta VALUES (1, 1, 1, 1);
INSERT INTO vorna_pcp__producao_automatica VALUES (1, 1);
INSERT INTO vorna_pcp__quarteio VALUES (5, 1, 2), (6, 2, 1);

-- id, tipo, classe, cancelado, expedido, bloqueado, lib. entrada, lib. saida, produto, peso, quantidade,
-- caixa, producao, etiqueta, validade, saida, sif, especie, contrato, camara, endereco, pallet,
-- almoxarifado, item pcp, nomenclatura, qualidade, item devolucao, item recepcao; validade is
-- producao plus each row's shelf life in days (vida)
INSERT INTO vorna_pcp__lote_entrada
SELECT l.id, l.tipo, l.classe, l.cancelado, l.expedido, l.bloqueado, l.lib_e, l.lib_s, l.produto, l.peso, l.qtd,
       l.id, julianday(l.producao) - 2415018.5, julianday(l.producao) - 2415018.5 + 0.5,
       julianday(l.producao) - 2415018.5 + l.vida, julianday(l.saida) - 2415018.5, l.sif, l.especie, l.contrato,
       l.camara, l.endereco, l.pallet, l.almox, l.item, l.nomen, l.qualidade, l.dev, l.rec
  FROM (SELECT 1 id, 'E' tipo, 'CSO' classe, 0 cancelado, 0 expedido, 0 bloqueado, NULL lib_e, NULL lib_s,
               1 produto, 10.5 peso, 2 qtd, '2026-03-02' producao, NULL saida, 1234 sif, 'PRD' especie,
               500 contrato, 1 camara, 1 endereco, 900 pallet, 10 almox, 1 item, NULL nomen, NULL qualidade,
               NULL dev, NULL rec, 30 vida
        UNION ALL SELECT 2, 'E', 'CSO', 0, 0, 1, NULL, NULL, 1, 12.0, 3, '2026-03-02', NULL, 4321, 'PRD',
               500, NULL, NULL, NULL, 10, 1, NULL, NULL, NULL, NULL, 7
        UNION ALL SELECT 3, 'E', 'CSO', 0, 1, 0, NULL, NULL, 2, 8.0, 1, '2026-03-01', '2026-03-05 10:00:00', 1234,
               'DEV', NULL, 2, 3, NULL, 10, 2, NULL, NULL, 1, NULL, 30
        UNION ALL SELECT 4, 'E', 'MIU', 1, 0, 0, NULL, NULL, 3, NULL, NULL, '2026-02-20', '2026-03-04', 2468,
               'REC', 501, 3, NULL, NULL, 20, NULL, NULL, NULL, NULL, 1, 30
        UNION ALL SELECT 5, 'E', 'CCO', 0, 0, 0, NULL, NULL, 4, 25.0, 1, '2026-03-02', NULL, 1234, 'PRD',
               NULL, 1, NULL, NULL, 10, NULL, NULL, NULL, NULL, NULL, 30
        UNION ALL SELECT 6, 'G', NULL, 0, 0, 0, 1, 0, 4, 110.0, 1, '2026-03-02', NULL, 1234, 'PRD',
               NULL, NULL, NULL, NULL, 10, NULL, 1, 1, NULL, NULL, 30
        UNION ALL SELECT 7, 'G', NULL, 0, 0, 0, 0, 0, 4, 105.0, 1, '2026-03-02', NULL, 1234, 'PRD',
               NULL, NULL, NULL, NULL, 10, NULL, 2, 1, NULL, NULL, 30
        UNION ALL SELECT 8, 'E', 'SUB', 0, 1, 0, NULL, NULL, 3, 15.0, 1, '2026-03-01', NULL, 2468, 'PRD',
               NULL, NULL, NULL, NULL, 20, NULL, NULL, NULL, NULL, NULL, 30
        UNION ALL SELECT 9, 'E', 'CSO', 0, 0, NULL, NULL, NULL, 1, 9.0, 1, '2026-02-25', NULL, 2468, 'PRD',
               NULL, 3, NULL, NULL, 20, NULL, NULL, NULL, NULL, NULL, 10) l;

INSERT INTO vorna_fis__ctb_online_erro VALUES
  (1, julianday('2026-03-02') - 2415018.5, 10, 'NF', '123', 'Conta contábil não cadastrada para o produto'),
  (1, julianday('2026-03-02') - 2415018.5, 11, 'DEV', '124', 'Centro de custo inativo');

INSERT INTO vorna__vorna_session VALUES ('*BDE*LANGUAGE', '2', 1), ('*BDE*DEFAULT COMPANY', '1', 2),
  ('OUTRO PROGRAMA', 'x', 3);
