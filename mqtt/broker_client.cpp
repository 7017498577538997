/*
 * Keeps one MQTT connection going on a detached thread and exchanges messages with its callers
 * through bounded queues. The thread executes run(), which repeats session() with growing pauses;
 * session() polls the socket and a wake pipe, drives the mosquitto loop functions and drains the
 * outgoing queue. The library's callbacks fire on that same thread and record connects, refusals
 * and incoming messages. Callers touch only the shared Core, under its mutex, and fetch status,
 * counts and received messages by asking. Once the constructor has started the thread, only the
 * thread uses the mosquitto handle.
 */
#include "mqtt/broker_client.h"

#include <fcntl.h>
#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace torvex {

namespace {

using namespace std::chrono_literals;

constexpr int kKeepAliveSeconds = 20;
constexpr auto kFirstBackoff = 500ms;
constexpr auto kLongestBackoff = 8s;
constexpr auto kGoodbyeTime = 1s;  // for the last message at a clean stop
// Longer than kGoodbyeTime, so that a stop during a live connection leaves the goodbye its full
// time before the destructor returns.
constexpr auto kStopWait = 2s;     // what the destructor waits before it leaves the thread alone

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

bool isFailure(BrokerState state) {
    return state != BrokerState::Connecting && state != BrokerState::Connected;
}

} // namespace

std::string brokerErrorText(int code) {
    if (code == MOSQ_ERR_ERRNO)
        return mosquitto_strerror(code) + std::string(": ") + std::strerror(errno);
    return mosquitto_strerror(code);
}

