// The sample stock report of the engine tests.
#include "tests/platform/report/SampleReport.h"

#include "platform/db/FormatSettings.h"

#include <stdexcept>

using namespace report;

// Builds a small stock report over an in-memory SQLite database and offers helpers to fill, run
// and read it. The constructor creates the tables, binds the two queries and lays out the bands;
// tests then add rows, and run() re-opens the main query and generates. While printing, a handler
// on the detail band re-opens the label query for each row's product. Positions, widths and field
// names are parallel arrays, so one column index ties caption, detail value and sums together.
const std::array<double, 12> SampleReport::kLefts = {0.0, 14.6, 85.2, 92.9, 100.8, 118.8, 128.9, 138.4, 155.0, 163.8, 173.3, 190.0};

namespace {

const std::array<double, 12> kWidths = {13.5, 68.8, 7.4, 7.7, 16.4, 9.5, 9.0, 15.9, 8.2, 9.0, 15.9, 7.4};
// The order must match SampleRow::values, because addRow() pairs names and values by position.
// Detail column i shows entry i - 2, after the product code and description.
const std::array<const char*, 10> kFields = {"CAIXAS_NAO_END", "QTDE_NAO_ENDERECADAS", "PESO_NAO_END", "CAIXAS_END",
                                             "QTDE_ENDERECADA", "PESO_END", "CAIXAS", "QUANTIDADE_PECAS", "PESO", "MEDIA"};

QString formatFor(int i)
{
    // The index counts within kFields. Entry 9 is the average with two decimals; 2, 5 and 8 are
    // weights with three, and the rest are whole numbers.
    if (i == 9)
        return QStringLiteral("#,0.00;-#,0.00");
    return i % 3 == 2 ? QStringLiteral("#,0.000;-#,0.000") : QStringLiteral("#,0;-#,0");
}

QString fieldList()
{
    QStringList names;
    for (const char* f : kFields)
        names << QLatin1String(f);
    return names.join(u',');
}

} // namespace

