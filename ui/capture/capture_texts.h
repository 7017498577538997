#pragma once
// The texts recording and replay show: the state in the status bar, and what
// a file that cannot be replayed, or only in part, is told with.

#include <QString>
#include <cstdint>
#include <filesystem>

#include "capture/capture_scan.h"
#include "capture/replay_clock.h"

namespace torvex::capture_texts {

QString paceName(ReplayPace pace);
QString sizeText(std::uint64_t bytes);
QString seconds(std::uint64_t us);
// Minutes and seconds, "12:05", for the recording mark.
QString elapsedText(std::int64_t ms);
QString fileText(const std::filesystem::path& path);

// Why a file cannot be replayed at all; empty when it can, whole or in part.
QString refusal(const CaptureSummary& summary, const QString& name);
// The question put when the file is damaged inside after records that replay.
QString damageQuestion(const CaptureSummary& summary, const QString& name);
// What the status bar says when a replay has run to its end.
QString endText(const CaptureSummary& summary, std::uint64_t replayedUs);

} // namespace torvex::capture_texts
