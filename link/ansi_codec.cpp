#include "link/ansi_codec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace torvex {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

} // namespace

#ifdef _WIN32

std::string AnsiCodec::toUtf8(std::string_view ansi) {
    if (ansi.empty())
        return {};
    const int n = static_cast<int>(ansi.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, w.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string AnsiCodec::fromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, w.data(), wide);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, w.data(), wide, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), wide, out.data(), bytes, "?", nullptr);
    return out;
}

bool AnsiCodec::isLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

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

bool AnsiCodec::isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

#endif

std::string AnsiStreamDecoder::complete(std::string_view bytes) {
    std::string text = std::move(m_carry);
    m_carry.clear();
    text.append(bytes);
    std::size_t i = 0;
    while (i < text.size()) {
        if (AnsiCodec::isLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size())
                break;  // its second byte comes with a later batch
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
