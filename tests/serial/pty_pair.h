#pragma once
// A pseudo-terminal for tests: the port under test opens the slave side by
// its path, the test plays the device on the master side. The slave is put
// in raw mode at once and a handle to it is kept, so bytes written before the
// port opens wait in the line as they would on a real device.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace torvex::testing {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }

    // Writes every byte to the master side, waiting at most `limit` for room.
    bool writeMaster(const std::vector<std::uint8_t>& bytes,
                     std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Writes what the master side takes right now, without waiting; returns
    // how many bytes it took (0: the line is full).
    std::size_t writeMasterNow(const std::uint8_t* bytes, std::size_t count);
    // Reads from the master side until `count` bytes came or `limit` passed.
    [[nodiscard]] std::vector<std::uint8_t>
    readMaster(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Whatever the master side holds right now.
    [[nodiscard]] std::vector<std::uint8_t> readMasterNow();

    // The device goes away: the port's side sees a hang-up.
    void closeMaster();

    // The rate the line runs at, as the system reports it for the slave side.
    [[nodiscard]] std::int64_t lineRate() const;
    // The slave side's termios control and input flags (CRTSCTS, PARENB, IXON …).
    [[nodiscard]] unsigned controlFlags() const;
    [[nodiscard]] unsigned inputFlags() const;

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

} // namespace torvex::testing
