/*
 * Splits an INI file into line records that hold offsets into the kept text, finds keys through
 * sorted hash tables, and writes the file back with changed and added lines merged in. Parsing
 * fills the line, section and name tables in one pass and sorts the names at its end, which the
 * binary searches depend on. A changed key has its line record pointed at bytes in a second
 * buffer, while new keys and sections go to a separate list, so the line numbers held by the
 * tables stay valid. Output walks the lines in order and slips each addition in before its line.
 */
#include "config/ini_document.h"

#include <algorithm>
#include <limits>

namespace torvex {

namespace {

constexpr std::string_view kBlanks = " \t";

// The result is a view into the argument, so the caller's text must outlive it. Only spaces and
// tabs count as blanks, and text made of nothing else gives an empty view.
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

// FNV-1a over a folded name, seeded with the section it belongs to.
std::uint32_t nameHash(std::string_view folded, std::uint32_t seed) {
    // Seeding with the section index gives equal keys in different sections different starting
    // values. Two names can still share a hash, so look-ups compare the names themselves
    // afterwards.
    std::uint32_t hash = 2166136261u ^ seed;
    for (const char c : folded) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line's text as the reader sees it: what a section header, a key line and
// a blank line are is decided on this text.
struct LineParts {
    bool isBlank = false;
    bool isHeader = false;
    bool isKey = false;
    std::string_view name;  // the header's name or the key, untrimmed
    std::string_view value; // the key's value, trimmed
};

// Both views in the result point into the text passed in, which must stay alive while they are
// used. The header test comes first, so "[a=b]" is a header and not a key.
LineParts partsOf(std::string_view text) {
    LineParts parts;
    const std::string_view trimmed = trim(text);
    parts.isBlank = trimmed.empty();
    // The last bracket closes the name: "[a]b] x" is a header named "a]b", and what follows the
    // bracket is ignored. A line that opens with a bracket but has no closing one is neither
    // header nor key.
    const std::size_t close = trimmed.rfind(']');
    if (trimmed.starts_with('[') && close != std::string_view::npos) {
        parts.isHeader = true;
        parts.name = trimmed.substr(1, close - 1);
        return parts;
    }
    // The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c".
    const std::size_t equals = trimmed.find('=');
    if (equals != std::string_view::npos && !trimmed.starts_with(';') &&
        !trimmed.starts_with('[')) {
        parts.isKey = true;
        parts.name = trimmed.substr(0, equals);
        parts.value = trim(trimmed.substr(equals + 1));
    }
    return parts;
}

// The key of additions: section index and folded key.
std::string additionKey(std::uint32_t section, std::string_view folded) {
    // The line feed keeps the number apart from the name: section 1 with key "2x" and section 12
    // with key "x" would otherwise both read "12x".
    std::string key = std::to_string(section);
    key += '\n';
    key += folded;
    return key;
}

} // namespace

std::string_view unquoteIniValue(std::string_view value) {
    // The size check keeps a lone quote character as it is, since it would otherwise match itself
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

IniDocument IniDocument::parse(std::string bytes) {
    IniDocument doc;
    // Line offsets and sizes are stored in 32 bits, and the largest 32-bit value is reserved as
    // kNoLine.
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max())
        return doc;
    doc.m_encoding = detectIniEncoding(bytes);
    doc.m_text = std::move(bytes);
    // This view must be taken after the move, because it has to refer to the document's own copy.
    // The records store offsets and not pointers, so they remain right when the document itself is
    // moved or copied.
    const std::string_view text = doc.m_text;
    const std::size_t unit = doc.m_encoding == IniEncoding::Utf16Le ? 2 : 1;
    // In UTF-16 a line feed byte can be half of another character: U+010A is stored as 0A 01, and
    // the check of the second byte rejects it. A position at or past the end gives false, which
    // lets the CR LF test look ahead freely.
    const auto isUnit = [&](std::size_t at, char c) {
        if (at + unit > text.size() || text[at] != c)
            return false;
        return unit == 1 || text[at + 1] == '\0';
    };
    // Only a guess at the capacity: lone CR ends are not counted, so the vector may still grow.
    const std::size_t lineEstimate =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    doc.m_lines.reserve(lineEstimate);

    // Kept outside the lambda so its storage is reused from line to line. The views in parts may
    // point into it and hold only until the next line is decoded.
    std::string decoded;
    const auto addLine = [&](std::size_t start, std::size_t end, LineEnd lineEnd) {
        Line line;
        line.start = static_cast<std::uint32_t>(start);
        line.size = static_cast<std::uint32_t>(end - start);
        line.end = lineEnd;
        const std::string_view raw = text.substr(start, end - start);
        std::string_view lineText = raw;
        if (unit == 2 || !isAscii(raw)) {
            decoded = decodeIniText(doc.m_encoding, raw);
            lineText = decoded;
        }
        const LineParts parts = partsOf(lineText);
        const auto index = static_cast<std::uint32_t>(doc.m_lines.size());
        if (parts.isHeader) {
            line.kind = Kind::Header;
            const auto section = static_cast<std::uint32_t>(doc.m_sections.size());
            doc.m_sectionNames.push_back({nameHash(fold(parts.name), 0), section});
            // The section starts with an empty range just after its header; each following line
            // that is not a header extends it.
            doc.m_sections.push_back({index, index + 1, index + 1});
        } else {
            if (parts.isKey && !doc.m_sections.empty()) {
                line.kind = Kind::Key;
                const auto section = static_cast<std::uint32_t>(doc.m_sections.size() - 1);
                doc.m_keyNames.push_back({nameHash(fold(parts.name), section), index});
            } else if (parts.isKey) {
                line.kind = Kind::Key; // before any section: kept, never looked up
            } else if (parts.isBlank) {
                line.kind = Kind::Blank;
            }
            if (!doc.m_sections.empty())
                doc.m_sections.back().last = index + 1;
        }
        doc.m_lines.push_back(line);
    };

    // Lines end at CR LF, LF or a lone CR, each a whole code unit.
    std::size_t start = byteOrderMark(doc.m_encoding).size();
    // Scanning starts after the byte order mark, which would otherwise become part of the first
    // line's name.
    std::size_t at = start;
    while (at < text.size()) {
        if (isUnit(at, '\n') || isUnit(at, '\r')) {
            LineEnd end = isUnit(at, '\n') ? LineEnd::Lf : LineEnd::Cr;
            // CR LF must be taken as one end, or every such line would be followed by a false
            // blank one. For "a\r\nb" the first line is "a" and scanning goes on at offset 3.
            if (end == LineEnd::Cr && isUnit(at + unit, '\n'))
                end = LineEnd::CrLf;
            addLine(start, at, end);
            at += (end == LineEnd::CrLf ? 2 : 1) * unit;
            start = at;
        } else {
            // With an odd byte left over in UTF-16 this steps one past the end. The loop stops
            // there and the stray byte stays in the last line.
            at += unit;
        }
    }
    // Text that closes with a line end gets no extra empty line here.
    if (start < text.size())
        addLine(start, text.size(), LineEnd::None);

    // Entries order by hash and then by index, so equal names stand in file order.
    std::sort(doc.m_sectionNames.begin(), doc.m_sectionNames.end());
    std::sort(doc.m_keyNames.begin(), doc.m_keyNames.end());
    doc.m_lines.shrink_to_fit();
    return doc;
}

// For a written line the view points into m_written and may dangle once another line is written.
std::string_view IniDocument::lineBytes(const Line& line) const {
    const std::string& source = line.written ? m_written : m_text;
    return std::string_view(source).substr(line.start, line.size);
}

std::string IniDocument::lineText(const Line& line) const {
    const std::string_view raw = lineBytes(line);
    // UTF-16 is excluded because its plain letters also consist of bytes below 0x80, yet still
    // need decoding.
    if (m_encoding != IniEncoding::Utf16Le && isAscii(raw))
        return std::string(raw);
    return decodeIniText(m_encoding, raw);
}

// Both tables are indexed by the LineEnd value, so their order must follow the enum. The wide
// strings carry explicit lengths because a zero byte would otherwise cut them short.
std::string_view IniDocument::endBytes(LineEnd end) const {
    static constexpr std::string_view kNarrow[] = {"", "\r", "\n", "\r\n"};
    static constexpr std::string_view kWide[] = {"", {"\r\0", 2}, {"\n\0", 2}, {"\r\0\n\0", 4}};
    const auto index = static_cast<std::size_t>(end);
    return m_encoding == IniEncoding::Utf16Le ? kWide[index] : kNarrow[index];
}

std::string IniDocument::bytes() const {
    // Additions go before their line; among those before the same line, the
    // earlier section's first, each section's in the order they were made.
    std::vector<std::uint32_t> order(m_additions.size());
    // Indexes are sorted and not the additions themselves, since sections and m_addedKeys refer to
    // additions by position.
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The section comparison matters at the end of the file: a key added to the last existing
    // section after a new section was created still comes out ahead of the new header.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Addition& x = m_additions[a];
        const Addition& y = m_additions[b];
        return x.before != y.before ? x.before < y.before : x.section < y.section;
    });

