#pragma once
// Counts the paint events a widget receives, from the moment it is made.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace torvex::testing {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace torvex::testing