struct BrokerClient::Core {
    explicit Core(BrokerOptions o) : options(std::move(o)) {
        int fds[2] = {-1, -1};
        // If pipe() fails, both ends stay -1, which poll() ignores; the session loop then finds
        // new work at its one-second timeout or on socket activity. Non-blocking ends keep wake()
        // from stalling on a full pipe, where a wake is pending anyway, and let drainWake() stop
        // once the pipe is empty.
        if (::pipe(fds) == 0) {
            for (const int fd : fds) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
    }
    ~Core() {
        if (wakeRead >= 0)
            ::close(wakeRead);
        if (wakeWrite >= 0)
            ::close(wakeWrite);
    }

    void wake() const {
        if (wakeWrite >= 0) {
            const char byte = 1;
            [[maybe_unused]] const auto n = ::write(wakeWrite, &byte, 1);
        }
    }
    void drainWake() const {
        char buffer[64];
        while (wakeRead >= 0 && ::read(wakeRead, buffer, sizeof buffer) > 0) {
        }
    }

    // Under the lock.
    void setState(BrokerState state, std::string detail) {
        // A repeated state keeps its first detail and leaves changes alone, so changes counts real
        // transitions. Example: Connected, then Lost, then three unreachable retries adds one to
        // changes, and the state stays Lost.
        if (status.state == state)
            return;
        // A broker that stays away after a lost connection is still the
        // same trouble: one message, not one per attempt.
        if (isFailure(status.state) && state == BrokerState::Unreachable)
            return;
        status.state = state;
        status.detail = std::move(detail);
        ++status.changes;
    }

    void run(mosquitto* mosq);
    bool session(mosquitto* mosq);
    void sendAnnouncements(mosquitto* mosq);
    bool drainOutgoing(mosquitto* mosq);
    void sayGoodbye(mosquitto* mosq);
    bool waitBackoff(std::chrono::milliseconds delay);

    const BrokerOptions options;
    int wakeRead = -1;
    int wakeWrite = -1;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool finished = false;
    bool ready = false; // the broker accepted the connection
    BrokerStatus status;
    BrokerCounts counts;
    std::deque<BrokerMessage> outgoing;
    std::vector<BrokerMessage> announcements; // in the order first set: status before layout
    std::deque<BrokerMessage> incoming;
    std::size_t incomingBytes = 0;
};

namespace {

// The fixed 32 makes even an empty message count against queueBytes. publish() adds this size and
// drainOutgoing() subtracts it again, so both must use the same formula or queuedBytes drifts.
std::size_t sizeOf(const BrokerMessage& message) {
    return message.topic.size() + message.payload.size() + 32;
}

int publishOne(mosquitto* mosq, const BrokerMessage& message) {
    mosquitto_property* properties = nullptr;
    // A seq of zero means none, and the message goes out without the property.
    if (message.seq != 0)
        mosquitto_property_add_string_pair(&properties, MQTT_PROP_USER_PROPERTY, "seq",
                                           std::to_string(message.seq).c_str());
    const int rc = mosquitto_publish_v5(mosq, nullptr, message.topic.c_str(),
                                        static_cast<int>(message.payload.size()),
                                        message.payload.data(), 0, message.retain, properties);
    mosquitto_property_free_all(&properties);
    return rc;
}

BrokerClient::Core& coreOf(void* object) {
    return *static_cast<BrokerClient::Core*>(object);
}

void onConnect(mosquitto* mosq, void* object, int rc, int, const mosquitto_property*) {
    BrokerClient::Core& core = coreOf(object);
    if (rc != 0) {
        std::lock_guard lock(core.mutex);
        // Both the MQTT 5 reason codes and the older CONNACK return codes are tested. LoginRefused
        // then survives the closing of this connection, because session() leaves that state alone.
        const bool login = rc == MQTT_RC_NOT_AUTHORIZED || rc == MQTT_RC_BAD_USERNAME_OR_PASSWORD ||
                           rc == CONNACK_REFUSED_BAD_USERNAME_PASSWORD ||
                           rc == CONNACK_REFUSED_NOT_AUTHORIZED;
        core.setState(login ? BrokerState::LoginRefused : BrokerState::Unreachable,
                      mosquitto_reason_string(rc));
        return;
    }
    // The client connects with a clean start, so the broker holds no subscriptions from before and
    // they are made again on each connect.
    for (const std::string& topic : core.options.subscriptions)
        mosquitto_subscribe_v5(mosq, nullptr, topic.c_str(), 0, 0, nullptr);
    // This takes the non-recursive mutex itself, so it must run outside the lock below. ready is
    // still false here, which keeps drainOutgoing() from sending queued messages ahead of the
    // announcements.
    core.sendAnnouncements(mosq);
    std::lock_guard lock(core.mutex);
    core.ready = true;
    ++core.counts.connects;
    core.setState(BrokerState::Connected, {});
}

void onDisconnect(mosquitto*, void* object, int, const mosquitto_property*) {
    BrokerClient::Core& core = coreOf(object);
    std::lock_guard lock(core.mutex);
    // The state stays as it was, so that session() can still tell from Connected that a working
    // connection was lost.
    core.ready = false;
}

void onMessage(mosquitto*, void* object, const mosquitto_message* m, const mosquitto_property* properties) {
    BrokerClient::Core& core = coreOf(object);
    BrokerMessage message;
    message.topic = m->topic ? m->topic : "";
    if (m->payload && m->payloadlen > 0)
        message.payload.assign(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
    message.retain = m->retain;
    char* name = nullptr;
    char* value = nullptr;
    bool skipFirst = false;
    // Each read starts at the property found last, and skipFirst moves it past that one; otherwise
    // the same pair would come back for ever. The strings belong to the caller, so they are freed
    // every round. With several seq pairs the last one wins.
    for (const mosquitto_property* p = properties;
         (p = mosquitto_property_read_string_pair(p, MQTT_PROP_USER_PROPERTY, &name, &value, skipFirst));
         skipFirst = true) {
        if (name && value && std::string_view(name) == "seq")
            message.seq = std::strtoull(value, nullptr, 10);
        std::free(name);
        std::free(value);
        name = value = nullptr;
    }
    std::lock_guard lock(core.mutex);
    const std::size_t size = sizeOf(message);
    // A full queue refuses the newest message and keeps the older ones until takeReceived()
    // empties it.
    if (core.incomingBytes + size > core.options.queueBytes) {
        ++core.counts.receiveDropped;
        return;
    }
    core.incomingBytes += size;
    ++core.counts.received;
    core.incoming.push_back(std::move(message));
}

} // namespace

void BrokerClient::Core::sendAnnouncements(mosquitto* mosq) {
    std::vector<BrokerMessage> list;
    {
        std::lock_guard lock(mutex);
        list = announcements;
    }
    for (const BrokerMessage& message : list)
        publishOne(mosq, message);
}

// Hands queued messages to the library while its socket keeps up: the
// library then holds at most the one packet being written, and the backlog
// stays in our own bounded queue.
bool BrokerClient::Core::drainOutgoing(mosquitto* mosq) {
    while (!mosquitto_want_write(mosq)) {
        BrokerMessage message;
        {
            std::lock_guard lock(mutex);
            if (!ready || outgoing.empty())
                return true;
            message = std::move(outgoing.front());
            outgoing.pop_front();
            counts.queuedBytes -= sizeOf(message);
            ++counts.published;
        }
        if (publishOne(mosq, message) != MOSQ_ERR_SUCCESS)
            return false;
    }
    return true;
}

// One connection, from the connect to its end; false when it never came up.
bool BrokerClient::Core::session(mosquitto* mosq) {
    const int rc = mosquitto_connect_bind_v5(mosq, options.url.host.c_str(), options.url.port,
                                             kKeepAliveSeconds, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
        std::lock_guard lock(mutex);
        setState(rc == MOSQ_ERR_TLS ? BrokerState::TlsFailed : BrokerState::Unreachable,
                 brokerErrorText(rc));
        return false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
        }
        pollfd fds[2] = {{mosquitto_socket(mosq), POLLIN, 0}, {wakeRead, POLLIN, 0}};
        // POLLOUT is asked for only while the library has bytes to write: an idle socket is nearly
        // always writable, and the loop would spin. The one-second timeout lets
        // mosquitto_loop_misc() look after the keep-alive even when nothing arrives.
        if (mosquitto_want_write(mosq))
            fds[0].events |= POLLOUT;
        ::poll(fds, 2, 1000);
        if (fds[1].revents)
            drainWake();
        int loop = MOSQ_ERR_SUCCESS;
        // Each later step runs only while loop is still a success, so the first error reaches the
        // block below. No lock may be held across these calls, because the callbacks take the
        // mutex.
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP))
            loop = mosquitto_loop_read(mosq, 1);
        if (loop == MOSQ_ERR_SUCCESS && mosquitto_want_write(mosq))
            loop = mosquitto_loop_write(mosq, 1);
        if (loop == MOSQ_ERR_SUCCESS)
            loop = mosquitto_loop_misc(mosq);
        if (loop == MOSQ_ERR_SUCCESS && !drainOutgoing(mosq))
            loop = MOSQ_ERR_CONN_LOST;
        if (loop != MOSQ_ERR_SUCCESS) {
            {
                std::lock_guard lock(mutex);
                // onDisconnect may already have cleared ready inside the failing loop call, so a
                // state of Connected also counts as having been up.
                const bool wasUp = ready || status.state == BrokerState::Connected;
                ready = false;
                if (wasUp)
                    setState(BrokerState::Lost, brokerErrorText(loop));
                else if (loop == MOSQ_ERR_TLS)
                    setState(BrokerState::TlsFailed, brokerErrorText(loop));
                else if (status.state != BrokerState::LoginRefused)
                    setState(BrokerState::Unreachable, brokerErrorText(loop));
            }
            // Outside the lock: the library calls back into onDisconnect.
            mosquitto_disconnect(mosq);
            return true;
        }
    }
    sayGoodbye(mosq);
    return true;
}

