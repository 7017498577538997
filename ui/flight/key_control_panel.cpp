/*
 * Displays the nine channel values being sent, a legend of the keys and the mouse origin. It
 * handles no input itself: showSent and showOrigin write into the widgets, and sent and originText
 * read back from them, so the widgets are the only store.
 */
#include "ui/flight/key_control_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/integer_output.h"

namespace torvex {

namespace {

// The order sets the channel index for showSent and sent, and the lower-case name ends the object
// name, as in "sent_throt".
constexpr const char* kNames[KeyControlPanel::kChannels] = {
    "THROT", "YAW", "ROLL", "PITCH", "AUX1", "AUX2", "AUX3", "AUX4", "AUX5"};
constexpr int kCentre = 1500;

} // namespace

KeyControlPanel::KeyControlPanel(QWidget* parent) : QGroupBox(tr("键鼠控制：发送的值"), parent) {
    setObjectName("keyControlPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < kChannels; ++i) {
        auto* name = new QLabel(QString::fromLatin1(kNames[i]), this);
        auto* value = new IntegerOutput(this);
        value->setObjectName(QStringLiteral("sent_%1").arg(QString::fromLatin1(kNames[i]).toLower()));
        value->setValue(kCentre);
        value->setFixedWidth(std::max(52, value->fontMetrics().horizontalAdvance("00000") + 8));
        // Five rows to a block, each block taking a name and a value column: index 6, AUX3, goes
        // to row 1, columns 2 and 3.
        grid->addWidget(name, i % 5, (i / 5) * 2);
        grid->addWidget(value, i % 5, (i / 5) * 2 + 1);
        m_values[static_cast<std::size_t>(i)] = value;
    }
    // Column 4 holds no widget; it absorbs the spare width so that the name and value pairs stay
    // together.
    grid->setColumnStretch(4, 1);
    column->addLayout(grid);
    auto* keys = new QLabel(tr("鼠标上下：油门 THROT，左右：航向 YAW\n"
                               "W / S：俯仰 PITCH，A / D：横滚 ROLL\n"
                               "数字键 1 ~ 5：AUX1 ~ AUX5（1000、1500、2000 轮换）"),
                            this);
    keys->setObjectName("keyControlKeys");
    column->addWidget(keys);
    m_origin = new QLabel(this);
    m_origin->setObjectName("keyControlOrigin");
    column->addWidget(m_origin);
    column->addStretch();
    showOrigin(0, 0);
}

void KeyControlPanel::showSent(const std::array<int, kChannels>& values) {
    for (int i = 0; i < kChannels; ++i)
        m_values[static_cast<std::size_t>(i)]->setValue(values[static_cast<std::size_t>(i)]);
}

void KeyControlPanel::showOrigin(int x, int y) {
    m_origin->setText(tr("鼠标原点（屏幕像素）：%1, %2").arg(x).arg(y));
}

// The channel must be 0 … 8, as the array access does no range check.
int KeyControlPanel::sent(int channel) const {
    return m_values[static_cast<std::size_t>(channel)]->value();
}

QString KeyControlPanel::originText() const {
    return m_origin->text();
}

} // namespace torvex
