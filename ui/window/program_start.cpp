#include "ui/window/program_start.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <system_error>

#include "config/settings.h"
#include "config/settings_location.h"
#include "ui/window/end_signals.h"
#include "ui/window/language.h"
#include "ui/window/main_window.h"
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

void showStartNotices(TForm1& window, const SettingsLock& lock,
                      const std::filesystem::path& settingsFile) {
    if (!lock.owned()) {
        const QString owner = lock.ownerPid() > 0
                                  ? TForm1::tr("（进程 %1）").arg(lock.ownerPid())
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

} // namespace

std::filesystem::path programSettingsFile() {
    const std::filesystem::path programFolder(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String());
    const std::filesystem::path settings =
        settingsFileLocation(programFolder, userSettingsFolder());
    std::error_code ignored;
    std::filesystem::create_directories(settings.parent_path(), ignored);
    return settings;
}

int runMainWindow(const std::filesystem::path& settingsFile,
                  const std::function<void(TForm1&)>& started) {
    // First: from here on SIGTERM waits in the event loop for the window's close.
    EndSignals endSignals;
    QGuiApplication::setWindowIcon(programIcon());
    const SettingsLock lock(settingsFile);
    // Before the first widget, so that every text is made in the chosen language.
    Settings chosen;
    chosen.load(settingsFile);
    Language language = languageFromSetting(chosen.torvex.language);
    // A change of language closes the window; it is then built anew in that language.
    for (bool first = true;; first = false) {
        installLanguage(language);
        TForm1 window(settingsFile);
        window.placeOnScreen();
        window.setSavesSettings(lock.owned());
        if (!lock.owned())
            window.move(window.pos() + QPoint(kSecondWindowOffset, kSecondWindowOffset));

        const QMetaObject::Connection ending =
            QObject::connect(&endSignals, &EndSignals::endRequested, &window, [&window] {
                window.endByDesktop();
                QCoreApplication::quit();
            });

        window.show();
        if (first)
            showStartNotices(window, lock, settingsFile);
        if (first && started)
            started(window);
        const int code = QApplication::exec();
        QObject::disconnect(ending);
        if (!window.restartLanguage())
            return code;
        language = *window.restartLanguage();
    }
}

} // namespace torvex