    std::string out(byteOrderMark(m_encoding));
    out.reserve(m_text.size() + m_written.size() + 2 * m_additions.size());
    const Line* pending = nullptr; // the line whose end waits for what follows it
    const auto emit = [&](const Line& line) {
        if (pending != nullptr) {
            // A last line without an end gets one as soon as lines follow it. In
            // UTF-16 a stray last byte would put every line after it a byte out
            // of step: it becomes the replacement character it was read as.
            if (pending->end == LineEnd::None) {
                if (m_encoding == IniEncoding::Utf16Le && pending->size % 2 != 0) {
                    out.pop_back();
                    out += "\xFD\xFF";
                }
                out += endBytes(LineEnd::CrLf);
            } else {
                out += endBytes(pending->end);
            }
        }
        out += lineBytes(line);
        pending = &line;
    };
    std::size_t next = 0;
    // The loop runs one step past the last line to pick up additions meant for the end of the
    // file.
    for (std::uint32_t i = 0; i <= m_lines.size(); ++i) {
        while (next < order.size() && m_additions[order[next]].before == i)
            emit(m_additions[order[next++]].line);
        if (i < m_lines.size())
            emit(m_lines[i]);
    }
    // The final line keeps its own end, so a file whose last line had none still has none if
    // nothing was added after it.
    if (pending != nullptr)
        out += endBytes(pending->end);
    return out;
}

