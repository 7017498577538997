#include "config/ini_document.h"

#include <algorithm>

namespace torvex {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Names compare with ASCII letters folded to lower case; other bytes
// (Chinese names included) compare as they are.
std::string fold(std::string_view name) {
    std::string out(trim(name));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct RawLine {
    std::string_view bytes;
    std::string_view end;
};

// Cuts the body into lines at CR LF, LF or a lone CR; `unit` is the width of
// one code unit (2 for UTF-16LE), so a line end is a whole unit.
std::vector<RawLine> splitLines(std::string_view body, std::size_t unit) {
    const auto isUnit = [&](std::size_t at, char c) {
        if (at + unit > body.size() || body[at] != c)
            return false;
        return unit == 1 || body[at + 1] == '\0';
    };
    std::vector<RawLine> lines;
    lines.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < body.size()) {
        if (isUnit(at, '\n') || isUnit(at, '\r')) {
            std::size_t endLength = unit;
            if (isUnit(at, '\r') && isUnit(at + unit, '\n'))
                endLength = 2 * unit;
            lines.push_back({body.substr(start, at - start), body.substr(at, endLength)});
            at += endLength;
            start = at;
        } else {
            at += unit;
        }
    }
    if (start < body.size())
        lines.push_back({body.substr(start), {}});
    return lines;
}

} // namespace

std::string_view unquoteIniValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void IniDocument::Section::add(Line line) {
    if (line.isKey)
        keyIndex.try_emplace(line.keyFolded, lines.size());
    lines.push_back(std::move(line));
}

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument doc;
    doc.m_encoding = detectIniEncoding(bytes);
    bytes.remove_prefix(byteOrderMark(doc.m_encoding).size());
    const std::size_t unit = doc.m_encoding == IniEncoding::Utf16Le ? 2 : 1;

    for (const RawLine& raw : splitLines(bytes, unit)) {
        Line line;
        line.bytes = raw.bytes;
        line.end = raw.end;
        const std::string text = decodeIniText(doc.m_encoding, raw.bytes);
        const std::string_view trimmed = trim(text);
        line.isBlank = trimmed.empty();

        const std::size_t close = trimmed.rfind(']');
        if (trimmed.starts_with('[') && close != std::string_view::npos) {
            const std::string name = fold(trimmed.substr(1, close - 1));
            doc.m_sectionIndex.try_emplace(name, doc.m_sections.size());
            doc.m_sections.push_back({std::move(line), {}, {}});
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals != std::string_view::npos && !trimmed.starts_with(';') &&
            !trimmed.starts_with('[')) {
            line.isKey = true;
            line.keyText = trim(trimmed.substr(0, equals));
            line.keyFolded = fold(line.keyText);
            line.value = trim(trimmed.substr(equals + 1));
        }
        if (doc.m_sections.empty())
            doc.m_preamble.push_back(std::move(line));
        else
            doc.m_sections.back().add(std::move(line));
    }
    return doc;
}

std::string IniDocument::bytes() const {
    const std::string crlf = encodeIniText(m_encoding, "\r\n");
    std::string out(byteOrderMark(m_encoding));
    std::vector<const Line*> lines;
    for (const Line& line : m_preamble)
        lines.push_back(&line);
    for (const Section& section : m_sections) {
        lines.push_back(&section.header);
        for (const Line& line : section.lines)
            lines.push_back(&line);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i]->bytes;
        // A last line without an end gets one as soon as lines follow it. In
        // UTF-16 a stray last byte would put every line after it a byte out
        // of step: it becomes the replacement character it was read as.
        if (lines[i]->end.empty() && i + 1 < lines.size()) {
            if (m_encoding == IniEncoding::Utf16Le && lines[i]->bytes.size() % 2 != 0) {
                out.pop_back();
                out += "\xFD\xFF";
            }
            out += crlf;
        } else {
            out += lines[i]->end;
        }
    }
    return out;
}

const IniDocument::Line* IniDocument::findKey(std::string_view section,
                                              std::string_view key) const {
    const auto found = m_sectionIndex.find(fold(section));
    if (found == m_sectionIndex.end())
        return nullptr;
    const Section& s = m_sections[found->second];
    const auto line = s.keyIndex.find(fold(key));
    return line == s.keyIndex.end() ? nullptr : &s.lines[line->second];
}

std::optional<std::string> IniDocument::rawValue(std::string_view section,
                                                 std::string_view key) const {
    if (const Line* line = findKey(section, key))
        return line->value;
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    if (const Line* line = findKey(section, key))
        return std::string(unquoteIniValue(line->value));
    return std::nullopt;
}

IniDocument::Line IniDocument::makeLine(std::string_view text) const {
    Line line;
    line.bytes = encodeIniText(m_encoding, text);
    line.end = encodeIniText(m_encoding, "\r\n");
    return line;
}

void IniDocument::setKeyLine(Line& line, std::string_view keyText, std::string_view value) const {
    std::string text(keyText);
    text += '=';
    text += value;
    line.bytes = encodeIniText(m_encoding, text);
    line.isKey = true;
    line.isBlank = false;
    line.keyText = trim(keyText);
    line.keyFolded = fold(keyText);
    line.value = trim(value);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionFolded = fold(section);
    const auto found = m_sectionIndex.find(sectionFolded);
    if (found == m_sectionIndex.end()) {
        Section added{makeLine("[" + std::string(section) + "]"), {}, {}};
        Line line = makeLine("");
        setKeyLine(line, key, value);
        added.add(std::move(line));
        m_sectionIndex.emplace(sectionFolded, m_sections.size());
        m_sections.push_back(std::move(added));
        return;
    }

    Section& target = m_sections[found->second];
    std::vector<Line>& lines = target.lines;
    const std::string keyFolded = fold(key);
    if (const auto existing = target.keyIndex.find(keyFolded); existing != target.keyIndex.end()) {
        Line& line = lines[existing->second];
        setKeyLine(line, line.keyText, value); // the file's own spelling of the key stays
        return;
    }
    // A new key goes after the section's last non-blank line, so blank lines
    // that separate it from the next section stay where they are. Only blank
    // lines follow it, so no indexed line moves.
    std::size_t at = lines.size();
    while (at > 0 && lines[at - 1].isBlank)
        --at;
    Line line = makeLine("");
    setKeyLine(line, key, value);
    target.keyIndex.emplace(keyFolded, at);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

} // namespace torvex
