#pragma once
// The texts a window shows, gathered from its widgets, their menus and
// tooltips, and the checks that they are in one language: in English no
// Chinese character, in Chinese no English phrase standing alone.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/window/language.h"

namespace torvex::testing {

struct ShownText {
    std::string where;
    QString text;
};

inline std::string nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? std::string(o->metaObject()->className())
                                     : o->objectName().toStdString();
}

inline QString plain(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

inline void gatherActions(const QList<QAction*>& actions, const std::string& where,
                          std::vector<ShownText>& out) {
    for (const QAction* action : actions) {
        const std::string at = where + "/" + nameOf(action);
        out.push_back({at, action->text().remove('&')});
        out.push_back({at + " tooltip", action->toolTip() == action->text().remove('&')
                                            ? QString()
                                            : action->toolTip()});
        if (const QMenu* sub = action->menu()) {
            out.push_back({at + " title", sub->title()});
            gatherActions(sub->actions(), at, out);
        }
    }
}

// Every text of `root` and its visible descendants (hidden ones too when
// `hiddenToo`: a menu's entries are read without opening it).
inline void gatherTexts(QWidget* root, std::vector<ShownText>& out) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const std::string at = nameOf(w);
        if (w->isWindow() && (w == root || w->isVisible()))
            out.push_back({at + " title", w->windowTitle()});
        out.push_back({at + " tooltip", plain(w->toolTip())});
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            out.push_back({at + " title", menu->title()});
            gatherActions(menu->actions(), at, out);
            continue;
        }
        if (!w->isVisibleTo(root) && w != root)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            out.push_back({at, plain(label->text())});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out.push_back({at, button->text().remove('&')});
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            out.push_back({at, group->title()});
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            out.push_back({at + " placeholder", edit->placeholderText()});
        else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out.push_back({at + " entry", list->itemText(i)});
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.push_back({at + " tab", tabs->tabText(i)});
        } else if (auto* text = qobject_cast<QTextEdit*>(w))
            out.push_back({at, text->toPlainText()});
        else if (auto* plainText = qobject_cast<QPlainTextEdit*>(w))
            out.push_back({at, plainText->toPlainText()});
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c)
                if (const auto* item = table->horizontalHeaderItem(c))
                    out.push_back({at + " header", item->text()});
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (const auto* item = table->item(r, c))
                        out.push_back({at + " cell", item->text()});
        }
        gatherActions(w->actions(), at, out);
    }
}

inline bool isChinese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F);
}

// Texts that stay as they are in both languages: the language entries name
// themselves.
inline bool languageNeutral(const QString& line) {
    return line == languageName(Language::Chinese) || line == languageName(Language::English) ||
           line == QString::fromUtf8("语言 / Language");
}

// A line of Chinese text may quote English (a command, an option, a platform
// message); a line without any Chinese character that reads as English words
// is English left in the Chinese window.
inline bool readsAsEnglish(const QString& line) {
    static const QRegularExpression phrase(QStringLiteral("\\b[A-Za-z][a-z]+[ ,]+[a-z]{2,}\\b"));
    static const QRegularExpression button(QStringLiteral(
        "^(OK|Cancel|Open|Save|Close|Yes|No|Apply|Help|Reset|Discard|Abort|Retry|Ignore)$"));
    if (std::any_of(line.begin(), line.end(), isChinese))
        return false;
    return phrase.match(line).hasMatch() || button.match(line.trimmed()).hasMatch();
}

inline void expectLanguage(const std::vector<ShownText>& texts, Language language) {
    for (const ShownText& shown : texts) {
        for (const QString& line : shown.text.split('\n')) {
            if (line.trimmed().isEmpty() || languageNeutral(line.trimmed()))
                continue;
            // The language entries' names may be quoted in either language.
            const QString rest = QString(line)
                                     .remove(QString::fromUtf8("语言 / Language"))
                                     .remove(languageName(Language::Chinese));
            if (language == Language::English)
                EXPECT_FALSE(std::any_of(rest.begin(), rest.end(), isChinese))
                    << shown.where << ": \"" << line.toStdString() << "\" is Chinese";
            else
                EXPECT_FALSE(readsAsEnglish(line))
                    << shown.where << ": \"" << line.toStdString() << "\" is English";
        }
    }
}

} // namespace torvex::testing
