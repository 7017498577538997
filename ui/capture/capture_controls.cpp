/*
 * Drives recording and replaying of captures from one menu, two keys and the status line, and
 * keeps the two from running at once. A tick is meant to read from what tickSource returns and
 * then call afterTick, which moves everything on: it takes a finished opening, flushes the
 * recording and ends a finished replay. A replay first opens its file in the background while
 * ticks go on, and only then starts the player. From the start of the opening to the end of the
 * replay the tick is forced on and the port switch disabled; runTick and restoreTick bracket that
 * time.
 */
#include "ui/capture/capture_controls.h"

#include <QCoreApplication>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include "ui/capture/capture_texts.h"

namespace torvex {

using namespace capture_texts;

namespace {

// The order here is the order in the menu. The action names use the enum's number instead, so
// reordering this list leaves them unchanged.
constexpr ReplayPace kPaces[] = {ReplayPace::AsRecorded, ReplayPace::Double, ReplayPace::Tenfold,
                                 ReplayPace::Fastest};

const QString kFilter = QCoreApplication::translate("torvex::CaptureControls", "Torvex 录制文件 (*.tvcap);;所有文件 (*)");

} // namespace

// The menu is the QObject parent, so this object goes when the menu does.
CaptureControls::CaptureControls(LinkRecorder& recorder, CapturePlayer& player, CaptureView& view,
                                 std::filesystem::path folder, QMenu* menu, QWidget* dialogParent)
    : QObject(menu), m_recorder(recorder), m_player(player), m_view(view),
      m_folder(std::move(folder)), m_dialogParent(dialogParent) {
    // Both file dialogs go through this one function; an empty result means that the user
    // cancelled.
    m_chooseFile = [this](bool forSaving, const QString& suggested) {
        return forSaving
                   ? QFileDialog::getSaveFileName(m_dialogParent, QCoreApplication::translate("torvex::CaptureControls", "录制到文件"),
                                                  suggested, kFilter)
                   : QFileDialog::getOpenFileName(
                         m_dialogParent, QCoreApplication::translate("torvex::CaptureControls", "打开录制文件回放"), suggested, kFilter);
    };
    buildMenu(menu);
}

// Falls back to the home folder when the documents folder is unknown or does not exist on disk.
// The path is passed on as UTF-16, so characters outside the local 8-bit encoding survive.
std::filesystem::path CaptureControls::visibleStartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return folder.toStdU16String();
}

void CaptureControls::buildMenu(QMenu* menu) {
    if (!menu->isEmpty())
        menu->addSeparator();
    // Added without a text: updateMenu, called at the end, fills in the wording that depends on
    // the state.
    m_recordAction = menu->addAction(QString(), this, &CaptureControls::toggleRecording);
    m_recordAction->setObjectName("act_record");
    menu->addSeparator();
    // What follows the tab is only displayed in the shortcut column. It registers no shortcut; key
    // presses are handled in keyDown.
    m_openAction = menu->addAction(QCoreApplication::translate("torvex::CaptureControls", "打开录制文件回放…\tF8"), this,
                                   &CaptureControls::openReplay);
    m_openAction->setObjectName("act_replayopen");
    m_pauseAction = menu->addAction(QString(), this, &CaptureControls::togglePause);
    m_pauseAction->setObjectName("act_replaypause");
    m_stopAction =
        menu->addAction(QCoreApplication::translate("torvex::CaptureControls", "停止回放"), this, &CaptureControls::stopReplay);
    m_stopAction->setObjectName("act_replaystop");
    QMenu* paces = menu->addMenu(QCoreApplication::translate("torvex::CaptureControls", "回放速度"));
    m_paces = new QActionGroup(this);
    for (const ReplayPace pace : kPaces) {
        QAction* action = paces->addAction(paceName(pace));
        // setPace finds the action to check by this name, so both places must build it the same
        // way.
        action->setObjectName(QStringLiteral("act_replaypace%1").arg(static_cast<int>(pace)));
        action->setCheckable(true);
        action->setChecked(pace == m_player.pace());
        m_paces->addAction(action);
        connect(action, &QAction::triggered, this, [this, pace] { setPace(pace); });
    }
    // Recordings, replays and the port change while the menu is closed, so its texts and enabled
    // states are worked out again each time it opens.
    connect(menu, &QMenu::aboutToShow, this, &CaptureControls::updateMenu);
    updateMenu();
}

