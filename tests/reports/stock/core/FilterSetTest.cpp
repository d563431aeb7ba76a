// Saved filter sets: every field comes back as it went, names are the
// user's text and never a path, the file stays its owner's, and a damaged
// or foreign file is refused with a message and left as it was.
#include "reports/stock/core/FilterSetJson.h"
#include "reports/stock/core/FilterSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace stock;

namespace {

// The change is a function rather than a finished filter set, so one case can be applied both to
// fresh filters and on top of the changes of the cases before it. The name doubles as the name the
// set is saved under, so it must be unique.
struct FieldCase {
    const char* name;
    std::function<void(StockFilters&)> change;
};

// One case a field, each moving it off its default; texts carry what a
// file format may mangle (commas, quotes, backslashes, line breaks, accents).
const FieldCase kFieldCases[] = {
    {"edt_empresa", [](StockFilters& f) { f.edt_empresa = "2"; }},
    {"Label4", [](StockFilters& f) { f.Label4 = QString::fromUtf8("Frigorífico \"Sul\", filial 2"); }},
    {"Edt_Almoxarifado", [](StockFilters& f) { f.Edt_Almoxarifado = ""; }},
    {"lbl_AlmoxarifadoDescricao", [](StockFilters& f) { f.lbl_AlmoxarifadoDescricao = QStringLiteral("A\\B; C=D"); }},
    {"edLinha", [](StockFilters& f) { f.edLinha = "-"; }},
    {"lblLinha", [](StockFilters& f) { f.lblLinha = QStringLiteral("[General]\nkey=value"); }},
    {"edCamara", [](StockFilters& f) { f.edCamara = "-1"; }},
    {"lblCamara", [](StockFilters& f) { f.lblCamara = QStringLiteral("  leading and trailing  "); }},
    {"edContrato", [](StockFilters& f) { f.edContrato = "12a"; }},
    {"lblContrato", [](StockFilters& f) { f.lblContrato = QString(); }},
    {"edtConservacao", [](StockFilters& f) { f.edtConservacao = "3"; }},
    {"txtConservacao", [](StockFilters& f) { f.txtConservacao = QString::fromUtf8("Congelado −18 °C"); }},
    {"EdtProduto", [](StockFilters& f) { f.EdtProduto = "02007"; }},
    {"Label8", [](StockFilters& f) { f.Label8 = QStringLiteral("'quoted' \"twice\""); }},
    {"ckbMixProduto", [](StockFilters& f) { f.ckbMixProduto = true; }},
    {"edtMixProduto", [](StockFilters& f) { f.edtMixProduto = "7"; }},
    {"txtMixProduto", [](StockFilters& f) { f.txtMixProduto = QStringLiteral("Mix, churrasco"); }},
    {"MemoSIF", [](StockFilters& f) { f.MemoSIF = QStringLiteral("1234\n\n5678\r\n"); }},
    {"chkTendal", [](StockFilters& f) { f.chkTendal = false; }},
    {"chkDesossa", [](StockFilters& f) { f.chkDesossa = false; }},
    {"chkMiudos", [](StockFilters& f) { f.chkMiudos = false; }},
    {"chkSubProduto", [](StockFilters& f) { f.chkSubProduto = false; }},
    {"ckbDataBase", [](StockFilters& f) { f.ckbDataBase = true; }},
    {"edtDataBase", [](StockFilters& f) { f.edtDataBase = QDate(2026, 2, 28); }},
    {"Chk_Periodo", [](StockFilters& f) { f.Chk_Periodo = true; }},
    {"DT_Inicial", [](StockFilters& f) { f.DT_Inicial = QDate(1999, 12, 31); }},
    {"DT_Final", [](StockFilters& f) { f.DT_Final = QDate(2000, 1, 1); }},
    {"chk_dataEmbalagem", [](StockFilters& f) { f.chk_dataEmbalagem = true; }},
    {"DT_EmbalagemInicio", [](StockFilters& f) { f.DT_EmbalagemInicio = QDate(2024, 2, 29); }},
    {"DT_EmbalagemFim", [](StockFilters& f) { f.DT_EmbalagemFim = QDate(2026, 12, 18); }},
    {"EdtDiasEstoqueIni", [](StockFilters& f) { f.EdtDiasEstoqueIni = "10"; }},
    {"EdtDiasEstoqueFim", [](StockFilters& f) { f.EdtDiasEstoqueFim = "1,5"; }},
    {"edtEspecieMovimento", [](StockFilters& f) { f.edtEspecieMovimento = QStringLiteral("VENDA\nTRANSF, \"X\""); }},
    {"memoLoteAbate", [](StockFilters& f) { f.memoLoteAbate = QStringLiteral("101\n102"); }},
    {"chkListarSomenteCaixasDisponivel", [](StockFilters& f) { f.chkListarSomenteCaixasDisponivel = true; }},
    {"grpbxProducaoBloqueada", [](StockFilters& f) { f.grpbxProducaoBloqueada = SomenteBloqueadas; }},
    {"cmbQuebra", [](StockFilters& f) { f.cmbQuebra = Break::DataFornecedor; }},
    {"cmbQuebraFirst", [](StockFilters& f) { f.cmbQuebra = Break::Linha; }},
    {"Edt_Endereco", [](StockFilters& f) { f.Edt_Endereco = "44"; }},
    {"Lbl_Endereco", [](StockFilters& f) { f.Lbl_Endereco = QStringLiteral("R1-C2"); }},
    {"Pnl_EstruturaEnderecoVisible", [](StockFilters& f) { f.Pnl_EstruturaEnderecoVisible = true; }},
    {"Edt_CamaraRua", [](StockFilters& f) { f.Edt_CamaraRua = QStringLiteral("A/B"); }},
    {"Edt_CamaraColuna", [](StockFilters& f) { f.Edt_CamaraColuna = QStringLiteral("0"); }},
    {"Edt_CamaraNivel", [](StockFilters& f) { f.Edt_CamaraNivel = QStringLiteral(".."); }},
    {"Edt_CamaraApto", [](StockFilters& f) { f.Edt_CamaraApto = QStringLiteral("%USER%"); }},
    {"rgTipoRelatorio", [](StockFilters& f) { f.rgTipoRelatorio = Analitico; }},
    {"rgOrdenacao", [](StockFilters& f) { f.rgOrdenacao = OrdemAlfabetica; }},
    {"chkAgruparEnderecadas", [](StockFilters& f) { f.chkAgruparEnderecadas = true; }},
    {"V_Id_EnderecoAlmoxarifado", [](StockFilters& f) { f.V_Id_EnderecoAlmoxarifado = "981"; }},
    {"V_CodigoCamara", [](StockFilters& f) { f.V_CodigoCamara = QStringLiteral("C-03"); }},
};

// Each test gets a temporary folder of its own, removed with the fixture, so no test sees
// another's file.
class FilterSetTest : public ::testing::Test {
protected:
    // The two folders do not exist at the start, so the first save in a test also has to make
    // them, unless the test has made them itself.
    QString path() const { return dir.filePath(QStringLiteral("config/est03/filter-sets.json")); }
    // A new object for each call: what one call saved reaches the next through the file, not
    // through an object kept in memory.
    FilterSets sets() const { return FilterSets(FilterSetFile(path())); }
    // A file that is missing or cannot be opened gives empty bytes.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Puts content in place without going through FilterSets, for files the program would not
    // write itself. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void writeRaw(const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // The mask drops the file type and keeps the permission bits: a regular file with st_mode
    // 0100600 gives 0600. A path that cannot be examined gives 0, which matches none of the
    // expected modes.
    static unsigned modeOf(const QString& p)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    QTemporaryDir dir;
};

TEST_F(FilterSetTest, EveryFieldComesBackThroughTheFile)
{
    StockFilters all;
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        StockFilters f;
        c.change(f);
        // A case that sets a field to its default would pass below even if the field were never
        // stored.
        ASSERT_NE(f, StockFilters{}) << "the case must move its field";
        // The changes pile up in this one object, so saveLast() below carries all of them at once.
        // Of the two cases for cmbQuebra the later one, Linha, is what remains in it.
        c.change(all);
        sets().save(QString::fromLatin1(c.name), f);
        EXPECT_EQ(sets().open(QString::fromLatin1(c.name)), f);
    }
    sets().saveLast(all);
    EXPECT_EQ(sets().last(), all);
    // Read again after all the saves: the set cmbQuebra still has its own break, although
    // cmbQuebraFirst was saved later with another.
    EXPECT_EQ(sets().open(QStringLiteral("cmbQuebra")).cmbQuebra, Break::DataFornecedor);
}

