// Master data of the sample plant: companies with logos and parameters,
// users' company permissions, warehouses, chambers (structured or not, some
// not available for sale) and their addresses, movement kinds, lines,
// families, groups, conservation types, products and mixes, suppliers,
// receipts, clients and returns, contracts and destinations, and a year of
// cattle purchases, slaughter lots and carcasses.
#include "hostdb/Logo.h"
#include "hostdb/SamplePlant.h"
#include "hostdb/Settings.h"
#include "hostdb/SqliteUtil.h"

#include <QStringList>
#include <cmath>

namespace hostdb {

namespace {

// Fills the master-data tables of the sample plant and collects in a SamplePlant the ids and pools
// that the label writer later draws from. Products must be written before trade, which picks from
// their pools. One Rng runs through stores, products, trade and slaughter in that order, so
// adding, dropping or moving a draw changes what follows for the same seed. Past dates are day
// numbers counted back from plant.today.
const char* const kCompanies[] = {"Frigorífico Vale Verde S.A.", "Frigorífico Serra Alta Ltda.",
                                  "Comércio de Carnes Ébano Ltda."};

struct WarehouseRow {
    int code, company;
    const char* name;
    int active;
};
const WarehouseRow kWarehouses[] = {
    {1, 1, "Almoxarifado Central", 1}, {2, 1, "Expedição Vale Verde", 1}, {3, 1, "Depósito Antigo", 0},
    {4, 2, "Central Serra Alta", 1},   {5, 3, "Depósito Ébano", 1},       {6, 2, "Entreposto Norte", 1},
};

struct ChamberRow {
    int id, warehouse;
    const char* name;
    // No value is stored as NULL, so the column shows three states: 0, 1 and NULL.
    std::optional<int> notForSale;
    bool structured;
};
// Warehouse 3 has no chamber, so labels placed there get neither chamber, address nor pallet.
const ChamberRow kChambers[] = {
    {1, 1, "Câmara de Resfriados 1", 0, true},  {2, 1, "Câmara de Congelados 1", 0, true},
    {3, 1, "Câmara de Miúdos", std::nullopt, false}, {4, 1, "Câmara de Estocagem", 0, false},
    {5, 2, "Câmara de Quarentena", 1, false},   {6, 4, "Câmara Serra Alta 1", 0, true},
    {7, 4, "Câmara Serra Alta 2", 0, false},    {8, 5, "Câmara Ébano", 0, false},
    {9, 6, "Câmara Entreposto", 0, false},      {10, 1, "Túnel de Congelamento", 1, false},
};

const char* const kLines[] = {"Tendal Bovino", "Desossa Bovina", "Miúdos", "Subprodutos", "Cortes Especiais",
                              "Exportação"};
// The lengths of this list and the next two (16, 8 and 6) are repeated as literals in the modulo
// and division of writeProducts, so both places change together.
const char* const kCuts[] = {"Picanha", "Alcatra", "Contrafilé", "Filé Mignon", "Maminha", "Fraldinha",
                             "Patinho", "Coxão Mole", "Coxão Duro", "Lagarto", "Acém", "Paleta",
                             "Músculo", "Cupim", "Costela", "Peito"};
const char* const kOffal[] = {"Fígado", "Coração", "Língua", "Rim", "Bucho", "Rabada", "Mocotó", "Miolo"};
const char* const kByProducts[] = {"Sebo", "Osso", "Farinha de Carne", "Couro Salgado", "Aparas", "Gordura"};
// Indexed by conservation id minus one. The ids 1 to 3 also select the shelf life in the label
// writer.
const char* const kConservation[] = {"Resfriado", "Congelado", "Temperado"};

void writeCompanies(sqlite3* db)
{
    Statement company(db, QStringLiteral("INSERT INTO vorna_fis__empresa VALUES (?, ?, ?)"));
    for (int c = 1; c <= 3; ++c)
        company.bind(1, c).bind(2, QString::fromUtf8(kCompanies[c - 1])).bindBlob(3, companyLogoPng(c)).run();

    // The configured user may see all three companies, while CONSULTA below gets only the first,
    // so permission filtering shows a difference between the two.
    const QString user = readSetting(db, setting::DatabaseUser).value_or(QStringLiteral("VORNA"));
    Statement permission(db, QStringLiteral("INSERT INTO vorna__usuario_empresa VALUES (?, ?)"));
    for (int c = 1; c <= 3; ++c)
        permission.bind(1, user).bind(2, c).run();
    permission.bind(1, QStringLiteral("CONSULTA")).bind(2, 1).run();

    // The first table ends with a row holding NULL and the second has one row fewer, so readers
    // must cope with both an absent value and an absent row.
    execScript(db, QStringLiteral(
        "INSERT INTO vorna_ven__parametros VALUES (1, 1), (2, 4), (3, NULL);"
        "INSERT INTO vorna_pcp__parametros VALUES (1, 1, '##.###.###-##'), (2, 0, NULL);"));
}

void writeStores(sqlite3* db, Rng& rng, SamplePlant& plant)
{
    Statement warehouse(db, QStringLiteral("INSERT INTO vorna_mat__almoxarifado VALUES (?, ?, ?, ?)"));
    for (const auto& w : kWarehouses)
        warehouse.bind(1, w.code).bind(2, w.company).bind(3, QString::fromUtf8(w.name)).bind(4, w.active).run();
    // Repeats act as weights, because the label writer picks a random element: warehouse 1 gets
    // about seven labels in ten, 2 gets two and 3 gets one. Order counts too: the last element, 3,
    // also takes every second label that is forced to have no exit date.
    plant.warehousesOfCompany[1] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 3};
    // A drawn 6 is replaced by the first element, so ordinary labels of company 2 all end up in 4.
    plant.warehousesOfCompany[2] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 6};
    plant.warehousesOfCompany[3] = {5};
    // Must match a warehouse in the table above. Only labels forced to have no exit date are put
    // here.
    plant.noExitWarehouse = 6;

