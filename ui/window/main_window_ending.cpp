// How the window ends when the desktop ends the program, whether its close
// saves, and the notices a start may need.

#include <QMessageBox>

#include "serial/serial_session.h"
#include "ui/window/main_window.h"
#include "ui/window/reconnect.h"

namespace torvex {

void TForm1::showNotice(const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TForm1::setSavesSettings(bool saves) {
    m_savesSettings = saves;
    const QString title = tr(kTitle);
    setWindowTitle(saves ? title : title + tr(" (设置不保存)"));
}

void TForm1::endByDesktop() {
    if (m_endedByDesktop)
        return;
    m_endedByDesktop = true;
    if (m_session->isOpen()) {
        m_reconnect->operatorToggled();
        m_session->close();
    }
    close();
}

} // namespace torvex
