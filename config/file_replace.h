#pragma once
// Replacing the settings file in one step.

#include <filesystem>
#include <string>
#include <string_view>

namespace torvex {

// Writes `bytes` to a new file in the target's folder and renames it over the
// target, so the target holds either its old contents or all of the new
// ones, never a part. The new file is private from its creation until it
// takes the target's permissions, owner and group. A target the operator may
// not write (no write permission, or read-only) is never replaced. Returns
// the reason of a failure (target untouched, nothing left behind), or an
// empty text when the target holds the new bytes.
[[nodiscard]] std::string replaceFileContents(const std::filesystem::path& target,
                                              std::string_view bytes);

// Removes what replaceFileContents left beside the target when the process
// writing it was killed: temporary files of processes that are gone.
void removeStaleTemporaries(const std::filesystem::path& target);

} // namespace torvex
