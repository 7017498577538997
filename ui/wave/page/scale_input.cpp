#include "ui/wave/page/scale_input.h"

namespace torvex {

ScaleInput::ScaleInput(QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(QLocale::c()); // "." as the decimal separator everywhere
    setDecimals(2);
    // Zero and negative factors may be typed; applying turns them into 1.0.
    setRange(-1e9, 1e9);
    setSingleStep(0.1);
    setExactValue(1.0);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_setting)
            m_edited = true;
    });
}

void ScaleInput::setExactValue(double value) {
    m_setting = true;
    setValue(value);
    m_setting = false;
    m_exact = value;
    m_edited = false;
}

} // namespace torvex
