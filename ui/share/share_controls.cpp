/*
 * Runs one MQTT publication at a time, from the menu item to the status bar. The dialog's setup
 * goes to start, which settles the password, creates the broker client and a publisher on top of
 * it, and switches the collector on. From then on afterTick hands over what the collector gathered
 * in each receive tick, while a timer keeps looking at the broker's state between ticks. The
 * existence of m_publisher is what counts as publishing, and stop takes everything down in
 * reverse. All of this leaves the last setup, without its password, in m_setup for the dialog and
 * the settings.
 */
#include "ui/share/share_controls.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

#include "mqtt/password_file.h"

namespace torvex {

namespace {

// Compares just the fields that call for a new announcement; a frame differing elsewhere counts as
// unchanged.
bool sameLayout(const FrameDefs& a, const FrameDefs& b) {
    for (int k = 0; k < kCustomFrameCount; ++k)
        if (a[k].Enabled != b[k].Enabled || a[k].ItemType != b[k].ItemType)
            return false;
    return true;
}

bool sameChannels(const Channels& a, const Channels& b) {
    for (int n = 0; n < kChannelCount; ++n)
        if (a[n].SourceFrame != b[n].SourceFrame || a[n].SourceItem != b[n].SourceItem ||
            a[n].Scale != b[n].Scale)
            return false;
    return true;
}

} // namespace

// The link state is held by reference and read on every tick, so it must outlive this object. The
// collector is put in front of the window's sink, and the receive pipeline gets it through sink().
ShareControls::ShareControls(const LinkState& state, RxSink& windowSink, QMenu* menu,
                             std::filesystem::path passwordFile, QWidget* dialogParent,
                             StatusShow show)
    : QObject(dialogParent), m_state(state), m_collector(windowSink),
      m_passwordFile(std::move(passwordFile)), m_show(std::move(show)) {
    m_dialog = new PublishDialog(dialogParent);
    m_askPassword = [dialogParent](const QString& prompt) -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(dialogParent, tr("MQTT 密码"), prompt,
                                                   QLineEdit::Password, {}, &ok);
        // The flag separates a cancel from an empty password confirmed with OK; start gives up on
        // the first and goes on with the second.
        if (!ok)
            return std::nullopt;
        return text.toStdString();
    };
    menu->addSeparator();
    m_startItem = menu->addAction(tr("发布到 MQTT..."));
    m_startItem->setObjectName("act_mqttpublish");
    connect(m_startItem, &QAction::triggered, this, &ShareControls::openDialog);
    m_stopItem = menu->addAction(tr("停止发布"));
    m_stopItem->setObjectName("act_mqttstop");
    connect(m_stopItem, &QAction::triggered, this, &ShareControls::stop);
    // Emitted only after PublishDialog::accept has passed its checks. A failure with an empty
    // problem is a cancelled password prompt, which needs no message.
    connect(m_dialog, &QDialog::accepted, this, [this] {
        QString problem;
        if (!start(m_dialog->setup(), &problem) && !problem.isEmpty())
            m_show(problem, {});
    });
    // The broker's state is shown while the port is closed too, when no tick runs.
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(kStateLookMs);
    connect(m_stateTimer, &QTimer::timeout, this, [this] {
        if (publishing())
            showBrokerState();
    });
    updateMenu();
}

// The window's status bar and menu may be gone already: nothing is shown.
ShareControls::~ShareControls() {
    // The publisher was built on *m_client, so it has to go first. stop() is not used here because
    // it would call m_show and touch the menu items.
    m_publisher.reset();
    m_client.reset(); // says offline and disconnects on its own thread
}

void ShareControls::updateMenu() {
    m_stopItem->setEnabled(publishing());
    m_startItem->setText(publishing() ? tr("发布到 MQTT... (正在发布)") : tr("发布到 MQTT..."));
}

// The password field always opens empty; left that way, it makes start look in the password file
// and then ask.
void ShareControls::openDialog() {
    PublishSetup shown = m_setup;
    shown.password.clear();
    m_dialog->setSetup(shown);
    m_dialog->show();
    m_dialog->raise();
}

