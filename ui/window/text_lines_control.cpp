/*
 * Puts one shared checkable action and a line of counts into each menu that asks for them. The
 * action itself holds the on/off state, so the menus, setOn() and isOn() agree, and its toggled
 * signal is passed on as this object's own. The counts are read through a reference, so the reader
 * must outlive this object.
 */
#include "ui/window/text_lines_control.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include "link/frames.h"
#include "link/text_line_reader.h"

namespace torvex {

TextLinesControl::TextLinesControl(TextLineReader& reader, QObject* parent)
    : QObject(parent), m_reader(reader), m_toggle(new QAction(tr("接收文本行"), this)) {
    m_toggle->setObjectName("act_textlines");
    m_toggle->setCheckable(true);
    m_toggle->setToolTip(tr("把收到的字节也按文本行读取: 每行的数值画成一列波形"));
    connect(m_toggle, &QAction::toggled, this, &TextLinesControl::toggled);
}

bool TextLinesControl::isOn() const {
    return m_toggle->isChecked();
}

void TextLinesControl::setOn(bool on) {
    // setChecked() emits toggled only when the state really changes, so setting the present state
    // again notifies nobody.
    m_toggle->setChecked(on);
}

void TextLinesControl::addToPaneMenu(QPlainTextEdit& pane) {
    pane.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&pane, &QWidget::customContextMenuRequested, this, [this, &pane](const QPoint& at) {
        // Built anew at each right click and deleted on closing, taking its counts line with it;
        // the toggle belongs to this object and survives.
        QMenu* menu = pane.createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        addTo(*menu);
        menu->popup(pane.viewport()->mapToGlobal(at));
    });
}

void TextLinesControl::addTo(QMenu& menu) {
    menu.addAction(m_toggle);
    QAction* counts = menu.addAction(countsText());
    counts->setObjectName("act_textlines_counts");
    counts->setEnabled(false);
    connect(&menu, &QMenu::aboutToShow, counts, [this, counts] { counts->setText(countsText()); });
}

QString TextLinesControl::countsText() const {
    const TextLineCounts& counts = m_reader.counts();
    return tr("已读 %1 行, 跳过 %2 行")
        .arg(static_cast<qulonglong>(counts.lines))
        .arg(static_cast<qulonglong>(counts.skipped));
}

QString TextLinesControl::takeNote() {
    if (!m_reader.takeDroppedNote())
        return {};
    return tr("文本行的数值多于 %1 个: 多出的数值不画出。此提示只出现一次。").arg(kChannelCount);
}

} // namespace torvex