SampleReport::SampleReport()
{
    // The expected texts, such as "1.234,500", depend on this locale.
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    if (sqlite3_open(":memory:", &handle_) != SQLITE_OK)
        throw std::runtime_error("no in-memory database");
    database_ = std::make_unique<db::Database>(QStringLiteral("Sample_Base"));
    // The queries must share this very connection: opening ":memory:" again would give a separate,
    // empty database.
    database_->attachHandle(handle_);
    QString columns;
    for (const char* f : kFields)
        columns += QStringLiteral(", %1 REAL").arg(QLatin1String(f));
    // Inserts leave out seq, so SQLite numbers the rows itself and sorting by it keeps the order
    // in which they were added.
    exec(QStringLiteral("CREATE TABLE stock(seq INTEGER PRIMARY KEY, ID_ORDEM_VENDA INTEGER, ORDEM_VENDA TEXT,"
                        " CODIGO_PRODUTO TEXT, DESCRICAO_PRODUTO TEXT%1)").arg(columns));
    exec(QStringLiteral("CREATE TABLE labels(CODIGO_PRODUTO TEXT, NUMERO_CAIXA INTEGER, DATA_PRODUCAO DATE)"));
    main.setDatabase(database_.get());
    // Rows of one order must come together, since a group breaks whenever the value changes from
    // one row to the next.
    main.setText(QStringLiteral("SELECT * FROM stock ORDER BY ID_ORDEM_VENDA, seq"));
    labelQuery.setDatabase(database_.get());
    labelQuery.setText(QStringLiteral("SELECT * FROM labels WHERE CODIGO_PRODUTO = :PRODUTO ORDER BY NUMERO_CAIXA"));

    Layout& l = layout();
    l.pipeline = std::make_unique<Pipeline>(QStringLiteral("ppDBPipeline_Contrato"), &main);
    // A fixed clock makes the printed date predictable: the footer reads "05/03/2024 14:30".
    report.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); };

    // Page header: the frame, cut down to what the tests look at.
    Band& header = l.pageHeader;
    header.height = 20;
    auto& title = header.add<Label>(QStringLiteral("ppLabel8"), QStringLiteral("Estoque Físico por Contrato (Sintético)"));
    title.setBounds(90, 0, 107, 6);
    title.font.pointSize = 14;
    title.font.bold = true;
    title.align = Align::Right;
    header.add<Line>(QStringLiteral("ppLine1")).setBounds(0, 7, 197.3, 0);
    auto& box = header.add<Shape>(QStringLiteral("ppShape1"));
    box.setBounds(180, 9, 17, 5);
    box.fill = QColor(215, 215, 215);
    header.add<Label>(QStringLiteral("ppLabelEST03"), QStringLiteral("EST03")).setBounds(182, 10, 14, 4);
    auto& check = header.add<CheckBox>(QStringLiteral("ppchkListarCaixasDiponivelContrato"));
    check.setBounds(100, 9, 3, 3);
    const QStringList captions = {"Produto", "Descrição", "Cx", "Pçs", "Kg", "Cx", "Pçs", "Kg", "Cx", "Pçs", "Kg", "Média"};
    for (int i = 0; i < 12; ++i) {
        auto& c = header.add<Label>(QStringLiteral("ppCaption%1").arg(i), captions[i]);
        // Captions share the left edge of the detail cells, so textsAtLeft() returns the caption
        // first and then the column's values.
        c.setBounds(kLefts[i], 16, kWidths[i], 3.5);
        c.align = i == 1 ? Align::Left : Align::Right;
    }

    Group& g = l.addGroup(QStringLiteral("ppGroup1"));
    g.breakField = QStringLiteral("ID_ORDEM_VENDA");
    g.header.height = 7.9;
    g.header.add<Label>(QStringLiteral("ppLabelContrato"), QStringLiteral("Contrato")).setBounds(1, 1, 20, 5);
    auto& order = g.header.add<DBText>(QStringLiteral("ppDBTextOrdem"), QStringLiteral("ORDEM_VENDA"));
    order.setBounds(22, 1, 60, 5);
    order.font.bold = true;
    g.footer.height = 6.1;
    g.footer.add<Line>(QStringLiteral("ppLineFooter")).setBounds(0, 0, 197.3, 0);

    Band& detail = l.detail;
    detail.height = 13.2;
    // Lets the band's height follow its content: a row without labels takes 5.6 mm instead of the
    // 13.2 set above.
    detail.dynamic = true;
    for (int i = 0; i < 12; ++i) {
        const QString field = i == 0 ? QStringLiteral("CODIGO_PRODUTO") : i == 1 ? QStringLiteral("DESCRICAO_PRODUTO")
                                                                                : QLatin1String(kFields[std::size_t(i - 2)]);
        auto& t = detail.add<DBText>(QStringLiteral("ppDBTextCol%1").arg(i), field);
        t.setBounds(kLefts[i], 0.5, kWidths[i], 3.5);
        t.font.pointSize = 7;
        t.align = i == 1 ? Align::Left : Align::Right;
        if (i >= 2) {
            t.displayFormat = formatFor(i - 2);
            t.blankWhenZero = true;
            auto& sum = g.footer.add<DBCalc>(QStringLiteral("ppDBCalcGroup%1").arg(i), field);
            auto& total = l.summary.add<DBCalc>(QStringLiteral("ppDBCalcTotal%1").arg(i), field);
            // Group sum and grand total differ only in where they reset, so they are set up alike
            // here.
            for (DBCalc* c : {&sum, &total}) {
                c->setBounds(kLefts[i], 1, kWidths[i], 3.5);
                c->displayFormat = t.displayFormat;
                c->blankWhenZero = true;
                c->font.bold = true;
                c->align = Align::Right;
            }
            // The sum starts afresh with each order; the total gets no reset group and runs
            // through the whole report.
            sum.resetGroup = g.name();
            if (i == 11) // averages are never totalled
                sum.visible = total.visible = false;
        }
    }
    l.summary.height = 6;

    auto& sub = detail.add<SubReport>(QStringLiteral("ppSROP"));
    // Starts below the row's own cells, which end at 0.5 + 3.5 = 4 mm.
    sub.setBounds(0, 5.6, 197.3, 4);
    Layout& child = sub.child();
    child.pipeline = std::make_unique<Pipeline>(QStringLiteral("ppDBPipeline_ContratoAna"), &labelQuery);
    // Measured from the page edge, not from the sub-report: the first equals the left margin, and
    // the others follow in steps of about 49.32 mm.
    child.columns.lefts = {6.35, 55.674, 104.999, 154.323};
    child.columns.width = 49.3;
    child.title.height = 5.6;
    auto& subTitle = child.title.add<Label>(QStringLiteral("ppLblEtiquetasContrato"), QStringLiteral("Etiquetas"));
    subTitle.setBounds(0, 1, 40, 4);
    subTitle.font.bold = true;
    child.columnHeader.height = 3.7;
    child.columnHeader.add<Label>(QStringLiteral("ppLblProducao"), QStringLiteral("Produção")).setBounds(0, 0, 20, 3.5);
    child.columnHeader.add<Label>(QStringLiteral("ppLblEtiqueta"), QStringLiteral("Etiqueta")).setBounds(22, 0, 20, 3.5);
    child.detail.height = 3.2;
    auto& date = child.detail.add<DBText>(QStringLiteral("ppDBTextData"), QStringLiteral("DATA_PRODUCAO"));
    date.setBounds(0, 0, 20, 3.2);
    date.displayFormat = QStringLiteral("dd/mm/yyyy");
    child.detail.add<DBText>(QStringLiteral("ppDBTextCaixa"), QStringLiteral("NUMERO_CAIXA")).setBounds(22, 0, 20, 3.2);

    // Re-opens the label list for the row about to print, as the stock window does.
    detail.beforePrint = [this](Band&) {
        // The query is closed before its parameter changes and then opened again, so the list
        // belongs to the main query's current row. A test that replaces this handler has to call
        // it to keep that.
        labelQuery.close();
        labelQuery.setString(QStringLiteral("PRODUTO"), main.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
        labelQuery.open();
    };

    l.pageFooter.height = 4.3;
    auto& page = l.pageFooter.add<SystemVariable>(QStringLiteral("ppSystemVariablePage"), SystemVarKind::PageNumberDesc);
    page.setBounds(160, 0.5, 37.3, 3.5);
    page.align = Align::Right;
    auto& when = l.pageFooter.add<SystemVariable>(QStringLiteral("ppSystemVariableEmissao"), SystemVarKind::PrintDateTime);
    when.setBounds(60, 0.5, 40, 3.5);
    when.displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
}

