// A value written into any file reads back after a save and a load, and
// every other key keeps its value; a code-page text keeps its bytes. Reading and writing back unchanged is
// fuzz_ini_reader's, on shorter inputs.
//
// Not checked: a file in the code page whose only bytes that form no UTF-8
// are the ones the edit replaced. Written back, its bytes are valid UTF-8,
// and a file without a byte-order mark that is valid UTF-8 reads as UTF-8;
// its other non-ASCII bytes then read as other characters. Real code-page
// text (Chinese in CP936) almost never forms valid UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/ini_document.h"
#include "config/ini_encoding.h"
#include "config/ini_value.h"

namespace {

using Key = std::pair<std::string_view, std::string_view>;

// Names of the settings file, in other cases too, and names the file may
// not hold at all.
constexpr std::array<Key, 8> kKeys = {{{"串口设置", "端口名"},
                                       {"发送1", "内容"},
                                       {"帧设置3", "数据类型12"},
                                       {"波形设置", "WAVE_PAGENUM"},
                                       {"波形设置", "wave_pagenum"},
                                       {"数据设置", "SUM CHECK"},
                                       {"A", "b"},
                                       {"", ""}}};

} // namespace

// The input's bytes as a code-page text value (a send slot's text), saved
// into a file and read back: the same text, and the same bytes, byte for byte,
// also where they form no character in the code page.
static void checkCodePageValue(std::string_view bytes) {
    using namespace torvex;
    const std::string text = keepCodePageBytes(decodeIniText(IniEncoding::CodePage, bytes));
    IniDocument file;
    file.setValue("发送1", "内容", encodeIniTextValue(text, file));
    const std::string written = file.bytes();
    if (detectIniEncoding(written) != IniEncoding::CodePage)
        return; // the whole file happens to be valid UTF-8 (see above)
    const std::optional<std::string> raw = IniDocument::parse(written).rawValue("发送1", "内容");
    if (!raw)
        std::abort();
    const std::string read = keepCodePageBytes(decodeIniTextValue(*raw));
    if (read != text)
        std::abort();
    if (encodeIniText(IniEncoding::CodePage, text) == bytes &&
        encodeIniText(IniEncoding::CodePage, read) != bytes)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkCodePageValue(bytes);

    const IniDocument doc = IniDocument::parse(bytes);

    // One key gets a new value; the input's last byte picks which.
    const Key& changed = kKeys[size == 0 ? 0 : data[size - 1] % kKeys.size()];
    const std::string value = "v" + std::to_string(size);
    IniDocument edited = doc;
    edited.setValue(changed.first, changed.second, value);
    const std::string written = edited.bytes();
    if (detectIniEncoding(bytes) == IniEncoding::CodePage &&
        detectIniEncoding(written) == IniEncoding::Utf8)
        return 0;
    const IniDocument reloaded = IniDocument::parse(written);
    if (reloaded.value(changed.first, changed.second) != std::optional<std::string>(value))
        std::abort();
    for (const Key& key : kKeys) {
        const bool sameKey = edited.value(key.first, key.second) == std::optional(value);
        if (!sameKey &&
            reloaded.rawValue(key.first, key.second) != doc.rawValue(key.first, key.second))
            std::abort();
    }
    return 0;
}
