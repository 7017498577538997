// Renders every instrument with sample values into one PNG:
//   torvex_widgets_screenshot docs/screenshots/widgets.png
#include "ui/widgets/analog_output.h"
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_bar.h"
#include "ui/widgets/led_round.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/seven_segment.h"
#include "ui/widgets/switch_led.h"
#include "ui/widgets/tcolor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace torvex;

namespace {

// Puts the widget above a centred label in a new box. The layout makes both of them children of
// the box, and the box gets its own parent when the caller adds it to the grid, so the sheet ends
// up owning everything.
QWidget* captioned(const QString& caption, QWidget* widget) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives spare height to the widget rather than the label, and the alignment
    // keeps it from being widened to the full cell.
    layout->addWidget(widget, 1, Qt::AlignHCenter);
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return box;
}

} // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after QApplication has removed the options it recognises from argv, so argv[1] is the
    // first argument left over.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "widgets.png";

    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);

    auto* switches = new QWidget;
    auto* switchRow = new QHBoxLayout(switches);
    auto* clear = new SwitchLed("清除");
    clear->setPushButton(true);
    auto* autosend = new SwitchLed("自动发送");
    autosend->setActive(true);
    auto* rx = new SwitchLed("基本收码");
    auto* open = new SwitchLed(" 打开串口");
    open->setFaceColor(fromTColor(45041));
    // The port switch stays out of this loop because it has its own colour and a wider size.
    for (SwitchLed* sw : {clear, autosend, rx}) {
        sw->setFaceColor(fromTColor(11380224));
        sw->setFixedSize(59, 46);
        switchRow->addWidget(sw);
    }
    open->setFixedSize(82, 46);
    switchRow->addWidget(open);
    grid->addWidget(captioned("SwitchLed (push, on, off, port)", switches), 0, 0, 1, 2);

    auto* leds = new QWidget;
    auto* ledRow = new QHBoxLayout(leds);
    for (int i = 0; i < 3; ++i) {
        auto* led = new LedRound;
        led->setFixedSize(41, 41);
        // Gives lit, dark, lit.
        led->setActive(i != 1);
        ledRow->addWidget(led);
    }
    grid->addWidget(captioned("LedRound", leds), 0, 2);

    auto* numbers = new QWidget;
    auto* numberRow = new QHBoxLayout(numbers);
    auto* integer = new IntegerOutput;
    integer->setValue(1500);
    auto* volts = new AnalogOutput;
    volts->setDecimals(2);
    volts->setUnit("V");
    volts->setValue(3.7f);
    auto* limit = new AnalogOutput;
    limit->setDecimals(1);
    limit->setValue(4.2);
    limit->setEditable(true);
    // The list type is spelled out because the three pointers have different types and no common
    // one would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{integer, volts, limit})
        numberRow->addWidget(w);
    // Spans columns 3 and 4, so that this row fills the same five columns as the row of gauges
    // below.
    grid->addWidget(captioned("IntegerOutput, AnalogOutput, editable AnalogOutput", numbers), 0, 3,
                    1, 2);

    auto* bars = new QWidget;
    auto* barRow = new QHBoxLayout(bars);
    for (int position : {850, 1000, 1500, 1980, 2200}) {
        auto* bar = new LedBar;
        bar->setFixedSize(18, 130);
        bar->setPosition(position);
        barRow->addWidget(bar);
    }
    grid->addWidget(captioned("LedBar 850 / 1000 / 1500 / 1980 / 2200", bars), 1, 0);

    auto* gauge = new LinearGauge;
    gauge->setFixedSize(170, 44);
    // The order matters: 85 comes last and is the position shown, while 92 and 12 before it leave
    // the extremes named in the caption.
    for (int p : {35, 92, 12, 85})
        gauge->setPosition(p);
    grid->addWidget(captioned("LinearGauge 85 (min 12, max 92)", gauge), 1, 1);

    auto* roll = new AngularGauge;
    roll->setCaption("ROLL");
    roll->setFixedSize(130, 130);
    roll->setPointerPosition(0, 30);
    // The second pointer is the opposite end of the needle: 30 + 180 = 210.
    roll->setPointerPosition(1, 210);
    grid->addWidget(captioned("AngularGauge roll 30", roll), 1, 2);

    auto* compass = new Compass;
    compass->setFixedSize(130, 130);
    compass->setDirection(60);
    grid->addWidget(captioned("Compass 60", compass), 1, 3);

    auto* segments = new QWidget;
    auto* segmentColumn = new QVBoxLayout(segments);
    for (double v : {-2.0, 180.0, -3276.8}) {
        auto* display = new SevenSegment;
        display->setFixedSize(130, 34);
        display->setValue(v);
        segmentColumn->addWidget(display);
    }
    grid->addWidget(captioned("SevenSegment -2, 180, -3276.8", segments), 1, 4);

    sheet.adjustSize();
    sheet.show();
    // Lets the events caused by showing the sheet be handled before the picture is taken.
    QApplication::processEvents();
    // The image format follows the suffix of the path. A failed save, for example into a folder
    // that does not exist, gives exit status 1.
    return sheet.grab().save(path) ? 0 : 1;
}
