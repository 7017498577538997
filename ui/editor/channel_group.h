#pragma once

#include <QGroupBox>

#include "link/frame_tables.h"

namespace torvex {

class RadioGroup;
class SwitchLed;
class TextPane;
class TwoRowTabControl;

// The group "数据设置": the controls that hold one channel's mapping while it
// is edited, the data pane that lists the selected channel's values, and the
// three switches of the receive pipeline that live on this page.
class ChannelGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ChannelGroup(QWidget* parent = nullptr);

    // Entry → radio groups; values out of range show as the nearest entry or none.
    void showEntry(const Channel& channel);
    // Radio groups → entry; Scale is left as it is.
    void storeEntry(Channel& channel) const;

    [[nodiscard]] TwoRowTabControl* tabs() const { return m_tabs; }
    [[nodiscard]] RadioGroup* frameChoice() const { return m_frameChoice; }
    [[nodiscard]] RadioGroup* itemChoice() const { return m_itemChoice; }
    [[nodiscard]] TextPane* dataPane() const { return m_dataPane; }
    [[nodiscard]] SwitchLed* sumCheckSwitch() const { return m_sumCheck; }
    [[nodiscard]] SwitchLed* dataShowSwitch() const { return m_dataShow; }
    [[nodiscard]] SwitchLed* fixedFrameShowSwitch() const { return m_fixedFrameShow; }

private:
    TwoRowTabControl* m_tabs;
    RadioGroup* m_frameChoice;
    RadioGroup* m_itemChoice;
    TextPane* m_dataPane;
    SwitchLed* m_sumCheck;
    SwitchLed* m_dataShow;
    SwitchLed* m_fixedFrameShow;
};

} // namespace torvex
