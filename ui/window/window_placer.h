#pragma once
// The main window's dialogs and analysis windows (the wave settings, the
// help, the time axis, the spectrum …) open beside it, inside the available
// area of its screen, the first time each is shown. Message boxes and Qt's
// file dialogs centre themselves over the window as usual.

#include <QObject>
#include <QPointer>

class QWidget;

namespace torvex {

class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QWidget& main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool ours(const QWidget& window) const;
    QWidget& m_main;
};

} // namespace torvex
