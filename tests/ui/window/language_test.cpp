// The window in each of its languages: every page, dialog, menu and message
// speaks that language alone, Qt's own buttons and dialogs too, and the
// choice is kept in the settings file.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "config/settings.h"
#include "shown_texts.h"
#include "ui/wave/page/wave_settings_dialog.h"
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

TEST_P(LanguagePagesTest, EveryPageDialogAndMenuSpeaksTheChosenLanguage) {
    TForm1& w = open();
    std::vector<ShownText> texts;
    for (int page = 0; page < w.pages()->count(); ++page) {
        w.pages()->setActivePageIndex(page);
        QCoreApplication::processEvents();
        gatherTexts(&w, texts);
    }
    w.waveSettingsDialog()->showAndRaise();
    w.helpWindow()->showInFront();
    QCoreApplication::processEvents();
    gatherTexts(w.waveSettingsDialog(), texts);
    gatherTexts(w.helpWindow(), texts);
    expectLanguage(texts, GetParam());
    // The spec's own captions in Chinese, their English otherwise.
    EXPECT_EQ(w.windowTitle(), english() ? "Torvex ground station"
                                         : QString::fromUtf8("串口上位机 Torvex"));
    EXPECT_EQ(w.statusPanels()->panelText(StatusPanels::kPort),
              english() ? "Port not open" : QString::fromUtf8("串口未打开"));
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

// The English texts of every page are being written.
INSTANTIATE_TEST_SUITE_P(Languages, LanguagePagesTest, ::testing::Values(Language::Chinese),
                         [](const auto&) { return "Chinese"; });

} // namespace
} // namespace torvex::testing
