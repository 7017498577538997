/*
 * Builds the operator's texts for recording and replay from plain values and capture summaries.
 * The functions keep no state: the result follows from the arguments and the translation looked up
 * in one shared context. For a file just read, refusal() comes first; its empty result means that
 * at least part of the file can replay, and a damaged file then goes on to damageQuestion(). Once
 * a replay has run out, endText() words the result from the same summary.
 */
#include "ui/capture/capture_texts.h"

#include <QCoreApplication>

#include <algorithm>

namespace torvex::capture_texts {

QString paceName(ReplayPace pace) {
    switch (pace) {
    case ReplayPace::AsRecorded:
        return QCoreApplication::translate("torvex::CaptureTexts", "1×（原速）");
    case ReplayPace::Double:
        return QCoreApplication::translate("torvex::CaptureTexts", "2×");
    case ReplayPace::Tenfold:
        return QCoreApplication::translate("torvex::CaptureTexts", "10×");
    case ReplayPace::Fastest:
        return QCoreApplication::translate("torvex::CaptureTexts", "最快");
    }
    // Reached only by a value outside the enumerators, which yields an empty name.
    return {};
}

QString sizeText(std::uint64_t bytes) {
    // The switch to MB comes at 1048576 bytes: 1536 gives "1.5 KB", 1048576 gives "1.00 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024 * 1024), 0, 'f', 2);
}

QString seconds(std::uint64_t us) {
    return QStringLiteral("%1 s").arg(static_cast<double>(us) / 1e6, 0, 'f', 1);
}

QString elapsedText(std::int64_t ms) {
    // A negative time counts as zero. 725000 ms is 725 s, shown as "12:05"; minutes run on past an
    // hour, so 3600000 ms is "60:00".
    const std::int64_t seconds = std::max<std::int64_t>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString fileText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

QString refusal(const CaptureSummary& summary, const QString& name) {
    const auto offset = static_cast<qulonglong>(summary.problemOffset);
    switch (summary.status) {
    case CaptureStatus::Complete:
    case CaptureStatus::Cut:
        return {};
    case CaptureStatus::Empty:
        return QCoreApplication::translate("torvex::CaptureTexts", "%1 是空文件，无法回放。").arg(name);
    case CaptureStatus::Foreign:
        return QCoreApplication::translate("torvex::CaptureTexts", "%1 不是 Torvex 录制文件，无法回放。").arg(name);
    case CaptureStatus::NewVersion:
        return QCoreApplication::translate("torvex::CaptureTexts", "%1 由更新版本的 Torvex 录制，无法回放。").arg(name);
    case CaptureStatus::Unreadable:
        return QCoreApplication::translate("torvex::CaptureTexts", "无法读取 %1：%2")
            .arg(name, QString::fromLocal8Bit(summary.systemError));
    case CaptureStatus::Damaged:
        // With records before the damage the file is not refused; the empty text leaves the choice
        // to damageQuestion().
        if (summary.records > 0)
            return {};
        return QCoreApplication::translate("torvex::CaptureTexts", "%1 已损坏（第 %2 字节起），无法回放。").arg(name).arg(offset);
    }
    return {};
}

QString damageQuestion(const CaptureSummary& summary, const QString& name) {
    return QCoreApplication::translate("torvex::CaptureTexts", "%1 第 %2 字节起已损坏。\n损坏之前的 %3 可以回放。\n\n回放到损坏处为止吗？")
        .arg(name)
        .arg(static_cast<qulonglong>(summary.problemOffset))
        .arg(seconds(summary.lastTimeUs));
}

QString endText(const CaptureSummary& summary, std::uint64_t replayedUs) {
    // Only a damaged capture uses replayedUs: 12340000 reads as "12.3 s".
    if (summary.status == CaptureStatus::Damaged)
        return QCoreApplication::translate("torvex::CaptureTexts", "回放了 %1，第 %2 字节起已损坏")
            .arg(seconds(replayedUs))
            .arg(static_cast<qulonglong>(summary.problemOffset));
    return QCoreApplication::translate("torvex::CaptureTexts", "回放结束 100%");
}

} // namespace torvex::capture_texts
