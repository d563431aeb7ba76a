/*
 * Turns the command line into the Options of a run, or throws a UsageError carrying the text to
 * show. One table feeds both the usage text and the Qt parser, but parseOptions gives each option
 * its meaning by hand, so a new row needs code there too. The filters start from their defaults or
 * a saved set, and the options given then overwrite single fields. Rules that depend on the break
 * come after that, because it may come from either source. The helpers check codes and lists but
 * keep them as text, the form the filter fields hold.
 */
#include "reports/stock/cli/Options.h"

#include "platform/mail/Addresses.h"
#include "platform/mail/MailError.h"
#include "reports/stock/cli/BreakNames.h"
#include "reports/stock/core/FieldText.h"
#include "reports/stock/core/FilterSets.h"
#include "reports/stock/output/Output.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace stock::cli {

namespace {

struct OptionRow {
    // Spelled without dashes. parseOptions and forgetReplacedDescriptions look options up by this
    // same text, and a name that matches no row simply reads as not given.
    const char* name;
    const char* value; // null: a switch
    const char* help;
};

// Row order is the order of the printed help. The output file and help options have no row:
// parseOptions registers them separately, and usageText writes out the entry for -o itself.
const OptionRow kOptions[] = {
    {"db", "file", "The host database: a file, or a PostgreSQL connection string."},
    {"user", "name", "The session's database user (on a file; on a server, the connection's login)."},
    {"current-company", "n", "The session's current company (default: the database's default company)."},
    {"company", "n", "Company (0 every company)."},
    {"warehouse", "n", "Warehouse (0 every warehouse)."},
    {"line", "code", "Production line code (0 every line)."},
    {"chamber", "n", "Chamber code (0 every chamber, -1 labels in no chamber)."},
    {"contract", "n", "Contract (0 every contract, -1 labels without one)."},
    {"conservation", "n", "Conservation type (0 every type)."},
    {"product", "code", "Product code (0 every product)."},
    {"mix", "n", "Product mix (0 the items of every mix)."},
    {"sif", "list", "SIF codes, comma-separated."},
    {"classes", "list", "Product classes: tendal,desossa,miudos,subproduto (default all four)."},
    {"base-date", "date", "Stock as of this date, YYYY-MM-DD."},
    {"production", "from:to", "Production period, YYYY-MM-DD:YYYY-MM-DD."},
    {"packing", "from:to", "Packing period, YYYY-MM-DD:YYYY-MM-DD."},
    {"age", "min:max", "Stock age in days (default 0:9999)."},
    {"movement-kinds", "list", "Movement kinds, comma-separated."},
    {"lots", "list", "Slaughter lots, comma-separated."},
    {"available-only", nullptr, "Only boxes in chambers available for sale."},
    {"blocked", "mode", "Blocked production: list, exclude or only (default list)."},
    {"address", "code", "Warehouse address code (chamber-address break)."},
    {"street", "text", "Address street (chamber-address break)."},
    {"column", "text", "Address column."},
    {"level", "text", "Address level."},
    {"apartment", "text", "Address apartment."},
    {"break", "name", "The break; --list-breaks prints the names."},
    {"list-breaks", nullptr, "Prints every break's name and caption."},
    {"preset", "name", "A filter set saved in the window; the options given beside it change its fields."},
    {"list-presets", nullptr, "Prints the names of the saved filter sets, one a line."},
    {"type", "type", "synthetic, analytic or analytic-addressed (default synthetic)."},
    {"order", "order", "code or alphabetical (default code)."},
    {"format", "format", "csv, csv-labels, xlsx or pdf (default: by the output file's extension, else csv)."},
    {"quiet", nullptr, "No progress on stderr (shown only when stderr is a terminal)."},
    {"mail-to", "addresses",
     "Also send the file by mail to these addresses, comma-separated, through the server of "
     "~/.config/est03/mail.conf; without -o it is a private temporary file, and the format pdf by default."},
    {"subject", "text", "The mail's subject (default: the report's title and the break)."},
};

// The option's name is passed along only for the message. The calendar is checked as well as the
// shape, so 2024-02-30 is refused just like 30/02/2024.
QDate dateOf(const QString& text, const char* option)
{
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw UsageError{QStringLiteral("--%1: '%2' is not a date YYYY-MM-DD").arg(QLatin1String(option), text)};
    return d;
}

std::pair<QString, QString> rangeOf(const QString& text, const char* option)
{
    // Splits at the last colon. In "0:30" it is at index 1, giving "0" and "30". An extra colon
    // stays in the first half, where the caller's date or number check refuses it.
    const qsizetype colon = text.lastIndexOf(u':');
    // Covers no colon at all (-1), an empty start (0) and an empty end, so a range open on one
    // side, such as "30:", is refused.
    if (colon <= 0 || colon == text.size() - 1)
        throw UsageError{QStringLiteral("--%1: '%2' is not FROM:TO").arg(QLatin1String(option), text)};
    return {text.left(colon), text.mid(colon + 1)};
}

// A code as the window's field would hold it: digits, a sign where the
// field takes -1, and no more digits than the run can read as a number.
QString code(const QString& text, const char* option, bool negative)
{
    static const QRegularExpression digits(QStringLiteral("^-?\\d+$"));
    // The pattern admits a leading minus for every caller, so options that take no negative code
    // are screened by the second test.
    if (!digits.match(text).hasMatch() || (!negative && text.startsWith(u'-')))
        throw UsageError{QStringLiteral("--%1: '%2' is not a number").arg(QLatin1String(option), text)};
    bool ok = false;
    // Only the success flag matters here: 9223372036854775807 passes and one more is out of range.
    // The text itself is returned, so leading zeros such as "007" survive.
    text.toLongLong(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--%1: '%2' is out of range").arg(QLatin1String(option), text)};
    return text;
}

// A comma-separated list as the memo's lines, one value a line. The window
// warns of a line it cannot take and runs without it; a scheduled job must
// not report on less than it asked for, so any such item is refused here.
QString lines(const QString& list, const char* option, bool numbers)
{
    // Splitting keeps empty parts: "12,,15" gives three items with an empty one in the middle, and
    // an empty list gives one empty item, so both are refused below.
    const QStringList items = list.split(u',');
    for (const QString& item : items) {
        if (item.trimmed().isEmpty())
            throw UsageError{QStringLiteral("--%1: an empty item in '%2'").arg(QLatin1String(option), list)};
        if (!numbers)
            continue;
        // The converted number is thrown away; the call is made for the exception it raises on an
        // item it cannot read.
        try {
            integerOf(item);
        } catch (const ConversionError&) {
            throw UsageError{QStringLiteral("--%1: '%2' is not a number").arg(QLatin1String(option), item)};
        }
    }
    // Items are joined as they were typed. Trimming serves the emptiness test alone, so a space
    // after a comma stays in the line.
    return items.join(u'\n');
}

// The saved set of that name; an unknown name is a usage error that lists
// the saved ones.
StockFilters preset(const QString& name)
{
    // Errors from the filter set store become usage errors, so a caller of parseOptions has one
    // exception type to handle for a bad preset. The UsageError thrown inside the block is not
    // caught here.
    try {
        const FilterSets sets;
        if (sets.contains(name))
            return sets.open(name);
        const QStringList names = sets.names();
        // The list form passes both texts to one arg call, which fills the places together; with
        // chained calls, a name containing "%2" would itself be filled in.
        throw UsageError{names.isEmpty()
                             ? QStringLiteral("--preset: no filter set is saved, so none is named '%1'").arg(name)
                             : QStringLiteral("--preset: no saved filter set is named '%1'; the saved ones are:\n  %2")
                                   .arg(name, names.join(QStringLiteral("\n  ")))};
    } catch (const FilterSetError& e) {
        throw UsageError{QStringLiteral("--preset: ") + e.text()};
    }
}

// A code given beside a preset replaces the set's, whose description named
// the old code: the field's own default stands for it, as without a preset.
template<class Has>
void forgetReplacedDescriptions(StockFilters& f, const Has& has)
{
    // A default-constructed set supplies the default texts. Without a preset the descriptions
    // already hold them, so the copy below changes nothing.
    const StockFilters design;
    // Pairs each code option with the member holding its description. A new option whose field has
    // a description belongs in this list, or a preset's old text would stay beside the new code.
    const std::pair<const char*, QString StockFilters::*> descriptions[] = {
        {"company", &StockFilters::Label4}, {"warehouse", &StockFilters::lbl_AlmoxarifadoDescricao},
        {"line", &StockFilters::lblLinha}, {"chamber", &StockFilters::lblCamara},
        {"contract", &StockFilters::lblContrato}, {"conservation", &StockFilters::txtConservacao},
        {"product", &StockFilters::Label8}, {"mix", &StockFilters::txtMixProduto},
        {"address", &StockFilters::Lbl_Endereco}};
    // Being given is what counts, not being different: repeating the preset's own code also resets
    // its description.
    for (const auto& [option, description] : descriptions)
        if (has(option))
            f.*description = design.*description;
}

} // namespace

QString usageText()
{
    QString text = QStringLiteral("usage: est03-report --db FILE --break NAME [options] [-o FILE]\n"
                                  "       est03-report --db FILE --preset NAME [options] [-o FILE]\n"
                                  "       est03-report --list-breaks\n"
                                  "       est03-report --list-presets\n\n");
    // A switch has no value name, so nothing follows its name; the "db" row starts "  --db file"
    // and has its help indented on the next line.
    for (const OptionRow& s : kOptions)
        text += QStringLiteral("  --%1%2\n      %3\n")
                    .arg(QLatin1String(s.name), s.value ? QStringLiteral(" ") + QLatin1String(s.value) : QString(),
                         QString::fromUtf8(s.help));
    text += QStringLiteral("  -o FILE\n      Write to FILE instead of standard output. A file is replaced whole or not at all and keeps "
                           "its mode; a device or FIFO is written in place; a read-only file is refused.\n"
                           "\nExit status: 0 done, 2 bad usage, 3 refused by a check of the run, 4 no data for the "
                           "report, 5 database, mail or other error, 128 plus the signal when interrupted.\n"
                           "\nSOURCE_DATE_EPOCH (seconds since 1970 UTC) sets the printing date and time the PDF and "
                           "spreadsheet show.\n");
    return text;
}

Options parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Makes a single dash introduce a whole name, so -db works like --db. The price is that -o
    // needs its file as a separate argument or after "=", since -oFILE would be read as an option
    // named oFILE.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionRow& s : kOptions) {
        QCommandLineOption option(QString::fromLatin1(s.name), QString::fromUtf8(s.help));
        if (s.value)
            option.setValueName(QString::fromLatin1(s.value));
        parser.addOption(option);
    }
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output file."), QStringLiteral("file")));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Help.")));
    // Qt skips the first entry as the program's name, so one is put in front. parse is used
    // instead of process because process would print the error and end the program itself.
    if (!parser.parse(QStringList{QStringLiteral("est03-report")} + arguments))
        throw UsageError{parser.errorText()};
    // Mostly catches a list typed with spaces: in "--classes tendal desossa" the second word is
    // left over and would otherwise be ignored.
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first())};
    // Qt's value() returns the last of several values, so an earlier one would be dropped
    // silently. Switches are exempt because repeating one changes nothing.
    for (const OptionRow& s : kOptions)
        if (s.value && parser.values(QString::fromLatin1(s.name)).size() > 1)
            throw UsageError{QStringLiteral("--%1 given twice").arg(QLatin1String(s.name))};
    // True for an option given with an empty value too, which is how "--type=" is told from no
    // --type and refused further down.
    auto has = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };

    Options o;
    // An empty message marks a request for help rather than a mistake. Parsing comes first, so an
    // unknown option beside --help is reported instead.
    if (has("help"))
        throw UsageError{};
    // The two listings return before --db and --break are demanded, so each works alone. When both
    // are given, the breaks win and the second flag stays unset.
    o.listBreaks = has("list-breaks");
    if (o.listBreaks)
        return o;
    o.listPresets = has("list-presets");
    if (o.listPresets)
        return o;
    o.database = value("db");
    // An absent option and an empty value both read as an empty string, so one test refuses
    // either.
    if (o.database.isEmpty())
        throw UsageError{QStringLiteral("--db is required")};
    o.user = value("user");
    if (has("current-company"))
        o.currentCompany = code(value("current-company"), "current-company", false).toDouble();
    o.output = value("o");
    const output::Format* byName = output::formatOfFileName(o.output);
    if (has("mail-to")) {
        try {
            o.mailTo = mail::parseRecipients(value("mail-to"));
        } catch (const mail::AddressError& e) {
            throw UsageError{QStringLiteral("--mail-to: %1").arg(e.text())};
        }
    } else if (has("subject")) {
        // Refused rather than ignored, since a subject without recipients suggests that the mail
        // was meant to go out.
        throw UsageError{QStringLiteral("--subject needs --mail-to")};
    }
    o.subject = value("subject");
    // Mail changes only the last fallback. An explicit --format comes first, then the output
    // file's extension, then this default: "-o stock.xlsx" with recipients still gives xlsx, while
    // no -o gives pdf.
    const QString byDefault = o.mailTo.isEmpty() ? QStringLiteral("csv") : QStringLiteral("pdf");
    o.format = has("format") ? value("format") : byName ? QString::fromLatin1(byName->name) : byDefault;
    // Run on the final choice, so an empty or misspelled --format stops here, before any database
    // is opened.
    if (!output::formatNamed(o.format))
        throw UsageError{QStringLiteral("--format: one of %1, not '%2'")
                             .arg(output::formatNames().join(QStringLiteral(", ")), o.format)};
    o.quiet = has("quiet");

    StockFilters& f = o.filters;
    // Must come before the field options below: it replaces the whole set, and loaded later it
    // would wipe out what they had assigned.
    if (has("preset"))
        f = preset(value("preset"));
    if (has("company"))
        f.edt_empresa = code(value("company"), "company", false);
    if (has("warehouse"))
        f.Edt_Almoxarifado = code(value("warehouse"), "warehouse", false);
    if (has("line"))
        f.edLinha = code(value("line"), "line", false);
    // The last argument lets a minus through, for the -1 that means labels in no chamber; company,
    // warehouse and line refuse it.
    if (has("chamber"))
        f.edCamara = code(value("chamber"), "chamber", true);
    if (has("contract"))
        f.edContrato = code(value("contract"), "contract", true);
    if (has("conservation"))
        f.edtConservacao = code(value("conservation"), "conservation", true);
    if (has("product"))
        f.EdtProduto = code(value("product").trimmed(), "product", false);
    if (has("mix")) {
        // Options whose field has a check box tick it along with the value, even for "--mix 0".
        // The same goes for the base date and the two periods.
        f.ckbMixProduto = true;
        f.edtMixProduto = code(value("mix"), "mix", false);
    }
    if (has("sif"))
        f.MemoSIF = lines(value("sif"), "sif", true);
    if (has("classes")) {
        // Cleared first so the list replaces the default or preset selection instead of adding to
        // it: "tendal,miudos" leaves desossa and subproduto off.
        f.chkTendal = f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        // Names are compared untrimmed, so "tendal, miudos" fails on " miudos". An empty item
        // fails too, which guarantees at least one ticked class.
        for (const QString& c : value("classes").split(u',')) {
            if (c == QLatin1String("tendal"))
                f.chkTendal = true;
            else if (c == QLatin1String("desossa"))
                f.chkDesossa = true;
            else if (c == QLatin1String("miudos"))
                f.chkMiudos = true;
            else if (c == QLatin1String("subproduto"))
                f.chkSubProduto = true;
            else
                throw UsageError{QStringLiteral("--classes: unknown class '%1'").arg(c)};
        }
    }
    if (has("base-date")) {
        f.ckbDataBase = true;
        f.edtDataBase = dateOf(value("base-date"), "base-date");
    }
    if (has("production")) {
        const auto [from, to] = rangeOf(value("production"), "production");
        f.Chk_Periodo = true;
        f.DT_Inicial = dateOf(from, "production");
        f.DT_Final = dateOf(to, "production");
    }
    if (has("packing")) {
        const auto [from, to] = rangeOf(value("packing"), "packing");
        f.chk_dataEmbalagem = true;
        f.DT_EmbalagemInicio = dateOf(from, "packing");
        f.DT_EmbalagemFim = dateOf(to, "packing");
    }
    if (has("age")) {
        const auto [min, max] = rangeOf(value("age"), "age");
        // Both ends are required, and each passes the same number check; "0:30" stores "0" and
        // "30".
        f.EdtDiasEstoqueIni = code(min, "age", true);
        f.EdtDiasEstoqueFim = code(max, "age", true);
    }
    // Kinds are not required to be numbers, so only empty items are refused, unlike the SIF codes
    // and lots.
    if (has("movement-kinds"))
        f.edtEspecieMovimento = lines(value("movement-kinds"), "movement-kinds", false);
    if (has("lots"))
        f.memoLoteAbate = lines(value("lots"), "lots", true);
    if (has("available-only"))
        f.chkListarSomenteCaixasDisponivel = true;
    if (has("blocked")) {
        const QString b = value("blocked");
        if (b == QLatin1String("list"))
            f.grpbxProducaoBloqueada = Listar;
        else if (b == QLatin1String("exclude"))
            f.grpbxProducaoBloqueada = NaoListar;
        else if (b == QLatin1String("only"))
            f.grpbxProducaoBloqueada = SomenteBloqueadas;
        else
            throw UsageError{QStringLiteral("--blocked: list, exclude or only, not '%1'").arg(b)};
    }
    // One of the four parts is enough to choose this form of address; the others keep what the
    // preset or the defaults hold.
    const bool structured = has("street") || has("column") || has("level") || has("apartment");
    if (has("address") && structured)
        throw UsageError{QStringLiteral("--address and the street, column, level and apartment exclude each other")};
    if (has("address"))
        f.Edt_Endereco = code(value("address"), "address", true);
    if (structured) {
        f.Pnl_EstruturaEnderecoVisible = true;
        // Pairs each option with its field through a member pointer. The text is stored as given,
        // with no number check.
        for (const auto& [option, part] : {std::pair{"street", &StockFilters::Edt_CamaraRua},
                                           {"column", &StockFilters::Edt_CamaraColuna},
                                           {"level", &StockFilters::Edt_CamaraNivel},
                                           {"apartment", &StockFilters::Edt_CamaraApto}})
            if (has(option))
                f.*part = value(option);
    }

    // A preset brings its own break, so --break is optional beside one and replaces it when given.
    if (!has("break") && !has("preset"))
        throw UsageError{QStringLiteral("--break is required (--list-breaks prints the names)")};
    if (has("break")) {
        const auto quebra = breakNamed(value("break"));
        if (!quebra)
            throw UsageError{QStringLiteral("--break: unknown break '%1'").arg(value("break"))};
        f.cmbQuebra = *quebra;
    }
    forgetReplacedDescriptions(f, has);
    // Tests the break finally in force, not the option: --street is accepted with no --break if
    // the preset was saved with the chamber-address break.
    if ((has("address") || structured) && f.cmbQuebra != Break::CamaraEndereco)
        throw UsageError{QStringLiteral("the address options need --break chamber-address")};

    // Without --type and --order a preset keeps its own, else the defaults stand.
    const QString type = value("type");
    if (!has("type")) {
        // Even without --type the grouping may have to go: a preset saved with it on can be
        // combined with --break chamber-address. The report type itself is left alone.
        f.chkAgruparEnderecadas = f.chkAgruparEnderecadas && f.cmbQuebra != Break::CamaraEndereco;
    } else if (type == QLatin1String("synthetic")) {
        f.rgTipoRelatorio = Sintetico;
    } else if (type == QLatin1String("analytic") || type == QLatin1String("analytic-addressed")) {
        // Both names give the analytic type and differ in the grouping flag alone. Plain analytic
        // assigns it false, which also turns off a grouping the preset had on.
        f.rgTipoRelatorio = Analitico;
        // The address report groups no addressed labels apart.
        f.chkAgruparEnderecadas = type == QLatin1String("analytic-addressed") && f.cmbQuebra != Break::CamaraEndereco;
    } else {
        throw UsageError{QStringLiteral("--type: synthetic, analytic or analytic-addressed, not '%1'").arg(type)};
    }
    const QString order = value("order");
    // Leaves the preset's or default order in place. Anything added after this point would be
    // skipped in runs without --order.
    if (!has("order"))
        return o;
    if (order == QLatin1String("code"))
        f.rgOrdenacao = OrdemCodigo;
    else if (order == QLatin1String("alphabetical"))
        f.rgOrdenacao = OrdemAlfabetica;
    else
        throw UsageError{QStringLiteral("--order: code or alphabetical, not '%1'").arg(order)};
    return o;
}

} // namespace stock::cli
