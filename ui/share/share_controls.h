#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "link/shared_state.h"
#include "mqtt/broker_client.h"
#include "mqtt/flight_publisher.h"
#include "mqtt/tick_collector.h"
#include "ui/share/publish_dialog.h"

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace torvex {

// Sharing the flight over an MQTT broker from the window: the items in the
// port panel's menu, the dialog, the running publisher, and the broker's
// state in the status bar. The receive tick reads through its collector;
// nothing of it runs or costs a tick while nothing is published.
class ShareControls : public QObject {
    Q_OBJECT
public:
    // Shows a text in the status bar (empty: the panel's own text again).
    using StatusShow = std::function<void(const QString& text, const QString& detail)>;
    // Asks for a password the file does not keep; nullopt is a cancel.
    using PasswordAsk = std::function<std::optional<std::string>(const QString& prompt)>;

    ShareControls(const LinkState& state, RxSink& windowSink, QMenu* menu,
                  std::filesystem::path passwordFile, QWidget* dialogParent, StatusShow show);
    ~ShareControls() override;

    // The receive pipeline's sink and the tick source's tap.
    [[nodiscard]] RxSink& sink() { return m_collector; }
    [[nodiscard]] LinkTap& tap() { return m_collector; }
    [[nodiscard]] bool publishing() const { return m_publisher != nullptr; }

    // Publishes what the tick took and decoded, and shows a change of the
    // broker's state once. Called after every receive tick.
    void afterTick(bool flightNames);

    void openDialog();
    // Starts publishing; false with the reason when the setup cannot work.
    bool start(const PublishSetup& setup, QString* problem = nullptr);
    void stop();

    void load(const TorvexSettings& settings);
    void save(TorvexSettings& settings) const;

    void setPasswordAsk(PasswordAsk ask) { m_askPassword = std::move(ask); }
    void setTimeOf(FlightPublisher::TimeOf timeOf) { m_timeOf = std::move(timeOf); }
    // The dialog as the menu shows it; tests fill it and press its buttons.
    [[nodiscard]] PublishDialog* dialog() const { return m_dialog; }
    [[nodiscard]] const BrokerClient* client() const { return m_client.get(); }
    [[nodiscard]] QString statusText() const { return m_lastText; }

private:
    void showBrokerState();
    void updateMenu();

    const LinkState& m_state;
    TickCollector m_collector;
    std::filesystem::path m_passwordFile;
    StatusShow m_show;
    PasswordAsk m_askPassword;
    FlightPublisher::TimeOf m_timeOf;
    PublishSetup m_setup; // the last one chosen; its password is never kept here
    PublishDialog* m_dialog = nullptr;
    QAction* m_startItem = nullptr;
    QAction* m_stopItem = nullptr;
    QTimer* m_stateTimer = nullptr;
    static constexpr int kStateLookMs = 250;
    std::unique_ptr<BrokerClient> m_client;
    std::unique_ptr<FlightPublisher> m_publisher;
    std::uint64_t m_shownChanges = 0;
    QString m_lastText;
    FrameDefs m_announcedFrames;
    Channels m_announcedChannels;
    bool m_announcedFlightNames = false;
};

} // namespace torvex
