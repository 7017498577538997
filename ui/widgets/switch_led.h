#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace torvex {

// A latching switch-button with a small LED under its bold caption. A click
// (or the space key while focused) flips the state and emits changed(); as a
// push button it does not latch, hides its LED and only emits clicked().
// clicked() is emitted for every user click in both modes.
class SwitchLed : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchLed(const QString& caption, QWidget* parent = nullptr);

    [[nodiscard]] bool isActive() const { return m_active; }
    // Emits changed() only when the state differs.
    void setActive(bool on);
    // Shows the state without telling anyone.
    void setActiveSilently(bool on);

    void setCaption(const QString& caption);
    [[nodiscard]] QString caption() const { return text(); }

    void setFaceColor(const QColor& color);
    [[nodiscard]] QColor faceColor() const { return m_faceColor; }

    void setPushButton(bool push);
    [[nodiscard]] bool isPushButton() const { return m_pushButton; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onClicked();
    [[nodiscard]] QFont fittedCaptionFont(double width) const;

    bool m_active = false;
    bool m_pushButton = false;
    QColor m_faceColor{0, 166, 173};
};

} // namespace torvex
