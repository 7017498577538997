/*
 * Builds the chart's context menu from the state of the view and the export, and hands each choice
 * back to them. popup() closes a menu still open, builds a new one, freezes the cursor read-out
 * and shows the menu without waiting for it. Check marks are set before their signals are
 * connected, so building the menu changes nothing in the view. The menu deletes itself when
 * closed, and the QPointer m_menu then turns null; the registered sections and the time base
 * dialog outlast it.
 */
#include "ui/wave/page/wave_menu.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>

#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/process_memory.h"
#include "ui/wave/page/time_base_dialog.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_view.h"

namespace torvex {

namespace {

QString limitText(int limit) {
    // 100'000 divides evenly by 10'000 and reads as 10 万; 25'500 does not and is written out in
    // full.
    if (limit <= 0)
        return QString::fromUtf8("不限（全部保存）");
    if (limit % 10'000 == 0)
        return QString::fromUtf8("每条曲线 %1 万点").arg(limit / 10'000);
    return QString::fromUtf8("每条曲线 %1 点").arg(limit);
}

} // namespace

QString memoryText(std::size_t bytes) {
    constexpr double kKb = 1024.0;
    // Below 1024 * 1024 bytes the size is given in whole KB: 655'360 bytes make 640 KB, while
    // 1'572'864 bytes make 1.5 MB.
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / kKb, 0, 'f', 0);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (kKb * kKb), 0, 'f', 1);
}

WaveMenu::WaveMenu(WaveView& view, WaveExport& exporter)
    : QObject(&view), m_view(view), m_export(exporter) {
    connect(&view.chart(), &WavePlot::contextMenuRequested, this, &WaveMenu::popup);
}

void WaveMenu::popup(const QPoint& pos) {
    // build() overwrites m_menu, so an older menu has to be closed first; afterwards nothing here
    // could reach it any more.
    if (m_menu)
        m_menu->close();
    build();
    // The menu takes the mouse from the chart; the read-out stays as it was
    // until an entry chosen has run (it may export the picture).
    m_view.readout().freeze();
    // The menu hides before the chosen entry's triggered signal is sent, so thawing right here
    // would come too early; the zero timer puts it off to the event loop. By then popup() may have
    // replaced this menu with a new one. The visibility check looks at the current m_menu and
    // keeps the read-out frozen for that one.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_menu || !m_menu->isVisible())
                m_view.readout().thaw();
        });
    });
    m_menu->popup(m_view.chart().mapToGlobal(pos));
}

// The function is kept for the life of this object and called again at each build, so whatever it
// captures must live as long. Sections appear in the order they were added.
void WaveMenu::addSection(std::function<void(QMenu&)> addEntries) {
    m_sections.push_back(std::move(addEntries));
}

// The QPointer makes this work after the dialog was deleted too: the next call creates and
// connects a new one. The applied settings go to the view, not straight to the chart.
TimeBaseDialog& WaveMenu::timeBaseDialog() {
    if (!m_timeBaseDialog) {
        m_timeBaseDialog = new TimeBaseDialog(&m_view);
        m_timeBaseDialog->setWindowFlag(Qt::Window);
        connect(m_timeBaseDialog, &TimeBaseDialog::applied, this,
                [this](const TimeBaseSettings& settings) { m_view.setTimeBase(settings); });
    }
    return *m_timeBaseDialog;
}

void WaveMenu::addAnalysisEntries(QMenu& menu) {
    menu.addSeparator();
    QAction* timeBase = menu.addAction(QString::fromUtf8("时间轴…"));
    timeBase->setObjectName(QStringLiteral("act_timebase"));
    connect(timeBase, &QAction::triggered, this,
            [this] { timeBaseDialog().showFor(m_view.timeBaseSettings()); });

    // The text after the tab only fills the menu's shortcut column; no shortcut is set on the
    // action. F5, F6 and Ctrl+C are handled in WaveView::analysisKey().
    QAction* cursors = menu.addAction(QString::fromUtf8("双光标 A/B\tF5"));
    cursors->setObjectName(QStringLiteral("act_wavecursors"));
    cursors->setCheckable(true);
    // Set before the connect below: the other way round, opening the menu with the cursors on
    // would already send toggled.
    cursors->setChecked(m_view.cursorsOn());
    connect(cursors, &QAction::toggled, this, [this](bool on) { m_view.setCursorsOn(on); });

    QAction* statistics = menu.addAction(QString::fromUtf8("统计\tF6"));
    statistics->setObjectName(QStringLiteral("act_wavestatistics"));
    statistics->setCheckable(true);
    statistics->setChecked(m_view.statisticsOn());
    connect(statistics, &QAction::toggled, this, [this](bool on) { m_view.setStatisticsOn(on); });
    QAction* copyStatistics = menu.addAction(QString::fromUtf8("复制统计\tCtrl+C"));
    copyStatistics->setObjectName(QStringLiteral("act_copystatistics"));
    copyStatistics->setEnabled(m_view.statisticsOn());
    connect(copyStatistics, &QAction::triggered, this,
            [this] { m_view.statistics().copyToClipboard(); });
    QAction* copyCursors = menu.addAction(QString::fromUtf8("复制光标读数"));
    copyCursors->setObjectName(QStringLiteral("act_copycursors"));
    copyCursors->setEnabled(m_view.cursorsOn());
    connect(copyCursors, &QAction::triggered, this, [this] {
        // Each line ends with a newline, the last one too: two lines a and b are copied as a,
        // newline, b, newline.
        QApplication::clipboard()->setText(m_view.cursors().tableLines().join(QLatin1Char('\n')) +
                                           QLatin1Char('\n'));
    });

    for (const auto& addEntries : m_sections)
        addEntries(menu);
}

