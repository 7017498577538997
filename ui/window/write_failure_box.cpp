/*
 * Keeps one box for successive runs of failures: its guarded pointer turns null when the box is
 * deleted, and that decides whether a report starts a new count or adds to the present one.
 */
#include "ui/window/write_failure_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace torvex {

void WriteFailureBox::report(const QString& message) {
    if (m_box) {
        ++m_runs;
        // The newest message replaces the earlier one, while m_since keeps the first run's time.
        m_box->setText(text(message));
        return;
    }
    m_runs = 1;
    m_since = QDateTime::currentDateTime();
    auto* box = new QMessageBox(QMessageBox::Warning, m_parent.windowTitle(), text(message),
                                QMessageBox::Ok, &m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setObjectName(QStringLiteral("writeFailureBox"));
    m_box = box;
    box->show();
}

QString WriteFailureBox::text(const QString& message) const {
    if (m_runs <= 1)
        return message;
    return message + QStringLiteral("\n\n") +
           QCoreApplication::translate("WriteFailureBox", "自 %1 起已有 %2 次写入失败。")
               .arg(m_since.toString(QStringLiteral("HH:mm:ss")))
               .arg(m_runs);
}

} // namespace torvex
