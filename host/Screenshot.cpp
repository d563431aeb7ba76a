#include "host/Screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace host {

void takeScreenshotWhenShown(const QString& file)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, [timer, file] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("F_REstoqueGeral") || !w->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            if (!w->grab().save(file, "PNG"))
                std::fprintf(stderr, "est03-host: could not write %s\n", qPrintable(file));
            w->close();
            return;
        }
    });
    timer->start();
}

} // namespace host
