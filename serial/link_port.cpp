/*
 * Forwards calls to the link that the last open picked. Only open() sets m_link and m_error; the
 * other methods go through m_link and answer for themselves while it is null.
 */
#include "serial/link_port.h"

#include "serial/link_name.h"

namespace torvex {

bool LinkPort::open(const PortSettings& settings) {
    // Must run before m_link changes, or the previous link would stay open, out of close()'s
    // reach.
    close();
    m_error.clear();
    const std::string scheme(linkScheme(settings.name));
    auto found = m_links.find(scheme);
    if (found == m_links.end()) {
        std::unique_ptr<SerialPort> made = m_maker(scheme);
        if (!made) {
            // Later writes are then refused instead of reaching the link of an earlier open.
            m_link = nullptr;
            m_error = "\"" + scheme + "://\" is no kind of link this program knows";
            return false;
        }
        found = m_links.emplace(scheme, std::move(made)).first;
    }
    m_link = found->second.get();
    return m_link->open(settings);
}

void LinkPort::close() {
    if (m_link)
        m_link->close();
}

WriteResult LinkPort::write(std::span<const std::uint8_t> bytes) {
    if (!m_link)
        return WriteResult::Refused;
    return m_link->write(bytes);
}

WriteResult LinkPort::writeLatest(std::span<const std::uint8_t> bytes) {
    if (!m_link)
        return WriteResult::Refused;
    return m_link->writeLatest(bytes);
}

std::string LinkPort::errorText() const {
    if (!m_error.empty() || !m_link)
        return m_error.empty() ? std::string("The port is not open") : m_error;
    return m_link->errorText();
}

OpenFailure LinkPort::openFailure() const {
    // Non-empty only after an unknown scheme, when there is no link to ask.
    if (!m_error.empty())
        return OpenFailure::BadName;
    return m_link ? m_link->openFailure() : OpenFailure::None;
}

} // namespace torvex
