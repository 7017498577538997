/*
 * Copies the chart's settings into controls and writes them back when the operator confirms.
 * showEvent() calls FormShow() for each real showing, which fills the controls from the view, the
 * channel table and the cursor. btn_okClick() goes the other way and hides the dialog at the end,
 * while btn_renewClick() only puts defaults into the controls. The history limit can also change
 * from outside, so m_shownHistoryLimit remembers the value the view last reported, and a box that
 * differs from it counts as edited.
 */
#include "ui/wave/page/wave_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/wave/page/color_button.h"
#include "ui/wave/page/scale_input.h"
#include "ui/wave/page/wave_view.h"

namespace torvex {

namespace {

// Curves fill two blocks of this many rows. This needs an even kSeriesCount: with an odd one the
// last curve would land in the cell of the second block's first curve.
constexpr int kRowsPerColumn = kSeriesCount / 2;

void warn(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), message);
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

WaveSettingsDialog::WaveSettingsDialog(WaveView& view, Channels& channels, WaveCursor& cursor,
                                       QWidget* parent)
    : QDialog(parent), m_view(view), m_channels(channels), m_cursor(cursor), m_reportError(warn) {
    setObjectName(QStringLiteral("TForm_wave_set"));
    setWindowTitle(QStringLiteral("波形设置"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    // The comparison has to come before m_shownHistoryLimit is updated. With 0 shown and 0 in the
    // box, a change to 1'000'000 moves the box along. With 500'000 typed in, the box stays, only
    // the remembered value becomes 1'000'000, and confirming still applies 500'000.
    connect(&m_view, &WaveView::historyLimitChanged, this, [this](int limit) {
        if (m_historyLimit->value() == m_shownHistoryLimit)
            m_historyLimit->setValue(limit);
        m_shownHistoryLimit = limit;
    });
}

void WaveSettingsDialog::buildControls() {
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp_waveset"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 8);
    outer->addWidget(group);

    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnMinimumWidth(2, 12);
    for (int column : {0, 3}) {
        grid->addWidget(heading(QStringLiteral("颜色"), group), 0, column);
        grid->addWidget(heading(QStringLiteral("缩放"), group), 0, column + 1);
    }
    for (int n = 1; n <= kSeriesCount; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        auto* button = new ColorButton(QStringLiteral("曲线%1").arg(n), group);
        button->setObjectName(QStringLiteral("tbtnc_%1").arg(n));
        auto* scale = new ScaleInput(group);
        scale->setObjectName(QStringLiteral("iang_wavezoom%1").arg(n));
        // Row 0 holds the headings and column 2 is the gap between the blocks. With 10 rows per
        // block, curve 10 goes to row 10 of column 0, and curve 11 to row 1 of column 3.
        const int row = 1 + (n - 1) % kRowsPerColumn;
        const int column = n <= kRowsPerColumn ? 0 : 3;
        grid->addWidget(button, row, column);
        grid->addWidget(scale, row, column + 1);
        m_colors[index] = button;
        m_scales[index] = scale;
    }

    int row = kRowsPerColumn + 1;
    m_drawAllPoints = new QCheckBox(QStringLiteral("DrawAllPoints"), group);
    m_drawAllPoints->setObjectName(QStringLiteral("chk_drawallpoints"));
    grid->addWidget(m_drawAllPoints, row++, 0, 1, 2);

    m_window = new QSpinBox(group);
    m_window->setObjectName(QStringLiteral("iint_axes_b_x"));
    m_window->setRange(1, kMaxWindow);
    m_window->setValue(kDefaultWindow);

    m_lineWidth = new QComboBox(group);
    m_lineWidth->setObjectName(QStringLiteral("cbb_linewith"));
    m_lineWidth->setEditable(true);
    m_lineWidth->addItems({QStringLiteral("1"), QStringLiteral("2")});
    m_lineWidth->setEditText(QStringLiteral("1"));
    // Takes its width from m_window, so the spin box must already exist and have its range, which
    // its size hint depends on.
    m_lineWidth->setMinimumWidth(m_window->sizeHint().width());
    // Beyond the classic controls: samples kept per curve, 0 = all.
    m_historyLimit = new QSpinBox(group);
    m_historyLimit->setObjectName(QStringLiteral("iint_historylimit"));
    m_historyLimit->setRange(0, kMaxHistoryLimit);
    m_historyLimit->setSingleStep(100'000);
    m_historyLimit->setSpecialValueText(QStringLiteral("不限"));
    m_historyLimit->setGroupSeparatorShown(true);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("X轴PointNum"), m_window);
    numbers->addRow(QStringLiteral("LineWith"), m_lineWidth);
    numbers->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    grid->addLayout(numbers, row++, 0, 1, 5);
    // A form of its own, so the classic controls keep their places.
    auto* history = new QFormLayout;
    history->addRow(QStringLiteral("历史上限（点/曲线）"), m_historyLimit);
    history->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    auto* ok = new QPushButton(QStringLiteral("确定"), group);
    ok->setObjectName(QStringLiteral("btn_ok"));
    // Without this, Enter pressed in one of the fields could click a button of the dialog and
    // apply or reset everything.
    ok->setAutoDefault(false);
    auto* renew = new QPushButton(QStringLiteral("默认"), group);
    renew->setObjectName(QStringLiteral("btn_renew"));
    renew->setAutoDefault(false);
    grid->addWidget(ok, row, 3);
    grid->addWidget(renew, row, 4);
    grid->addLayout(history, row + 1, 0, 1, 5);
    grid->setRowStretch(row + 2, 1);

    connect(ok, &QPushButton::clicked, this, &WaveSettingsDialog::btn_okClick);
    connect(renew, &QPushButton::clicked, this, &WaveSettingsDialog::btn_renewClick);
}

void WaveSettingsDialog::showAndRaise() {
    show();
    raise();
    activateWindow();
}

void WaveSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows (a restore from minimised) are not a new showing.
    if (event->spontaneous())
        return;
    // Centred on the first showing only; later ones keep the place the operator moved the dialog
    // to.
    if (!m_centred) {
        if (const QScreen* display = screen())
            move(display->availableGeometry().center() - rect().center());
        m_centred = true;
    }
    FormShow();
}

void WaveSettingsDialog::FormShow() {
    for (int n = 1; n <= kSeriesCount; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        m_colors[index]->setColor(m_view.seriesColor(n));
        m_scales[index]->setExactValue(m_channels[n - 1].Scale);
    }
    m_lineWidth->setEditText(QString::number(m_view.lineWidth()));
    m_window->setValue(m_cursor.window);
    m_drawAllPoints->setChecked(m_view.drawAllPoints());
    // Remembered together with the box, so a freshly shown dialog counts as not edited.
    m_shownHistoryLimit = m_view.historyLimit();
    m_historyLimit->setValue(m_shownHistoryLimit);
}

void WaveSettingsDialog::btn_okClick() {
    const QString widthText = m_lineWidth->currentText();
    const bool drawAllPoints = m_drawAllPoints->isChecked();
    // Curve by curve, so a bad width stops after the first curve's colour.
    for (int n = 1; n <= kSeriesCount; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        m_view.setSeriesColor(n, m_colors[index]->color());
        bool isInteger = false;
        const int width = widthText.toInt(&isInteger, 10);
        // The box is editable, so any text can arrive here. On a failure the dialog stays open,
        // and the scales, the window width and the history limit are all left as they were.
        if (!isInteger) {
            m_reportError(this,
                          QStringLiteral("''%1'' is not a valid integer value").arg(widthText));
            return;
        }
        m_view.setSeriesLineWidth(n, width);
        m_view.setSeriesDrawAllPoints(n, drawAllPoints);
        // The test comes after the narrowing to float, so a positive double too small for a float,
        // which becomes 0, is caught as well. Zero, negative values and NaN all fail the
        // comparison and store 1.0: an entry of -2.5 gives a scale of 1.
        const float scale = static_cast<float>(m_scales[index]->exactValue());
        m_channels[n - 1].Scale = scale > 0 ? scale : 1.0f;
    }
    m_cursor.window = m_window->value();
    // While fewer columns than the window have arrived, the axis is set at once: with next_x at
    // 200 and a window of 1500 it ends at 1500. Otherwise the view reads the new width at its next
    // scroll bar change.
    if (m_cursor.next_x < m_cursor.window)
        m_view.setBottomAxisMaximum(m_cursor.window);
    // The view answers with historyLimitChanged, and the handler from the constructor then takes
    // the new limit as the shown one.
    if (m_historyLimit->value() != m_shownHistoryLimit)
        m_view.setHistoryLimit(m_historyLimit->value());
    hide();
}

// Touches the controls only, so the chart keeps its settings until btn_okClick() runs. A history
// limit of 0 is the box's minimum and appears as its special text.
void WaveSettingsDialog::btn_renewClick() {
    for (int n = 1; n <= kSeriesCount; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        m_colors[index]->setColor(DefaultSeriesColors[index]);
        m_scales[index]->setExactValue(1.0);
    }
    m_lineWidth->setEditText(QStringLiteral("1"));
    m_window->setValue(kDefaultWindow);
    m_drawAllPoints->setChecked(false);
    m_historyLimit->setValue(0);
}

} // namespace torvex
