#pragma once
// A folder of the user's own where others may also create names (the shared
// temporary folder): taken only when nobody else can have put anything in it.

#include <filesystem>
#include <optional>
#include <string>

namespace torvex {

struct PrivateFolder {
    std::optional<std::filesystem::path> folder; // nothing when no safe folder could be had
    std::string problem;                         // why `path` was not taken (the system's text)
};

// `path` made with mode 0700, or an existing one that is a real folder (not a
// link), owned by this user and writable by nobody else. Anything else is
// refused, never changed.
[[nodiscard]] PrivateFolder privateFolder(const std::filesystem::path& path);

// A fresh folder `prefix`XXXXXX of mode 0700 that did not exist before.
[[nodiscard]] PrivateFolder freshPrivateFolder(const std::filesystem::path& prefix);

} // namespace torvex
