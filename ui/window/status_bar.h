#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>
#include <optional>

class QMenu;

namespace torvex {

// StatusBar1: seven panels of fixed width.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 7;
    static constexpr int kRx = 0, kTx = 1, kRe = 2, kTemp = 3, kVoltage = 4, kPort = 5, kHint = 6;

    explicit StatusPanels(QWidget* parent = nullptr);

    // A panel whose text does not fit shows the whole text in its tooltip;
    // `detail`, when given, is the tooltip instead.
    void setPanelText(int panel, const QString& text, const QString& detail = {});
    [[nodiscard]] QString panelText(int panel) const;
    // A tooltip of its own for the panel's present text; empty gives back
    // the whole text when it does not fit.
    void setPanelToolTip(int panel, const QString& text);
    [[nodiscard]] QString panelToolTip(int panel) const;
    // What a panel's tooltip says when it has no detail and its text fits:
    // where its functions are.
    void setPanelHint(int panel, const QString& text);
    // What a panel shows when the window opens.
    [[nodiscard]] static QString initialText(int panel);

    // A panel's context menu, made empty on first use; the window's parts add
    // their actions to it. A right click on the panel shows it.
    [[nodiscard]] QMenu* panelMenu(int panel);
    [[nodiscard]] QLabel* panelLabel(int panel) const;
    // The bar's height a panel needs for a line of its font in its frame.
    [[nodiscard]] int neededHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the status bar's own answer to a layout request depends on: where
    // the panels are and the heights it makes room for.
    struct PanelShape {
        QRect geometry;
        int minimumHintHeight = 0;
        int minimumHeight = 0;
        int maximumHeight = 0;
        bool operator==(const PanelShape&) const = default;
    };
    struct LayoutShape {
        int fontHeight = 0;
        std::array<PanelShape, kPanelCount> panels{};
        bool operator==(const LayoutShape&) const = default;
    };
    [[nodiscard]] LayoutShape layoutShape() const;
    // Gives the panels' row the room QStatusBar leaves above and below it
    // beyond what the bar's 19 pixels can spare.
    void tightenRoom();

    // Worked out when the tooltip is asked for: the counters change every
    // tick, and measuring their text each time would cost more than the rest
    // of the status bar.
    [[nodiscard]] QString toolTipFor(int panel) const;

    std::array<QLabel*, kPanelCount> m_panels{};
    std::array<QMenu*, kPanelCount> m_menus{};
    std::array<QString, kPanelCount> m_details{};
    std::array<QString, kPanelCount> m_hints{};
    std::optional<LayoutShape> m_laidOutShape;
};

} // namespace torvex