// Expects a name that is already folded. The hash narrows the search, then each candidate's header
// is read again and compared in full.
std::optional<std::uint32_t> IniDocument::findSection(std::string_view folded) const {
    const std::uint32_t hash = nameHash(folded, 0);
    auto it = std::lower_bound(m_sectionNames.begin(), m_sectionNames.end(), NameEntry{hash, 0});
    for (; it != m_sectionNames.end() && it->hash == hash; ++it) {
        const Section& s = m_sections[it->index];
        const Line& header =
            s.header != kNoLine ? m_lines[s.header] : m_additions[s.headerAddition].line;
        if (fold(partsOf(lineText(header)).name) == folded)
            return it->index;
    }
    return std::nullopt;
}

const IniDocument::Line* IniDocument::findKey(std::uint32_t section,
                                              std::string_view folded) const {
    const std::uint32_t hash = nameHash(folded, section);
    const Section& s = m_sections[section];
    auto it = std::lower_bound(m_keyNames.begin(), m_keyNames.end(), NameEntry{hash, 0});
    for (; it != m_keyNames.end() && it->hash == hash; ++it) {
        // The table covers the whole file, so a hash match may lie in another section; the line
        // range rules it out.
        if (it->index < s.first || it->index >= s.last)
            continue;
        const Line& line = m_lines[it->index];
        if (fold(partsOf(lineText(line)).name) == folded)
            return &line;
    }
    // Added keys are not in m_keyNames. A section added by setValue has an empty line range, so
    // its keys are found only here.
    const auto added = m_addedKeys.find(additionKey(section, folded));
    return added == m_addedKeys.end() ? nullptr : &m_additions[added->second].line;
}

