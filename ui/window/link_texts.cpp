/*
 * Turns a message from the link's core into the window's language, one line at a time. A line that
 * fits one of the patterns is rebuilt from that pattern's translation and its captured parts;
 * another line is itself the key for the translation lookup. The lines are then joined again with
 * the breaks they came with.
 */
#include "ui/window/link_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace torvex {

namespace {

constexpr char kContext[] = "torvex::LinkTexts";

// Never called: it only shows the translation tools the core's fixed texts.
[[maybe_unused]] constexpr const char* kFixedTexts[] = {
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "打开串口"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "关闭串口"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "串口未打开!"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "无可用串口!"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "未找到串口适配器"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "权限不足"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "设备不存在"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "设备被占用"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "锁文件残留"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "设置不被支持"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "打开失败"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts", "串口设备已不在（已拔出，或另一端已关闭）"),
    QT_TRANSLATE_NOOP("torvex::LinkTexts",
                      "串口线路不再接收字节（流控制挡住了它，或设备不再读取）；"
                      "在它恢复之前不再排队发送"),
};

struct Pattern {
    const char* pattern; // a regular expression over the core's text
    const char* text;    // its translation's source, with %1, %2 for the captures
};

// The first match wins, and ^ and $ make a pattern cover the whole line. The number of capture
// groups must agree with the %1, %2 … markers in the text, and the wording must follow the core's
// exactly, or the line falls through to the plain lookup.
const Pattern kPatterns[] = {
    {"^已试过 (\\d+) 个端口，没有找到插入的串口适配器（USB 转串口：ttyUSB、ttyACM）。"
     "插上适配器后再点“端口号”。$",
     QT_TRANSLATE_NOOP("torvex::LinkTexts",
                       "已试过 %1 个端口，没有找到插入的串口适配器（USB 转串口：ttyUSB、ttyACM）。"
                       "插上适配器后再点“端口号”。")},
    {"^(.+) 是已结束的进程 (\\d+) 留下的锁文件，串口因此看似被占用，其实没有程序在用它。"
     "请以 root 删除它：sudo rm (.+)$",
     QT_TRANSLATE_NOOP("torvex::LinkTexts",
                       "%1 是已结束的进程 %2 留下的锁文件，串口因此看似被占用，其实没有程序在用它。"
                       "请以 root 删除它：sudo rm %3")},
};

} // namespace

QString linkText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    // Lines apart: an advice may carry the system's text on a line of its own.
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        bool matched = false;
        for (const Pattern& p : kPatterns) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString::fromUtf8(p.pattern)).match(line);
            if (!m.hasMatch())
                continue;
            QString shown = QCoreApplication::translate(kContext, p.text);
            // Group 0 is the whole match, so the captures start at 1. Each arg() fills the lowest
            // marker left: for "已试过 3 个端口…" the single capture "3" replaces %1.
            for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                shown = shown.arg(m.captured(i));
            line = shown;
            matched = true;
            break;
        }
        // translate() returns its source text when it finds no translation, which leaves an
        // unknown line unchanged.
        if (!matched)
            line = QCoreApplication::translate(kContext, line.toUtf8().constData());
    }
    return lines.join('\n');
}

} // namespace torvex