SampleReport::~SampleReport()
{
    // Order matters: SQLite refuses to close a connection that still has unfinished statements, so
    // the queries go first, then the database object that uses the handle, and the handle last.
    main.close();
    labelQuery.close();
    database_.reset();
    sqlite3_close(handle_);
}

void SampleReport::exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied before sqlite3_free() releases the buffer that SQLite allocated for the message.
        const std::string msg = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

void SampleReport::addRow(const SampleRow& row)
{
    QString values;
    // Each value brings its own leading comma, which is why the template has none before %4. Fixed
    // notation with a decimal point keeps the numbers valid SQL whatever the report's locale.
    for (double v : row.values)
        values += QStringLiteral(", %1").arg(v, 0, 'f', 6);
    exec(QStringLiteral("INSERT INTO stock(ID_ORDEM_VENDA, ORDEM_VENDA, CODIGO_PRODUTO, DESCRICAO_PRODUTO, %1)"
                        " VALUES(%2, 'OV %2', '%3', 'Produto %3'%4)")
             .arg(fieldList())
             .arg(row.order)
             .arg(row.product, values));
}

void SampleReport::addLabels(const QString& product, int count, bool oneDay)
{
    // Numbers restart at 1001 for each product, so two products can both have a label 1001. Dates
    // are day counts: the first label gets 45001, and with oneDay so do all the others.
    for (int i = 1; i <= count; ++i)
        exec(QStringLiteral("INSERT INTO labels VALUES('%1', %2, %3)").arg(product).arg(1000 + i).arg(45000 + (oneDay ? 1 : i)));
}

const Document& SampleReport::run()
{
    // Closing first rewinds the query and picks up rows added since the last run, so a test may
    // call this repeatedly.
    main.close();
    main.open();
    if (report.generate() != GenerateStatus::Completed)
        throw std::runtime_error("generation cancelled");
    return report.document();
}

QStringList textsAtLeft(const Page& page, double left)
{
    QStringList out;
    // Compares box edges in millimetres from the page's left, with a tolerance of 0.05 for
    // rounding, and keeps the order of the items on the page.
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item); t && std::abs(t->rect.left() - left) < 0.05)
            out << t->text;
    return out;
}

int pageOf(const Document& doc, const QString& text, int from)
{
    // Returns the first match, so for a header repeated on later pages this is the page where it
    // first appears. A start past the last page gives -1.
    for (int i = from; i < doc.pageCount(); ++i)
        if (doc.pages[std::size_t(i)].findText(text))
            return i;
    return -1;
}
