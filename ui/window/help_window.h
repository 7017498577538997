#pragma once

#include <QDialog>

class QTextEdit;

namespace torvex {

// TForm_help "帮助": the fixed help text, shown with F12.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window (or keeps it shown) and brings it to the front.
    void showInFront();

    // The last line names the settings file in use.
    void setSettingsFile(const QString& path);

private:
    void showText(const QString& text);

    QTextEdit* m_text = nullptr;
};

// The help text, plain text with line breaks.
[[nodiscard]] QString helpText();

} // namespace torvex