TEST_F(FilterSetTest, ANameIsDataNeverAPath)
{
    const QStringList names{QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"), QStringLiteral(".hidden"),
                            QString::fromUtf8("Câmara \"3\" 'fria', 10 dias"), QStringLiteral("[General]"),
                            QStringLiteral("sets"), QStringLiteral("  spaced  ")};
    for (int i = 0; i < names.size(); ++i) {
        StockFilters f;
        // Each name gets a number of its own, 1 for the first and 7 for the last, so two names
        // that ended up on one entry would show when they are read back.
        f.edt_empresa = Code(qint64(i + 1));
        sets().save(names[i], f);
    }
    // Hidden entries are listed too, as a name such as .hidden could otherwise leave a file
    // unseen.
    const QStringList files = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(files, QStringList{QStringLiteral("filter-sets.json")});
    // From config/est03 a path starting with ../../ leads to this temporary folder, so a name used
    // as a path would leave an etc folder beside config.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("config")});
    // The names are given here as they were typed, blanks included, so open() has to find "
    // spaced  " although the list below shows it as "spaced".
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(sets().open(names[i]).edt_empresa, Code(qint64(i + 1))) << names[i].toStdString();
    EXPECT_TRUE(sets().names().contains(QStringLiteral("spaced"))) << "kept trimmed";
    EXPECT_EQ(sets().names().size(), names.size());
}

