#include "config/settings_file.h"

#include "config/file_read.h"
#include "config/file_replace.h"

namespace torvex {

namespace fs = std::filesystem;

namespace {

std::string pathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

SaveResult failure(const fs::path& file, const std::string& reason) {
    return {"Unable to write to " + pathText(file) + "\n" + reason};
}

// The file a save replaces: a link stays a link, the file it points to is replaced.
fs::path saveTarget(const fs::path& file) {
    std::error_code error;
    fs::path target = fs::absolute(file, error);
    if (error)
        target = file;
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }
    return target;
}

} // namespace

SettingsFile::Stamp SettingsFile::stampOf(const fs::path& file) {
    std::error_code error;
    Stamp stamp;
    stamp.size = fs::file_size(file, error);
    if (error)
        return {};
    stamp.written = fs::last_write_time(file, error);
    if (error)
        return {};
    stamp.present = true;
    return stamp;
}

std::string SettingsFile::load(Settings& settings) {
    removeStaleTemporaries(saveTarget(m_file));
    m_read = false;
    m_stamp = stampOf(m_file);
    FileRead read = readWholeFile(m_file, kSizeLimit);
    settings = Settings{};
    switch (read.outcome) {
    case FileRead::Outcome::Read:
    case FileRead::Outcome::Missing:
        m_document = IniDocument::parse(std::move(read.bytes));
        m_read = true;
        settings.readFrom(m_document);
        return {};
    case FileRead::Outcome::Unreadable:
    case FileRead::Outcome::TooLarge:
        break;
    }
    m_document = IniDocument{};
    const fs::path shown = saveTarget(m_file);
    return "Unable to read " + pathText(shown) + "\n" + read.reason +
           "\nThe program starts with default settings and leaves the file as it is.";
}

SaveResult SettingsFile::save(const Settings& settings) {
    const fs::path target = saveTarget(m_file);
    // Whatever else the file holds survives: the base is the file as read, or
    // the file as it is now when it changed since. A file that is there but
    // cannot be read is not overwritten.
    if (!m_read || stampOf(m_file) != m_stamp) {
        FileRead read = readWholeFile(target, kSizeLimit);
        if (read.outcome != FileRead::Outcome::Read && read.outcome != FileRead::Outcome::Missing)
            return failure(target, read.reason);
        m_document = IniDocument::parse(std::move(read.bytes));
        m_read = true;
    }
    settings.writeTo(m_document);
    const std::string reason = replaceFileContents(target, m_document.bytes());
    if (!reason.empty())
        return failure(target, reason);
    m_stamp = stampOf(m_file);
    return {};
}

} // namespace torvex
