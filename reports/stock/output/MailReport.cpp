/*
 * Writes a report to a file, composes a message with that file attached and the filter summary as
 * its body, and sends it. mailReport runs the sequence; filterSummary gets its text from the same
 * sheet plan type that lays out the page header, and mimeTypeOf labels the attachment. A cancelled
 * writing stops before any message is composed.
 */
#include "reports/stock/output/MailReport.h"

#include "platform/mail/Sender.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "reports/stock/output/Output.h"
#include "reports/stock/sheet/SheetPlan.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

namespace stock::output {

QString mailSubject(const QString& breakCaption)
{
    const QString title = QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado");
    return breakCaption.isEmpty() ? title : title + QStringLiteral(" - ") + breakCaption;
}

QString filterSummary(StockRun& run, const QDateTime& printTime)
{
    // The first page's header: the filters' texts its event sets, and the
    // data fields at the first row.
    report::Layout& layout = run.report().layout();
    report::Pipeline* main = layout.pipeline.get();
    if (main) {
        main->prepare();
        // An empty result has no row 0 to move to; the header is then planned without a current
        // row.
        if (main->rowCount() > 0)
            main->moveTo(0);
    }
    const SheetPlan plan = planLayoutSheet(layout, main, printTime);
    QStringList lines;
    for (const TextRow& row : plan.summary) {
        QStringList texts;
        // Blank items are dropped and runs of white space reduced to one space, so the three
        // spaces used in the join mark only the gaps between items. A row left with no text adds
        // no line.
        for (const report::TextItem& item : row.items)
            if (!item.text.simplified().isEmpty())
                texts << item.text.simplified();
        if (!texts.isEmpty())
            lines << texts.join(QStringLiteral("   "));
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray mimeTypeOf(const Format& format)
{
    // As a QByteArray the extension is compared by content; two char pointers would be compared by
    // address.
    const QByteArray extension(format.extension);
    if (extension == "pdf")
        return "application/pdf";
    if (extension == "xlsx")
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (extension == "csv")
        return "text/csv";
    // The general binary type covers an extension not listed above.
    return "application/octet-stream";
}

bool mailReport(const Format& format, Job& job, const mail::Settings& settings, const MailRequest& request,
                const QString& path)
{
    // Only this user can read the folder; it goes, file and all, on every path.
    std::optional<QTemporaryDir> privateDir;
    QString file = path;
    if (file.isEmpty()) {
        privateDir.emplace();
        if (!privateDir->isValid())
            throw std::runtime_error(
                QStringLiteral("no temporary folder for the attachment: %1").arg(privateDir->errorString()).toStdString());
        // The recipient sees this name, for example EST03.pdf, since the attachment is named after
        // the file.
        file = privateDir->filePath(QStringLiteral("EST03.") + QLatin1String(format.extension));
    }
    if (!writeReport(format, job, file))
        return false;
    report::Report& report = job.run.report();
    // The job's printing time comes first, then the report's own clock if one is set, then the
    // current time.
    const QDateTime time = job.printTime.isValid() ? job.printTime
                           : report.clock          ? report.clock()
                                                   : QDateTime::currentDateTime();
    // filterSummary moves the report's main pipeline to its first row, so it runs only after the
    // file has been written.
    mail::Message message{request.recipients, request.subject, filterSummary(job.run, time),
                          {{file, QFileInfo(file).fileName(), mimeTypeOf(format)}}};
    mail::send(settings, message);
    return true;
}

} // namespace stock::output
