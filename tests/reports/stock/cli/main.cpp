// main() of the command-line PDF tests: a GUI application without widgets
// (the preview's pages measure text), in the pt_BR formats of the demo host,
// which the program under test inherits through the environment.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
