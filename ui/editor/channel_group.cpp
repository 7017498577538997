/*
 * Lays out the controls for one channel's mapping and copies that mapping between them and a
 * Channel. The group does not know which channel it shows: its owner passes the entry to
 * showEntry() and storeEntry() and listens to the tabs and radio groups through the accessors. The
 * switches take no part in that copying; their state is read from the widgets themselves.
 */
#include "ui/editor/channel_group.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "ui/editor/radio_group.h"
#include "ui/editor/two_row_tab_control.h"
#include "ui/panes/text_pane.h"
#include "ui/widgets/font_growth.h"
#include "ui/widgets/switch_led.h"

namespace torvex {

namespace {

constexpr int kTabsPerRow = 10;
constexpr int kFrameChoiceColumns = 2;
constexpr int kItemChoiceColumns = 3;
constexpr int kSwitchHeight = 32; // room for the radio groups above them at larger fonts

SwitchLed* makeSwitch(const QString& caption, const QString& name, QWidget* parent) {
    auto* swc = new SwitchLed(caption, parent);
    swc->setObjectName(name);
    // The text height plus 16 pixels is passed as the height needed: a font 20 pixels high asks
    // for 36 against the design height of 32.
    swc->setFixedHeight(grownHeight(kSwitchHeight, swc->fontMetrics().height() + 16, swc->font()));
    swc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return swc;
}

} // namespace

// All the controls are created with this group as parent, so Qt deletes them with it and the raw
// pointers stay valid for its lifetime.
ChannelGroup::ChannelGroup(QWidget* parent)
    : QGroupBox(QCoreApplication::translate("torvex::ChannelGroup", "数据设置"), parent),
      m_tabs(new TwoRowTabControl(kChannelCount, kTabsPerRow, this)),
      m_frameChoice(
          new RadioGroup(QCoreApplication::translate("torvex::ChannelGroup", "数据帧"), kCustomFrameCount, kFrameChoiceColumns, this)),
      m_itemChoice(
          new RadioGroup(QCoreApplication::translate("torvex::ChannelGroup", "数据位"), kItemsPerFrame, kItemChoiceColumns, this)),
      m_dataPane(new TextPane(TextPane::kDataCapacity, this)),
      m_sumCheck(makeSwitch(QCoreApplication::translate("torvex::ChannelGroup", "数据校验"), QStringLiteral("swc_datasumcheck"), this)),
      m_dataShow(makeSwitch(QCoreApplication::translate("torvex::ChannelGroup", "数据显示"), QStringLiteral("swc_datashow"), this)),
      m_fixedFrameShow(
          makeSwitch(QCoreApplication::translate("torvex::ChannelGroup", "功能帧显示"), QStringLiteral("swc_fixframeshow"), this)) {
    setObjectName(QStringLiteral("GroupBox4"));
    m_tabs->setObjectName(QStringLiteral("TabControl_datanum"));
    m_frameChoice->setObjectName(QStringLiteral("rdg_datafrom"));
    m_itemChoice->setObjectName(QStringLiteral("rdg_dataaddr"));
    m_dataPane->setObjectName(QStringLiteral("RichEdit_datashow"));

    // Frames are checked by their sum until the settings say otherwise.
    m_sumCheck->setActiveSilently(true);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(m_frameChoice);
    // The stretch takes the spare height, which keeps the radio group at the top and the three
    // switches at the bottom.
    left->addStretch(1);
    left->addWidget(m_dataShow);
    left->addWidget(m_fixedFrameShow);
    left->addWidget(m_sumCheck);

    auto* body = new QGridLayout;
    body->setHorizontalSpacing(4);
    body->addLayout(left, 0, 0);
    body->addWidget(m_itemChoice, 0, 1);
    body->addWidget(m_dataPane, 0, 2);
    // Only the data pane's column stretches, so added width goes to the value list and not to the
    // choices.
    body->setColumnStretch(2, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    column->addWidget(m_tabs);
    column->addLayout(body, 1);
}

// The indices go to the radio groups unchecked; the groups settle how a value out of range is
// shown.
void ChannelGroup::showEntry(const Channel& channel) {
    m_frameChoice->setItemIndex(channel.SourceFrame);
    m_itemChoice->setItemIndex(channel.SourceItem);
}

// Stores what the groups now show, not what showEntry() was given, so an index that was shown as
// its nearest entry is replaced by that one even without a click.
void ChannelGroup::storeEntry(Channel& channel) const {
    channel.SourceFrame = m_frameChoice->itemIndex();
    channel.SourceItem = m_itemChoice->itemIndex();
}

} // namespace torvex
