#pragma once
// The report's long parts (the three pane texts, the samples, the writes),
// kept in temporary files as the replay goes, one file a part, so the tool's
// memory stays a few buffers whatever the size of the recording; at the end
// they are copied out in the report's order.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>


namespace torvex {

class ReportSpill {
public:
    enum class Text { Rx1, Rx2, Datashow };

    ReportSpill();
    // The temporary files could be made (the reason is in errno otherwise).
    [[nodiscard]] bool ok() const;

    // Code-page bytes of a pane. They are decoded up to the last byte below
    // 0x40, which no double-byte character has as its second byte, so the
    // text comes out exactly as the whole pane decoded at once would.
    void addText(Text text, std::string_view codePage);
    void addSample(int series, double x, double y);
    void addWrite(std::uint64_t timeUs, std::span<const std::uint8_t> bytes);

    // `"rx1":"…","rx2":"…","datashow":"…","samples":[…],"writes":[…],`; false
    // when a temporary file could not be written or read back.
    [[nodiscard]] bool writeTo(std::ostream& out);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, Closer>;
    struct Part {
        File file;
        std::string buffer; // written out once it holds a piece
        bool empty = true;
    };
    void append(Part& part, std::string_view text);
    [[nodiscard]] bool copy(Part& part, std::ostream& out);

    Part m_texts[3];
    std::string m_carry[3]; // code-page bytes after the last byte below 0x40
    Part m_samples;
    Part m_writes;
    bool m_failed = false;
};

} // namespace torvex
