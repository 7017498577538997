// Renders the flight page with sample telemetry into a PNG:
//   torvex_flight_screenshot docs/screenshots/flight_page.png
#include "ui/flight/flight_page.h"

#include <QApplication>

using namespace torvex;

int main(int argc, char** argv) {
    // The platform variable must be set before QApplication is constructed, since the platform
    // plugin is chosen there. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont("Tahoma", 8));
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "flight_page.png";

    FlightPage page;
    page.resize(page.sizeHint());
    Telemetry t;
    t.acc_x = -120, t.acc_y = 45, t.acc_z = 4096;
    t.gyro_x = 3, t.gyro_y = -18, t.gyro_z = 1;
    t.mag_x = 210, t.mag_y = -55, t.mag_z = 380;
    t.rc_throt = 1320, t.rc_yaw = 1500, t.rc_roll = 1625, t.rc_pitch = 1400;
    t.rc_aux1 = 1000, t.rc_aux2 = 1500, t.rc_aux3 = 2000, t.rc_aux4 = 950, t.rc_aux5 = 2080;
    // A short history so the voltage bar's markers show.
    for (float volts : {3.95f, 3.62f, 3.74f}) {
        t.voltage = volts;
        page.showTelemetry(t);
    }
    // The raw integers are divided in double, then narrowed to float: 1250 gives 12.5, -725 gives
    // -7.25 and 1234 gives 123.4.
    t.roll = float(1250 / 100.0), t.pitch = float(-725 / 100.0), t.yaw = float(1234 / 10.0);
    // This last reading of 3.70 lies inside the 3.62 to 3.95 span already shown.
    t.voltage = float(370 / 100.0);
    page.showTelemetry(t);

    page.show();
    QApplication::processEvents();
    // The exit code reports only whether the PNG was written: 0 when it was, 1 when saving failed.
    return page.grab().save(path) ? 0 : 1;
}
