// est03-report: runs the stock report's core on a host database file and
// writes what the report shows, with no display. The exit status tells a
// script what happened: 0 done, 2 bad usage, 3 refused by a check of the
// run, 4 no data for the two reports that check for it, 5 any other error,
// 128 plus the signal when Ctrl-C (or a termination request) stopped it:
// then no output file is written and an old one stays.
#include "reports/stock/cli/BreakNames.h"
#include "reports/stock/cli/Connection.h"
#include "reports/stock/cli/MailDelivery.h"
#include "reports/stock/cli/Options.h"
#include "reports/stock/cli/RunControl.h"

#include "reports/stock/core/CodeResolver.h"
#include "reports/stock/core/FilterSets.h"
#include "reports/stock/core/LookupStatements.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/core/Variants.h"
#include "reports/stock/output/Output.h"

#include "platform/db/PgBackend.h"
#include "platform/db/RuntimeDir.h"
#include "platform/io/LinkTarget.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

using namespace stock;
using namespace stock::cli;

namespace {

enum Exit : int { Done = 0, BadUsage = 2, Refused = 3, NoData = 4, Failed = 5 };

void printErr(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

int usage(const QString& message)
{
    if (!message.isEmpty())
        printErr(QStringLiteral("est03-report: ") + message);
    std::fputs(usageText().toUtf8().constData(), message.isEmpty() ? stdout : stderr);
    return message.isEmpty() ? Done : BadUsage;
}

int listPresets()
{
    try {
        for (const QString& name : FilterSets().names())
            std::printf("%s\n", name.toUtf8().constData());
    } catch (const FilterSetError& e) {
        return usage(QStringLiteral("--list-presets: ") + e.text());
    }
    return Done;
}

int listBreaks()
{
    for (int i = 0; i < kBreakCount; ++i)
        std::printf("%s\t%s\n", breakName(breakAt(i)).toUtf8().constData(), breakCaption(breakAt(i)).toUtf8().constData());
    return Done;
}

// The printing date and time the pages show. SOURCE_DATE_EPOCH (seconds since
// 1970 UTC), the convention of reproducible documents, fixes it so that two
// runs on the same data give the same pages; otherwise it is now.
QDateTime printTime()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && seconds >= 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime::currentDateTime();
}

QString statusText(const output::Progress& p)
{
    const QLocale l;
    if (p.unit == output::Progress::Unit::Page)
        return QStringLiteral("página %1").arg(l.toString(p.done));
    return QStringLiteral("linha %1 de %2").arg(l.toString(p.done), l.toString(p.total));
}

// The report replacing the database it reads would lose the plant's data.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo x(io::linkTarget(a)), y(io::linkTarget(b));
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

int run(Options& o)
{
    const output::Format& format = *output::formatNamed(o.format);
    if (format.binary && o.output.isEmpty() && o.mailTo.isEmpty())
        return usage(QStringLiteral("--format %1 needs an output file (-o FILE)").arg(o.format));
    if (format.needsLabelLists && o.filters.rgTipoRelatorio != Analitico)
        return usage(QStringLiteral("--format %1 needs --type analytic or analytic-addressed").arg(o.format));
    if (format.needsLabelLists && !variantFor(o.filters.cmbQuebra).analyticList)
        return usage(QStringLiteral("the break %1 prints no label lists").arg(breakName(o.filters.cmbQuebra)));
    if (!o.output.isEmpty() && !db::isServerConnectionString(o.database) && sameFile(o.output, o.database))
        return usage(QStringLiteral("-o names the database file itself"));

    const InterruptFlag interrupt;
    const auto interrupted = [&interrupt] {
        printErr(QStringLiteral("est03-report: interrupted; no file written"));
        return 128 + interrupt.signal();
    };
    try {
        Connection connection(o.database, o.user, o.currentCompany);
        const StatementCanceller canceller(connection.database());
        StockFilters& f = o.filters;
        using lookups::numberOr0;
        if (f.cmbQuebra == Break::CamaraEndereco && numberOr0(f.Edt_Endereco.text()) != 0) {
            // The address code as the panel resolves it on leaving the field.
            const auto found = CodeResolver(connection.database())
                                   .endereco(numberOr0(f.edCamara.text()), numberOr0(f.Edt_Almoxarifado.text()),
                                             numberOr0(f.Edt_Endereco.text()));
            if (!found) {
                printErr(QStringLiteral("Endereço inválido ou não cadastrado."));
                return Refused;
            }
            f.V_Id_EnderecoAlmoxarifado = found->id;
        }
        RunState state;
        RunOutcome outcome = runReport(f, state, {&connection.database(), [](const QString& warning) { printErr(warning); }});
        if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
            printErr(refusal->message);
            const char* noRow = variantFor(f.cmbQuebra).noRowMessage;
            return noRow && refusal->message == QString::fromUtf8(noRow) ? NoData : Refused;
        }
        auto* report = std::get_if<std::unique_ptr<PreparedReport>>(&outcome);
        if (!report || !*report) {
            printErr(QStringLiteral("est03-report: the run chose no variant"));
            return Failed;
        }
        if (interrupt.raised())
            return interrupted();
        ProgressLine line(o.quiet);
        StockRun run(std::move(*report), connection.database());
        output::Job job{run};
        job.printTime = printTime();
        job.progress = [&](const output::Progress& p) {
            line.show(QStringLiteral("est03-report: ") + statusText(p));
            return !interrupt.raised();
        };
        const bool written = deliverReport(format, job, o);
        line.finish();
        return written ? Done : interrupted();
    } catch (const std::exception& e) {
        // Ctrl-C while waiting on a FIFO's reader ends the wait with EINTR.
        if (interrupt.raised())
            return interrupted();
        printErr(QString::fromUtf8(e.what()));
        return Failed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Run from cron or a console there is often no runtime folder, and the
    // application would warn on stderr, where a script reads our messages.
    db::ensureRuntimeDir();
    // The layouts measure text, which takes a GUI application; it needs no
    // display on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("est03-report"));
    Options options;
    try {
        options = parseOptions(app.arguments().mid(1));
    } catch (const UsageError& e) {
        return usage(e.message);
    }
    if (options.listBreaks)
        return listBreaks();
    if (options.listPresets)
        return listPresets();
    return run(options);
}
