#include "host/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace host {

namespace {

QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void save(QWidget& w, const QString& file)
{
    if (!w.grab().save(file, "PNG"))
        std::fprintf(stderr, "est03-host: could not write %s\n", qPrintable(file));
}

// Calls step every tick until it returns true; gives up after a minute.
void poll(std::function<bool()> step)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(200);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, step, ticks] {
        if (step() || ++*ticks > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

void takeScreenshotWhenShown(const QString& windowFile, const QString& previewFile)
{
    poll([windowFile, previewFile] {
        QWidget* window = visibleWindow("F_REstoqueGeral");
        if (!window)
            return false;
        if (!windowFile.isEmpty())
            save(*window, windowFile);
        auto* visualiza = window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
        auto* quebra = window->findChild<QComboBox*>(QStringLiteral("cmbQuebra"));
        if (previewFile.isEmpty() || !visualiza || !quebra || quebra->count() == 0) {
            window->close();
            return true;
        }
        quebra->setCurrentIndex(0);
        emit quebra->activated(0);
        // The preview is modal: the click returns when it closes, so the
        // picture is taken from the next poll, inside its loop.
        poll([previewFile, window] {
            QWidget* preview = visibleWindow("F_Preview");
            if (!preview) {
                // A refusal instead of a preview: close its box, then the window.
                if (QWidget* box = QApplication::activeModalWidget(); box && box != window) {
                    box->close();
                    window->close();
                    return true;
                }
                return false;
            }
            preview->resize(900, 1000);
            QApplication::processEvents();
            save(*preview, previewFile);
            preview->close();
            window->close();
            return true;
        });
        QTimer::singleShot(0, visualiza, &QToolButton::click);
        return true;
    });
}

} // namespace host
