#pragma once
// Whole-file reads and writes for the settings file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

// The file's bytes; nullopt when it does not exist or cannot be read.
[[nodiscard]] std::optional<std::string> readFileBytes(const std::filesystem::path& file);

// Writes `bytes` to a new file in the target's folder and renames it over the
// target, so the target holds either its old contents or all of the new
// ones, never a part; the target's permissions carry over. A target the
// operator may not write (no write permission, or read-only) is never
// replaced. False (target untouched, nothing left behind) on any failure.
[[nodiscard]] bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

} // namespace torvex
