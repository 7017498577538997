#pragma once
// The port list cbb_comname: the twenty fixed entries, then the serial
// devices present right now. The devices are read again before the list
// opens and before a scan, so an adapter plugged in meanwhile is offered.

#include <QObject>
#include <string>
#include <vector>

#include "serial/port_discovery.h"
#include "ui/window/port_name_box.h"

namespace torvex {

class SerialSession;

class PortList : public QObject {
    Q_OBJECT
public:
    PortList(PortNameBox* box, SerialSession& session, QObject* parent = nullptr);

    // Where devices are looked for; tests give folders of their own.
    void setDeviceFolders(DeviceFolders folders) { m_folders = std::move(folders); }

    // Reads the present devices into the list after the fixed entries and
    // hands the whole list to the session's scan. The text shown stays.
    void refresh();

    // Positions below this are the fixed entries, the same on every machine.
    [[nodiscard]] int fixedCount() const { return static_cast<int>(m_fixed.size()); }

private:
    PortNameBox* m_box;
    SerialSession& m_session;
    std::vector<std::string> m_fixed;
    DeviceFolders m_folders;
};

} // namespace torvex
