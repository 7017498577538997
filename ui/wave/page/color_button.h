#pragma once
// A push button with a colour swatch; a click lets the user pick a colour.

#include <QPushButton>

#include <functional>

namespace torvex {

class ColorButton : public QPushButton {
    Q_OBJECT
public:
    // Returns the chosen colour, or an invalid QColor when the user cancels.
    using ColorPicker = std::function<QColor(const QColor& current, QWidget* parent)>;

    explicit ColorButton(const QString& text, QWidget* parent = nullptr);

    void setColor(int color); // 0x00BBGGRR
    [[nodiscard]] int color() const { return m_color; }
    void setColorPicker(ColorPicker picker) { m_picker = std::move(picker); }

private:
    void pickColor();

    int m_color = 0;
    ColorPicker m_picker;
};

} // namespace torvex