const IniDocument::Line* IniDocument::findKey(std::string_view section,
                                              std::string_view key) const {
    const auto found = findSection(fold(section));
    if (!found)
        return nullptr;
    return findKey(*found, fold(key));
}

std::optional<std::string> IniDocument::rawValue(std::string_view section,
                                                 std::string_view key) const {
    if (const Line* line = findKey(section, key))
        return std::string(partsOf(lineText(*line)).value);
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    if (const Line* line = findKey(section, key))
        return std::string(unquoteIniValue(partsOf(lineText(*line)).value));
    return std::nullopt;
}

// Bytes are only ever appended to m_written, so offsets held by earlier written lines stay right.
// The end is CR LF unless the caller changes it afterwards.
IniDocument::Line IniDocument::writtenLine(std::string_view text, Kind kind) {
    const std::string bytes = encodeIniText(m_encoding, text);
    Line line;
    line.start = static_cast<std::uint32_t>(m_written.size());
    line.size = static_cast<std::uint32_t>(bytes.size());
    line.end = LineEnd::CrLf;
    line.kind = kind;
    line.written = true;
    m_written += bytes;
    return line;
}

// Creates the section if needed, then either rewrites the key's first occurrence or queues a new
// line. The value is written as given, with no quotes added.
void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionFolded = fold(section);
    const std::string keyFolded = fold(key);
    std::string keyLine(key);
    keyLine += '=';
    keyLine += value;

    std::optional<std::uint32_t> found = findSection(sectionFolded);
    if (!found) {
        // A new section at the end of the file.
        const auto index = static_cast<std::uint32_t>(m_sections.size());
        const auto end = static_cast<std::uint32_t>(m_lines.size());
        // The stored header position is the current size of m_additions, so the header must be the
        // next addition pushed. Its range is empty and lies at the end of the file.
        m_sections.push_back({kNoLine, end, end, static_cast<std::uint32_t>(m_additions.size())});
        const NameEntry entry{nameHash(sectionFolded, 0), index};
        // Inserting in sorted place keeps later binary searches valid without sorting again.
        m_sectionNames.insert(std::upper_bound(m_sectionNames.begin(), m_sectionNames.end(), entry),
                              entry);
        m_additions.push_back(
            {end, index, writtenLine("[" + std::string(section) + "]", Kind::Header)});
        found = index;
    }

    // The one place a found line changes: the look-up itself is read-only.
    if (auto* line = const_cast<Line*>(findKey(*found, keyFolded))) {
        // The file's own spelling of the key stays, and so does the line's end.
        const std::string text = lineText(*line);
        // Setting "mode" to 2 on the line " Mode = 1" gives "Mode=2": the spelling stays, the
        // blanks around it go.
        const std::string spelling(trim(partsOf(text).name));
        const LineEnd end = line->end;
        *line = writtenLine(spelling + "=" + std::string(value), Kind::Key);
        // Restores what writtenLine set to CR LF, so a line that ended in LF, or in nothing, still
        // does.
        line->end = end;
        return;
    }
    // A new key goes after the section's last non-blank line, so blank lines
    // that separate it from the next section stay where they are.
    const Section& s = m_sections[*found];
    std::uint32_t at = s.last;
    while (at > s.first && m_lines[at - 1].kind == Kind::Blank)
        --at;
    // The position is recorded before the push, while the size still equals the new addition's
    // index.
    m_addedKeys.emplace(additionKey(*found, keyFolded),
                        static_cast<std::uint32_t>(m_additions.size()));
    m_additions.push_back({at, *found, writtenLine(keyLine, Kind::Key)});
}

} // namespace torvex
