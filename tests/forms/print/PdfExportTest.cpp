// Export of a report to PDF: the overwrite question, the file written through
// the report engine, and a failure that leaves no file.
#include "tests/forms/print/PrintFormFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Exports a small report through the form's exportar_pdf() and judges the outcome by the bytes on
// disk and the recorded messages. SetUp() opens a one-row query and builds the report over it.
// Files that exist beforehand hold "old", so a test can tell an untouched file from a replaced
// one, which starts with "%PDF".
class PdfExportTest : public PrintFormTest {
protected:
    void SetUp() override
    {
        PrintFormTest::SetUp();
        exec("create table t (A INTEGER); insert into t values (1)");
        query.setText("select A from t");
        query.open();
        report = makeReport();
    }
    QByteArray contents(const QString& path) const
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, which then fails the comparison in the
        // test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeOld(const QString& path) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Destroyed before the base fixture's query, to which its pipeline holds a pointer.
    std::unique_ptr<report::Report> report;
};

TEST_F(PdfExportTest, WritesThePdfWithoutAPrintDialogAndSaysSo)
{
    window->exportar_pdf(*report, file("r.pdf"));
    EXPECT_TRUE(contents(file("r.pdf")).startsWith("%PDF"));
    EXPECT_EQ(prompts.printDialogs, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8("Relatório exportado com sucesso"));
    EXPECT_EQ(prompts.messages.front().type, ui::MessageType::Information);
}

TEST_F(PdfExportTest, AnExistingFileAnsweredNoIsLeftAlone)
{
    writeOld(file("r.pdf"));
    // No ends the export after the question: the bytes stay and no success message follows.
    prompts.messageAnswers = {ui::No};
    window->exportar_pdf(*report, file("r.pdf"));
    EXPECT_EQ(contents(file("r.pdf")), "old");
    ASSERT_EQ(prompts.messages.size(), 1u) << "no message after No";
    EXPECT_EQ(prompts.lastText(),
              QString::fromUtf8("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(prompts.messages.front().type, ui::MessageType::Warning);
    EXPECT_EQ(prompts.messages.front().buttons, ui::Yes | ui::No);
}

TEST_F(PdfExportTest, AnExistingFileAnsweredYesIsReplaced)
{
    writeOld(file("r.pdf"));
    prompts.messageAnswers = {ui::Yes};
    window->exportar_pdf(*report, file("r.pdf"));
    EXPECT_TRUE(contents(file("r.pdf")).startsWith("%PDF"));
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8("Relatório exportado com sucesso"));
}

TEST_F(PdfExportTest, AnUnwritablePathFailsAndLeavesNoFile)
{
    // A plain file takes the place of a directory, so "plain/r.pdf" cannot be created whatever
    // rights the user has.
    writeOld(file("plain"));
    EXPECT_ANY_THROW(window->exportar_pdf(*report, file("plain/r.pdf")));
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
    EXPECT_TRUE(prompts.messages.empty()) << "no success message";
}

} // namespace
