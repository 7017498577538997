// Torvex: ground station for a small quadcopter flight controller.

#include <QApplication>

#include "ui/window/program_options.h"
#include "ui/window/program_start.h"

int main(int argc, char** argv) {
    // Answered before Qt looks for a display.
    if (const auto answered = torvex::answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torvex"));
    QApplication::setApplicationVersion(QStringLiteral(TORVEX_VERSION));
    // The desktop entry's name: the taskbar finds the entry's icon and name by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvex"));
    return torvex::runMainWindow(torvex::programSettingsPlace());
}
