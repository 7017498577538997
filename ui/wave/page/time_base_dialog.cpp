/*
 * Edits the time-base settings in a dialog: showFor writes them into the controls and chosen reads
 * them back. Three exclusive radio buttons select the kind, and updateEnabled opens the inputs
 * that belong to it. The combo boxes carry their real values as item data, so their texts can
 * change without affecting what is read. Confirming emits applied with the chosen settings before
 * the dialog closes.
 */
#include "ui/wave/page/time_base_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "config/series_colors.h"
#include "ui/wave/chart/channel_name.h"

namespace torvex {

namespace {

constexpr int kBitChoices[] = {16, 32};

} // namespace

TimeBaseDialog::TimeBaseDialog(QWidget* parent)
    : QDialog(parent), m_columns(new QRadioButton(QString::fromUtf8("列号（每帧一列）"))),
      m_period(new QRadioButton(QString::fromUtf8("固定采样周期"))),
      m_channel(new QRadioButton(QString::fromUtf8("时间通道（飞控的时钟）"))),
      m_periodMs(new QDoubleSpinBox), m_clock(new QComboBox), m_unit(new QComboBox),
      m_bits(new QComboBox) {
    setObjectName(QStringLiteral("dlg_timebase"));
    setWindowTitle(QString::fromUtf8("时间轴"));
    m_columns->setObjectName(QStringLiteral("rdb_timecolumns"));
    m_period->setObjectName(QStringLiteral("rdb_timeperiod"));
    m_channel->setObjectName(QStringLiteral("rdb_timechannel"));
    m_periodMs->setObjectName(QStringLiteral("edt_sampleperiod"));
    m_periodMs->setRange(kPeriodMinMs, kPeriodMaxMs);
    m_periodMs->setDecimals(3);
    m_periodMs->setSuffix(QStringLiteral(" ms"));
    m_periodMs->setPrefix(QString::fromUtf8("一列 = "));
    m_clock->setObjectName(QStringLiteral("cbb_timechannel"));
    for (int n = 1; n <= kSeriesCount; ++n)
        m_clock->addItem(channelName(n), n);
    m_unit->setObjectName(QStringLiteral("cbb_timeunit"));
    // showFor selects the unit by position, so milliseconds must stay at index 0 and microseconds
    // at 1; the data tells chosen whether the unit is microseconds.
    m_unit->addItem(QString::fromUtf8("毫秒 (ms)"), false);
    m_unit->addItem(QString::fromUtf8("微秒 (µs)"), true);
    m_bits->setObjectName(QStringLiteral("cbb_timebits"));
    for (const int bits : kBitChoices)
        m_bits->addItem(QString::fromUtf8("%1 位，满后从 0 再计").arg(bits), bits);

    auto* channelForm = new QFormLayout;
    channelForm->addRow(QString::fromUtf8("通道"), m_clock);
    channelForm->addRow(QString::fromUtf8("单位"), m_unit);
    channelForm->addRow(QString::fromUtf8("计数器"), m_bits);
    channelForm->setContentsMargins(24, 0, 0, 0);
    auto* periodRow = new QHBoxLayout;
    periodRow->setContentsMargins(24, 0, 0, 0);
    periodRow->addWidget(m_periodMs);
    periodRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btn_timebaseok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        emit applied(chosen());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The layouts take in the controls created without a parent, so the dialog comes to own them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_columns);
    layout->addWidget(m_period);
    layout->addLayout(periodRow);
    layout->addWidget(m_channel);
    layout->addLayout(channelForm);
    layout->addWidget(buttons);
    for (QRadioButton* choice : {m_columns, m_period, m_channel})
        connect(choice, &QRadioButton::toggled, this, &TimeBaseDialog::updateEnabled);
}

void TimeBaseDialog::showFor(const TimeBaseSettings& settings) {
    // The curves' names as they are now: a channel may have been named since.
    for (int i = 0; i < m_clock->count(); ++i)
        m_clock->setItemText(i, channelName(m_clock->itemData(i).toInt()));
    // The checked button of an exclusive group ignores setChecked(false); it goes off when one of
    // these calls checks another button, so one of the three must match the kind.
    m_columns->setChecked(settings.kind == TimeBaseKind::Columns);
    m_period->setChecked(settings.kind == TimeBaseKind::Period);
    m_channel->setChecked(settings.kind == TimeBaseKind::Channel);
    m_periodMs->setValue(settings.periodMs);
    // findData gives -1 for a channel not in the list; the first channel is then selected.
    m_clock->setCurrentIndex(std::max(0, m_clock->findData(settings.channel)));
    m_unit->setCurrentIndex(settings.channelMicros ? 1 : 0);
    // An unlisted width such as 24 gets an entry of its own, so that chosen returns it unchanged;
    // the check keeps a second opening from adding it twice.
    if (m_bits->findData(settings.channelBits) < 0) // from a hand-edited file
        m_bits->addItem(QString::fromUtf8("%1 位，满后从 0 再计").arg(settings.channelBits),
                        settings.channelBits);
    m_bits->setCurrentIndex(m_bits->findData(settings.channelBits));
    // Called directly because toggled is not emitted when the kind is the one already checked.
    updateEnabled();
    show();
    raise();
    activateWindow();
}

TimeBaseSettings TimeBaseDialog::chosen() const {
    TimeBaseSettings settings;
    // With neither button checked the kind is Columns. The other fields are read whatever the
    // kind, so values behind disabled controls are kept.
    settings.kind = m_period->isChecked()    ? TimeBaseKind::Period
                    : m_channel->isChecked() ? TimeBaseKind::Channel
                                             : TimeBaseKind::Columns;
    settings.periodMs = m_periodMs->value();
    settings.channel = m_clock->currentData().toInt();
    settings.channelMicros = m_unit->currentData().toBool();
    settings.channelBits = m_bits->currentData().toInt();
    return settings;
}

void TimeBaseDialog::updateEnabled() {
    m_periodMs->setEnabled(m_period->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{m_clock, m_unit, m_bits})
        w->setEnabled(m_channel->isChecked());
}

} // namespace torvex
