#pragma once
// A full disk for this process, as the file-size limit makes one: writes past
// the limit fail (EFBIG) instead of raising SIGXFSZ. The old limit and signal
// handling come back at lift() or when it goes, also when a failed assertion
// leaves the test early, so no later test of the process meets a full disk.

#include <sys/resource.h>

#include <csignal>

namespace torvex::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        m_holding = true;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool applied() const { return m_applied; }

    void lift() {
        if (!m_holding)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
        m_holding = false;
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = SIG_DFL;
    bool m_applied = false;
    bool m_holding = false;
};

} // namespace torvex::testing
