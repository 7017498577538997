/*
 * Lists serial devices by scanning three groups in turn: by-id links, ttyUSB and ttyACM names,
 * then ttyS names. Each group passes its names through one offer step that drops those already
 * known or listed. The by-id scan also records the devices its links lead to, so that the second
 * scan can leave them out. Folder errors arrive as error codes, so a missing folder just gives an
 * empty group.
 */
#include "serial/port_discovery.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

namespace torvex {

namespace fs = std::filesystem;

namespace {

// "ttyUSB2" before "ttyUSB10".
bool naturalLess(const std::string& a, const std::string& b) {
    // The two positions move separately, because equal numbers can differ in length: 007 and 7 are
    // stepped over together.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
                ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
                ++endB;
            const std::string numA = a.substr(i, endA - i);
            const std::string numB = b.substr(j, endB - j);
            // Without leading zeros the number with more digits is the larger, so 2 sorts before
            // 10 without any conversion that could overflow. A zero becomes the empty string,
            // below every other number.
            const auto trimmed = [](const std::string& n) {
                const std::size_t first = n.find_first_not_of('0');
                return first == std::string::npos ? std::string() : n.substr(first);
            };
            const std::string ta = trimmed(numA);
            const std::string tb = trimmed(numB);
            if (ta.size() != tb.size())
                return ta.size() < tb.size();
            if (ta != tb)
                return ta < tb;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one name has run out; the one with less left goes first, so "ttyUSB" sorts before
    // "ttyUSB0". Names that differ only in leading zeros count as equal.
    return a.size() - i < b.size() - j;
}

// Names in `folder` that start with `prefix` followed by a number.
std::vector<std::string> numberedEntries(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size check demands at least one digit, since all_of is true for an empty range.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

// Follows links to the real path, so different links to one device give the same text; empty when
// the path cannot be resolved.
std::string canonicalText(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    return error ? std::string() : resolved.string();
}

// A ttyS name always exists; only a non-zero UART type says hardware is there.
bool uartPresent(const fs::path& sysTty, const std::string& name) {
    std::ifstream type(sysTty / name / "type");
    int value = 0;
    // A missing or unreadable file makes the extraction fail, which counts as no UART.
    return static_cast<bool>(type >> value) && value != 0;
}

} // namespace

std::vector<std::string> presentSerialDevices(const DeviceFolders& folders,
                                              const std::vector<std::string>& known) {
    std::vector<std::string> found;
    // Seeded with the known names, so one lookup rejects both those and repeats.
    std::set<std::string> taken(known.begin(), known.end());
    std::set<std::string> coveredDevices; // devices already offered by their by-id name
    const auto offer = [&](const std::string& name) {
        if (taken.insert(name).second)
            found.push_back(name);
    };

    std::vector<std::string> byId;
    std::error_code error;
    for (fs::directory_iterator it(folders.byId, error), end; !error && it != end;
         it.increment(error)) {
        const std::string device = canonicalText(it->path());
        if (device.empty())
            continue; // a link whose device is gone
        byId.push_back(it->path().string());
        // Recorded even if the link's own name is in known; otherwise the device would come up
        // again under its ttyUSB or ttyACM name.
        coveredDevices.insert(device);
    }
    // Directories are read in no particular order, so the names are collected first and offered
    // once sorted.
    std::sort(byId.begin(), byId.end(), naturalLess);
    for (const std::string& name : byId)
        offer(name);

    for (const char* family : {"ttyUSB", "ttyACM"}) {
        for (const std::string& name : numberedEntries(folders.dev, family)) {
            const fs::path path = folders.dev / name;
            // An unresolved path gives an empty text, which coveredDevices never holds, so the
            // name is still offered.
            if (coveredDevices.count(canonicalText(path)) == 0)
                offer(path.string());
        }
    }
    for (const std::string& name : numberedEntries(folders.dev, "ttyS")) {
        if (uartPresent(folders.sysTty, name))
            offer((folders.dev / name).string());
    }
    return found;
}

} // namespace torvex
