// main() of the layout tests: a GUI application without widgets (fonts and
// the PDF writer need one), and the pt_BR number formats the pages show.
#include "platform/db/FormatSettings.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