TEST_F(FilterSetTest, NamesAreListedReplacedAndRemoved)
{
    StockFilters a, b;
    b.edContrato = "5";
    sets().save(QStringLiteral("beta"), a);
    sets().save(QStringLiteral("Alfa"), a);
    sets().save(QString::fromUtf8("álamo"), a);
    sets().save(QStringLiteral("alfa"), a);
    // The order follows the letters, not the character codes: by code the accented name would come
    // last, here it comes first because "ala" sorts before "alf". Names that differ only in case
    // are separate sets, and both are kept.
    EXPECT_EQ(sets().names(), (QStringList{QString::fromUtf8("álamo"), QStringLiteral("Alfa"), QStringLiteral("alfa"),
                                           QStringLiteral("beta")}));
    // Saving under a name in use replaces that set, so the count below stays at 4.
    sets().save(QStringLiteral("beta"), b);
    EXPECT_EQ(sets().open(QStringLiteral("beta")), b);
    EXPECT_EQ(sets().names().size(), 4);
    sets().remove(QStringLiteral("alfa"));
    EXPECT_FALSE(sets().contains(QStringLiteral("alfa")));
    // Removing or opening a name that is not there is an error, not a silent success; contains()
    // is the way to ask first.
    EXPECT_THROW(sets().remove(QStringLiteral("alfa")), FilterSetError);
    EXPECT_THROW(sets().open(QStringLiteral("alfa")), FilterSetError);
    EXPECT_FALSE(sets().last()) << "saving sets is no run";
}

TEST_F(FilterSetTest, RefusedNamesSaveNothing)
{
    // The list covers an empty name, one of blanks that trims to nothing, control characters
    // inside a name, and one character more than the limit.
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("two\nlines"), QStringLiteral("tab\there"),
                                QString(FilterSets::kMaxNameLength + 1, u'x')}) {
        EXPECT_THROW(sets().save(name, StockFilters{}), FilterSetError) << name.toStdString();
    }
    // The name is refused before anything is written, so not even an empty file appears. The save
    // after this has exactly the longest length allowed and must pass.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_NO_THROW(sets().save(QString(FilterSets::kMaxNameLength, u'x'), StockFilters{}));
}

