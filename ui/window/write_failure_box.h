#pragma once
// The one box that says the line is not taking bytes. Each run of failed
// writes is reported once, but a far end that reads now and then ends a run
// with every write it takes: while the box of an earlier run is still open, a
// new run counts in it (how many, since when) instead of opening another.

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace torvex {

class WriteFailureBox {
public:
    explicit WriteFailureBox(QWidget& parent) : m_parent(parent) {}

    // Shows `message` for a new run of failed writes: in a new box that blocks
    // nothing, or in the open one, counted.
    void report(const QString& message);

    // The open box, if any, and the runs it tells of.
    [[nodiscard]] QMessageBox* box() const { return m_box.data(); }
    [[nodiscard]] int runs() const { return m_box ? m_runs : 0; }

private:
    [[nodiscard]] QString text(const QString& message) const;

    QWidget& m_parent;
    QPointer<QMessageBox> m_box;
    int m_runs = 0;
    QDateTime m_since;
};

} // namespace torvex
