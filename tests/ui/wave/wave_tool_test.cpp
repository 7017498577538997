// A tool joins the wave page through WaveTool alone: its menu entry is in
// the chart's menu, its key reaches it, the page lists it for its settings.

#include <QKeyEvent>

#include "config/settings.h"
#include "ui/wave/page/wave_tool.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class CountingTool : public WaveTool {
public:
    using WaveTool::WaveTool;
    void addMenuEntries(QMenu& menu) override {
        QAction* entry = menu.addAction(QStringLiteral("Count"));
        entry->setObjectName(QStringLiteral("act_count"));
        connect(entry, &QAction::triggered, this, [this] { ++chosen; });
    }
    bool key(const QKeyEvent& event) override {
        if (event.key() != Qt::Key_F12)
            return false;
        ++keys;
        return true;
    }
    void apply(const TorvexSettings& settings) override { limit = settings.waveHistoryLimit; }
    void store(TorvexSettings& settings) const override { settings.waveHistoryLimit = limit; }

    int chosen = 0;
    int keys = 0;
    int limit = 0;
};

class WaveToolTest : public WaveFixture {};

TEST_F(WaveToolTest, AToolGivesItsMenuEntryKeyAndSettingsThroughThePage) {
    auto* tool = new CountingTool(view);
    ASSERT_FALSE(view.tools().empty());
    EXPECT_EQ(view.tools().back(), tool);

    chooseFromMenu("act_count");
    EXPECT_EQ(tool->chosen, 1);

    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    EXPECT_TRUE(view.analysisKey(f12));
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    EXPECT_FALSE(view.analysisKey(f8)); // a key no tool takes stays the window's
    EXPECT_EQ(tool->keys, 1);

    TorvexSettings settings;
    settings.waveHistoryLimit = 250000;
    for (WaveTool* each : view.tools())
        each->apply(settings);
    TorvexSettings stored;
    for (const WaveTool* each : view.tools())
        each->store(stored);
    EXPECT_EQ(stored.waveHistoryLimit, 250000);
}

} // namespace
} // namespace torvex::test
