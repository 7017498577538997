// The main of every widget test: an application object, and no display needed.

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binaries without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#if defined(_WIN32)
    // Windows' offscreen platform takes the font files of one folder and
    // knows no generic family: the default one would be drawn as boxes. Give
    // the tests the font fontconfig gives them on Linux (Chinese text falls
    // back to the folder's CJK font, as there).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
