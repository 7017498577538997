// Any bytes load as an INI file without a crash and write back byte for
// byte, and a key's value is its raw value without the quotes. Editing is
// fuzz_ini_edit's: this target stays cheap so that it runs millions of inputs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/ini_document.h"

namespace {

// A name of the settings file in another case, and a name no file holds.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kKeys = {
    {{"波形设置", "wave_pagenum"}, {"A", "b"}}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const IniDocument doc = IniDocument::parse(bytes);
    if (doc.bytes() != bytes)
        std::abort();
    for (const auto& [section, key] : kKeys) {
        const std::optional<std::string> raw = doc.rawValue(section, key);
        const std::optional<std::string> value = doc.value(section, key);
        if (raw.has_value() != value.has_value() ||
            (raw && *value != unquoteIniValue(*raw)))
            std::abort();
    }
    return 0;
}