void BrokerClient::Core::sayGoodbye(mosquitto* mosq) {
    bool up = false;
    {
        std::lock_guard lock(mutex);
        up = ready;
    }
    if (up && options.goodbye)
        publishOne(mosq, *options.goodbye);
    const auto until = std::chrono::steady_clock::now() + kGoodbyeTime;
    while (up && mosquitto_want_write(mosq) && std::chrono::steady_clock::now() < until) {
        pollfd fd{mosquitto_socket(mosq), POLLOUT, 0};
        ::poll(&fd, 1, 50);
        if (mosquitto_loop_write(mosq, 1) != MOSQ_ERR_SUCCESS)
            break;
    }
    // A normal disconnect makes the broker discard the will, so the goodbye has to go out before
    // it. The extra write gives a DISCONNECT packet still held by the library one more try.
    mosquitto_disconnect_v5(mosq, MQTT_RC_NORMAL_DISCONNECTION, nullptr);
    mosquitto_loop_write(mosq, 1);
}

bool BrokerClient::Core::waitBackoff(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, delay, [this] { return stopping; });
}

void BrokerClient::Core::run(mosquitto* mosq) {
    auto backoff = std::chrono::milliseconds(kFirstBackoff);
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
        }
        std::uint64_t connectsBefore = 0;
        {
            std::lock_guard lock(mutex);
            connectsBefore = counts.connects;
        }
        session(mosq);
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
            // A session that reached Connected puts the pause back to the start. Failed attempts
            // wait 500 ms, then 1, 2, 4 and 8 s, and stay at 8 s; after a reset the next wait is
            // 500 ms again and the one behind it 1 s.
            if (counts.connects != connectsBefore)
                backoff = kFirstBackoff;
        }
        if (!waitBackoff(backoff))
            break;
        backoff = std::min<std::chrono::milliseconds>(backoff * 2, kLongestBackoff);
    }
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
}

