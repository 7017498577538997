#include "link/text_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "link/ansi_codec.h"
#include "link/text_number.h"

namespace torvex {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isDelimiter(char c) {
    return c == ',' || c == ';' || c == '\t';
}

// Cuts a line into its fields, in order.
class FieldCutter {
public:
    explicit FieldCutter(std::string_view line)
        : m_line(line), m_delimited(line.find_first_of(",;\t") != std::string_view::npos) {}

    // The next field (possibly empty in a delimited line); false after the last.
    bool next(std::string_view& field) {
        return m_delimited ? nextDelimited(field) : nextSpaced(field);
    }

private:
    bool nextDelimited(std::string_view& field) {
        if (m_at > m_line.size())
            return false;
        std::size_t end = m_at;
        while (end < m_line.size() && !isDelimiter(m_line[end]))
            ++end;
        field = trimmed(m_line.substr(m_at, end - m_at));
        m_at = end + 1;
        return true;
    }

    bool nextSpaced(std::string_view& field) {
        std::size_t start = skipSpaces(m_at);
        if (start >= m_line.size())
            return false;
        std::size_t end = tokenEnd(start);
        // "roll: 1.2" is one field: a name and its value with a space between.
        const char last = m_line[end - 1];
        if (end - start > 1 && (last == ':' || last == '=')) {
            const std::size_t value = skipSpaces(end);
            if (value < m_line.size())
                end = tokenEnd(value);
        }
        field = m_line.substr(start, end - start);
        m_at = end;
        return true;
    }

    [[nodiscard]] std::size_t skipSpaces(std::size_t at) const {
        while (at < m_line.size() && m_line[at] == ' ')
            ++at;
        return at;
    }
    [[nodiscard]] std::size_t tokenEnd(std::size_t at) const {
        while (at < m_line.size() && m_line[at] != ' ')
            ++at;
        return at;
    }

    std::string_view m_line;
    bool m_delimited;
    std::size_t m_at = 0;
};

// The name in code-page bytes as a channel name; ASCII needs no conversion.
std::string nameFromLink(std::string_view bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return cleanChannelName(ascii ? std::string(bytes) : AnsiCodec::toUtf8(bytes));
}

// The channel called `name`, or the lowest channel without a name, which
// takes it; -1 when every channel has another name.
int channelNamed(const std::string& name, ChannelNames& names, bool& named) {
    for (int c = 0; c < kChannelCount; ++c)
        if (names[static_cast<std::size_t>(c)] == name)
            return c;
    for (int c = 0; c < kChannelCount; ++c) {
        if (names[static_cast<std::size_t>(c)].empty()) {
            names[static_cast<std::size_t>(c)] = name;
            named = true;
            return c;
        }
    }
    return -1;
}

double valueOf(std::string_view text) {
    return parseTextNumber(text).value_or(kGap);
}

} // namespace

void decodeTextLine(std::string_view line, ChannelNames& names, TextColumn& column) {
    column = TextColumn{};
    FieldCutter cutter(line);
    // A line is a header while none of its fields is a number or named; the
    // names it would give wait here until its end says so.
    std::array<std::string_view, kChannelCount> headerNames{};
    bool headerSoFar = true;
    int index = 0;
    int emptyRun = 0; // empty fields not yet known to be followed by another
    const auto feed = [&column](int channel, double value) {
        if (channel < 0 || channel >= kChannelCount) {
            column.dropped = true;
            return;
        }
        column.values[static_cast<std::size_t>(channel)] = value;
        column.given.set(static_cast<std::size_t>(channel));
    };
    std::string_view field;
    while (cutter.next(field)) {
        if (field.empty()) {
            ++emptyRun;
            continue;
        }
        for (; emptyRun > 0; --emptyRun)
            feed(index++, kGap);
        const std::size_t mark = field.find_first_of(":=");
        if (mark != std::string_view::npos)
            headerSoFar = false; // "12:30" is a gap, not a header's name
        if (mark != std::string_view::npos && mark > 0) {
            const std::string_view nameBytes = trimmed(field.substr(0, mark));
            if (!parseTextNumber(nameBytes)) {
                const std::string name = nameFromLink(nameBytes);
                if (!name.empty()) {
                    feed(channelNamed(name, names, column.named),
                         valueOf(trimmed(field.substr(mark + 1))));
                    ++index;
                    continue;
                }
            }
        }
        const std::optional<double> number = parseTextNumber(field);
        if (number)
            headerSoFar = false;
        if (headerSoFar && index < kChannelCount)
            headerNames[static_cast<std::size_t>(index)] = field;
        feed(index++, number.value_or(kGap));
    }
    if (headerSoFar && index > 0) {
        const ChannelNames before = names;
        for (int c = 0; c < std::min(index, kChannelCount); ++c) {
            const std::string_view text = headerNames[static_cast<std::size_t>(c)];
            if (text.empty())
                continue;
            const std::string name = nameFromLink(text);
            // A name names one channel: another that had it gives it up.
            for (std::string& other : names)
                if (other == name)
                    other.clear();
            names[static_cast<std::size_t>(c)] = name;
        }
        column = TextColumn{};
        column.header = true;
        column.dropped = index > kChannelCount;
        column.named = names != before;
    }
}

} // namespace torvex
