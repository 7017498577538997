// Renders the frame and channel editor with sample tables to a PNG, the way
// the page " 高级收码" shows it: editor_screenshot <file.png>
#include <QApplication>
#include <QFont>
#include <QTextStream>

#include "serial/timer_control.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/panes/text_pane.h"
#include "ui/widgets/switch_led.h"

namespace {

// Timers that do nothing, as the editor needs a TimerControl to be built. They always read as
// disabled, so no commit ever looks pending here.
class IdleTimers : public torvex::TimerControl {
public:
    void setTimerEnabled(int, bool) override {}
    void setTimerInterval(int, int) override {}
    [[nodiscard]] bool timerEnabled(int) const override { return false; }
    [[nodiscard]] int timerInterval(int) const override { return 1000; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Checked after QApplication is built, since that takes Qt's own options such as -platform out
    // of argc and argv.
    if (argc < 2) {
        QTextStream(stderr) << "usage: editor_screenshot <file.png>\n";
        return 2;
    }
    // The window's font: Tahoma 8 pt, 11 pixels high, CJK from the fallback.
    if (!qEnvironmentVariableIsSet("EDITOR_SCREENSHOT_DEFAULT_FONT")) {
        QFont font(QStringLiteral("Tahoma"));
        font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
        font.setPixelSize(11);
        QApplication::setFont(font);
    }

    torvex::LinkState state;
    state.frames[0].Enabled = true;
    // One entry per item from the first on; -1 leaves the seventh list empty, and items after the
    // eighth keep their defaults.
    const int layout[] = {torvex::kUint8,
                          torvex::kInt16,
                          torvex::kUint16,
                          torvex::kInt32,
                          torvex::kFloat,
                          torvex::kFloat,
                          -1,
                          torvex::kUint16};
    for (std::size_t k = 0; k < std::size(layout); ++k)
        state.frames[0].ItemType[k] = layout[k];
    state.channels[0] = {0, 3, 1.0f};
    IdleTimers timers;
    torvex::FrameChannelEditor editor(state, timers);
    editor.initEditors();
    editor.dataPane()->insertAtCaret(QStringLiteral("1.5\r\n1.50000011920929\r\n-0.25\r\n"));
    editor.findChild<torvex::SwitchLed*>(QStringLiteral("swc_datashow"))->setActiveSilently(true);
    editor.show();
    // grab() draws the widget into a pixmap by itself, so no event loop has to run. A failed save,
    // for instance to an unwritable path, gives exit code 1.
    return editor.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
