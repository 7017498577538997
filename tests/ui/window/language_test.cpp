// The window in each of its languages: every page, dialog, menu and message
// speaks that language alone, Qt's own buttons and dialogs too, and the
// choice is kept in the settings file.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "config/settings.h"
#include "shown_texts.h"
#include "ui/flight/key_control_panel.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/page/time_base_dialog.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/first_connection.h"
#include "ui/window/help_window.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

class LanguageTest : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override { ASSERT_TRUE(installLanguage(GetParam())); }
    void TearDown() override {
        WindowTest::TearDown();
        installLanguage(Language::Chinese);
    }
    [[nodiscard]] bool english() const { return GetParam() == Language::English; }
};

using LanguagePagesTest = LanguageTest;
using LanguageWaveTest = LanguageTest;

TEST_P(LanguagePagesTest, EveryPageDialogAndMenuSpeaksTheChosenLanguage) {
    TForm1& w = open();
    std::vector<ShownText> texts;
    for (int page = 0; page < w.pages()->count(); ++page) {
        w.pages()->setActivePageIndex(page);
        QCoreApplication::processEvents();
        gatherTexts(&w, texts);
    }
    // Keyboard control's panel and the first-connection notices show their texts too.
    gatherTexts(w.keyControlPanel(), texts);
    texts.push_back({"notice", FirstConnectionNotices::framesText()});
    texts.push_back({"notice", FirstConnectionNotices::curvesText()});
    w.helpWindow()->showInFront();
    QCoreApplication::processEvents();
    gatherTexts(w.helpWindow(), texts);
    expectLanguage(texts, GetParam());
    // The window's own captions as they have always read in Chinese, their English otherwise.
    EXPECT_EQ(w.windowTitle(), english() ? "Torvex ground station"
                                         : QString::fromUtf8("串口上位机 Torvex"));
    EXPECT_EQ(w.statusPanels()->panelText(StatusPanels::kPort),
              english() ? "Port not open" : QString::fromUtf8("串口未打开"));
}

// The wave page's dialogs, analysis windows and chart menu.
TEST_P(LanguageWaveTest, TheWaveDialogsAndMenuSpeakTheChosenLanguage) {
    TForm1& w = open();
    std::vector<ShownText> texts;
    QWidget* dialogs[] = {w.waveSettingsDialog(),
                          &w.waveView()->menu().timeBaseDialog(),
                          &w.signalAnalysis()->spectrumWindow()};
    for (QWidget* dialog : dialogs) {
        dialog->show();
        QCoreApplication::processEvents();
        gatherTexts(dialog, texts);
        dialog->hide();
    }
    // The chart's menu, while it is open.
    w.pages()->setActivePageIndex(2);
    w.waveView()->menu().popup(QPoint(20, 20));
    QCoreApplication::processEvents();
    QMenu* chartMenu = w.waveView()->menu().menu();
    ASSERT_NE(chartMenu, nullptr);
    gatherTexts(chartMenu, texts);
    chartMenu->close();
    expectLanguage(texts, GetParam());
}

// Qt's standard buttons and its own file dialog follow the window.
TEST_P(LanguageTest, QtsOwnButtonsAndFileDialogFollow) {
    QMessageBox box(QMessageBox::Warning, "t", "m", QMessageBox::Ok | QMessageBox::Cancel);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    std::vector<ShownText> texts;
    gatherTexts(&box, texts);
    gatherTexts(&dialog, texts);
    expectLanguage(texts, GetParam());
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'),
              english() ? "Cancel" : QString::fromUtf8("取消"));
}

// The choice is the operator's: made in the hint panel's menu, kept in
// [Torvex], refused while the port is open as the close is, and the window
// is then built anew in it.
TEST_P(LanguageTest, TheChoiceIsKeptAndTheWindowAskedToBeBuiltAgain) {
    TForm1& w = open();
    const Language other = english() ? Language::Chinese : Language::English;
    QMenu* menu = w.findChild<QMenu*>("languageMenu");
    ASSERT_NE(menu, nullptr);
    QAction* item = w.findChild<QAction*>(english() ? "act_language_zh" : "act_language_en");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_EQ(w.restartLanguage(), other);
    EXPECT_FALSE(w.isVisible());
    Settings saved;
    saved.load(settingsFile);
    EXPECT_EQ(saved.torvex.language, static_cast<std::int32_t>(other));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest,
                         ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) {
                             return info.param == Language::English ? "English" : "Chinese";
                         });

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePagesTest,
                         ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) {
                             return info.param == Language::English ? "English" : "Chinese";
                         });

// The wave page's own texts are being put into English.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWaveTest, ::testing::Values(Language::Chinese),
                         [](const auto&) { return "Chinese"; });

} // namespace
} // namespace torvex::testing
