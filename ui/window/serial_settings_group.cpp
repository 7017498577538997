/*
 * Builds the group with the receive format and the port's settings, and hands the six selections
 * out as plain text. Whether a list can be used depends on two things: the flag last given to
 * setSettingsEnabled and whether the port name in the box has line settings at all. A change of
 * either runs showLineSettingsState, which works out the five line settings afresh from both.
 */
#include "ui/window/serial_settings_group.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>

#include "serial/link_name.h"

namespace torvex {

namespace {

// Fills a list from entries that have data() and size(); the length is passed along, so an entry
// need not end in a zero byte. The box type can be given for a subclass, as the port name does,
// and the first entry starts out selected.
template <typename Box = QComboBox, typename Entries>
Box* makeList(QWidget* parent, const char* name, const Entries& entries, bool editable) {
    auto* box = new Box(parent);
    box->setObjectName(name);
    for (const auto& entry : entries)
        box->addItem(QString::fromUtf8(entry.data(), static_cast<int>(entry.size())));
    box->setEditable(editable);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

// Reacts to the press, not the release, and only for the left button; the base class still gets
// every press.
void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

SerialSettingsGroup::SerialSettingsGroup(QWidget* parent)
    : QGroupBox(QCoreApplication::translate("torvex::SerialSettingsGroup", "基本设置"), parent) {
    rdb_commrx1hex = new QRadioButton(QCoreApplication::translate("torvex::SerialSettingsGroup", "HEX格式收码"), this);
    rdb_commrx1hex->setObjectName("rdb_commrx1hex");
    rdb_commrx1chr = new QRadioButton(QCoreApplication::translate("torvex::SerialSettingsGroup", "CHR格式收码"), this);
    rdb_commrx1chr->setObjectName("rdb_commrx1chr");
    auto* format = new QButtonGroup(this);
    format->addButton(rdb_commrx1hex);
    format->addButton(rdb_commrx1chr);
    rdb_commrx1hex->setChecked(true);

    lbl12 = new ClickableLabel(QCoreApplication::translate("torvex::SerialSettingsGroup", "端口号"), this);
    lbl12->setObjectName("lbl12");
    lbl12->setCursor(Qt::PointingHandCursor);
    lbl12->setToolTip(QCoreApplication::translate("torvex::SerialSettingsGroup", "单击查找可用串口"));

    cbb_comname = makeList<PortNameBox>(this, "cbb_comname", portListNames(), true);
    cbb_baudrate = makeList(this, "cbb_baudrate", kBaudRateEntries, true);
    // A typed port or rate is used as it stands, not added to the list.
    cbb_comname->setInsertPolicy(QComboBox::NoInsert);
    // Without this, Enter in the editable box would add the typed text to the list.
    cbb_baudrate->setInsertPolicy(QComboBox::NoInsert);
    // In an editable box this sets the shown text and leaves the selected index at the first
    // entry, so the rate has to be read as text, as texts() does, and not through the index.
    cbb_baudrate->setCurrentText("500000");
    tcomcbb_databits = makeList(this, "tcomcbb_databits", kDataBitsEntries, false);
    tcomcbb_stopbits = makeList(this, "tcomcbb_stopbits", kStopBitsEntries, false);
    tcomcbb_parity = makeList(this, "tcomcbb_parity", kParityEntries, false);
    tcomcbb_folowcontrol = makeList(this, "tcomcbb_folowcontrol", kFlowControlEntries, false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(3);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(rdb_commrx1hex);
    formatRow->addWidget(rdb_commrx1chr);
    layout->addLayout(formatRow, 0, 0, 1, 4);
    // The captions are marked for translation where they are passed in, because the translation
    // tools find only literals; the lookup itself happens here at run time.
    const auto label = [this](const char* text) {
        return new QLabel(QCoreApplication::translate("torvex::SerialSettingsGroup", text), this);
    };
    layout->addWidget(lbl12, 1, 0);
    layout->addWidget(cbb_comname, 1, 1);
    layout->addWidget(label(QT_TRANSLATE_NOOP("torvex::SerialSettingsGroup", "波特率")), 1, 2);
    layout->addWidget(cbb_baudrate, 1, 3);
    layout->addWidget(label(QT_TRANSLATE_NOOP("torvex::SerialSettingsGroup", "数据位")), 2, 0);
    layout->addWidget(tcomcbb_databits, 2, 1);
    layout->addWidget(label(QT_TRANSLATE_NOOP("torvex::SerialSettingsGroup", "停止位")), 2, 2);
    layout->addWidget(tcomcbb_stopbits, 2, 3);
    layout->addWidget(label(QT_TRANSLATE_NOOP("torvex::SerialSettingsGroup", "校验")), 3, 0);
    layout->addWidget(tcomcbb_parity, 3, 1);
    layout->addWidget(label(QT_TRANSLATE_NOOP("torvex::SerialSettingsGroup", "流控制")), 3, 2);
    layout->addWidget(tcomcbb_folowcontrol, 3, 3);
    // The two columns of boxes share extra width equally, while the captions keep theirs.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);

    // Connected last: the slot uses all five line-setting boxes, whose pointers hold nothing until
    // they are created above. Filling the port list therefore does not run it; the first run comes
    // with a later name change or a setSettingsEnabled call.
    connect(cbb_comname, &QComboBox::currentTextChanged, this,
            &SerialSettingsGroup::showLineSettingsState);
}

PortSettingsTexts SerialSettingsGroup::texts() const {
    // A fixed list shows its selected entry, or nothing when none is selected.
    const auto text = [](const QComboBox* box) { return box->currentText().toStdString(); };
    // The values are matched by position, so this order must follow the fields of
    // PortSettingsTexts.
    return {text(cbb_comname),      text(cbb_baudrate), text(tcomcbb_databits),
            text(tcomcbb_stopbits), text(tcomcbb_parity), text(tcomcbb_folowcontrol)};
}

void SerialSettingsGroup::setSettingsEnabled(bool enabled) {
    // Stored before the call below, which reads it, and kept because a later name change needs it
    // again. The receive format and the port label are not touched and stay usable.
    m_settingsEnabled = enabled;
    cbb_comname->setEnabled(enabled);
    showLineSettingsState();
}

void SerialSettingsGroup::showLineSettingsState() {
    // A network link has no line: its five settings stay as they are, greyed,
    // and say why.
    const bool line = lineSettingsApply(cbb_comname->currentText().toStdString());
    // For a port with a line the text is empty, which removes a tooltip left from an earlier
    // network name.
    const QString why = line ? QString() : tr("网络链接（tcp://、tcp-server://、udp://）不用线路设置");
    for (QComboBox* box : std::initializer_list<QComboBox*>{
             cbb_baudrate, tcomcbb_databits, tcomcbb_stopbits, tcomcbb_parity, tcomcbb_folowcontrol}) {
        box->setEnabled(m_settingsEnabled && line);
        box->setToolTip(why);
    }
}

} // namespace torvex