    Statement chamber(db, QStringLiteral(
        "INSERT INTO vorna_mat__camara (id_camara, codigo_camara, numero_camara, descricao, codigo_almoxarifado,"
        " nao_disponivel_venda, posicao_rua, tamanho_rua, posicao_coluna, tamanho_coluna, posicao_nivel,"
        " tamanho_nivel, posicao_apto, tamanho_apto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement address(db, QStringLiteral("INSERT INTO vorna_mat__endereco_almoxarifado VALUES (?, ?, ?, ?, ?, ?)"));
    qint64 addressId = 0;
    for (const auto& c : kChambers) {
        chamber.bind(1, c.id).bind(2, 100 + c.id).bind(3, c.id).bind(4, QString::fromUtf8(c.name)).bind(5, c.warehouse);
        chamber.bind(6, c.notForSale);
        // Structured addresses read "R01C02N3A04": street, column, level, apartment.
        const int positions[] = {2, 2, 5, 2, 8, 1, 10, 2};
        // The pairs are start and length, counted from 1: in "R01C02N3A04", 2,2 reads "01", 5,2
        // reads "02", 8,1 reads "3" and 10,2 reads "04". They fill parameters 7 to 14.
        // Unstructured chambers bind NULL explicitly, since SQLite keeps a parameter's earlier
        // value across a reset unless it is cleared.
        for (int k = 0; k < 8; ++k) {
            if (c.structured)
                chamber.bind(7 + k, positions[k]);
            else
                chamber.bind(7 + k, nullptr);
        }
        chamber.run();
        SampleChamber sc{c.id, c.warehouse, {}};
        auto addAddress = [&](const QString& description) {
            ++addressId;
            // Numbers the address within its chamber from 1, so it must be read before the append
            // below. The fifth address of chamber 2 gets the code 102 * 1000 + 5 = 102005.
            const int n = int(sc.addresses.size()) + 1;
            address.bind(1, addressId).bind(2, c.id).bind(3, c.warehouse).bind(4, (100 + c.id) * 1000 + n)
                .bind(5, description).bind(6, rng.chance(0.05) ? 0 : 1).run();
            sc.addresses.append(addressId);
        };
        if (c.structured) {
            // Gives 4 * 5 * 3 * 2 = 120 addresses. Street, column and apartment are padded to two
            // digits and the level stays a single digit; a level of 10 would shift the apartment
            // away from its stored position.
            for (int street = 1; street <= 4; ++street)
                for (int column = 1; column <= 5; ++column)
                    for (int level = 1; level <= 3; ++level)
                        for (int apartment = 1; apartment <= 2; ++apartment)
                            addAddress(QStringLiteral("R%1C%2N%3A%4")
                                           .arg(street, 2, 10, QChar(u'0')).arg(column, 2, 10, QChar(u'0'))
                                           .arg(level).arg(apartment, 2, 10, QChar(u'0')));
        } else {
            for (int n = 1; n <= 15; ++n)
                addAddress(QStringLiteral("Posição %1").arg(n, 2, 10, QChar(u'0')));
        }
        // Stores the index the chamber is about to get, not its id, so this line must come before
        // the append: chamber 1 is recorded as index 0.
        plant.chambersOfWarehouse[c.warehouse].append(int(plant.chambers.size()));
        plant.chambers.append(sc);
    }

    // The label writer uses the first four kinds; no label carries INV.
    execScript(db, QStringLiteral(
        "INSERT INTO vorna_mat__especie VALUES ('PRD', 'Produção'), ('DEV', 'Devolução de Cliente'),"
        " ('REC', 'Recebimento de Fornecedor'), ('TRF', 'Transferência entre Filiais'), ('INV', 'Ajuste de Inventário');"));
}

void writeProducts(sqlite3* db, Rng& rng, SamplePlant& plant)
{
    Statement line(db, QStringLiteral("INSERT INTO vorna_ven__linha VALUES (?, ?, ?)"));
    for (int l = 1; l <= 6; ++l)
        line.bind(1, l).bind(2, l * 10).bind(3, QString::fromUtf8(kLines[l - 1])).run();
    // A group's first digit is its family, as in 41 under 4. The add calls below pass both values
    // separately and have to keep them in step.
    execScript(db, QStringLiteral(
        "INSERT INTO vorna_mat__familia VALUES (1, 'Bovinos'), (2, 'Miúdos'), (3, 'Subprodutos'), (4, 'Embalados');"
        "INSERT INTO vorna_mat__grupo VALUES (11, 1, 'Carcaças'), (12, 1, 'Cortes Traseiros'), (13, 1, 'Cortes Dianteiros'),"
        " (21, 2, 'Vísceras'), (22, 2, 'Extremidades'), (31, 3, 'Graxaria'), (32, 3, 'Couros'),"
        " (41, 4, 'Porcionados'), (42, 4, 'Kits');"
        "INSERT INTO vorna_ven__tipo_conservacao VALUES (1, 'Resfriado'), (2, 'Congelado'), (3, 'Temperado');"));

    Statement material(db, QStringLiteral("INSERT INTO vorna_mat__material VALUES (?, ?, ?, ?)"));
    Statement product(db, QStringLiteral("INSERT INTO vorna_ven__produto VALUES (?, ?, ?, ?, ?, ?)"));
    qint64 id = 0;
    // Writes a material and its product under one running number, so product 1 refers to material
    // 50001. cls picks the pool, in the label writer's order: 0 carcass, 1 cuts, 2 offal, 3
    // by-products. Only products added with withLabels enter a pool and can be drawn later.
    auto add = [&](int cls, const QString& code, const QString& name, int lineId, int family, int group,
                   int conservation, bool withLabels) {
        ++id;
        const qint64 materialCode = 50000 + id;
        const QString description = QStringLiteral("%1 %2").arg(name, QString::fromUtf8(kConservation[conservation - 1]));
        material.bind(1, materialCode).bind(2, family).bind(3, group).bind(4, description).run();
        product.bind(1, id).bind(2, code).bind(3, description).bind(4, lineId).bind(5, conservation)
            .bind(6, materialCode).run();
        if (withLabels)
            plant.products[cls].append({id, code, conservation});
    };
    // Even k are forequarters and odd k hindquarters, numbered in pairs: k = 3 gives code 103,
    // "Traseiro Bovino 2". The comparison adds 0 or 1, so every third product is frozen.
    for (int k = 0; k < 10; ++k) // carcass: quarters and halves
        add(0, QString::number(100 + k), QStringLiteral("%1 Bovino %2").arg(k % 2 ? QStringLiteral("Traseiro") : QStringLiteral("Dianteiro")).arg(k / 2 + 1),
            k == 9 ? 2 : 1, 1, 11, 1 + (k % 3 == 2), true);
    for (int k = 0; k < 60; ++k) {
        const int conservation = 1 + k % 3;
        // Four codes (k = 7, 22, 37 and 52) start with a zero, such as "02007". Read as numbers
        // they still differ from all other codes, but text and numeric comparison treat them
        // differently.
        const QString code = k % 15 == 7 ? QStringLiteral("0%1").arg(2000 + k) : QString::number(2000 + k);
        add(1, code, QStringLiteral("%1 %2kg").arg(QString::fromUtf8(kCuts[k % 16])).arg(5 + rng.below(20)),
            k < 30 ? 2 : (k < 48 ? 5 : 6), k % 5 == 4 ? 4 : 1, k % 5 == 4 ? 41 : (k % 2 ? 12 : 13), conservation, true);
    }
    // The name list repeats with a rising suffix: k = 9 is the second name in its second round,
    // "Coração 2", frozen and in group 22.
    for (int k = 0; k < 25; ++k)
        add(2, QString::number(3000 + k), QStringLiteral("%1 %2").arg(QString::fromUtf8(kOffal[k % 8])).arg(k / 8 + 1), k % 5 == 4 ? 6 : 3, 2,
            k % 3 ? 21 : 22, 1 + k % 2, true);
    for (int k = 0; k < 20; ++k)
        add(3, QString::number(4000 + k), QStringLiteral("%1 %2").arg(QString::fromUtf8(kByProducts[k % 6])).arg(k / 6 + 1), k % 7 == 3 ? 3 : 4, 3,
            k % 4 ? 31 : 32, 3, true);
    // Codes with letters exist in the catalogue but carry no labels: the
    // stock statements turn every label's code into a number.
    const char* lettered[] = {"A120", "12B", "PX-7", "CX10A", "77K"};
    // Added last, so these take ids 116 to 120 and the labelled products keep 1 to 115.
    for (const char* code : lettered)
        add(1, QString::fromLatin1(code), QStringLiteral("Kit Especial %1").arg(QString::fromLatin1(code)), 5, 4, 42, 2, false);

    execScript(db, QStringLiteral(
        "INSERT INTO vorna_ven__produto_mix VALUES (1, 'Churrasco'), (2, 'Exportação Europa'), (3, 'Miúdos Congelados'),"
        " (4, 'Linha Econômica');"));
    // The same product can be drawn twice for one mix; OR IGNORE lets a repeat that hits the
    // table's key pass without an error, so a mix may hold fewer items than were drawn.
    Statement item(db, QStringLiteral("INSERT OR IGNORE INTO vorna_ven__produto_mix_item VALUES (?, ?)"));
    for (int mix = 1; mix <= 4; ++mix) {
        // Mix 3 is the offal mix and draws from pool 2; the others draw from the cuts.
        const auto& pool = plant.products[mix == 3 ? 2 : 1];
        // n is drawn once, in the initializer, and lies between 4 and 10.
        for (int k = 0, n = 4 + rng.below(7); k < n; ++k)
            item.bind(1, mix).bind(2, pool[rng.below(int(pool.size()))].id).run();
    }
}

void writeTrade(sqlite3* db, Rng& rng, SamplePlant& plant)
{
    Statement entity(db, QStringLiteral("INSERT INTO vorna_ven__entidade VALUES (?, ?)"));
    // Entity 0 stands for "no supplier". Every twelfth receipt below points to it, so a join to
    // the supplier still finds a row.
    entity.bind(1, 0).bind(2, QStringLiteral("Sem Fornecedor")).run();
    for (int e = 1; e <= 15; ++e)
        entity.bind(1, e).bind(2, QStringLiteral("Fornecedor de Carnes %1 Ltda.").arg(e)).run();
    Statement receipt(db, QStringLiteral("INSERT INTO vorna_ven__recepcao_produto VALUES (?, ?, ?)"));
    Statement receiptItem(db, QStringLiteral("INSERT INTO vorna_ven__item_recepcao_produto VALUES (?, ?, ?)"));
    qint64 itemId = 0;
    for (int r = 1; r <= 60; ++r) {
        receipt.bind(1, r).bind(2, r % 12 == 0 ? 0 : 1 + rng.below(15)).bind(3, plant.today - rng.below(365)).run();
        for (int k = 0; k < 4; ++k) {
            // The 60 is the number of cuts writeProducts puts in this pool; with fewer, the index
            // could run past the end.
            receiptItem.bind(1, ++itemId).bind(2, r).bind(3, plant.products[1][rng.below(60)].id).run();
            plant.receiptItems.append(itemId);
        }
    }

    Statement client(db, QStringLiteral("INSERT INTO vorna_fin__cliente VALUES (?, ?, ?)"));
    for (int c = 1; c <= 25; ++c)
        client.bind(1, c).bind(2, 1000 + c).bind(3, QStringLiteral("Supermercados Cliente %1 S.A.").arg(c)).run();
    Statement report(db, QStringLiteral("INSERT INTO vorna_ven__boletim_ocorrencia_dev VALUES (?, ?, ?)"));
    Statement reportItem(db, QStringLiteral("INSERT INTO vorna_ven__boletim_ocorrencia_dev_item VALUES (?, ?)"));
    Statement returnItem(db, QStringLiteral("INSERT INTO vorna_ven__item_lote_devolucao VALUES (?, ?)"));
    qint64 reportItemId = 0, returnItemId = 0;
    // 40 reports with two items each and two returned lots per item give 160 ids, from which
    // labels of kind DEV draw.
    for (int b = 1; b <= 40; ++b) {
        report.bind(1, b).bind(2, 1 + rng.below(25)).bind(3, plant.today - rng.below(365)).run();
        for (int k = 0; k < 2; ++k) {
            reportItem.bind(1, ++reportItemId).bind(2, b).run();
            for (int j = 0; j < 2; ++j) {
                returnItem.bind(1, ++returnItemId).bind(2, reportItemId).run();
                plant.returnItems.append(returnItemId);
            }
        }
    }

    // Contract 0 is a real row meaning "no contract". Some labels store 0 and others NULL, so both
    // forms occur. It isn't added to contractsOfCompany, so a random pick never returns it.
    execScript(db, QStringLiteral(
        "INSERT INTO vorna_pec__destino_abate VALUES (1, 'Mercado Interno', 'DDMMYY-PPPP-SSS'),"
        " (2, 'União Europeia', 'YYYYMMDD/PPPPP/SS'), (3, 'China', NULL);"
        "INSERT INTO vorna_ven__ordem_venda VALUES (0, NULL, 'SEM CONTRATO', NULL, NULL, 1);"));
    Statement contract(db, QStringLiteral("INSERT INTO vorna_ven__ordem_venda VALUES (?, ?, ?, ?, ?, ?)"));
    for (int o = 1; o <= 40; ++o) {
        // Deals the contracts out in turn: 1 goes to company 2, 2 to company 3 and 3 to company 1.
        // Each company needs at least one, because the label writer indexes its list without
        // checking for an empty one.
        const int company = 1 + o % 3;
        const int clientCode = 1 + rng.below(25);
        const qint64 destination = 1 + rng.below(3);
        // Two shapes of reference: contract 4 gets "PO-880148-4" and contract 5 gets "4555". Every
        // tenth contract gets an empty text instead.
        const QString reference = o % 4 == 0 ? QStringLiteral("PO-%1-%2").arg(880000 + o * 37).arg(o % 7)
                                              : QStringLiteral("%1").arg(4500 + o * 11);
        contract.bind(1, o).bind(2, company)
            .bind(3, QStringLiteral("Contrato %1/%2 - Supermercados Cliente %3 - %4")
                         .arg(o, 4, 10, QChar(u'0')).arg(2026).arg(clientCode)
                         .arg(destination == 2 ? QStringLiteral("Exportação União Europeia") : QStringLiteral("Mercado")))
            .bind(4, o % 10 == 0 ? QString() : reference).bind(5, clientCode).bind(6, destination).run();
        plant.contractsOfCompany[company].append(o);
        plant.destinationOfContract.insert(o, destination);
    }
}

void writeSlaughter(sqlite3* db, Rng& rng, SamplePlant& plant)
{
    // Each slaughter line n owns the nomenclatures 2n - 1 and 2n, which the arithmetic below
    // relies on. Quality 5 has a blank name; carcass labels without a carcass record use it as
    // well.
    execScript(db, QStringLiteral(
        "INSERT INTO vorna_pec__linha_abate VALUES (1, 'Linha A'), (2, 'Linha B'), (3, 'Linha C'), (4, 'Linha D');"
        "INSERT INTO vorna_pec__nomenclatura_abate VALUES (1, 1, 10, 'Boi Inteiro'), (2, 1, 20, 'Boi Castrado'),"
        " (3, 2, 30, 'Vaca'), (4, 2, 40, 'Novilha'), (5, 3, 50, 'Touro'), (6, 3, 60, 'Garrote'),"
        " (7, 4, 70, 'Vaca Descarte'), (8, 4, 80, 'Boi Exportação');"
        "INSERT INTO vorna_pec__qualidade_carcaca VALUES (1, 'Extra'), (2, 'Primeira'), (3, 'Segunda'),"
        " (4, 'Industrial'), (5, ' ');"));
    Statement order(db, QStringLiteral("INSERT INTO vorna_pec__ordem_compra_gado VALUES (?, ?, ?)"));
    Statement lot(db, QStringLiteral("INSERT INTO vorna_pec__lote_abate VALUES (?, ?, ?, ?, ?)"));
    Statement weighing(db, QStringLiteral("INSERT INTO vorna_pec__carcaca_pesagem VALUES (?, ?, ?)"));
    Statement record(db, QStringLiteral("INSERT INTO vorna_pec__registro_abate VALUES (?, ?, ?, ?, ?, ?, ?)"));
    qint64 orderId = 0, lotId = 0, recordId = 0;
    // Only the first two companies slaughter; the third buys its stock.
    for (int company = 1; company <= 2; ++company) {
        // The lot number restarts for each company, while the row ids above run on across both.
        int lotNumber = 0;
        // Covers 372 days, today included. Labels are at most 364 days old, so each label day of
        // these two companies finds carcasses.
        for (int age = 371; age >= 0; --age) {
            const double day = plant.today - age;
            // Opens a purchase order every seven days, and one on the first day as well. Without
            // that one, company 1's first lot would refer to order 0 and company 2's first lot to
            // an order of company 1.
            if (age % 7 == 6 || age == 371)
                order.bind(1, ++orderId).bind(2, company).bind(3, day).run();
            // The company leads the lot number, so company 2 starts at 200001.
            lot.bind(1, ++lotId).bind(2, company * 100000 + ++lotNumber).bind(3, day).bind(4, 1).bind(5, orderId).run();
            // The key must be built exactly as the label writer builds it when it looks for the
            // day's carcasses. It stays unique while day numbers are below 100000.
            QVector<SampleCarcass>& carcasses = plant.carcassesOfDay[company * 100000LL + qint64(day)];
            for (int k = 0; k < 12; ++k) {
                ++recordId;
                // Leans towards the better grades: about a third of the carcasses get quality 1,
                // and fewer get each later one.
                const qint64 quality = 1 + rng.skewed(5, 1.5);
                // NUMBER(10,3): a weight keeps the three places the column holds.
                weighing.bind(1, recordId).bind(2, quality).bind(3, std::round(rng.range(220, 320) * 1000) / 1000).run();
                const int lineA = 1 + rng.below(4);
                const qint64 nomenclature = 1 + (lineA - 1) * 2 + rng.below(2);
                const bool split = rng.chance(0.2);
                // The 0 is never stored: an unsplit carcass gets NULL in the table and the first
                // half's value in the plant.
                const qint64 nomenclatureB = split ? 1 + rng.below(8) : 0;
                record.bind(1, recordId).bind(2, lotId).bind(3, lineA);
                if (split)
                    record.bind(4, 1 + rng.below(4)).bind(6, nomenclatureB);
                else
                    record.bind(4, nullptr).bind(6, nullptr);
                // Weighing and record share one id, so the last column links the record to the
                // weighing inserted above.
                record.bind(5, nomenclature).bind(7, recordId).run();
                // Both halves always carry a nomenclature here, so the label writer can take
                // either half without asking whether the carcass was split.
                carcasses.append({recordId, nomenclature, split ? nomenclatureB : nomenclature, quality});
            }
        }
    }
}

} // namespace

// Expects an empty schema and a transaction opened by the caller, and has to finish before
// writeLabels, which reads the returned plant.
SamplePlant writeMasterData(sqlite3* db, Rng& rng, double today)
{
    SamplePlant plant;
    // Set before the writers run, because trade and slaughter count their dates back from it.
    plant.today = today;
    writeCompanies(db);
    writeStores(db, rng, plant);
    writeProducts(db, rng, plant);
    writeTrade(db, rng, plant);
    writeSlaughter(db, rng, plant);
    return plant;
}

} // namespace hostdb