// An opening counts as replaying here: it blocks recording and a second opening, and the stop
// entry then cancels it. Pausing needs an active player, so it stays disabled until the file has
// been opened.
void CaptureControls::updateMenu() {
    const bool recording = m_recorder.recording();
    const bool replaying = m_player.active() || opening();
    m_recordAction->setText(recording ? QCoreApplication::translate("torvex::CaptureControls", "停止录制\tF7")
                                      : QCoreApplication::translate("torvex::CaptureControls", "开始录制…\tF7"));
    m_recordAction->setEnabled(!replaying);
    m_openAction->setEnabled(!replaying && !recording && !m_view.portOpen());
    m_pauseAction->setText(m_player.active() && m_player.paused()
                               ? QCoreApplication::translate("torvex::CaptureControls", "继续回放\tF8")
                               : QCoreApplication::translate("torvex::CaptureControls", "暂停回放\tF8"));
    m_pauseAction->setEnabled(m_player.active());
    m_stopAction->setText(opening() ? QCoreApplication::translate("torvex::CaptureControls", "取消打开\tF8")
                                    : QCoreApplication::translate("torvex::CaptureControls", "停止回放"));
    m_stopAction->setEnabled(replaying);
}

// The replay key does what fits the moment: cancel an opening, pause or resume a running replay,
// or else ask for a file. The record key is ignored during a replay or an opening, so no file
// dialog appears for a recording that startRecording would refuse.
void CaptureControls::keyDown(int key) {
    if (key == kRecordKey && !m_player.active() && !opening())
        toggleRecording();
    if (key == kReplayKey) {
        if (opening())
            stopReplay();
        else if (m_player.active())
            togglePause();
        else
            openReplay();
    }
}

// The name carries the local time down to the second, so recordings sort by age and two started in
// different seconds normally get different names.
QString CaptureControls::defaultRecordingName() const {
    const QString name = QStringLiteral("torvex-%1.tvcap")
                             .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    return fileText(m_folder / name.toStdU16String());
}

