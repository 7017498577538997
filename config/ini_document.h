#pragma once
// An INI file held in memory, read and written the way the Windows
// private-profile functions treat it: section and key names match without
// regard to ASCII case, values lose the blanks around them, a value in a pair
// of quotes reads without them, and writing a key touches only its own line.
// Every other line (unknown sections and keys, comments, blank lines) keeps
// its bytes and its place. Any bytes parse; nothing throws.
//
// The file's bytes are kept as read, and each line is a few numbers into
// them: a document costs little more than its file, however short its lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/ini_encoding.h"

namespace torvex {

class IniDocument {
public:
    IniDocument() = default; // an empty file in the code page

    // Files beyond 4 GiB are not parsed (they come back empty).
    [[nodiscard]] static IniDocument parse(std::string bytes);
    [[nodiscard]] static IniDocument parse(std::string_view bytes) {
        return parse(std::string(bytes));
    }
    [[nodiscard]] static IniDocument parse(const char* bytes) { return parse(std::string(bytes)); }
    // The whole file in its own encoding; CR LF ends every line this program wrote.
    [[nodiscard]] std::string bytes() const;
    [[nodiscard]] IniEncoding encoding() const { return m_encoding; }

    // The text after the key's '=', blanks around it removed, quotes kept;
    // nullopt when the section or the key is missing.
    [[nodiscard]] std::optional<std::string> rawValue(std::string_view section,
                                                      std::string_view key) const;
    // The same with one pair of surrounding quotes (' or ") removed.
    [[nodiscard]] std::optional<std::string> value(std::string_view section,
                                                   std::string_view key) const;

    // Writes "key=value" in place of the key's line, or after the last
    // non-blank line of its section, or in a new section at the end.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Whether `text` reads back unchanged once written in this file's encoding.
    [[nodiscard]] bool holds(std::string_view text) const {
        return iniEncodingHolds(m_encoding, text);
    }

private:
    enum class LineEnd : std::uint8_t { None, Cr, Lf, CrLf };
    enum class Kind : std::uint8_t { Other, Blank, Key, Header };
    // One line's bytes, without its end: in the file as read, or in m_written
    // for a line this program wrote.
    struct Line {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
        LineEnd end = LineEnd::None;
        Kind kind = Kind::Other;
        bool written = false;
    };
    static constexpr std::uint32_t kNoLine = UINT32_MAX;
    struct Section {
        std::uint32_t header = kNoLine; // kNoLine for a section this program added
        std::uint32_t first = 0;        // its lines in m_lines: first … last − 1
        std::uint32_t last = 0;
        std::uint32_t headerAddition = kNoLine; // the added section's header among m_additions
    };
    // A hash of a folded name and the line or section it belongs to; sorted,
    // so a look-up is a binary search and the first of equal names wins.
    struct NameEntry {
        std::uint32_t hash;
        std::uint32_t index;
        auto operator<=>(const NameEntry&) const = default;
    };
    // A line this program added: it goes before line `before` of the file
    // (m_lines.size() for the end), after the additions of earlier sections.
    struct Addition {
        std::uint32_t before;
        std::uint32_t section;
        Line line;
    };

    [[nodiscard]] std::string_view lineBytes(const Line& line) const;
    [[nodiscard]] std::string lineText(const Line& line) const;
    [[nodiscard]] std::optional<std::uint32_t> findSection(std::string_view folded) const;
    // The line of the key's first occurrence: in m_lines, or among the additions.
    [[nodiscard]] const Line* findKey(std::string_view section, std::string_view key) const;
    [[nodiscard]] const Line* findKey(std::uint32_t section, std::string_view folded) const;
    [[nodiscard]] Line writtenLine(std::string_view text, Kind kind);
    [[nodiscard]] std::string_view endBytes(LineEnd end) const;

    IniEncoding m_encoding = IniEncoding::CodePage;
    std::string m_text;    // the file as read
    std::string m_written; // the bytes of lines this program wrote
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    std::vector<NameEntry> m_sectionNames; // hash of the folded name → section
    std::vector<NameEntry> m_keyNames;     // hash of section index and folded key → line
    std::vector<Addition> m_additions;
    std::unordered_map<std::string, std::uint32_t> m_addedKeys; // section, folded key → addition
};

// Removes one pair of surrounding single or double quotes.
[[nodiscard]] std::string_view unquoteIniValue(std::string_view value);

} // namespace torvex
