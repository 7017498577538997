/*
 * Reads the present devices each time the port box is about to open, and gives the same result to
 * the box and to the session's scan list.
 */
#include "ui/window/port_list.h"

#include "serial/port_settings_text.h"
#include "serial/serial_session.h"

namespace torvex {

PortList::PortList(PortNameBox* box, SerialSession& session, QObject* parent)
    : QObject(parent), m_box(box), m_session(session), m_fixed(portListNames()) {
    connect(m_box, &PortNameBox::popupAboutToShow, this, &PortList::refresh);
}

void PortList::refresh() {
    const std::vector<std::string> present = presentSerialDevices(m_folders, m_fixed);
    // Kept aside because removing the selected entry changes the text the box shows.
    const QString shown = m_box->currentText();
    // Relies on the box having been filled with the same portListNames() entries as m_fixed, in
    // front.
    while (m_box->count() > fixedCount())
        m_box->removeItem(m_box->count() - 1);
    for (const std::string& name : present)
        m_box->addItem(QString::fromStdString(name));
    const int index = m_box->findText(shown, Qt::MatchExactly);
    if (index >= 0)
        m_box->setCurrentIndex(index);
    else
        m_box->setEditText(shown);

    std::vector<std::string> all = m_fixed;
    all.insert(all.end(), present.begin(), present.end());
    m_session.setPortList(std::move(all));
}

} // namespace torvex
