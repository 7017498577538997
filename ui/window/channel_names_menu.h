#pragma once

#include <QObject>

#include "link/channel_names.h"

class QAction;
class QMenu;
class QWidget;

namespace torvex {

class FrameChannelEditor;

// The operator's names for the channels, in the channel editor's menu (a
// right click on "数据设置"): name the channel of the selected tab, or clear
// every name; and in the chart's menu, a submenu of all twenty. A name is cut
// to 32 characters and kept as plain text. (A double-click on the chart,
// legend entries included, keeps toggling the legend.)
class ChannelNamesMenu : public QObject {
    Q_OBJECT
public:
    ChannelNamesMenu(ChannelNames& names, FrameChannelEditor& editor, QWidget& dialogParent);

    // Opens the name dialog for channel index 0 … 19 (it does not hold the window).
    void askName(int channel);
    [[nodiscard]] QMenu* menu() const { return m_menu; }
    // "通道名称": the twenty channels with their names, at the end of `menu`.
    void addTo(QMenu& menu);

signals:
    void namesChanged();

private:
    ChannelNames& m_names;
    FrameChannelEditor& m_editor;
    QWidget& m_dialogParent;
    QMenu* m_menu;
    QAction* m_name;
};

} // namespace torvex
