#pragma once

#include <QComboBox>

namespace torvex {

// The port list's combo box, which says when its list is about to open so
// that the present devices can be read first.
class PortNameBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void popupAboutToShow();
};

} // namespace torvex
