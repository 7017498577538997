#pragma once
// Lays out a plain widget's children whenever it changes size, for pages
// whose contents are placed by hand.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace torvex {

class ResizeFollower : public QObject {
public:
    ResizeFollower(QWidget& watched, std::function<void()> layout)
        : QObject(&watched), m_layout(std::move(layout)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_layout();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_layout;
};

} // namespace torvex
