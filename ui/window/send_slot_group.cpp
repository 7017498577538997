/*
 * Builds one numbered send slot: a text box, the HEX or CHR choice, an automatic-send switch with
 * its interval, and a send button. It sends nothing and keeps no timer; it passes edits, the
 * switch and button clicks on as its own signals, and the slot number goes with a click.
 */
#include "ui/window/send_slot_group.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace torvex {

namespace {

// The group boxes of slots 1 … 6 carry these names.
constexpr const char* kGroupNames[] = {"gpb_tx1",   "gpb_tx2",   "gpb_tx3",
                                       "GroupBox2", "GroupBox3", "GroupBox5"};

} // namespace

// The slot number must be 1 to 6, since it indexes the table of group names unchecked.
SendSlotGroup::SendSlotGroup(int slot, QWidget* parent)
    : QGroupBox(QCoreApplication::translate("torvex::SendSlotGroup", "发送%1").arg(slot), parent), m_slot(slot),
      m_memo(new QPlainTextEdit(this)), m_hex(new QRadioButton("HEX", this)),
      m_chr(new QRadioButton("CHR", this)),
      m_autoSend(new QCheckBox(QCoreApplication::translate("torvex::SendSlotGroup", "自动发送"), this)),
      m_interval(new QLineEdit("100", this)),
      m_send(new QPushButton(QCoreApplication::translate("torvex::SendSlotGroup", "发送"), this)) {
    // The table starts at 0, so slot 4 takes entry 3, "GroupBox2"; the child names below use the
    // number itself.
    setObjectName(kGroupNames[slot - 1]);
    m_memo->setObjectName(QStringLiteral("Memo_tx%1").arg(slot));
    m_hex->setObjectName(QStringLiteral("rdb_commtx%1hex").arg(slot));
    m_chr->setObjectName(QStringLiteral("rdb_commtx%1chr").arg(slot));
    m_autoSend->setObjectName(QStringLiteral("ckb_commtx%1autosend").arg(slot));
    m_interval->setObjectName(QStringLiteral("Edit_commtx%1time").arg(slot));
    m_send->setObjectName(QStringLiteral("btn_commtx%1").arg(slot));

    auto* pair = new QButtonGroup(this);
    pair->addButton(m_hex);
    pair->addButton(m_chr);
    m_hex->setChecked(true);

    // Tab moves on to the next control instead of typing a tab character into the text.
    m_memo->setTabChangesFocus(true);
    m_memo->setFixedHeight(40);
    // The design widths, wider where a larger font needs them for five digits
    // and the caption.
    const QFontMetrics metrics = fontMetrics();
    // Digits 7 pixels wide need 35 + 12 = 47, so the width stays 48; at 9 pixels it becomes 57.
    m_interval->setFixedWidth(
        std::max(48, metrics.horizontalAdvance(QStringLiteral("00000")) + 12));
    m_send->setFixedWidth(std::max(44, metrics.horizontalAdvance(m_send->text()) + 16));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 3);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    // The text box spans both rows, and its column alone stretches, so a wider window gives all
    // the extra room to the text.
    layout->addWidget(m_memo, 0, 0, 2, 1);
    layout->addWidget(m_hex, 0, 1);
    layout->addWidget(m_chr, 1, 1);
    layout->addWidget(m_autoSend, 0, 2, 1, 2);
    layout->addWidget(new QLabel(QCoreApplication::translate("torvex::SendSlotGroup", "间隔"), this), 1, 2);
    layout->addWidget(m_interval, 1, 3);
    layout->addWidget(m_send, 0, 4, 2, 1);
    layout->setColumnStretch(0, 1);

    connect(m_memo, &QPlainTextEdit::textChanged, this, &SendSlotGroup::textChanged);
    connect(m_autoSend, &QCheckBox::toggled, this, &SendSlotGroup::autoSendToggled);
    // The button's own signal does not tell which slot it belongs to, so the number is added here.
    connect(m_send, &QPushButton::clicked, this, [this] { emit sendClicked(m_slot); });
}

} // namespace torvex
