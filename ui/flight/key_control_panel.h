#pragma once
// Beside the flight instruments while keyboard control is on: the nine
// channel values being sent (the RC bars show what the controller sends
// back, or the same values where the link has no RC frames), the keys that
// move them and the screen point the mouse is measured from.

#include <QGroupBox>
#include <array>

class QLabel;

namespace torvex {

class IntegerOutput;

class KeyControlPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kChannels = 9; // THROT, YAW, ROLL, PITCH, AUX1 … AUX5

    explicit KeyControlPanel(QWidget* parent = nullptr);

    void showSent(const std::array<int, kChannels>& values);
    // The mouse's origin in screen pixels: where it was when control began.
    void showOrigin(int x, int y);

    [[nodiscard]] int sent(int channel) const;
    [[nodiscard]] QString originText() const;

private:
    std::array<IntegerOutput*, kChannels> m_values{};
    QLabel* m_origin = nullptr;
};

} // namespace torvex
