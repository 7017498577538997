#include "ui/wave/page/process_memory.h"

#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>

#include <psapi.h> // needs the types of windows.h
#endif

namespace torvex {

std::optional<std::size_t> processResidentBytes() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    if (statm >> pages >> resident)
        return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#elif defined(_WIN32)
    // The working set: the pages of the process that are in memory.
    PROCESS_MEMORY_COUNTERS counters{};
    if (::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return counters.WorkingSetSize;
#endif
    return std::nullopt;
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#elif defined(_WIN32)
    ::_heapmin();
#endif
}

} // namespace torvex
