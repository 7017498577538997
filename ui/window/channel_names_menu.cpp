/*
 * Edits a shared list of channel names through two menus and a dialog. The constructor builds a
 * context menu for the channel editor, addTo() builds a submenu inside a caller's menu, and both
 * lead to askName(), which writes the accepted text into the list. The list is held by reference
 * and changed in place; namesChanged() follows each change so that others can read it again.
 */
#include "ui/window/channel_names_menu.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include "ui/editor/channel_group.h"
#include "ui/editor/frame_channel_editor.h"

namespace torvex {

ChannelNamesMenu::ChannelNamesMenu(ChannelNames& names, FrameChannelEditor& editor,
                                   QWidget& dialogParent)
    : QObject(&dialogParent), m_names(names), m_editor(editor), m_dialogParent(dialogParent),
      m_menu(new QMenu(&dialogParent)) {
    m_menu->setObjectName("ChannelNamesMenu");
    m_name = m_menu->addAction(QString());
    m_name->setObjectName("act_channelname");
    // The selected channel is read when the entry is triggered, not when the menu is built, so it
    // follows the editor's current tab.
    connect(m_name, &QAction::triggered, this, [this] { askName(m_editor.dataChannel()); });
    QAction* clear = m_menu->addAction(tr("清除全部通道名称"));
    clear->setObjectName("act_channelnames_clear");
    connect(clear, &QAction::triggered, this, [this] {
        for (std::string& name : m_names)
            name.clear();
        emit namesChanged();
    });
    // The action was created without text; its caption is filled in each time the menu opens.
    // Channel index 4 reads as channel 5.
    connect(m_menu, &QMenu::aboutToShow, this,
            [this] { m_name->setText(tr("命名通道 %1…").arg(m_editor.dataChannel() + 1)); });

    // The custom policy makes the group emit a signal instead of handling the right click itself.
    // The position arrives in the group's own coordinates, while popup() needs screen coordinates.
    QWidget* group = m_editor.channelGroup();
    group->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(group, &QWidget::customContextMenuRequested, this,
            [this, group](const QPoint& at) { m_menu->popup(group->mapToGlobal(at)); });
}

void ChannelNamesMenu::addTo(QMenu& menu) {
    QMenu* names = menu.addMenu(tr("通道名称"));
    names->setObjectName("ChannelNamesSubmenu");
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const std::string& name = m_names[static_cast<std::size_t>(channel)];
        // The captions are fixed when the submenu is built and do not follow a later renaming. The
        // name is put in last, so a "%1" inside it is not taken for a place marker.
        QAction* entry = names->addAction(
            name.empty() ? tr("通道 %1").arg(channel + 1)
                         : tr("通道 %1: %2")
                               .arg(channel + 1)
                               // "&" would mark a shortcut key in a menu entry
                               .arg(QString::fromStdString(name).replace('&', "&&")));
        connect(entry, &QAction::triggered, this, [this, channel] { askName(channel); });
    }
    names->addSeparator();
    QAction* clear = names->addAction(tr("清除全部通道名称"));
    connect(clear, &QAction::triggered, this, [this] {
        for (std::string& name : m_names)
            name.clear();
        emit namesChanged();
    });
}

void ChannelNamesMenu::askName(int channel) {
    // The index is used on the list unchecked below, so one out of range ends here without a
    // dialog.
    if (channel < 0 || channel >= kChannelCount)
        return;
    // open() returns at once, so the dialog has to outlive this method; it deletes itself when
    // closed.
    auto* dialog = new QInputDialog(&m_dialogParent);
    dialog->setObjectName("ChannelNameDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("通道名称"));
    // arg() replaces both "%1" markers with the same number: index 2 gives channel 3 and Series3.
    dialog->setLabelText(tr("通道 %1 的名称（最多 %2 个字符，留空则为 Series%1）：")
                             .arg(channel + 1)
                             .arg(kChannelNameMax));
    dialog->setTextValue(QString::fromStdString(m_names[static_cast<std::size_t>(channel)]));
    if (auto* edit = dialog->findChild<QLineEdit*>())
        edit->setMaxLength(static_cast<int>(kChannelNameMax));
    // Sent only when the dialog is accepted, so cancelling leaves the name as it was.
    connect(dialog, &QInputDialog::textValueSelected, this, [this, channel](const QString& text) {
        m_names[static_cast<std::size_t>(channel)] = cleanChannelName(text.toStdString());
        emit namesChanged();
    });
    dialog->open();
}

} // namespace torvex
