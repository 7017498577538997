#pragma once
// The process's memory as the system sees it, and giving freed memory back.
// The allocator keeps freed blocks for reuse; after a large free (a clear, a
// lower history limit) they are handed back to the system where the
// allocator allows it (glibc; the C runtime's heap on Windows), so the
// process shrinks as the history does.

#include <cstddef>
#include <optional>

namespace torvex {

// Resident memory of this process; nothing where the system does not say.
[[nodiscard]] std::optional<std::size_t> processResidentBytes();

// Frees below this are left to the allocator: it reuses them as samples come.
constexpr std::size_t kReturnMemoryAfterBytes = 1024 * 1024;
void returnFreedMemory();

} // namespace torvex
