#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace torvex {

// A file read from start to end with calls that say when they fail: files
// from outside (a failing stick, a folder, a pipe) never throw.
class ByteFile {
public:
    virtual ~ByteFile() = default;
    // Up to `count` bytes; 0 at the end; nothing on a failure, with the
    // system's reason in error().
    [[nodiscard]] virtual std::optional<std::size_t> read(std::uint8_t* buffer,
                                                          std::size_t count) = 0;
    // The size the file system gives, 0 when it gives none (a pipe, /proc).
    [[nodiscard]] virtual std::uint64_t sizeHint() const = 0;
    [[nodiscard]] virtual const std::string& error() const = 0;
};

// Opens a file for reading; nothing on failure, with the system's reason in `error`.
[[nodiscard]] std::unique_ptr<ByteFile> openByteFile(const std::filesystem::path& path,
                                                     std::string& error);
// Standard input, for tools that read a pipe.
[[nodiscard]] std::unique_ptr<ByteFile> standardInput();

// Bytes already in memory, read in pieces of at most `piece` bytes (so tests
// and the fuzzer see every way a read can split).
class MemoryByteFile final : public ByteFile {
public:
    explicit MemoryByteFile(std::span<const std::uint8_t> bytes, std::size_t piece = SIZE_MAX)
        : m_bytes(bytes), m_piece(piece) {}
    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override;
    std::uint64_t sizeHint() const override { return m_bytes.size(); }
    const std::string& error() const override { return m_error; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_piece;
    std::string m_error;
};

} // namespace torvex
