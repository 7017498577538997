// Torvex: ground station for a small quadcopter flight controller.

#include <QApplication>
#include <QDir>
#include <filesystem>
#include <system_error>

#include "config/settings_location.h"
#include "ui/window/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Beside the executable whatever the working directory, unless the
    // program sits in a folder the user cannot write (an installed copy).
    const std::filesystem::path programFolder(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String());
    const std::filesystem::path settings =
        torvex::settingsFileLocation(programFolder, torvex::userSettingsFolder());
    std::error_code ignored;
    std::filesystem::create_directories(settings.parent_path(), ignored);
    torvex::TForm1 window(settings);
    window.show();
    return app.exec();
}
