/*
 * Collects the long parts of the JSON report on disk while the replay runs and joins them at the
 * end. Each add call formats its piece and hands it to append, which fills the part's buffer and
 * moves it to the part's temporary file once it reaches 64 KiB; writeTo copies out file and
 * remaining buffer, part after part. ok() must be true before anything is added. A failed write is
 * only remembered in m_failed, and writeTo reports it.
 */
#include "tools/replay/report_spill.h"

#include "link/ansi_codec.h"

#include "tools/replay/hex_text.h"
#include "tools/replay/json_writer.h"

namespace torvex {

namespace {

constexpr std::size_t kPieceBytes = 1 << 16;
// Held back at most this much; beyond it (code-page text without a byte below
// 0x40 for this long) the text is decoded where it stands.
constexpr std::size_t kCarryLimit = 1 << 16;

// The JSON form of a UTF-8 text without its quotes.
std::string escaped(std::string_view utf8) {
    std::string out;
    json::appendString(out, utf8);
    // appendString puts quotes around its text; without them, pieces escaped separately join into
    // one JSON string.
    return out.substr(1, out.size() - 2);
}

} // namespace

ReportSpill::ReportSpill() {
    for (Part* part : {&m_texts[0], &m_texts[1], &m_texts[2], &m_samples, &m_writes})
        part->file.reset(std::tmpfile()); // removed by the system when closed
}

bool ReportSpill::ok() const {
    for (const Part* part : {&m_texts[0], &m_texts[1], &m_texts[2], &m_samples, &m_writes})
        if (!part->file)
            return false;
    return true;
}

void ReportSpill::append(Part& part, std::string_view text) {
    part.buffer += text;
    part.empty = false;
    if (part.buffer.size() >= kPieceBytes) {
        if (std::fwrite(part.buffer.data(), 1, part.buffer.size(), part.file.get()) !=
            part.buffer.size())
            m_failed = true;
        part.buffer.clear();
    }
}

void ReportSpill::addText(Text text, std::string_view codePage) {
    if (codePage.empty())
        return;
    const auto index = static_cast<std::size_t>(text);
    std::string& carry = m_carry[index];
    carry += codePage;
    // For the bytes 0x41 0x20 0xC4 end becomes 2: the first two are decoded, and 0xC4 waits for
    // the byte that may complete it.
    std::size_t end = carry.size();
    while (end > 0 && static_cast<unsigned char>(carry[end - 1]) >= 0x40)
        --end;
    if (carry.size() > kCarryLimit)
        end = carry.size();
    if (end == 0)
        return;
    append(m_texts[index], escaped(AnsiCodec::toUtf8(std::string_view(carry).substr(0, end))));
    carry.erase(0, end);
}

void ReportSpill::addSample(int series, double x, double y) {
    std::string row = m_samples.empty ? "[" : ",[";
    row += std::to_string(series) + ',';
    json::appendNumber(row, x);
    row += ',';
    json::appendNumber(row, y);
    row += ']';
    append(m_samples, row);
}

void ReportSpill::addWrite(std::uint64_t timeUs, std::span<const std::uint8_t> bytes) {
    std::string row = m_writes.empty ? "[" : ",[";
    json::appendNumber(row, static_cast<double>(timeUs) / 1e6);
    row += ',';
    json::appendString(row, hexText(bytes));
    row += ']';
    append(m_writes, row);
}

bool ReportSpill::copy(Part& part, std::ostream& out) {
    std::FILE* file = part.file.get();
    // A stream that was just written to has to be flushed or repositioned before it is read.
    if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    char buffer[kPieceBytes];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.write(buffer, static_cast<std::streamsize>(n));
    if (std::ferror(file))
        return false;
    // Holds what was added after the last piece written, so it goes behind the file's content.
    out << part.buffer;
    return true;
}

bool ReportSpill::writeTo(std::ostream& out) {
    for (std::size_t i = 0; i < 3; ++i) {
        // No more bytes are coming, so the held-back ones are decoded as they are. This stands
        // before the m_failed test because append may still fail here.
        if (!m_carry[i].empty())
            append(m_texts[i], escaped(AnsiCodec::toUtf8(m_carry[i])));
        m_carry[i].clear();
    }
    if (m_failed || !ok())
        return false;
    // In the order of Text, since the index picks the part; each key after the first also closes
    // the string before it.
    static constexpr const char* kTextKeys[] = {"\"rx1\":\"", "\",\"rx2\":\"",
                                                "\",\"datashow\":\""};
    for (std::size_t i = 0; i < 3; ++i) {
        out << kTextKeys[i];
        if (!copy(m_texts[i], out))
            return false;
    }
    out << "\",\"samples\":[";
    if (!copy(m_samples, out))
        return false;
    out << "],\"writes\":[";
    if (!copy(m_writes, out))
        return false;
    out << "],";
    return true;
}

} // namespace torvex
