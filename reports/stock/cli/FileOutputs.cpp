// File formats of est03-report: the spreadsheet of the stock report.
#include "reports/stock/cli/FileOutputs.h"

#ifdef EST03_HAS_LAYOUTS
#include "reports/stock/layouts/StockReport.h"
#include "reports/stock/sheet/StockSheet.h"
#endif

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace stock::cli {

namespace {

// The printing date and time the pages show. SOURCE_DATE_EPOCH (seconds since
// 1970 UTC), the convention of reproducible documents, fixes it so that two
// runs on the same data give the same pages; otherwise it is now.
QDateTime printTime()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && seconds >= 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime::currentDateTime();
}

#ifdef EST03_HAS_LAYOUTS
class SheetOutput final : public FileOutput {
public:
    bool write(PreparedReport& report, db::Database& database, const QString& path, const StatusFn& status) override
    {
        SheetOptions options;
        options.printTime = printTime();
        options.progress = [&status](int done, int total) {
            const QLocale l;
            return status(QStringLiteral("linha %1 de %2").arg(l.toString(done), l.toString(total)));
        };
        return writeStockReportSheet(report, database, path, options);
    }
};

// The layout as the preview shows it, its pages streamed to the file as they are made.
class PdfOutput final : public FileOutput {
public:
    bool write(PreparedReport& prepared, db::Database& database, const QString& path, const StatusFn& status) override
    {
        auto report = buildStockReport(prepared, database);
        report->settings.deviceType = report::DeviceType::PDFFile;
        report->settings.outputFileName = path;
        report->clock = [time = printTime()] { return time; };
        report->progress = [&status](int pages) {
            return status(QStringLiteral("página %1").arg(QLocale().toString(pages)));
        };
        return report->print();
    }
};
#endif

} // namespace

std::unique_ptr<FileOutput> fileOutputFor(const QString& format)
{
#ifdef EST03_HAS_LAYOUTS
    if (format == QLatin1String("xlsx"))
        return std::make_unique<SheetOutput>();
    if (format == QLatin1String("pdf"))
        return std::make_unique<PdfOutput>();
#else
    Q_UNUSED(format);
#endif
    return nullptr;
}

QStringList fileFormatNames()
{
#ifdef EST03_HAS_LAYOUTS
    return {QStringLiteral("xlsx"), QStringLiteral("pdf")};
#else
    return {};
#endif
}

QString formatOfFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv"))
        return suffix;
    return {};
}

} // namespace stock::cli
