#include "ui/window/program_start.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <optional>
#include <system_error>

#include "config/settings.h"
#include "config/settings_location.h"
#include "ui/window/end_signals.h"
#include "ui/window/language.h"
#include "ui/window/main_window.h"
#include "ui/window/session_end.h"
#include "ui/window/settings_lock.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace torvex {

namespace {

// A second window sits this far from the first instead of exactly on it.
constexpr int kSecondWindowOffset = 40;

QString nativeText(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

bool runningAsRoot() {
#ifdef Q_OS_UNIX
    // The effective user counts, so a start through sudo is root here.
    return ::geteuid() == 0;
#else
    return false;
#endif
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/torvex/torvex-%1.png").arg(size), QSize(size, size));
    return icon;
}

// `lock` is null when the settings are not saved at all.
void showStartNotices(TForm1& window, const SettingsLock* lock,
                      const std::filesystem::path& settingsFile) {
    if (lock && !lock->owned()) {
        const QString owner = lock->ownerPid() > 0
                                  ? TForm1::tr("（进程 %1）").arg(lock->ownerPid())
                                  : QString();
        window.showNotice(TForm1::tr("另一个 Torvex 窗口%1正在使用设置文件\n%2\n"
                                     "本窗口关闭时不保存设置，它的改动会丢失；"
                                     "请在第一个窗口中修改设置。")
                              .arg(owner, nativeText(settingsFile)));
    }
    if (runningAsRoot())
        window.showNotice(TForm1::tr(
            "Torvex 正以 root 身份运行。使用串口不需要 root：把用户加入 dialout 组"
            "（sudo usermod -aG dialout 用户名），重新登录后以普通用户启动即可。"));
}

// What the operator must know when the settings cannot go where they belong.
QString placeNotice(const SettingsPlace& place) {
    const QString refused = nativeText(place.refused);
    const QString why = QString::fromStdString(place.problem);
    switch (place.kind) {
    case SettingsPlace::Kind::Chosen:
    case SettingsPlace::Kind::TempFolder:
        break;
    case SettingsPlace::Kind::FreshTempFolder:
        return TForm1::tr(
                   "没有设置 HOME 或 XDG_CONFIG_HOME，而临时文件夹里的 %1 不安全（%2），"
                   "没有使用。本次的设置保存在新文件夹\n%3\n下次启动不会读取它。")
            .arg(refused, why, nativeText(place.file.parent_path()));
    case SettingsPlace::Kind::NotSaved:
        return TForm1::tr(
                   "没有设置 HOME 或 XDG_CONFIG_HOME，而临时文件夹里的 %1 不安全（%2），"
                   "也无法新建安全的文件夹。本次使用默认设置，关闭时不保存设置。")
            .arg(refused, why);
    }
    return {};
}

} // namespace

SettingsPlace programSettingsPlace() {
    const std::filesystem::path programFolder(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String());
    SettingsPlace place = settingsPlace(programFolder, userSettingsFolder());
    if (place.kind == SettingsPlace::Kind::Chosen) {
        std::error_code ignored;
        std::filesystem::create_directories(place.file.parent_path(), ignored);
    }
    return place;
}

int runMainWindow(const std::filesystem::path& settingsFile,
                  const std::function<void(TForm1&)>& started) {
    return runMainWindow(SettingsPlace{settingsFile, SettingsPlace::Kind::Chosen, {}, {}}, started);
}

int runMainWindow(const SettingsPlace& place, const std::function<void(TForm1&)>& started) {
    const std::filesystem::path& settingsFile = place.file;
    const bool saves = place.kind != SettingsPlace::Kind::NotSaved;
    // First: from here on SIGTERM waits in the event loop for the window's close.
    EndSignals endSignals;
    SessionEnd sessionEnd; // the end of a Windows session
    QGuiApplication::setWindowIcon(programIcon());
    std::optional<SettingsLock> lock;
    if (saves)
        lock.emplace(settingsFile);
    const bool owned = lock && lock->owned();
    // Before the first widget, so that every text is made in the chosen language.
    // A change of language closes the window; it is then built anew in that
    // language, where the closed one was.
    std::optional<Language> restart;
    for (bool first = true;; first = false) {
        Settings chosen;
        chosen.load(settingsFile);
        // A window that does not save cannot leave its choice in the file.
        installLanguage(restart.value_or(languageFromSetting(chosen.torvex.language)));
        TForm1 window(settingsFile);
        window.placeOnScreen(chosen.torvex);
        window.setSavesSettings(owned);
        if (saves && !owned)
            window.move(window.pos() + QPoint(kSecondWindowOffset, kSecondWindowOffset));

        const QMetaObject::Connection ending =
            QObject::connect(&endSignals, &EndSignals::endRequested, &window, [&window] {
                window.endByDesktop();
                QCoreApplication::quit();
            });
        // Windows ends the process right after this signal: everything runs in it.
        const QMetaObject::Connection sessionEnding = QObject::connect(
            &sessionEnd, &SessionEnd::endRequested, &window,
            [&window] {
                window.endByDesktop();
                QCoreApplication::quit();
            },
            Qt::DirectConnection);

        window.show();
        if (first) {
            if (const QString notice = placeNotice(place); !notice.isEmpty())
                window.showNotice(notice);
            showStartNotices(window, lock ? &*lock : nullptr, settingsFile);
        }
        if (first && started)
            started(window);
        const int code = QApplication::exec();
        QObject::disconnect(ending);
        QObject::disconnect(sessionEnding);
        restart = window.restartLanguage();
        if (!restart)
            return code;
    }
}

} // namespace torvex