// An invalid setup is turned down before stop, so a running publication survives it. A cancelled
// password prompt comes later: the old publication has ended by then and the new setup is already
// remembered.
bool ShareControls::start(const PublishSetup& setup, QString* problem) {
    const auto url = parseBrokerUrl(setup.broker);
    if (!url || !validStationName(setup.station)) {
        if (problem)
            *problem = tr("MQTT: 服务器地址或站名无效");
        return false;
    }
    stop();
    m_setup = setup;
    m_setup.password.clear();
    // Passwords are filed under broker text and user name; load must look them up with the same
    // pair.
    const std::string brokerKey = url->brokerText();
    const PasswordFile kept(m_passwordFile);
    std::string password = setup.password;
    // The typed password wins, then the stored one, then the prompt. Without a user name the file
    // is neither read nor written.
    if (!setup.user.empty()) {
        if (password.empty()) {
            if (const auto stored = kept.find(brokerKey, setup.user))
                password = *stored;
            else if (const auto asked = m_askPassword(tr("%1 的密码").arg(QString::fromStdString(setup.user))))
                password = *asked;
            else
                return false; // cancelled
        }
        // Follows the lookup above, so a stored password still serves this session even when the
        // operator has just unticked keeping it. A failed store is reported but does not prevent
        // publishing.
        std::string error;
        if (setup.keepPassword && !kept.store(brokerKey, setup.user, password, &error))
            m_show(tr("密码未能保存: %1").arg(QString::fromStdString(error)), {});
        if (!setup.keepPassword && kept.find(brokerKey, setup.user))
            (void)kept.store(brokerKey, setup.user, {}); // the operator no longer wants it kept
    }

    BrokerOptions options;
    options.url = *url;
    options.user = setup.user;
    options.password = std::move(password);
    options.caFile = setup.caFile;
    options.verifyServer = !setup.noVerify;
    // A broker sends the will itself when a client vanishes without disconnecting. Using the same
    // message as the goodbye makes both endings look alike to subscribers.
    options.will = FlightPublisher::statusMessage(setup.station, false);
    options.goodbye = options.will;
    m_client = std::make_unique<BrokerClient>(std::move(options));
    // A mask of 5, for example, gives {true, false, true, false, false}: raw and flight.
    const int t = setup.topics;
    m_publisher = std::make_unique<FlightPublisher>(
        *m_client, setup.station,
        PublishChoice{(t & 1) != 0, (t & 2) != 0, (t & 4) != 0, (t & 8) != 0, (t & 16) != 0});
    m_publisher->setTimeOf(m_timeOf);
    // These copies are what afterTick compares against, so the first tick does not announce an
    // unchanged layout again.
    m_announcedFrames = m_state.frames;
    m_announcedChannels = m_state.channels;
    m_publisher->announce(m_state.frames, m_state.channels, m_announcedFlightNames);
    m_collector.setActive(true);
    m_shownChanges = 0;
    // An empty last text forces showBrokerState to show something even if the client's change
    // counter still equals 0.
    m_lastText.clear();
    showBrokerState();
    m_stateTimer->start();
    updateMenu();
    return true;
}

// Does nothing when idle, so start can call it unconditionally. The timer and the collector are
// stopped before the objects they serve disappear, and the empty text gives the status bar back to
// the panel.
void ShareControls::stop() {
    if (!publishing())
        return;
    m_stateTimer->stop();
    m_collector.setActive(false);
    m_publisher.reset();
    m_client.reset(); // says offline and disconnects on its own thread
    m_lastText.clear();
    m_show({}, {});
    updateMenu();
}

void ShareControls::afterTick(bool flightNames) {
    if (!publishing())
        return;
    // A changed layout is announced before the tick's data, so that receivers know the new layout
    // when its first values arrive.
    if (flightNames != m_announcedFlightNames || !sameLayout(m_announcedFrames, m_state.frames) ||
        !sameChannels(m_announcedChannels, m_state.channels)) {
        m_announcedFrames = m_state.frames;
        m_announcedChannels = m_state.channels;
        m_announcedFlightNames = flightNames;
        m_publisher->announce(m_state.frames, m_state.channels, flightNames);
    }
    m_publisher->setFlightNames(flightNames);
    m_publisher->tick(m_collector.raw(), m_collector.samples(), m_collector.debug(),
                      m_state.telemetry);
    // Emptied only after publishing; otherwise the next tick would send the same data again.
    m_collector.clear();
    showBrokerState();
}

// Called from every tick and from the timer, so it returns early unless the client's change
// counter moved or no text has been shown yet.
void ShareControls::showBrokerState() {
    const BrokerStatus status = m_client->status();
    if (status.changes == m_shownChanges && !m_lastText.isEmpty())
        return;
    m_shownChanges = status.changes;
    const QString where = QString::fromStdString(parseBrokerUrl(m_setup.broker)->brokerText());
    const QString station = QString::fromStdString(m_setup.station);
    QString text;
    switch (status.state) {
    case BrokerState::Connecting:
        text = tr("MQTT: 正在连接 %1").arg(where);
        break;
    case BrokerState::Connected:
        text = tr("MQTT: 正在发布 %1 (站名 %2)").arg(where, station);
        if (m_setup.noVerify && parseBrokerUrl(m_setup.broker)->tls)
            text += tr(" [未验证服务器证书]");
        break;
    case BrokerState::Unreachable:
        text = tr("MQTT: 无法连接服务器 %1, 稍后重试").arg(where);
        break;
    case BrokerState::LoginRefused:
        text = tr("MQTT: 服务器拒绝登录 (用户名或密码错误)");
        break;
    case BrokerState::TlsFailed:
        text = tr("MQTT: 服务器证书未通过验证, 未连接");
        break;
    case BrokerState::Lost:
        text = tr("MQTT: 与服务器的连接断开, 正在重连");
        break;
    }
    m_lastText = text;
    const BrokerCounts counts = m_client->counts();
    m_show(text, tr("%1\n%2\n丢弃的消息: %3")
                     .arg(text, QString::fromStdString(status.detail))
                     .arg(counts.dropped));
}

void ShareControls::load(const TorvexSettings& s) {
    m_setup.broker = s.mqttBroker;
    m_setup.station = s.mqttStation;
    m_setup.user = s.mqttUser;
    m_setup.caFile = s.mqttCaFile;
    m_setup.noVerify = s.mqttNoVerify;
    m_setup.topics = s.mqttTopics;
    // The settings hold no keep-password flag: it is derived from whether the password file has an
    // entry for this broker and user. save therefore leaves it out.
    const auto url = parseBrokerUrl(s.mqttBroker);
    m_setup.keepPassword =
        url && !s.mqttUser.empty() && PasswordFile(m_passwordFile).find(url->brokerText(), s.mqttUser);
}

void ShareControls::save(TorvexSettings& s) const {
    s.mqttBroker = m_setup.broker;
    s.mqttStation = m_setup.station;
    s.mqttUser = m_setup.user;
    s.mqttCaFile = m_setup.caFile;
    s.mqttNoVerify = m_setup.noVerify;
    s.mqttTopics = m_setup.topics;
}

} // namespace torvex
