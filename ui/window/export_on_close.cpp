/*
 * Decides whether a window may close while an export runs. allowsClose() agrees at once when the
 * exporter is idle, finishes the export when nobody can be asked, and otherwise offers three
 * choices. Waiting is done in two steps: allowsClose() refuses this close and sets a flag, and
 * exportEnded(), run by the exporter's csvFinished signal, finds the flag and closes the window.
 */
#include "ui/window/export_on_close.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "ui/wave/page/wave_export.h"

namespace torvex {

ExportOnClose::ExportOnClose(WaveExport& exporter, QWidget& window)
    : QObject(&window), m_export(exporter), m_window(window) {
    connect(&m_export, &WaveExport::csvFinished, this, &ExportOnClose::exportEnded);
}

bool ExportOnClose::allowsClose(bool operatorPresent) {
    if (!m_export.busy())
        return true;
    // With no operator a question would wait for an answer that never comes, so the notice goes to
    // stderr.
    if (!operatorPresent) {
        std::fprintf(stderr, "torvex: finishing the CSV export to %s before ending\n",
                     QDir::toNativeSeparators(m_export.path()).toLocal8Bit().constData());
        m_export.finish();
        return true;
    }
    QMessageBox box(QMessageBox::Question, m_window.windowTitle(),
                    QCoreApplication::translate("torvex::ExportOnClose", "正在导出 CSV（已完成 %1%）。\n"
                                      "等待导出完成后关闭窗口，还是停止导出并关闭？")
                        .arg(m_export.percentDone()),
                    QMessageBox::NoButton, &m_window);
    box.setObjectName(QStringLiteral("msg_exportonclose"));
    QPushButton* wait = box.addButton(QCoreApplication::translate("torvex::ExportOnClose", "等待完成"), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QCoreApplication::translate("torvex::ExportOnClose", "停止导出"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QCoreApplication::translate("torvex::ExportOnClose", "不关闭"), QMessageBox::RejectRole);
    box.setDefaultButton(wait);
    // Escape, or closing the box, counts as keeping the window open; neither ends the export.
    box.setEscapeButton(keep);
    // exec() runs its own event loop, so the export can end while the question is still open. That
    // is why busy() is asked again below: after such an end no further signal would come to close
    // the window.
    box.exec();
    if (box.clickedButton() == stop) {
        m_export.stop();
        return true;
    }
    if (box.clickedButton() != wait)
        return false;
    if (!m_export.busy())
        return true; // it ended while the question was open
    m_closeWhenDone = true;
    return false;
}

void ExportOnClose::exportEnded() {
    if (!m_closeWhenDone)
        return;
    // Cleared before the close is queued, so the end of a later export does not close the window
    // by itself.
    m_closeWhenDone = false;
    // After the export has told its result (a failure box is read first).
    QTimer::singleShot(0, &m_window, &QWidget::close);
}

} // namespace torvex
