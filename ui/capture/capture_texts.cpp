/*
 * Turns paces, sizes, times and scan results into display text; these functions keep no state, and
 * an empty refusal lets the caller go on.
 */
#include "ui/capture/capture_texts.h"

namespace torvex::capture_texts {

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

// Units are binary: 1536 bytes give "1.5 KB" and 1,048,576 give "1.00 MB". Zero gives "0.0 KB".
QString sizeText(std::uint64_t bytes) {
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024 * 1024), 0, 'f', 2);
}

// Takes microseconds and keeps one decimal: 2,340,000 becomes "2.3 s".
QString seconds(std::uint64_t us) {
    return QStringLiteral("%1 s").arg(static_cast<double>(us) / 1e6, 0, 'f', 1);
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
        return QString::fromUtf8("%1 是空文件，无法回放。").arg(name);
    case CaptureStatus::Foreign:
        return QString::fromUtf8("%1 不是 Torvex 录制文件，无法回放。").arg(name);
    case CaptureStatus::NewVersion:
        return QString::fromUtf8("%1 由更新版本的 Torvex 录制，无法回放。").arg(name);
    case CaptureStatus::Unreadable:
        return QString::fromUtf8("无法读取 %1：%2")
            .arg(name, QString::fromLocal8Bit(summary.systemError));
    // Damage refuses the file only when no record precedes it. With records the result is empty,
    // and takeOpened goes on to ask whether to replay up to the damage.
    case CaptureStatus::Damaged:
        if (summary.records > 0)
            return {};
        return QString::fromUtf8("%1 已损坏（第 %2 字节起），无法回放。").arg(name).arg(offset);
    }
    return {};
}

// The time offered is that of the last record read before the damage.
QString damageQuestion(const CaptureSummary& summary, const QString& name) {
    return QString::fromUtf8(
               "%1 第 %2 字节起已损坏。\n损坏之前的 %3 可以回放。\n\n回放到损坏处为止吗？")
        .arg(name)
        .arg(static_cast<qulonglong>(summary.problemOffset))
        .arg(seconds(summary.lastTimeUs));
}

// The replayed time appears only for a damaged capture, whose replay stops short of the file's
// end; any other status reads as 100%.
QString endText(const CaptureSummary& summary, std::uint64_t replayedUs) {
    if (summary.status == CaptureStatus::Damaged)
        return QString::fromUtf8("回放了 %1，第 %2 字节起已损坏")
            .arg(seconds(replayedUs))
            .arg(static_cast<qulonglong>(summary.problemOffset));
    return QString::fromUtf8("回放结束 100%");
}

} // namespace torvex::capture_texts
