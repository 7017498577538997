/*
 * Keeps the controls of one send slot together and reports their changes as signals, while the
 * values stay in the widgets and are read and set through the accessors. textChanged and
 * autoSendToggled name neither slot nor value; sendClicked carries the slot.
 */
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace torvex {

// One send slot "发送N": its text, HEX/CHR choice, auto-send box, interval and button.
class SendSlotGroup : public QGroupBox {
    Q_OBJECT
public:
    // slot 1 … 6
    explicit SendSlotGroup(int slot, QWidget* parent = nullptr);

    [[nodiscard]] int slot() const { return m_slot; }
    // The widgets are children of the group: they live as long as it does, and callers must not
    // delete them.
    [[nodiscard]] QPlainTextEdit* memo() const { return m_memo; }
    [[nodiscard]] QRadioButton* hexButton() const { return m_hex; }
    [[nodiscard]] QRadioButton* chrButton() const { return m_chr; }
    [[nodiscard]] QCheckBox* autoSendBox() const { return m_autoSend; }
    [[nodiscard]] QLineEdit* intervalEdit() const { return m_interval; }
    [[nodiscard]] QPushButton* sendButton() const { return m_send; }

signals:
    void textChanged();
    void autoSendToggled();
    void sendClicked(int slot);

private:
    int m_slot;
    QPlainTextEdit* m_memo;
    QRadioButton* m_hex;
    QRadioButton* m_chr;
    QCheckBox* m_autoSend;
    QLineEdit* m_interval;
    QPushButton* m_send;
};

} // namespace torvex
