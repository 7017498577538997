#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

namespace torvex {

// StatusBar1: seven panels of fixed width.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 7;
    static constexpr int kRx = 0, kTx = 1, kRe = 2, kTemp = 3, kVoltage = 4, kPort = 5, kHint = 6;

    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    [[nodiscard]] QString panelText(int panel) const;

private:
    std::array<QLabel*, kPanelCount> m_panels{};
};

} // namespace torvex
