/*
 * Builds a tabbed bar with one sheet of switch-buttons and one of LEDs and number outputs. The
 * constructor adds the control sheet first and the debug sheet second, which sets the order of the
 * tabs. Each build method fills one row from left to right and stores the pointers that the public
 * members and accessors hand out. The widgets belong to their sheets through Qt's parent links, so
 * these pointers do not own them.
 */
#include "ui/window/control_bar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/widgets/tcolor.h"

namespace torvex {

namespace {

constexpr QSize kSwitchSize{59, 46};
constexpr QSize kOpenSwitchSize{82, 46};
constexpr std::uint32_t kActiveTabColor = 0xEBCE87; // sky blue, RGB 135, 206, 235

// The LEDs of the debug sheet carry these names.
constexpr const char* kLedNames[] = {"iledr1", "iLedr2", "iLedr3", "iLedr4", "iLedr5", "iLedr6"};

} // namespace

ControlBar::ControlBar(QWidget* parent) : SideTabs(parent) {
    setObjectName("AdvPageControl2");
    setActiveTabColor(fromTColor(kActiveTabColor));
    setRotatedCaptions(true);
    QWidget* control = buildControlSheet();
    control->setObjectName("AdvTabSheet5");
    addPage(control, tr("   控制"));
    QWidget* debug = buildDebugSheet();
    debug->setObjectName("AdvTabSheet6");
    addPage(debug, "  DBUG");
}

QWidget* ControlBar::buildControlSheet() {
    auto* sheet = new QWidget(this);
    auto* row = new QHBoxLayout(sheet);
    row->setContentsMargins(2, 3, 2, 3);
    row->setSpacing(3);
    // Creates one switch, appends it to the row and returns it, so the order of the calls below is
    // the order on screen. The captions are looked up here at run time; QT_TRANSLATE_NOOP at each
    // call only marks the literal for the translation tools, and its context must stay the name of
    // this class for tr() to find the entry.
    const auto make = [&](const char* name, const char* caption) {
        auto* s = new SwitchLed(tr(caption), sheet);
        s->setObjectName(name);
        // The design size, wider where a large font needs it for the caption.
        s->setFixedSize(s->sizeHint().expandedTo(kSwitchSize));
        s->setFaceColor(fromTColor(kSwitchColor));
        row->addWidget(s);
        return s;
    };
    iswb_clear = make("iswb_clear", QT_TRANSLATE_NOOP("torvex::ControlBar", "清除"));
    // Clearing is an action without a state, so this one must not latch like its neighbours.
    iswb_clear->setPushButton(true);
    swc_autosend = make("swc_autosend", QT_TRANSLATE_NOOP("torvex::ControlBar", "自动发送"));
    swc_rxtx1 = make("swc_rxtx1", QT_TRANSLATE_NOOP("torvex::ControlBar", "基本收码"));
    swc_rx2 = make("swc_rx2", QT_TRANSLATE_NOOP("torvex::ControlBar", "高级收码"));
    swc_rxshow = make("swc_rxshow", QT_TRANSLATE_NOOP("torvex::ControlBar", "收码显示"));
    swc_waveshow = make("swc_waveshow", QT_TRANSLATE_NOOP("torvex::ControlBar", "波形显示"));
    swc_flywaveshow = make("swc_flywaveshow", QT_TRANSLATE_NOOP("torvex::ControlBar", "飞控波形"));
    swc_keycontrol = make("swc_keycontrol", QT_TRANSLATE_NOOP("torvex::ControlBar", "键鼠控制"));
    swc_commopen = make("swc_commopen", QT_TRANSLATE_NOOP("torvex::ControlBar", " 打开串口"));
    // Replaces the size and, on the next line, the colour that make() has just set. expandedTo()
    // takes the larger value in each direction: a hint of 70 x 50 becomes 82 x 50.
    swc_commopen->setFixedSize(swc_commopen->sizeHint().expandedTo(kOpenSwitchSize));
    swc_commopen->setFaceColor(fromTColor(kOpenSwitchColor));
    // Takes up the spare width, so the switches stay together at the left.
    row->addStretch();
    return sheet;
}

QWidget* ControlBar::buildDebugSheet() {
    auto* sheet = new QWidget(this);
    auto* row = new QHBoxLayout(sheet);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    // The loop counts from 1 like the labels and accessors; the arrays and the name table start at
    // 0, hence i - 1.
    for (int i = 1; i <= 6; ++i) {
        auto* label = new QLabel(QStringLiteral("%1:").arg(i), sheet);
        auto* led = new LedRound(sheet);
        // The names come from a table because the first is spelled differently from the rest, and
        // Qt compares object names with case.
        led->setObjectName(kLedNames[i - 1]);
        // The design size; smaller where a large font leaves the row too
        // little room for six LEDs and six numbers.
        led->setMinimumSize(24, 24);
        led->setMaximumSize(41, 41);
        led->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(label);
        row->addWidget(led);
        m_leds[static_cast<std::size_t>(i - 1)] = led;
    }
    row->addSpacing(12);
    for (int i = 1; i <= 6; ++i) {
        auto* label = new QLabel(QString::number(i), sheet);
        auto* number = new IntegerOutput(sheet);
        number->setObjectName(QStringLiteral("iint_show%1").arg(i));
        // A fixed width keeps the row still when a value gains or loses digits.
        number->setFixedWidth(52);
        row->addWidget(label);
        row->addWidget(number);
        m_numbers[static_cast<std::size_t>(i - 1)] = number;
    }
    row->addStretch();
    return sheet;
}

} // namespace torvex
