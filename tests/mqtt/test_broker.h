#pragma once
// A real mosquitto broker for tests: its own configuration in a temporary
// folder, on 127.0.0.1 at a free port, started and stopped (or killed) by
// the test. Optionally with a password file and with TLS from a test CA.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

namespace torvex::testing {

struct TestBrokerOptions {
    std::string user;     // with a password: anonymous logins are refused
    std::string password;
    bool tls = false;     // a TLS listener with a certificate for 127.0.0.1 signed by caFile()
};

class TestBroker {
public:
    explicit TestBroker(TestBrokerOptions options = {});
    ~TestBroker();
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    // Whether Debian's mosquitto and the tools the options need are here.
    [[nodiscard]] static bool available(const TestBrokerOptions& options = {});

    // Starts the broker and waits until it accepts connections.
    [[nodiscard]] bool start();
    void stop();  // SIGTERM, then wait
    void kill();  // SIGKILL, then wait: the broker vanishes mid-flight
    [[nodiscard]] bool running() const { return m_pid > 0; }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string url() const; // mqtt://127.0.0.1:PORT or mqtts://
    [[nodiscard]] std::filesystem::path folder() const { return m_folder; }
    [[nodiscard]] std::filesystem::path caFile() const { return m_folder / "ca.crt"; }
    // A CA that signed nothing the broker has.
    [[nodiscard]] std::filesystem::path otherCaFile() const { return m_folder / "other-ca.crt"; }

private:
    bool writeConfig();
    bool makeCertificates();

    TestBrokerOptions m_options;
    std::filesystem::path m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

// Runs a program with arguments, waits for it, returns its exit status (-1: not run).
int runProgram(const std::vector<std::string>& argv);
// A free TCP port on 127.0.0.1 (bound at 0 and released).
int freeLoopbackPort();
// Waits (up to a generous limit that only a broken setup reaches) until
// `condition` holds, running nothing else; true when it did.
bool waitUntil(const std::function<bool()>& condition, int seconds = 30);

} // namespace torvex::testing
