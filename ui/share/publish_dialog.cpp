/*
 * Builds the form for an MQTT publication and translates between its widgets and a PublishSetup.
 * setSetup fills the fields and setup reads them back, with topic checkbox i standing for bit i of
 * the topics mask in both directions. Pressing OK runs accept, which checks what setup returns and
 * closes the dialog only when every check passes; otherwise the reason stays visible under the
 * form, where problem reads it. No connection is made here: whoever opened the dialog listens for
 * its accepted signal and reads setup.
 */
#include "ui/share/publish_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mqtt/broker_url.h"

namespace torvex {

namespace {

// The position is the contract: index i is bit i of PublishSetup::topics, so "flight" at index 2
// is mask value 4. ShareControls::start tests the same bits, so reordering the names would publish
// other topics than those ticked. The name also ends up in the checkbox's object name.
constexpr const char* kTopicNames[PublishDialog::kTopicCount] = {"raw", "channels", "flight", "rc",
                                                                 "debug"};

} // namespace

PublishDialog::PublishDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PublishDialog");
    setWindowTitle(tr("发布到 MQTT"));
    auto* form = new QFormLayout;
    m_broker = new QLineEdit;
    m_broker->setObjectName("edt_mqttbroker");
    m_broker->setPlaceholderText("mqtt://127.0.0.1:1883");
    form->addRow(tr("服务器"), m_broker);
    m_station = new QLineEdit;
    m_station->setObjectName("edt_mqttstation");
    // Matches the upper length named in the station message of accept; forbidden characters can
    // still be typed and are caught there.
    m_station->setMaxLength(64);
    form->addRow(tr("站名"), m_station);
    m_user = new QLineEdit;
    m_user->setObjectName("edt_mqttuser");
    form->addRow(tr("用户名"), m_user);
    m_password = new QLineEdit;
    m_password->setObjectName("edt_mqttpassword");
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("密码"), m_password);
    m_keepPassword = new QCheckBox(tr("记住密码 (存于只有本用户可读的文件, 不存于 SETSAVE.INI)"));
    m_keepPassword->setObjectName("chk_mqttkeeppassword");
    form->addRow(QString(), m_keepPassword);

    auto* caRow = new QHBoxLayout;
    m_caFile = new QLineEdit;
    m_caFile->setObjectName("edt_mqttcafile");
    m_caFile->setPlaceholderText(tr("系统证书"));
    auto* browse = new QPushButton(tr("浏览..."));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("CA 证书"), m_caFile->text());
        // A cancelled file dialog returns an empty string, and the path already entered must
        // survive that.
        if (!file.isEmpty())
            m_caFile->setText(file);
    });
    caRow->addWidget(m_caFile);
    caRow->addWidget(browse);
    form->addRow(tr("CA 证书 (mqtts)"), caRow);
    m_noVerify = new QCheckBox(tr("不验证服务器证书"));
    m_noVerify->setObjectName("chk_mqttnoverify");
    form->addRow(QString(), m_noVerify);
    m_verifyWarning = new QLabel(tr("警告: 不验证证书时, 任何人都可以冒充服务器"));
    m_verifyWarning->setStyleSheet("color: #c00000");
    m_verifyWarning->setVisible(false);
    form->addRow(QString(), m_verifyWarning);
    connect(m_noVerify, &QCheckBox::toggled, this, &PublishDialog::showTlsWarning);

    auto* topics = new QHBoxLayout;
    for (int i = 0; i < kTopicCount; ++i) {
        m_topics[i] = new QCheckBox(QString::fromLatin1(kTopicNames[i]));
        m_topics[i]->setObjectName(QStringLiteral("chk_mqtt_%1").arg(kTopicNames[i]));
        topics->addWidget(m_topics[i]);
    }
    form->addRow(tr("发布"), topics);

    m_problem = new QLabel;
    m_problem->setObjectName("lbl_mqttproblem");
    m_problem->setStyleSheet("color: #c00000");
    m_problem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    // Runs last because it writes to all the widgets made above. The default mask of 31 ticks all
    // five topics.
    setSetup({});
}

void PublishDialog::showTlsWarning() {
    m_verifyWarning->setVisible(m_noVerify->isChecked());
}

// Also wipes the message of an earlier refused accept, so a reopened dialog starts without one.
// The warning is refreshed by hand because toggled is emitted only when the checkbox really
// changes.
void PublishDialog::setSetup(const PublishSetup& s) {
    m_broker->setText(QString::fromStdString(s.broker));
    m_station->setText(QString::fromStdString(s.station));
    m_user->setText(QString::fromStdString(s.user));
    m_password->setText(QString::fromStdString(s.password));
    m_keepPassword->setChecked(s.keepPassword);
    m_caFile->setText(QString::fromStdString(s.caFile));
    m_noVerify->setChecked(s.noVerify);
    for (int i = 0; i < kTopicCount; ++i)
        m_topics[i]->setChecked((s.topics >> i) & 1);
    m_problem->clear();
    showTlsWarning();
}

// Address, station and certificate path are trimmed, since pasted text often brings spaces along.
// User name and password are taken exactly as typed, because a space may belong to them.
PublishSetup PublishDialog::setup() const {
    PublishSetup s;
    s.broker = m_broker->text().trimmed().toStdString();
    s.station = m_station->text().trimmed().toStdString();
    s.user = m_user->text().toStdString();
    s.password = m_password->text().toStdString();
    s.keepPassword = m_keepPassword->isChecked();
    s.caFile = m_caFile->text().trimmed().toStdString();
    s.noVerify = m_noVerify->isChecked();
    // A fresh PublishSetup has all topics set, so the mask must be emptied before bits are added.
    // Raw and flight ticked then give 1 | 4 = 5.
    s.topics = 0;
    for (int i = 0; i < kTopicCount; ++i)
        s.topics |= m_topics[i]->isChecked() ? 1 << i : 0;
    return s;
}

QString PublishDialog::problem() const {
    return m_problem->text();
}

// The first failing check decides the message, and the dialog stays open because QDialog::accept
// is not reached. An address that carries a station name is refused, so that the name has one
// source, the station field.
void PublishDialog::accept() {
    const PublishSetup s = setup();
    std::string error;
    const auto url = parseBrokerUrl(s.broker, &error);
    if (!url)
        m_problem->setText(tr("服务器地址无效: %1").arg(QString::fromStdString(error)));
    else if (!url->station.empty())
        m_problem->setText(tr("服务器地址里不写站名; 站名写在\"站名\"里"));
    else if (!validStationName(s.station))
        m_problem->setText(tr("站名须为 1 到 64 个字符, 不含空格和 / + #"));
    else if (s.topics == 0)
        m_problem->setText(tr("至少选择一项发布内容"));
    else {
        m_problem->clear();
        QDialog::accept();
    }
}

} // namespace torvex
