#pragma once
// An INI file held in memory line by line, read and written the way the
// Windows private-profile functions treat it: section and key names match
// without regard to ASCII case, values lose the blanks around them, a value
// in a pair of quotes reads without them, and writing a key touches only its
// own line. Every other line (unknown sections and keys, comments, blank
// lines) keeps its bytes and its place. Any bytes parse; nothing throws.

#include <cstddef>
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

    [[nodiscard]] static IniDocument parse(std::string_view bytes);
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
    struct Line {
        std::string bytes;   // as in the file, without its line end
        std::string end;     // the line end as in the file; "" only for a last line without one
        std::string keyText; // the key as written (UTF-8); empty when the line holds no key
        std::string keyFolded;
        std::string value; // the trimmed value (UTF-8)
        bool isKey = false;
        bool isBlank = false;
    };
    struct Section {
        Line header;
        std::vector<Line> lines;
        // Folded key → its first line, so that a look-up does not walk the section.
        std::unordered_map<std::string, std::size_t> keyIndex;

        void add(Line line);
    };

    [[nodiscard]] const Line* findKey(std::string_view section, std::string_view key) const;
    [[nodiscard]] Line makeLine(std::string_view text) const;
    void setKeyLine(Line& line, std::string_view keyText, std::string_view value) const;

    IniEncoding m_encoding = IniEncoding::CodePage;
    std::vector<Line> m_preamble; // lines before the first section header
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; // folded name → first section
};

// Removes one pair of surrounding single or double quotes.
[[nodiscard]] std::string_view unquoteIniValue(std::string_view value);

} // namespace torvex