BrokerClient::BrokerClient(BrokerOptions options) : m_core(std::make_shared<Core>(std::move(options))) {
    initLibrary();
    const BrokerOptions& o = m_core->options;
    mosquitto* mosq = mosquitto_new(o.clientId.empty() ? nullptr : o.clientId.c_str(), true, m_core.get());
    if (!mosq) {
        std::lock_guard lock(m_core->mutex);
        m_core->setState(BrokerState::Unreachable, "out of memory");
        // No thread will start, so finished is set here; otherwise the destructor would wait its
        // full two seconds for nothing.
        m_core->finished = true;
        return;
    }
    mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    if (!o.user.empty())
        mosquitto_username_pw_set(mosq, o.user.c_str(), o.password.empty() ? nullptr : o.password.c_str());
    if (o.url.tls) {
        if (!o.caFile.empty())
            mosquitto_tls_set(mosq, o.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        else
            mosquitto_int_option(mosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        if (!o.verifyServer) {
            mosquitto_tls_opts_set(mosq, 0 /* SSL_VERIFY_NONE */, nullptr, nullptr);
            mosquitto_tls_insecure_set(mosq, true);
        }
    }
    if (o.will)
        mosquitto_will_set_v5(mosq, o.will->topic.c_str(), static_cast<int>(o.will->payload.size()),
                              o.will->payload.data(), 1, o.will->retain, nullptr);
    mosquitto_connect_v5_callback_set(mosq, onConnect);
    mosquitto_disconnect_v5_callback_set(mosq, onDisconnect);
    mosquitto_message_v5_callback_set(mosq, onMessage);
    // The captured shared_ptr keeps the Core alive until mosquitto_destroy() is done; the handle
    // itself holds only a raw pointer to it.
    std::thread([core = m_core, mosq] {
        core->run(mosq);
        mosquitto_destroy(mosq);
    }).detach();
}

BrokerClient::~BrokerClient() {
    std::unique_lock lock(m_core->mutex);
    // The thread may be waiting in waitBackoff() or in poll(), and each needs its own signal: the
    // condition variable ends the first, the pipe the second.
    m_core->stopping = true;
    m_core->changed.notify_all();
    m_core->wake();
    // The thread owns its share of the core: when a connect hangs past
    // this wait, it ends on its own once the connect gives up.
    m_core->changed.wait_for(lock, kStopWait, [this] { return m_core->finished; });
}

bool BrokerClient::publish(BrokerMessage message) {
    const std::size_t size = sizeOf(message);
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_core->mutex);
        // A message that does not fit is refused and the queue stays as it is. With queueBytes at
        // 300 and messages of 142 bytes (topic 10, payload 100, plus 32), two are taken for 284;
        // the third would make 426 and counts as dropped.
        if (m_core->counts.queuedBytes + size > m_core->options.queueBytes) {
            ++m_core->counts.dropped;
            return false;
        }
        wasEmpty = m_core->outgoing.empty();
        m_core->counts.queuedBytes += size;
        m_core->outgoing.push_back(std::move(message));
    }
    // Only the step from empty to non-empty needs a wake: with messages already queued, the thread
    // has been woken or is waiting for the socket or the connection.
    if (wasEmpty)
        m_core->wake();
    return true;
}

void BrokerClient::setAnnouncement(BrokerMessage message) {
    message.retain = true;
    bool up = false;
    {
        std::lock_guard lock(m_core->mutex);
        auto& list = m_core->announcements;
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const BrokerMessage& m) { return m.topic == message.topic; });
        if (same != list.end())
            *same = message;
        else
            list.push_back(message);
        up = m_core->ready;
    }
    // Once connected, a changed announcement goes out at once too.
    if (up)
        publish(std::move(message));
}

BrokerStatus BrokerClient::status() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->status;
}

BrokerCounts BrokerClient::counts() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->counts;
}

std::vector<BrokerMessage> BrokerClient::takeReceived() {
    std::lock_guard lock(m_core->mutex);
    std::vector<BrokerMessage> out(std::make_move_iterator(m_core->incoming.begin()),
                                   std::make_move_iterator(m_core->incoming.end()));
    m_core->incoming.clear();
    // Without this reset onMessage() would go on counting the messages taken here and in the end
    // refuse new ones.
    m_core->incomingBytes = 0;
    return out;
}

} // namespace torvex
