#pragma once

#include <QGroupBox>
#include <QLabel>

#include "serial/port_settings_text.h"
#include "ui/window/port_name_box.h"

class QComboBox;
class QRadioButton;

namespace torvex {

// The label "端口号": a click starts the port scan.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// "基本设置": the receive format and the six serial selections.
class SerialSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit SerialSettingsGroup(QWidget* parent = nullptr);

    [[nodiscard]] PortSettingsTexts texts() const;
    // All six while the port is closed, except that the five line settings
    // stay greyed while the port name is a network link.
    void setSettingsEnabled(bool enabled);

    QRadioButton* rdb_commrx1hex;
    QRadioButton* rdb_commrx1chr;
    ClickableLabel* lbl12;
    PortNameBox* cbb_comname;
    QComboBox* cbb_baudrate;
    QComboBox* tcomcbb_databits;
    QComboBox* tcomcbb_stopbits;
    QComboBox* tcomcbb_parity;
    QComboBox* tcomcbb_folowcontrol;

private:
    void showLineSettingsState();

    bool m_settingsEnabled = true;
};

} // namespace torvex
