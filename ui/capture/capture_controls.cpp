#include "ui/capture/capture_controls.h"

#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace torvex {

namespace {

constexpr ReplayPace kPaces[] = {ReplayPace::AsRecorded, ReplayPace::Double, ReplayPace::Tenfold,
                                 ReplayPace::Fastest};

QString paceName(ReplayPace pace) {
    switch (pace) {
    case ReplayPace::AsRecorded:
        return QString::fromUtf8("1×（原速）");
    case ReplayPace::Double:
        return QStringLiteral("2×");
    case ReplayPace::Tenfold:
        return QStringLiteral("10×");
    case ReplayPace::Fastest:
        return QString::fromUtf8("最快");
    }
    return {};
}

QString sizeText(std::uint64_t bytes) {
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024 * 1024), 0, 'f', 2);
}

QString seconds(std::uint64_t us) {
    return QStringLiteral("%1 s").arg(static_cast<double>(us) / 1e6, 0, 'f', 1);
}

QString fileText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

const QString kFilter = QString::fromUtf8("Torvex 录制文件 (*.tvcap);;所有文件 (*)");

} // namespace

CaptureControls::CaptureControls(LinkRecorder& recorder, CapturePlayer& player, CaptureView& view,
                                 std::filesystem::path folder, QMenu* menu, QWidget* dialogParent)
    : QObject(menu), m_recorder(recorder), m_player(player), m_view(view),
      m_folder(std::move(folder)), m_dialogParent(dialogParent) {
    m_chooseFile = [this](bool forSaving, const QString& suggested) {
        return forSaving
                   ? QFileDialog::getSaveFileName(m_dialogParent, QString::fromUtf8("录制到文件"),
                                                  suggested, kFilter)
                   : QFileDialog::getOpenFileName(
                         m_dialogParent, QString::fromUtf8("打开录制文件回放"), suggested, kFilter);
    };
    buildMenu(menu);
}

std::filesystem::path CaptureControls::visibleStartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return folder.toStdU16String();
}

void CaptureControls::buildMenu(QMenu* menu) {
    if (!menu->isEmpty())
        menu->addSeparator();
    m_recordAction = menu->addAction(QString(), this, &CaptureControls::toggleRecording);
    m_recordAction->setObjectName("act_record");
    menu->addSeparator();
    m_openAction = menu->addAction(QString::fromUtf8("打开录制文件回放…\tF8"), this,
                                   &CaptureControls::openReplay);
    m_openAction->setObjectName("act_replayopen");
    m_pauseAction = menu->addAction(QString(), this, &CaptureControls::togglePause);
    m_pauseAction->setObjectName("act_replaypause");
    m_stopAction =
        menu->addAction(QString::fromUtf8("停止回放"), this, &CaptureControls::stopReplay);
    m_stopAction->setObjectName("act_replaystop");
    QMenu* paces = menu->addMenu(QString::fromUtf8("回放速度"));
    m_paces = new QActionGroup(this);
    for (const ReplayPace pace : kPaces) {
        QAction* action = paces->addAction(paceName(pace));
        action->setObjectName(QStringLiteral("act_replaypace%1").arg(static_cast<int>(pace)));
        action->setCheckable(true);
        action->setChecked(pace == m_player.pace());
        m_paces->addAction(action);
        connect(action, &QAction::triggered, this, [this, pace] { setPace(pace); });
    }
    connect(menu, &QMenu::aboutToShow, this, &CaptureControls::updateMenu);
    updateMenu();
}

void CaptureControls::updateMenu() {
    const bool recording = m_recorder.recording();
    const bool replaying = m_player.active();
    m_recordAction->setText(recording ? QString::fromUtf8("停止录制\tF7")
                                      : QString::fromUtf8("开始录制…\tF7"));
    m_recordAction->setEnabled(!replaying);
    m_openAction->setEnabled(!replaying && !recording && !m_view.portOpen());
    m_pauseAction->setText(replaying && m_player.paused() ? QString::fromUtf8("继续回放\tF8")
                                                          : QString::fromUtf8("暂停回放\tF8"));
    m_pauseAction->setEnabled(replaying);
    m_stopAction->setEnabled(replaying);
}

void CaptureControls::keyDown(int key) {
    if (key == kRecordKey && !m_player.active())
        toggleRecording();
    if (key == kReplayKey) {
        if (m_player.active())
            togglePause();
        else
            openReplay();
    }
}

QString CaptureControls::defaultRecordingName() const {
    const QString name = QStringLiteral("torvex-%1.tvcap")
                             .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    return fileText(m_folder / name.toStdU16String());
}

// The next dialog starts where the operator last went.
void CaptureControls::rememberFolder(const QString& chosenFile) {
    const std::filesystem::path folder =
        std::filesystem::path(chosenFile.toStdU16String()).parent_path();
    if (!folder.empty())
        m_folder = folder;
}

void CaptureControls::toggleRecording() {
    if (m_recorder.recording()) {
        stopRecording();
        return;
    }
    const QString chosen = m_chooseFile(true, defaultRecordingName());
    if (chosen.isEmpty())
        return;
    rememberFolder(chosen);
    startRecording(chosen.toStdU16String());
}

bool CaptureControls::startRecording(const std::filesystem::path& path) {
    if (m_player.active()) {
        m_view.reportCaptureError(QString::fromUtf8("回放时不能录制。"));
        return false;
    }
    std::string error;
    if (!m_recorder.start(path, m_view.portSettingsText(), error)) {
        m_view.reportCaptureError(QString::fromUtf8("无法创建录制文件 %1：%2")
                                      .arg(fileText(path), QString::fromLocal8Bit(error)));
        return false;
    }
    m_replayEnded = false;
    showState();
    return true;
}

