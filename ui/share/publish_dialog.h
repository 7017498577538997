#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace torvex {

// What the operator asks to publish, and where.
struct PublishSetup {
    std::string broker;  // mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
    std::string station;
    std::string user;
    std::string password;     // in memory only
    bool keepPassword = false; // in the user's own 0600 file, never the settings file
    std::string caFile;       // empty: the system's certificates
    bool noVerify = false;    // the broker's certificate is not checked (explicit, shown)
    int topics = 31;          // 1 raw, 2 channels, 4 flight, 8 rc, 16 debug
};

// "发布到 MQTT": the broker, the station name, the login, TLS and the topics.
// It refuses to close with an address or a station name that cannot work
// and says why beside the fields.
class PublishDialog : public QDialog {
    Q_OBJECT
public:
    explicit PublishDialog(QWidget* parent = nullptr);

    void setSetup(const PublishSetup& setup);
    [[nodiscard]] PublishSetup setup() const;
    // The error the last accept was refused with; empty when none.
    [[nodiscard]] QString problem() const;

    void accept() override;

    static constexpr int kTopicCount = 5;

private:
    void showTlsWarning();

    QLineEdit* m_broker = nullptr;
    QLineEdit* m_station = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_keepPassword = nullptr;
    QLineEdit* m_caFile = nullptr;
    QCheckBox* m_noVerify = nullptr;
    QLabel* m_verifyWarning = nullptr;
    QCheckBox* m_topics[kTopicCount] = {};
    QLabel* m_problem = nullptr;
};

} // namespace torvex
