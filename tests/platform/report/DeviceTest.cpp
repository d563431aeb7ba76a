// Output devices: a PDF file read back with pdftotext, the printer path with
// its dialog answered by the test, and the file settings of a report.
#include "tests/platform/report/SampleReport.h"
#include "platform/report/Devices.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

QString pdfText(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "<pdftotext failed: " + QString::fromUtf8(p.readAllStandardError()) + ">";
    return QString::fromUtf8(p.readAllStandardOutput());
}

void fillTwoPages(SampleReport& s)
{
    for (int i = 0; i < 60; ++i)
        s.addRow({1, QStringLiteral("P%1").arg(i), {1, 2, 1234.5, 0, 0, 0, 1, 2, 1234.5, 123.45}});
}

} // namespace

TEST(PdfDevice, WritesEveryPageWithItsTexts)
{
    QTemporaryDir dir;
    SampleReport s;
    fillTwoPages(s);
    s.main.open();
    s.report.settings.deviceType = DeviceType::PDFFile;
    s.report.settings.outputFileName = dir.filePath("out.pdf");
    ASSERT_TRUE(s.report.print());
    ASSERT_EQ(s.report.pageCount(), 2);
    const QString text = pdfText(s.report.settings.outputFileName);
    EXPECT_TRUE(text.contains("Estoque Físico por Contrato (Sintético)")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("1.234,500"));
    EXPECT_TRUE(text.contains("74.070,000")); // the group's total
    EXPECT_TRUE(text.contains("Página 2"));
    EXPECT_EQ(text.count(QChar('\f')), 2); // one form feed per page
    // The fonts are embedded, not referenced.
    QProcess fonts;
    fonts.start("pdffonts", {s.report.settings.outputFileName});
    fonts.waitForFinished(30000);
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(list.contains("LiberationSans")) << list.toStdString();
    EXPECT_EQ(list.count(QRegularExpression("Identity-H +yes")), list.count("LiberationSans")) << list.toStdString();
}

TEST(PdfDevice, AFailedWriteLeavesTheOldFileAlone)
{
    QTemporaryDir dir;
    SampleReport s;
    fillTwoPages(s);
    s.main.open();
    s.report.generate();
    const QString target = dir.filePath("missing/out.pdf");
    EXPECT_THROW(writePdf(s.report.document(), s.layout().page, s.report.settings, target), std::runtime_error);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // no stray temporary file
}

TEST(PdfDevice, ACancelledRunLeavesTheOldFileAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out.pdf");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    SampleReport s;
    fillTwoPages(s);
    s.main.open();
    s.report.settings.deviceType = DeviceType::PDFFile;
    s.report.settings.outputFileName = target;
    s.report.progress = [](int pages) { return pages < 2; };
    EXPECT_FALSE(s.report.print());
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.pdf"}));
}

TEST(PrinterDevice, PrintsThePageRangeTheDialogChose)
{
    QTemporaryDir dir;
    SampleReport s;
    fillTwoPages(s);
    s.main.open();
    const QString file = dir.filePath("printed.pdf");
    int asked = 0;
    s.report.settings.deviceType = DeviceType::Printer;
    s.report.printDialog = [&](QPrinter& printer, PageRange& range) {
        ++asked;
        EXPECT_EQ(printer.docName(), "Report");
        EXPECT_EQ(printer.toPage(), 2);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        range = {2, 2};
        return true;
    };
    ASSERT_TRUE(s.report.print());
    EXPECT_EQ(asked, 1);
    const QString text = pdfText(file);
    EXPECT_EQ(text.count(QChar('\f')), 1);
    EXPECT_TRUE(text.contains("Página 2"));
    EXPECT_FALSE(text.contains("Página 1"));
}

TEST(PrinterDevice, ACancelledDialogPrintsNothing)
{
    SampleReport s;
    fillTwoPages(s);
    s.main.open();
    s.report.settings.deviceType = DeviceType::Printer;
    s.report.printDialog = [](QPrinter&, PageRange&) { return false; };
    EXPECT_FALSE(s.report.print());
}

TEST(PrintSettings, KeepTheDesignedFileSettings)
{
    PrintSettings p;
    EXPECT_EQ(p.documentName, "Report");
    EXPECT_EQ(deviceTypeName(p.deviceType), "Screen");
    EXPECT_EQ(deviceTypeFromName("PDFFile"), DeviceType::PDFFile);
    EXPECT_THROW(deviceTypeFromName("Fax"), std::invalid_argument);
    EXPECT_TRUE(p.resolvedTextFileName().endsWith("/Report.pdf"));
    EXPECT_FALSE(p.resolvedTextFileName().contains("($MyDocuments)"));
}