void CaptureControls::stopRecording() {
    if (!m_recorder.recording())
        return;
    if (!m_recorder.stop())
        m_view.reportCaptureError(
            QString::fromUtf8("录制文件 %1 的最后一部分没能写入：%2")
                .arg(fileText(m_recorder.path()), QString::fromLocal8Bit(m_recorder.errorText())));
    showState();
}

void CaptureControls::openReplay() {
    if (m_player.active())
        return;
    const QString chosen = m_chooseFile(false, fileText(m_folder));
    if (chosen.isEmpty())
        return;
    rememberFolder(chosen);
    startReplay(chosen.toStdU16String());
}

QString CaptureControls::refusal(const CaptureFile& file, const QString& name) const {
    switch (file.status) {
    case CaptureStatus::Foreign:
        return QString::fromUtf8("%1 不是 Torvex 录制文件，无法回放。").arg(name);
    case CaptureStatus::NewVersion:
        return QString::fromUtf8("%1 由更新版本的 Torvex 录制，无法回放。").arg(name);
    case CaptureStatus::Unreadable:
        return QString::fromUtf8("无法读取 %1：%2")
            .arg(name, QString::fromLocal8Bit(file.systemError));
    default:
        return QString::fromUtf8("%1 已损坏（第 %2 字节起），无法回放。")
            .arg(name)
            .arg(static_cast<qulonglong>(file.problemOffset));
    }
}

bool CaptureControls::startReplay(const std::filesystem::path& path) {
    QString refused;
    if (m_view.portOpen())
        refused = QString::fromUtf8("串口打开时不能回放，请先关闭串口。");
    else if (m_recorder.recording())
        refused = QString::fromUtf8("录制时不能回放，请先停止录制。");
    if (refused.isEmpty() && !m_player.active()) {
        const CaptureFile opened = m_player.open(path);
        if (!opened.usable())
            refused = refusal(opened, fileText(path));
    }
    if (!refused.isEmpty()) {
        m_view.reportCaptureError(refused);
        return false;
    }
    m_replayEnded = false;
    m_view.setPortSwitchEnabled(false);
    m_tickWasRunning = m_view.tickRunning();
    m_view.setTickRunning(true);
    showState();
    return true;
}

void CaptureControls::endReplay() {
    m_player.stop();
    m_view.setTickRunning(m_tickWasRunning);
    m_view.setPortSwitchEnabled(true);
}

void CaptureControls::stopReplay() {
    if (!m_player.active())
        return;
    endReplay();
    m_replayEnded = false;
    showState();
}

void CaptureControls::togglePause() {
    if (!m_player.active())
        return;
    if (m_player.paused())
        m_player.resume();
    else
        m_player.pause();
    showState();
}

void CaptureControls::setPace(ReplayPace pace) {
    m_player.setPace(pace);
    for (QAction* action : m_paces->actions())
        action->setChecked(action->objectName() ==
                           QStringLiteral("act_replaypace%1").arg(static_cast<int>(pace)));
    showState();
}

ByteSource& CaptureControls::tickSource(ByteSource& port) {
    if (m_player.active())
        return m_player.beforeTick();
    if (!m_recorder.recording())
        return port;
    m_recordedPort.emplace(port, m_recorder);
    return *m_recordedPort;
}

void CaptureControls::afterTick() {
    if (m_recorder.recording() && !m_recorder.flush()) {
        m_view.reportCaptureError(
            QString::fromUtf8("录制已停止：无法写入 %1（%2）。串口收发不受影响。")
                .arg(fileText(m_recorder.path()), QString::fromLocal8Bit(m_recorder.errorText())));
    }
    if (m_player.finished()) {
        endReplay();
        m_replayEnded = true;
    }
    // Once the port is used again, the end of the last replay is old news.
    if (m_replayEnded && m_view.portOpen())
        m_replayEnded = false;
    showState();
}

void CaptureControls::finish() {
    stopRecording();
    if (m_player.active())
        endReplay();
}

void CaptureControls::showState() {
    if (m_recorder.recording()) {
        m_view.showCaptureStatus(
            QString::fromUtf8("● 录制 %1").arg(sizeText(m_recorder.size())),
            QString::fromUtf8("正在录制到 %1\n%2，F7 停止")
                .arg(fileText(m_recorder.path()), sizeText(m_recorder.size())));
    } else if (m_player.active()) {
        const std::uint64_t at = m_player.positionUs();
        const std::uint64_t length = m_player.durationUs();
        const int percent = length > 0 ? static_cast<int>(at * 100 / length) : 100;
        m_view.showCaptureStatus(
            QString::fromUtf8("%1 %2 %3%")
                .arg(m_player.paused() ? QString::fromUtf8("暂停") : QString::fromUtf8("回放"),
                     seconds(at))
                .arg(percent),
            QString::fromUtf8("回放 %1\n%2 / %3，速度 %4，F8 暂停或继续")
                .arg(fileText(m_player.path()), seconds(at), seconds(length),
                     paceName(m_player.pace())));
    } else if (m_replayEnded) {
        m_view.showCaptureStatus(QString::fromUtf8("回放结束 100%"),
                                 QString::fromUtf8("回放结束：%1").arg(fileText(m_player.path())));
    } else {
        m_view.showCaptureStatus({}, {});
    }
}

} // namespace torvex
