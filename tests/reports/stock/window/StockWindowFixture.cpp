#include "tests/reports/stock/window/StockWindowFixture.h"

#include "lookup/PesquisaGlobal.h"
#include "lookup/PesquisaGlobal2.h"
#include "lookup/PesquisaGlobal5.h"
#include "lookup/PesquisaGlobal5Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowPlaces.h"
#include "reports/stock/core/FilterSetFile.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

namespace stocktest {

void StockWindowTest::SetUp()
{
    // The windows' places and the saved filters stay with the test, away from the user's settings.
    ui::WindowPlaces::setFile(hostDir.filePath(QStringLiteral("windows.conf")));
    stock::FilterSetFile::setFile(hostDir.filePath(QStringLiteral("filter-sets.json")));
    module::Factories f;
    f.pesquisaGlobal = [] { return new lookup::TF_PesquisaGlobal; };
    f.pesquisaGlobal2 = [] { return new lookup::TF_PesquisaGlobal2; };
    f.pesquisaGlobal5 = [] { return new lookup::TF_PesquisaGlobal5; };
    f.pesquisaGlobal5Report = [] { return new lookup::TF_PesquisaGlobal5Report; };
    module::startUp(f, hostDir.path());
    adoptDatabase();
    if (HasFatalFailure() || IsSkipped())
        return;
    ui::Application::instance().setExceptionHandler(
        [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    window = std::make_unique<stock::TF_REstoqueGeral>();
}

void StockWindowTest::adoptDatabase() { module::DBSync(database.handle()); }

void StockWindowTest::TearDown()
{
    window.reset();
    module::LibExit();
    module::unload();
}

void StockWindowTest::showWindow()
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
}

void StockWindowTest::chooseBreak(stock::Break quebra)
{
    window->cmbQuebra->setFocus();
    window->cmbQuebra->setCurrentIndex(stock::breakIndex(quebra));
    emit window->cmbQuebra->activated(stock::breakIndex(quebra));
    settle();
}

void StockWindowTest::chooseBreakWithItsStock(stock::Break quebra)
{
    const bool carcass = quebra == stock::Break::ClassificacaoAbate;
    window->chkDesossa->setChecked(!carcass);
    window->chkMiudos->setChecked(!carcass);
    window->chkSubProduto->setChecked(!carcass);
    chooseBreak(quebra);
}

void StockWindowTest::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void StockWindowTest::type(QWidget* field, const QString& text)
{
    field->setFocus();
    settle();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void StockWindowTest::leave(QWidget* field)
{
    field->setFocus();
    settle();
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
}

void StockWindowTest::enter(QWidget* field, const QString& text)
{
    type(field, text);
    leave(field);
}

void StockWindowTest::whileLookupShown(std::function<void(QDialog&)> steps)
{
    prompts.onDialog = [this, steps](QDialog& dialog) {
        if (auto* lookup = dynamic_cast<lookup::PesquisaDialog*>(&dialog))
            lookupStatements << lookup->Query.lines().join(u'\n');
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        steps(dialog);
        return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    };
}

namespace {
int rowOf(lookup::PesquisaDialog& d, const QString& code, int column)
{
    for (int row = 0; row < d.DataSource1.rowCount(); ++row)
        if (d.DataSource1.index(row, column).data().toString().trimmed() == code)
            return row;
    return -1;
}
} // namespace

void StockWindowTest::chooseInLookup(const QString& code)
{
    whileLookupShown([code](QDialog& dialog) {
        auto& d = dynamic_cast<lookup::PesquisaDialog&>(dialog);
        const int row = rowOf(d, code, 0);
        ASSERT_GE(row, 0) << "no row " << code.toStdString() << " in the lookup";
        d.DBGrid1->setCurrentIndex(d.DataSource1.index(row, 0));
        d.B_OKClick();
    });
}

void StockWindowTest::markInLookup(const QStringList& codes)
{
    whileLookupShown([codes](QDialog& dialog) {
        auto& d = dynamic_cast<lookup::PesquisaDialog&>(dialog);
        for (const QString& code : codes) {
            const int row = rowOf(d, code, 0);
            ASSERT_GE(row, 0) << "no row " << code.toStdString() << " in the lookup";
            d.DBGrid1->selectionModel()->select(d.DataSource1.index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        d.B_OKClick();
    });
}

void StockWindowTest::cancelLookup()
{
    whileLookupShown([](QDialog& dialog) { dynamic_cast<lookup::PesquisaDialog&>(dialog).B_CancelaClick(); });
}

void StockWindowTest::click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

QStringList StockWindowTest::messages() const
{
    QStringList texts;
    for (const ui::MessageRequest& m : prompts.messages)
        texts << m.text;
    return texts;
}

} // namespace stocktest
