#pragma once
// Broker passwords the operator chose to keep: a file of the user's own in
// the settings folder, readable by nobody else (mode 0600), never the
// settings file. One line per broker and user: "<broker> <user>\t<password>".

#include <filesystem>
#include <optional>
#include <string>

namespace torvex {

class PasswordFile {
public:
    explicit PasswordFile(std::filesystem::path path) : m_path(std::move(path)) {}

    // The kept password; none when there is none, or when the file can be
    // read by others than its owner (then it is not trusted, as ssh does).
    [[nodiscard]] std::optional<std::string> find(const std::string& broker,
                                                  const std::string& user) const;
    // Keeps (or, with an empty password, forgets) one; the file is written
    // whole beside itself with mode 0600 and renamed over the old one.
    // False with `error` set when that fails.
    [[nodiscard]] bool store(const std::string& broker, const std::string& user,
                             const std::string& password, std::string* error = nullptr) const;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace torvex
