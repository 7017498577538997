// Torvex: ground station for a small quadcopter flight controller.

#include <QApplication>
#include <QDir>

#include "ui/window/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The settings live next to the executable, whatever the working directory.
    const QString settings = QDir(QCoreApplication::applicationDirPath()).filePath("SETSAVE.INI");
    torvex::TForm1 window(settings.toStdString());
    window.show();
    return app.exec();
}