// The next dialog starts where the operator last went.
void CaptureControls::rememberFolder(const QString& chosenFile) {
    const std::filesystem::path folder =
        std::filesystem::path(chosenFile.toStdU16String()).parent_path();
    // A bare file name has no parent path; the folder used before is then kept.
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

// Checks for a replay itself, because toggleRecording does not. False means that nothing was
// started and the reason has already been reported.
bool CaptureControls::startRecording(const std::filesystem::path& path) {
    if (m_player.active() || opening()) {
        m_view.reportCaptureError(QCoreApplication::translate("torvex::CaptureControls", "回放时不能录制。"));
        return false;
    }
    std::string error;
    if (!m_recorder.start(path, m_view.portSettingsText(), error)) {
        m_view.reportCaptureError(QCoreApplication::translate("torvex::CaptureControls", "无法创建录制文件 %1：%2")
                                      .arg(fileText(path), QString::fromLocal8Bit(error)));
        return false;
    }
    // An older end message would otherwise come back in the status line if this recording ended
    // with an error, since only a clean stop sets a new one.
    m_endText.clear();
    m_recordingClock.start();
    showState();
    return true;
}

// Does nothing when no recording runs, so finish can call it unconditionally. Both outcomes read
// the path from the recorder after it has stopped.
void CaptureControls::stopRecording() {
    if (!m_recorder.recording())
        return;
    if (!m_recorder.stop()) {
        m_view.reportCaptureError(
            QCoreApplication::translate("torvex::CaptureControls", "录制文件 %1 的最后一部分没能写入：%2")
                .arg(fileText(m_recorder.path()), QString::fromLocal8Bit(m_recorder.errorText())));
    } else {
        // Where the file went, in the status bar: no box to answer.
        m_endText = QCoreApplication::translate("torvex::CaptureControls", "已保存 %1").arg(QString::fromStdU16String(
            m_recorder.path().filename().u16string()));
        m_endPath = fileText(m_recorder.path());
    }
    showState();
}

// Gives the reason why a replay can't start now, or an empty string when it can. It is asked again
// after each wait for the user, as the port or a recording may have been started meanwhile.
QString CaptureControls::refusedNow() const {
    if (m_view.portOpen())
        return QCoreApplication::translate("torvex::CaptureControls", "串口打开时不能回放，请先关闭串口。");
    if (m_recorder.recording())
        return QCoreApplication::translate("torvex::CaptureControls", "录制时不能回放，请先停止录制。");
    return {};
}

// What refuses a replay is said before a file is asked for.
void CaptureControls::openReplay() {
    if (m_player.active() || opening())
        return;
    if (const QString refused = refusedNow(); !refused.isEmpty()) {
        m_view.reportCaptureError(refused);
        return;
    }
    const QString chosen = m_chooseFile(false, fileText(m_folder));
    if (chosen.isEmpty())
        return;
    rememberFolder(chosen);
    startReplay(chosen.toStdU16String());
}

// True means only that the opening has begun. Whether a replay follows is decided in takeOpened,
// once the file has been read, and failures from then on are reported through the view.
bool CaptureControls::startReplay(const std::filesystem::path& path) {
    if (m_player.active() || opening())
        return false;
    if (const QString refused = refusedNow(); !refused.isEmpty()) {
        m_view.reportCaptureError(refused);
        return false;
    }
    m_endText.clear();
    m_opener.start(path);
    // The tick runs while the file is read, and shows how far it got.
    runTick();
    showState();
    return true;
}

void CaptureControls::runTick() {
    // The tick's earlier state is stored only on the first call. A second call before restoreTick
    // would find the tick already forced on, and storing that would leave it running afterwards.
    if (!m_tickTaken) {
        m_tickWasRunning = m_view.tickRunning();
        m_tickTaken = true;
    }
    m_view.setPortSwitchEnabled(false);
    m_view.setTickRunning(true);
}

// Every path that ends an opening or a replay has to come through here, or the port switch stays
// disabled. Without an earlier runTick the tick is left as it is.
void CaptureControls::restoreTick() {
    if (m_tickTaken)
        m_view.setTickRunning(m_tickWasRunning);
    m_tickTaken = false;
    m_view.setPortSwitchEnabled(true);
}

// Runs from afterTick once the opener is done. A cancelled opening ends silently, so that test
// comes first; then a refused file is reported, a damaged one with usable records leads to a
// question, and anything else is played at once.
void CaptureControls::takeOpened() {
    const std::filesystem::path path = m_opener.path();
    const CaptureSummary summary = m_opener.take();
    if (summary.cancelled) {
        restoreTick();
        return;
    }
    const QString name = fileText(path);
    if (const QString refused = refusal(summary, name); !refused.isEmpty()) {
        restoreTick();
        m_view.reportCaptureError(refused);
        return;
    }
    if (summary.damagedAfterRecords()) {
        // The tick and the port switch are given back while the question waits, so the window
        // stays usable; a Yes takes them again.
        restoreTick();
        offerReplayUpToDamage(summary);
        return;
    }
    beginReplay(path, summary);
}

void CaptureControls::offerReplayUpToDamage(const CaptureSummary& summary) {
    const std::filesystem::path path = m_opener.path();
    auto* box = new QMessageBox(QMessageBox::Question, m_dialogParent->windowTitle(),
                                damageQuestion(summary, fileText(path)),
                                QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    box->setObjectName("msg_replaydamaged");
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal to the tick: the window goes on while the question waits.
    connect(box, &QMessageBox::finished, this, [this, box, path, summary] {
        // Closing the box in any other way than Yes counts as a No.
        if (box->clickedButton() != box->button(QMessageBox::Yes))
            return;
        // The user may have started another replay, opened the port or begun recording while the
        // box was up, so the conditions are checked again. A replay already under way wins without
        // a message.
        if (m_player.active() || opening())
            return;
        if (const QString refused = refusedNow(); !refused.isEmpty()) {
            m_view.reportCaptureError(refused);
            return;
        }
        runTick();
        beginReplay(path, summary);
    });
    box->open();
}

// Expects runTick to have been called before; if the player can't start, the tick and the port
// switch are put back here.
void CaptureControls::beginReplay(const std::filesystem::path& path,
                                  const CaptureSummary& summary) {
    std::string error;
    if (!m_player.start(path, summary, m_opener.fileOpener(), error)) {
        restoreTick();
        m_view.reportCaptureError(QCoreApplication::translate("torvex::CaptureControls", "无法读取 %1：%2")
                                      .arg(fileText(path), QString::fromLocal8Bit(error)));
        return;
    }
    showState();
}

// Leaves the status text alone, since the callers differ: stopReplay clears it, while afterTick
// replaces it with how far the replay got.
void CaptureControls::endReplay() {
    m_player.stop();
    restoreTick();
}

// Cancelling an opening only asks for it. The tick is still forced on at that point, so a later
// afterTick finds the opener done and takeOpened restores the tick.
void CaptureControls::stopReplay() {
    if (opening()) {
        m_opener.cancel();
        return; // the tick takes the cancelled opening
    }
    if (!m_player.active())
        return;
    endReplay();
    m_endText.clear();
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

// Also works with no replay running. The check marks are set here rather than left to the click,
// so they are right for a call from elsewhere too.
void CaptureControls::setPace(ReplayPace pace) {
    m_player.setPace(pace);
    for (QAction* action : m_paces->actions())
        action->setChecked(action->objectName() ==
                           QStringLiteral("act_replaypace%1").arg(static_cast<int>(pace)));
    showState();
}

// Chooses what the tick reads: the player during a replay, the plain port when nothing is
// recorded, or else the port wrapped so that the recorder sees the traffic. The wrapper is rebuilt
// on each such call, so the returned reference must not be kept beyond the tick.
ByteSource& CaptureControls::tickSource(ByteSource& port) {
    if (m_player.active())
        return m_player.beforeTick();
    if (!m_recorder.recording())
        return port;
    m_recordedPort.emplace(port, m_recorder);
    return *m_recordedPort;
}

// The order matters: an opening is taken first, so a replay can begin in the same tick, and the
// sent bytes are collected before a finished replay is stopped below.
void CaptureControls::afterTick() {
    if (opening() && m_opener.done())
        takeOpened();
    if (m_player.active())
        m_view.countSentBytes(m_player.takeBytesSent());
    if (m_recorder.recording() && !m_recorder.flush()) {
        m_view.reportCaptureError(
            QCoreApplication::translate("torvex::CaptureControls", "录制已停止：无法写入 %1（%2）。串口收发不受影响。")
                .arg(fileText(m_recorder.path()), QString::fromLocal8Bit(m_recorder.errorText())));
    }
    if (m_player.finished()) {
        // Failure, error text and position are read before endReplay stops the player; the end
        // text and the message use these copies.
        const bool failed = m_player.failed();
        const QString error = QString::fromLocal8Bit(m_player.errorText());
        const std::uint64_t reached = m_player.positionUs();
        endReplay();
        m_endText = endText(m_player.summary(), reached);
        m_endPath = fileText(m_player.path());
        if (failed)
            m_view.reportCaptureError(
                QCoreApplication::translate("torvex::CaptureControls", "无法读取 %1：%2").arg(fileText(m_player.path()), error));
    }
    // Once the port is used again, the end of the last replay is old news.
    if (!m_endText.isEmpty() && m_view.portOpen())
        m_endText.clear();
    showState();
}

// Ends whatever is running without relying on a further tick: a cancelled opening is taken right
// here and its result dropped, where stopReplay would leave that to afterTick.
void CaptureControls::finish() {
    stopRecording();
    if (opening()) {
        m_opener.cancel();
        (void)m_opener.take();
        restoreTick();
    }
    if (m_player.active())
        endReplay();
}

// The first state that applies wins: recording, opening, replay, then the last end message; with
// none of them the status is cleared. The first text is the short one, the second carries the
// details such as the full path.
void CaptureControls::showState() {
    if (m_recorder.recording()) {
        m_view.showCaptureStatus(
            QCoreApplication::translate("torvex::CaptureControls", "● 录制 %1 %2")
                .arg(elapsedText(m_recordingClock.elapsed()), sizeText(m_recorder.size())),
            QCoreApplication::translate("torvex::CaptureControls", "正在录制到 %1\n%2，F7 停止")
                .arg(fileText(m_recorder.path()), sizeText(m_recorder.size())));
    } else if (opening()) {
        const std::uint64_t size = m_opener.fileSize();
        const std::uint64_t read = m_opener.bytesRead();
        // With an unknown or zero size the amount read is shown instead of a percentage, which
        // also avoids dividing by zero. 512 of 2048 bytes gives 25%; the cap keeps the figure at
        // 100 if more is read than the size said.
        const QString done =
            size > 0 ? QStringLiteral("%1%").arg(std::min<std::uint64_t>(100, read * 100 / size))
                     : sizeText(read);
        m_view.showCaptureStatus(QCoreApplication::translate("torvex::CaptureControls", "打开 %1").arg(done),
                                 QCoreApplication::translate("torvex::CaptureControls", "正在打开 %1\n已读 %2，F8 取消")
                                     .arg(fileText(m_opener.path()), sizeText(read)));
    } else if (m_player.active()) {
        const std::uint64_t at = m_player.positionUs();
        const std::uint64_t length = m_player.durationUs();
        // A capture without any duration shows as 100%. At 1,500,000 of 6,000,000 microseconds it
        // shows 25%, rounded down.
        const int percent = length > 0 ? static_cast<int>(at * 100 / length) : 100;
        m_view.showCaptureStatus(
            QString::fromUtf8("%1 %2 %3%")
                .arg(m_player.paused() ? QCoreApplication::translate("torvex::CaptureControls", "暂停") : QCoreApplication::translate("torvex::CaptureControls", "回放"),
                     seconds(at))
                .arg(percent),
            QCoreApplication::translate("torvex::CaptureControls", "回放 %1\n%2 / %3，速度 %4，F8 暂停或继续")
                .arg(fileText(m_player.path()), seconds(at), seconds(length),
                     paceName(m_player.pace())));
    } else if (!m_endText.isEmpty()) {
        m_view.showCaptureStatus(
            m_endText, QCoreApplication::translate("torvex::CaptureControls", "%1：%2").arg(m_endText, m_endPath));
    } else {
        m_view.showCaptureStatus({}, {});
    }
}

} // namespace torvex
