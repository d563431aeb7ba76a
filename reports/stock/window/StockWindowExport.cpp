// "E&xportar": the report of the run as one spreadsheet, from the same layout
// and band handlers as the preview, with progress in the tool strip and Esc
// to cancel (a cancelled export leaves no file and an old one untouched).
#include "reports/stock/window/StockWindow.h"

#include "module/Lifecycle.h"
#include "platform/report/Report.h"
#include "reports/stock/output/Output.h"

#include <QApplication>
#include <QLabel>

namespace stock {

void TF_REstoqueGeral::exportSheet()
{
    ui::FileRequest request;
    request.caption = QStringLiteral("Exportar");
    request.fileName = QStringLiteral("EST03.xlsx");
    request.filter = QStringLiteral("Planilha (*.xlsx)");
    request.defaultSuffix = QStringLiteral("xlsx");
    request.parent = this;
    const QString path = ui::prompts().saveFileName(request);
    if (path.isEmpty())
        return;
    output::Job job{*run_};
    job.progress = [this](const output::Progress& p) {
        progress_->setText(QString::fromUtf8("Exportando linha %1 de %2 (Esc cancela)").arg(p.done).arg(p.total));
        QApplication::processEvents();
        return !cancelRequested_;
    };
    if (!output::writeReport(*output::formatNamed(QStringLiteral("xlsx")), job, path))
        return;
    const int answer = mensagem(ui::MessageType::Confirmation,
                                QString::fromUtf8("Exportação concluída! \nDeseja visualizar a planilha?"),
                                QString::fromUtf8(".:: Processo Concluído ::."), ui::Yes | ui::No);
    if (answer == ui::Yes)
        AbrePlanilha(path);
}

} // namespace stock