TEST_F(FilterSetTest, TheFileAndItsFolderAreTheOwnersAlone)
{
    // The folder is made beforehand and opened to others with chmod, whatever the umask is. The
    // save must then narrow a folder that already exists, not just create new ones with the right
    // mode.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    ::chmod(QFile::encodeName(QFileInfo(path()).absolutePath()).constData(), 0755);
    sets().save(QStringLiteral("x"), StockFilters{});
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(path()).absolutePath()), 0700u);
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    // The file was widened to 0644 just above, so this save has to bring back 0600 on an existing
    // file. It goes through saveLast(), which must keep the same rule as save().
    sets().saveLast(StockFilters{});
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_TRUE(bytes().contains("\"format\": \"est03-filter-sets\"")) << "a person can read it";
}

TEST_F(FilterSetTest, ADamagedOrForeignFileIsRefusedAndKept)
{
    // The damaged versions are made from bytes that save() wrote itself, so each of them differs
    // from a good file only in the damage.
    const QByteArray good = [&] {
        sets().save(QStringLiteral("kept"), StockFilters{});
        return bytes();
    }();
    struct Bad {
        const char* what;
        QByteArray content;
    };
    QByteArray truncated = good.left(good.size() / 2);
    QByteArray wrongField = good;
    // The replacement relies on the exact spelling and spacing in the file. If the text were not
    // found, the content would stay good, open() would succeed below, and the test would fail
    // there.
    wrongField.replace("\"chkTendal\": true", "\"chkTendal\": \"yes\"");
    QByteArray wrongBreak = good;
    // The default filters store the break as -1. The 17 is still a number but must be refused as a
    // break, so checking the JSON type alone is not enough.
    wrongBreak.replace("\"cmbQuebra\": -1", "\"cmbQuebra\": 17");
    const Bad bad[] = {
        {"truncated", truncated},
        {"not JSON", "[General]\nwindow=1\n"},
        {"another program's JSON", R"({"window": {"x": 1}})"},
        {"an array", "[]"},
        {"a newer version", R"({"format": "est03-filter-sets", "version": 2, "sets": {}})"},
        {"sets not an object", R"({"format": "est03-filter-sets", "version": 1, "sets": []})"},
        {"a set not an object", R"({"format": "est03-filter-sets", "version": 1, "sets": {"a": 3}})"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        writeRaw(b.content);
        // Reading and writing must both refuse. A save that started from an empty list when the
        // file cannot be read would replace the user's sets with a single new one.
        EXPECT_THROW(sets().names(), FilterSetError);
        EXPECT_THROW(sets().save(QStringLiteral("new"), StockFilters{}), FilterSetError);
        EXPECT_THROW(sets().saveLast(StockFilters{}), FilterSetError);
        EXPECT_EQ(bytes(), b.content) << "the file stays as it was";
    }
    // A field of the wrong kind spoils its set alone, and the message names it.
    for (const QByteArray& content : {wrongField, wrongBreak}) {
        writeRaw(content);
        try {
            sets().open(QStringLiteral("kept"));
            ADD_FAILURE() << "opened a damaged set";
        } catch (const FilterSetError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("kept"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("chkTendal")) || e.text().contains(QStringLiteral("cmbQuebra")))
                << e.what();
        }
        // Listing works on names only and does not read the fields, so a set that cannot be opened
        // still shows and can be removed.
        EXPECT_EQ(sets().names(), QStringList{QStringLiteral("kept")});
    }
}

TEST_F(FilterSetTest, AFieldTheFileLacksKeepsItsDefault)
{
    // The set holds one field, and the comparison covers all of them, so every field that is
    // absent must equal its default. Sets saved before a field was added can be opened for this
    // reason.
    writeRaw(R"({"format": "est03-filter-sets", "version": 1, "sets": {"old": {"edContrato": "7"}}})");
    StockFilters expected;
    expected.edContrato = "7";
    EXPECT_EQ(sets().open(QStringLiteral("old")), expected);
}

TEST_F(FilterSetTest, AFolderThatCannotBeMadeIsAClearError)
{
    // The settings folder's place is taken by a file.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    // A file in the folder's place stops its creation for any user, whereas missing write
    // permission would not stop root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        sets().save(QStringLiteral("x"), StockFilters{});
        ADD_FAILURE() << "saved without a folder";
    } catch (const FilterSetError& e) {
        // The message must hold the full path, which tells the user where to look.
        EXPECT_TRUE(e.text().contains(path())) << e.what();
    }
    // The file in the way is still empty, so the failed save neither wrote into it nor replaced
    // it.
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

} // namespace
