// Any bytes load as a settings file without a crash, and a loaded model,
// saved into that file and loaded again, is the same model. The reader on
// its own is fuzzed by fuzz_ini_reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/ini_document.h"
#include "config/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    IniDocument doc = IniDocument::parse(bytes);
    Settings loaded;
    loaded.readFrom(doc);
    loaded.writeTo(doc);

    Settings reloaded;
    reloaded.readFrom(IniDocument::parse(doc.bytes()));
    if (!(reloaded == loaded))
        std::abort();
    return 0;
}
