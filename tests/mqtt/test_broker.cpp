/*
 * Runs mosquitto as a child process for tests, along with the process, port and polling helpers
 * this needs. start() writes the configuration, spawns the broker and polls until the port answers
 * or the child has ended, and takes a new port after a failed attempt. m_pid holds the state:
 * above 0 while there is a child to reap, -1 otherwise, so the code that reaps the broker also
 * resets it. The folder lasts from constructor to destructor, and the port outlives stop() and
 * kill(), so a restarted broker normally comes back at the same address with the same keys and
 * passwords.
 */
#include "tests/mqtt/test_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <pwd.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

// POSIX leaves it to the program to declare this; spawn() passes it on so that children inherit
// the environment.
extern char** environ;

namespace torvex::testing {

namespace {

constexpr const char* kBroker = "/usr/sbin/mosquitto";
constexpr const char* kPasswd = "/usr/bin/mosquitto_passwd";
constexpr const char* kOpenssl = "/usr/bin/openssl";

bool canConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Starts a program without waiting for it; the caller must reap the returned pid. argv[0] has to
// be a path, because posix_spawn does not search PATH.
pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the call.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is silenced; standard error stays, so the broker's warnings show up in
    // the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The error is the return value, not errno. Some systems report a program that cannot be
    // executed as a child exiting with 127 instead.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

int runProgram(const std::vector<std::string>& argv) {
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the system choose, and getsockname tells which port it chose. Once the
// socket is closed another process may take the port, which is why start() retries.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool waitUntil(const std::function<bool()>& condition, int seconds) {
    // The steady clock keeps the limit right when the wall clock is adjusted. The condition is
    // tested before the time, so it runs at least once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TestBroker::TestBroker(TestBrokerOptions options) : m_options(std::move(options)) {
    std::random_device random;
    // Process id and random number together keep parallel test programs and several brokers in one
    // program out of each other's folders.
    m_folder = std::filesystem::temp_directory_path() /
               ("torvex-broker-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(m_folder);
}

TestBroker::~TestBroker() {
    // The broker has to be gone before its folder is removed; the error_code overload then keeps a
    // failed removal from throwing out of a destructor.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool TestBroker::available(const TestBrokerOptions& options) {
    const auto has = [](const char* path) { return ::access(path, X_OK) == 0; };
    // mosquitto_passwd is required only with a password and openssl only with TLS, so a plain test
    // can run without them.
    return has(kBroker) && (options.password.empty() || has(kPasswd)) && (!options.tls || has(kOpenssl));
}

std::string TestBroker::url() const {
    return std::string(m_options.tls ? "mqtts://" : "mqtt://") + "127.0.0.1:" + std::to_string(m_port);
}

bool TestBroker::makeCertificates() {
    const std::string f = m_folder.string() + "/";
    // Makes a self-signed certificate and its key. -nodes leaves the key unencrypted, so no step
    // stops to ask for a passphrase.
    const auto ca = [&](const std::string& name) {
        return runProgram({kOpenssl, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", f + name + ".key",
                           "-out", f + name + ".crt", "-days", "2", "-subj", "/CN=Torvex test " + name}) == 0;
    };
    if (!ca("ca") || !ca("other-ca"))
        return false;
    {
        // The inner scope closes the file before openssl reads it. A client that checks the
        // certificate against an IP address looks for it in this extension, not in the common
        // name.
        std::ofstream ext(f + "server.ext");
        ext << "subjectAltName=IP:127.0.0.1\n";
    }
    // First a key and a signing request, then a certificate signed by ca; other-ca has no part in
    // it.
    return runProgram({kOpenssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", f + "server.key", "-out", f + "server.csr", "-subj",
                       "/CN=127.0.0.1"}) == 0 &&
           runProgram({kOpenssl, "x509", "-req", "-in", f + "server.csr", "-CA", f + "ca.crt",
                       "-CAkey", f + "ca.key", "-CAcreateserial", "-out", f + "server.crt", "-days",
                       "2", "-extfile", f + "server.ext"}) == 0;
}

bool TestBroker::writeConfig() {
    // Existing files are reused, so after a restart a client that loaded the CA earlier still
    // trusts the broker.
    if (m_options.tls && !std::filesystem::exists(m_folder / "server.crt") && !makeCertificates())
        return false;
    const std::string f = m_folder.string() + "/";
    if (!m_options.password.empty() && !std::filesystem::exists(m_folder / "passwords") &&
        runProgram({kPasswd, "-b", "-c", f + "passwords", m_options.user, m_options.password}) != 0)
        return false;
    // The port is 0 before the first start and after a failed attempt; otherwise the earlier one
    // is kept.
    if (m_port == 0)
        m_port = freeLoopbackPort();
    std::ofstream config(m_folder / "mosquitto.conf");
    // Started as root, the broker would become the user "mosquitto", who
    // cannot read this folder's keys: it stays who started it.
    const passwd* self = ::getpwuid(::getuid());
    if (self)
        config << "user " << self->pw_name << "\n";
    config << "per_listener_settings false\n"
           << "persistence false\n"
           << "log_dest stderr\nlog_type error\nlog_type warning\n"
           << "listener " << m_port << " 127.0.0.1\n";
    if (m_options.password.empty())
        config << "allow_anonymous true\n";
    else
        config << "allow_anonymous false\npassword_file " << f << "passwords\n";
    if (m_options.tls)
        config << "cafile " << f << "ca.crt\ncertfile " << f << "server.crt\nkeyfile " << f
               << "server.key\n";
    return static_cast<bool>(config);
}

bool TestBroker::start() {
    if (running())
        return true;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!writeConfig())
            return false;
        m_pid = spawn({kBroker, "-c", (m_folder / "mosquitto.conf").string()});
        if (m_pid < 0)
            return false;
        // The wait ends on either outcome: the child has exited, or the port answers. Checking for
        // the exit first avoids waiting out the whole limit for a broker that is already dead.
        const bool up = waitUntil([&] {
            int status = 0;
            // With WNOHANG this returns 0 while the child runs. When it returns the pid the child
            // is reaped, and m_pid must be forgotten before the system reuses it.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1; // ended: the port was taken meanwhile
                return true;
            }
            return canConnect(m_port);
        });
        // `up` is also true when the child ended, so m_pid has to tell the two apart.
        if (up && m_pid > 0)
            return true;
        // Still running but not answering within the limit: end it before another is started.
        if (m_pid > 0)
            kill();
        m_port = 0; // try another port
    }
    return false;
}

void TestBroker::stop() {
    // Besides making a second call harmless, this guard matters because kill() with pid -1 would
    // signal every process the user may signal.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void TestBroker::kill() {
    // The same guard as in stop(). SIGKILL cannot be caught, so the broker gets no chance to say
    // goodbye to its clients.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace torvex::testing
