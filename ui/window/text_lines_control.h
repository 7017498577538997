#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace torvex {

class TextLineReader;

// The switch of the text-line receive mode: a checkable item "接收文本行"
// with the counts of lines read and skipped, in the advanced receive pane's
// menu and the chart's (wherever addTo() puts it). The mode is off until the
// operator or the settings file switches it on.
class TextLinesControl : public QObject {
    Q_OBJECT
public:
    TextLinesControl(TextLineReader& reader, QObject* parent = nullptr);

    [[nodiscard]] bool isOn() const;
    void setOn(bool on);
    [[nodiscard]] QAction* toggle() const { return m_toggle; }

    // The pane's own menu (copy, select all) with the mode's items below it.
    void addToPaneMenu(QPlainTextEdit& pane);
    // The mode's items at the end of `menu`, their counts fresh each time it opens.
    void addTo(QMenu& menu);

    // The once-only note of a line with more values than channels, when there is one to show.
    [[nodiscard]] QString takeNote();

signals:
    void toggled(bool on);

private:
    [[nodiscard]] QString countsText() const;

    TextLineReader& m_reader;
    QAction* m_toggle;
};

} // namespace torvex
