#pragma once
// What the receive tick needs of a serial port: whether it is open, how many
// bytes wait, and a read that takes them.

#include <cstddef>
#include <cstdint>

namespace torvex {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual std::int64_t bytesWaiting() = 0;
    // Copies up to `count` waiting bytes into `buffer`; returns how many it copied.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
};

} // namespace torvex
