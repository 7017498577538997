// The window's language: the entries in the hint panel's menu, and the
// change, which builds the window anew in the other language (every text is
// made when its widget is), as a close and a start would, settings saved.

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include "serial/serial_session.h"
#include "ui/window/main_window.h"
#include "ui/window/status_bar.h"

namespace torvex {

void TForm1::buildLanguageMenu() {
    QMenu* hint = m_status->panelMenu(StatusPanels::kHint);
    // Named in both languages: the operator who cannot read the window's
    // present language still finds it.
    QMenu* menu = hint->addMenu(QString::fromUtf8("语言 / Language"));
    menu->setObjectName("languageMenu");
    auto* group = new QActionGroup(menu);
    for (const Language language : {Language::Chinese, Language::English}) {
        QAction* item = menu->addAction(languageName(language));
        item->setObjectName(language == Language::English ? "act_language_en"
                                                          : "act_language_zh");
        item->setCheckable(true);
        item->setChecked(language == m_language);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
    m_status->setPanelHint(StatusPanels::kHint, tr("右键单击：语言（Language）"));
}

void TForm1::chooseLanguage(Language language) {
    if (language == m_language)
        return;
    const Language before = m_language;
    m_language = language;
    m_restartLanguage = language;
    // As a close: refused while the port is open, saved when it goes ahead.
    if (!close()) {
        m_language = before;
        m_restartLanguage.reset();
        for (QAction* item : findChildren<QAction*>(QString(), Qt::FindChildrenRecursively))
            if (item->objectName().startsWith("act_language_"))
                item->setChecked(item->objectName() == (before == Language::English
                                                            ? "act_language_en"
                                                            : "act_language_zh"));
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace torvex
