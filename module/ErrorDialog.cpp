#include "module/ErrorDialog.h"
#include "module/data/QueryHelpers.h"

#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace module {

namespace {

// Our own artwork: a white card with a navy band and a round warning mark.
QPixmap background(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, size.width(), 6), QColor(0, 0, 128));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QRect(18, 22, 40, 40));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"), 22, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(18, 22, 40, 40), Qt::AlignCenter, QStringLiteral("!"));
    return pm;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(rect());
    image->setPixmap(background(size()));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(72, 20, 390, 130);
    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Text, QColor(0, 0, 128));
    memoPal.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPal);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    SpeedButton1->setGeometry(380, 165, 80, 28);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy = PopupMenu1->addAction(QString::fromUtf8("Copiar informações técnicas"));
    copy->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(copy, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    QAction* close = PopupMenu1->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("Fechar1"));
    close->setShortcut(Qt::Key_Return);
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close); // the shortcut works while the dialog has the focus
    connect(close, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
}

void TF_Erro::Translate(const std::exception& E) { Translate(QString::fromUtf8(E.what())); }

void TF_Erro::Translate(const QString& message)
{
    if (message.contains(QStringLiteral("CTB_ONLINE"))) {
        accountingPath();
        return;
    }
    sMensagemTecnica = message;
    Memo1->setPlainText(userWording(message));
    ui::prompts().execDialog(*this);
}

QString TF_Erro::userWording(const QString& raw)
{
    // When the lookup itself fails the raw message is shown: the user then
    // reads something, and the technical message is still there to copy.
    try {
        db::Query q(kDatabaseName);
        q.setText(QStringLiteral("select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.setString("1", raw);
        q.open();
        return q.fieldByName("mensagem").asString();
    } catch (const std::exception&) {
        return raw;
    }
}

void TF_Erro::accountingPath()
{
    {
        db::Query q(kDatabaseName);
        q.setText(QStringLiteral("BEGIN") + QStringLiteral("  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                  + QStringLiteral("END;"));
        q.exec();
    }
    std::exception_ptr failure;
    try {
        if (listingFactory_) {
            std::unique_ptr<InconsistencyListing> listing = listingFactory_();
            if (listing->reopen())
                ui::prompts().showModal(listing->window());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    db::Query q(kDatabaseName);
    q.setText(QStringLiteral("BEGIN") + QStringLiteral("  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
              + QStringLiteral("  DELETE VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    q.exec();
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // A memo of several lines keeps them, each ended like every other line.
    QStringList lines{QStringLiteral("****** Mensagem Exibida ******")};
    lines << Memo1->toPlainText().split(u'\n');
    lines << QString() << QString::fromUtf8("****** Mensagem Técnica ******") << sMensagemTecnica;
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

} // namespace module