void WaveMenu::build() {
    m_menu = new QMenu(&m_view.chart());
    m_menu->setObjectName(QStringLiteral("menu_wave"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu& menu = *m_menu;

    QAction* hold = menu.addAction(QString::fromUtf8("暂停画面\t空格"));
    hold->setObjectName(QStringLiteral("act_wavehold"));
    hold->setCheckable(true);
    hold->setChecked(m_view.held());
    connect(hold, &QAction::toggled, &m_view, &WaveView::setHeld);

    QAction* readout = menu.addAction(QString::fromUtf8("光标读数"));
    readout->setObjectName(QStringLiteral("act_wavereadout"));
    readout->setCheckable(true);
    readout->setChecked(m_view.readoutOn());
    connect(readout, &QAction::toggled, this, [this](bool on) { m_view.setReadoutOn(on); });

    addAnalysisEntries(menu);

    menu.addSeparator();
    // Read once for this opening. Both CSV entries are disabled while an export is running; the
    // PNG entry does not depend on it.
    const bool idle = !m_export.busy();
    QAction* csvVisible = menu.addAction(QString::fromUtf8("导出可见范围为 CSV…"));
    csvVisible->setObjectName(QStringLiteral("act_exportcsvvisible"));
    csvVisible->setEnabled(idle);
    connect(csvVisible, &QAction::triggered, &m_export, [this] { m_export.exportCsv(true); });
    QAction* csvAll = menu.addAction(QString::fromUtf8("导出全部历史为 CSV…"));
    csvAll->setObjectName(QStringLiteral("act_exportcsvall"));
    csvAll->setEnabled(idle);
    connect(csvAll, &QAction::triggered, &m_export, [this] { m_export.exportCsv(false); });
    QAction* png = menu.addAction(QString::fromUtf8("导出图像为 PNG…"));
    png->setObjectName(QStringLiteral("act_exportpng"));
    connect(png, &QAction::triggered, &m_export, &WaveExport::exportPng);

    menu.addSeparator();
    QMenu* axis = menu.addMenu(QString::fromUtf8("纵轴范围"));
    axis->setObjectName(QStringLiteral("menu_valueaxis"));
    auto* axisGroup = new QActionGroup(axis);
    const bool fit = m_view.chart().fitVisible();
    QAction* all = axis->addAction(QString::fromUtf8("适应全部数据"));
    all->setObjectName(QStringLiteral("act_fitall"));
    QAction* visible = axis->addAction(QString::fromUtf8("适应可见窗口"));
    visible->setObjectName(QStringLiteral("act_fitvisible"));
    for (QAction* action : {all, visible}) {
        action->setCheckable(true);
        axisGroup->addAction(action);
    }
    (fit ? visible : all)->setChecked(true);
    // One connection serves both entries. The group is exclusive, so choosing the other entry
    // unchecks this one, and its toggled(false) switches the fit back to all data.
    connect(visible, &QAction::toggled, this,
            [this](bool on) { m_view.chart().setFitVisible(on); });
    axis->addSeparator();
    QAction* reset = axis->addAction(QString::fromUtf8("重置范围（忽略离群值）"));
    reset->setObjectName(QStringLiteral("act_resetrange"));
    connect(reset, &QAction::triggered, &m_view.chart(), &WavePlot::resetValueRange);

    QMenu* history = menu.addMenu(QString::fromUtf8("历史上限"));
    history->setObjectName(QStringLiteral("menu_historylimit"));
    auto* historyGroup = new QActionGroup(history);
    std::vector<int> limits(std::begin(kLimits), std::end(kLimits));
    // A limit outside kLimits gets an entry of its own at the end, so that the current value can
    // be shown as checked: with 250'000 set, the list has a fifth entry reading 25 万.
    if (std::find(limits.begin(), limits.end(), m_view.historyLimit()) == limits.end())
        limits.push_back(m_view.historyLimit()); // set in the dialog or the file
    for (const int limit : limits) {
        QAction* action = history->addAction(limitText(limit));
        action->setObjectName(QStringLiteral("act_history%1").arg(limit));
        action->setCheckable(true);
        action->setChecked(limit == m_view.historyLimit());
        historyGroup->addAction(action);
        // Uses triggered rather than toggled: a choice also unchecks the previous entry, and
        // toggled would then call setHistoryLimit() with the old limit as well.
        connect(action, &QAction::triggered, this,
                [this, limit] { m_view.setHistoryLimit(limit); });
    }

    // What the samples hold, and what the whole program holds beside it.
    QString memoryLine =
        QString::fromUtf8("历史占用内存 %1").arg(memoryText(m_view.historyBytes()));
    // When the program's memory can't be read, the line shows the history's share alone.
    if (const std::optional<std::size_t> resident = processResidentBytes())
        memoryLine += QString::fromUtf8(" · 程序共 %1").arg(memoryText(*resident));
    QAction* memory = menu.addAction(memoryLine);
    memory->setObjectName(QStringLiteral("act_historymemory"));
    memory->setEnabled(false);
}

} // namespace torvex
