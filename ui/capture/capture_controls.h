#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "serial/link_tap.h"
#include "ui/capture/capture_opener.h"
#include "ui/capture/capture_player.h"
#include "ui/capture/capture_view.h"
#include "ui/capture/link_recorder.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace torvex {

// Recording the link and replaying a recording in the window: the actions in
// a context menu and on two keys, the file dialogs, the state in the status
// bar, and the rules that keep a replay and the port apart.
class CaptureControls : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecordKey = 0x76; // F7
    static constexpr int kReplayKey = 0x77; // F8

    // Shows a file dialog: for saving or for opening, starting at `suggested`.
    // An empty result is a cancel.
    using FileChooser = std::function<QString(bool forSaving, const QString& suggested)>;

    // The file dialogs start in `folder`, then where the operator last chose a file.
    CaptureControls(LinkRecorder& recorder, CapturePlayer& player, CaptureView& view,
                    std::filesystem::path folder, QMenu* menu, QWidget* dialogParent);

    // Where recordings are offered at first: the user's documents folder,
    // else the home folder; never the hidden configuration folder.
    [[nodiscard]] static std::filesystem::path visibleStartFolder();

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // F7 starts or stops recording; F8 opens a capture, cancels its opening,
    // or pauses and resumes the replay.
    void keyDown(int key);

    void toggleRecording();
    bool startRecording(const std::filesystem::path& path);
    void stopRecording();
    void openReplay();
    // Starts opening the file (read through on a thread of its own); the
    // replay starts at a tick once it is read. False when it is refused at once.
    bool startReplay(const std::filesystem::path& path);
    // A file being opened: its opening is cancelled; a replay: it ends.
    void stopReplay();
    [[nodiscard]] bool opening() const { return m_opener.busy(); }
    [[nodiscard]] CaptureOpener& opener() { return m_opener; }
    void togglePause();
    void setPace(ReplayPace pace);

    // The receive tick's port: the replay while one runs, otherwise the port.
    [[nodiscard]] ByteSource& tickSource(ByteSource& port);
    // After the receive tick: the recording reaches the file, a finished replay ends.
    void afterTick();
    // The window closes: the file is closed whole.
    void finish();

    [[nodiscard]] QString defaultRecordingName() const;

private:
    void rememberFolder(const QString& chosenFile);
    void buildMenu(QMenu* menu);
    void updateMenu();
    void showState();
    void endReplay();
    void takeOpened();
    void offerReplayUpToDamage(const CaptureSummary& summary);
    void beginReplay(const std::filesystem::path& path, const CaptureSummary& summary);
    void runTick();
    void restoreTick();
    [[nodiscard]] QString refusedNow() const;

    LinkRecorder& m_recorder;
    CapturePlayer& m_player;
    CaptureView& m_view;
    std::filesystem::path m_folder;
    QWidget* m_dialogParent;
    FileChooser m_chooseFile;
    CaptureOpener m_opener;
    std::optional<TappedSource> m_recordedPort;
    QString m_endText; // what the last replay or recording ended with, until the port is used again
    QString m_endPath; // the file it was
    QElapsedTimer m_recordingClock; // since the recording started
    bool m_tickTaken = false;
    bool m_tickWasRunning = false;

    QAction* m_recordAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_pauseAction = nullptr;
    QAction* m_stopAction = nullptr;
    QActionGroup* m_paces = nullptr;
};

} // namespace torvex
