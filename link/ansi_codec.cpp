#include "link/ansi_codec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace torvex {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

#ifdef _WIN32

// The system's tables are taken one character at a time, so that a byte that
// forms no character costs only itself, as with iconv on Linux: a lead byte
// whose second byte cannot follow it becomes U+FFFD and the second byte (a
// line break, say) is read anew. Runs of ASCII pass through as they are.

namespace {

void appendUtf8(std::string& out, const wchar_t* wide, int count) {
    char utf8[16];
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8, sizeof utf8, nullptr, nullptr);
    out.append(utf8, static_cast<std::size_t>(n > 0 ? n : 0));
}

// A single byte the code page leaves undefined: the system's table still
// gives it a private-use character (0xFF in code page 936 is U+F8F5).
bool privateUse(wchar_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

bool utf8CodePage() {
    return GetACP() == CP_UTF8;
}

} // namespace

std::string AnsiCodec::toUtf8(std::string_view ansi) {
    if (utf8CodePage())
        return std::string(ansi);
    std::string out;
    out.reserve(ansi.size() * 2);
    std::size_t i = 0;
    while (i < ansi.size()) {
        const auto byte = static_cast<unsigned char>(ansi[i]);
        if (byte < 0x80) {
            out += ansi[i++];
            continue;
        }
        wchar_t wide[2];
        if (isLeadByte(byte) && i + 1 < ansi.size()) {
            const int n =
                MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data() + i, 2, wide, 2);
            if (n > 0) {
                appendUtf8(out, wide, n);
                i += 2;
                continue;
            }
        } else if (!isLeadByte(byte)) {
            const int n =
                MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data() + i, 1, wide, 2);
            if (n == 1 && !privateUse(wide[0])) {
                appendUtf8(out, wide, n);
                ++i;
                continue;
            }
        }
        out += kReplacementUtf8;
        ++i;
    }
    return out;
}

std::string AnsiCodec::fromUtf8(std::string_view utf8) {
    if (utf8.empty() || utf8CodePage())
        return std::string(utf8);
    // Broken UTF-8 becomes U+FFFD here, which the code page lacks: '?'.
    const int n = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, wide.data(), count);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < wide.size();) {
        const wchar_t c = wide[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One '?' for each character the code page lacks, also for one
        // outside the BMP (two UTF-16 units); no look-alike stands in for it.
        const int units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) ? 2 : 1;
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int made = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data() + i, units,
                                             bytes, sizeof bytes, "?", &usedDefault);
        if (made > 0 && !usedDefault)
            out.append(bytes, static_cast<std::size_t>(made));
        else
            out += '?';
        i += static_cast<std::size_t>(units);
    }
    return out;
}

bool AnsiCodec::isLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != 0;
}

#else

namespace {

constexpr const char* kCodePage = "CP936";

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; at a sequence it cannot convert it appends `substitute`
    // and skips one input byte (for UTF-8 input, one whole character).
    std::string run(std::string_view in, std::string_view substitute, bool utf8Input) {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return std::string(in);
        out.reserve(in.size() * 2);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char chunk[1024];
        while (srcLeft > 0) {
            char* dst = chunk;
            std::size_t dstLeft = sizeof chunk;
            const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(chunk, static_cast<std::size_t>(dst - chunk));
            if (r != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a byte that forms no character here.
            out += substitute;
            std::size_t skip = 1;
            if (utf8Input)
                while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                    ++skip;
            src += skip;
            srcLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// The code page and UTF-8 agree on ASCII: such a text needs no conversion.
bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string AnsiCodec::toUtf8(std::string_view ansi) {
    if (isAscii(ansi))
        return std::string(ansi);
    thread_local Converter converter("UTF-8", kCodePage);
    return converter.run(ansi, kReplacementUtf8, false);
}

std::string AnsiCodec::fromUtf8(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter converter(kCodePage, "UTF-8");
    return converter.run(utf8, "?", true);
}

bool AnsiCodec::isLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

#endif

std::string AnsiStreamDecoder::complete(std::string_view bytes) {
    std::string text = std::move(m_carry);
    m_carry.clear();
    text.append(bytes);
    std::size_t i = 0;
    while (i < text.size()) {
        if (AnsiCodec::isLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size())
                break; // its second byte comes with a later batch
            i += 2;
        } else {
            ++i;
        }
    }
    m_carry = text.substr(i);
    text.resize(i);
    return text;
}

std::string AnsiStreamDecoder::flush() {
    std::string rest = std::move(m_carry);
    m_carry.clear();
    return rest;
}

} // namespace torvex
