// The EST03 window on a PostgreSQL server: the host's connection adopted by
// DBSync, then every break previewed and printed as on the embedded file.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "forms/preview/U_Preview.h"
#include "hostdb/postgres/PgHostDatabase.h"
#include "platform/report/Report.h"
#include "reports/stock/core/ReportRun.h"
#include "tests/support/PgServer.h"

#include <QFile>
#include <QTest>
#include <libpq-fe.h>

using namespace stock;
using stocktest::PrintToFile;
using stocktest::StockWindowTest;

namespace {


class ServerWindowTest : public StockWindowTest {
protected:
    // The fixture plant on a scratch database; the host's connection as its
    // log-in leaves it: the module's role taken.
    void adoptDatabase() override
    {
        scratch_ = std::make_unique<PgScratchDatabase>(QStringLiteral("w_"));
        if (!scratch_->isValid())
            return;
        hostdb::pg::ServerCreateOptions options;
        options.plant.settings.rolePassword = QStringLiteral("WINDOW-TEST-PW");
        options.plant.data = hostdb::CreateOptions::Data::Fixture;
        options.loginRole = scratch_->name() + QStringLiteral("_login");
        hostdb::pg::createServerDatabase(scratch_->conninfo(), options);
        connection_ = PQconnectdb(scratch_->conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(connection_), CONNECTION_OK) << PQerrorMessage(connection_);
        ASSERT_EQ(testsupport::execScript(connection_, QStringLiteral("SET ROLE vorna_user")), QString());
        loginRole_ = options.loginRole;
        module::DBSync(connection_);
    }
    void TearDown() override
    {
        StockWindowTest::TearDown();
        if (connection_)
            PQfinish(connection_);
        if (scratch_ && scratch_->isValid()) {
            const QString role = loginRole_;
            scratch_.reset(); // the database goes before the role it names
            if (!role.isEmpty()) {
                PGconn* admin = PQconnectdb(pgTestServer().toUtf8().constData());
                testsupport::execScript(admin, QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
                PQfinish(admin);
            }
        }
    }

    std::unique_ptr<PgScratchDatabase> scratch_;
    PGconn* connection_ = nullptr;
    QString loginRole_;
};

TEST_F(ServerWindowTest, EveryBreakPreviewsAndPrints)
{
    if (!connection_)
        return; // no server: skipped, or failed under CI
    showWindow();
    enter(window->edt_empresa, QStringLiteral("1"));
    QTest::mouseClick(window->rgTipoRelatorio->item(Analitico), Qt::LeftButton);
    for (int index = 0; index < kBreakCount; ++index) {
        const Break quebra = breakAt(index);
        SCOPED_TRACE(breakCaption(quebra).toStdString());
        chooseBreakWithItsStock(quebra);
        errors.clear();
        prompts.modalWindows.clear();

        int pages = -1;
        prompts.onModal = [&](QWidget& w) {
            auto& preview = dynamic_cast<forms::TF_Preview&>(w);
            preview.ppViewer1->generate();
            pages = preview.ppViewer1->report()->pageCount();
        };
        click(window->B_Visualiza);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(prompts.modalWindows, std::vector<QString>{QStringLiteral("F_Preview")});
        EXPECT_GE(pages, 1);

        const QString file = hostDir.filePath(QStringLiteral("break%1.pdf").arg(index));
        {
            PrintToFile printer(prompts, file);
            click(window->B_Imprime);
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    }
}

} // namespace
