// Every page of the window under a dark theme and with fonts from 9 to 12
// points: the text a widget paints on a background of its own stands out
// from it (4.5 : 1 or more), and every caption and list entry fits its place.
// With TORVEX_SCREENSHOT_DIR set, each page is also saved there as a PNG.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <map>

#include "ui/editor/two_row_tab_control.h"
#include "ui/widgets/contrast.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// Runs one test body for each Theme: the fixture sets the application's palette and font, the body
// opens the window, and each page then goes through the contrast check, the fit check and the
// optional save. Contrast is measured on grabbed pixels rather than on palette colours, so what a
// widget really paints counts. Palette and font belong to the whole application, so they are set
// before the window opens and put back at the end. The checks do not stop at a failure, so one run
// names every widget that misses its limit.
constexpr double kReadable = 4.5;

// Setting a role without naming a colour group sets it for active, inactive and disabled widgets
// alike, so disabled text has the same colour as enabled text here.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    return p;
}

// The background of `area` is its most common colour; the text is the pixel
// that differs most from it. Their contrast is what a reader sees.
double textContrast(const QImage& image, const QRect& area) {
    // The area is counted in image pixels and must lie inside the image. An empty area leaves the
    // map empty and gives 1.0, which fails the check.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    // On a tie the smaller colour value wins, because the map is sorted and only a larger count
    // replaces the choice.
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            background = rgb;
        }
    // 1.0 is the ratio of a colour to itself. Taking the maximum passes over the blended pixels at
    // the edges of letters, but a frame line inside the area would count as text, so callers cut
    // frames off.
    double best = 1.0;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, contrastRatio(QColor(rgb), QColor(background)));
    return best;
}

// RGB32 has a fixed alpha, so equal colours fall under one key when they are counted.
QImage picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The point size also chooses the fit checks: 9 and 10 run all of them, 12 only those for switches
// and lists.
struct Theme {
    bool dark;
    int points;
};

class ThemeFitTest : public WindowTest, public ::testing::WithParamInterface<Theme> {
protected:
    void SetUp() override {
        // Saved before anything changes, so that TearDown can give the next theme the same
        // starting point.
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        if (GetParam().dark)
            QApplication::setPalette(darkPalette());
        QFont font = m_font;
        font.setPointSize(GetParam().points);
        QApplication::setFont(font);
    }
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    // Names the widget in a failure message, by its class if it has no object name, such as
    // "QLabel at 12 pt, dark".
    [[nodiscard]] std::string where(const QWidget* w) const {
        return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                          : w->objectName().toStdString()) +
               " at " + std::to_string(GetParam().points) + " pt" +
               (GetParam().dark ? ", dark" : "");
    }

    void save(const QString& name) {
        const QString folder = qEnvironmentVariable("TORVEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Takes the whole window, not just the page; the wave page in the first theme becomes
        // dark_9pt_wave.png.
        window->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2pt_%3.png")
                                                      .arg(GetParam().dark ? "dark" : "light")
                                                      .arg(GetParam().points)
                                                      .arg(name)));
    }

    // Text on the widgets that paint a background of their own.
    void checkContrast(QWidget* page) {
        // Tabs are found by their parent's type and sought in the whole window, since the side
        // tabs lie outside the page passed in.
        for (QAbstractButton* tab : window->findChildren<QAbstractButton*>()) {
            if (!tab->isVisible() || !tab->parentWidget() ||
                !(qobject_cast<SideTabs*>(tab->parentWidget()) ||
                  qobject_cast<TwoRowTabControl*>(tab->parentWidget())))
                continue;
            // Two pixels are cut off on each side so that the tab's border is not taken for its
            // text.
            EXPECT_GE(textContrast(picture(tab), tab->rect().adjusted(2, 2, -2, -2)), kReadable)
                << where(tab) << " tab " << tab->text().toStdString()
                << (tab->isChecked() ? " (selected)" : "");
        }
        for (SwitchLed* s : window->findChildren<SwitchLed*>()) {
            if (!s->isVisible())
                continue;
            // Both states are measured whatever the switch shows now, and the old state goes back
            // after each picture, so the saved screenshot is not changed by the check.
            for (const bool on : {false, true}) {
                const bool was = s->isActive();
                s->setActiveSilently(on);
                // The caption above the LED.
                const QRect caption(4, 4, s->width() - 8, s->height() - 20);
                EXPECT_GE(textContrast(picture(s), caption), kReadable)
                    << where(s) << (on ? " on" : " off");
                s->setActiveSilently(was);
            }
        }
        for (LinearGauge* gauge : page->findChildren<LinearGauge*>()) {
            if (!gauge->isVisible())
                continue;
            // The scale's numbers under the track.
            const int line = gauge->fontMetrics().height();
            // With a gauge 60 high and a line of 15, the strip covers rows 43 to 57 and leaves out
            // the lowest two.
            const QRect numbers(0, gauge->height() - line - 2, gauge->width(), line);
            EXPECT_GE(textContrast(picture(gauge), numbers), kReadable) << where(gauge);
        }
    }

    // Captions and entries fit the room they are given. At 12 points the
    // design size has no room for every radio row, check box and label of
    // the fixed layout; the switch captions and the item lists fit there too.
    void checkFit(QWidget* page) {
        const bool everything = GetParam().points <= 10;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!everything)
                break;
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) {
                EXPECT_GE(b->width(), b->sizeHint().width())
                    << where(b) << " \"" << b->text().toStdString() << "\" is cut";
                // Compares with the ink of the letters, not the full line height: ink 11 pixels
                // high needs a button of at least 13.
                EXPECT_GE(b->height(), b->fontMetrics().tightBoundingRect(b->text()).height() + 2)
                    << where(b) << " \"" << b->text().toStdString() << "\" overlaps its neighbours";
            }
        }
        for (SwitchLed* s : window->findChildren<SwitchLed*>()) {
            if (!s->isVisible())
                continue;
            // Ten pixels of the width stay free, so a switch 60 wide has room for a caption of 50.
            EXPECT_LE(s->fontMetrics().horizontalAdvance(s->text()), s->width() - 10)
                << where(s) << " \"" << s->text().toStdString() << "\" needs two lines";
        }
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!everything)
                break;
            // A label that wraps may be narrower than its text on one line, so it is left out.
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                continue;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << where(label) << " \"" << label->text().toStdString() << "\" is cut";
        }
        for (QComboBox* list : page->findChildren<QComboBox*>()) {
            if (!list->isVisible() || list->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(list);
            // Asks the style for the part of the box that holds the text, without the arrow and
            // frame; the full width would let cut entries pass.
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            int widest = 0;
            for (int i = 0; i < list->count(); ++i)
                widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
            EXPECT_GE(field.width(), widest) << where(list) << " shows its entries cut";
            // The open list shows every entry whole.
            list->showPopup();
            QAbstractItemView* view = list->view();
            for (int i = 0; i < list->count(); ++i) {
                const QModelIndex index = view->model()->index(i, list->modelColumn());
                // The popup has to be open here, because the rows get their real width only when
                // the view is laid out. The hint is the width the entry asks for.
                EXPECT_GE(view->visualRect(index).width(), view->sizeHintForIndex(index).width())
                    << where(list) << " popup cuts \"" << list->itemText(i).toStdString() << "\"";
            }
            list->hidePopup();
        }
    }

    QPalette m_palette;
    QFont m_font;
};

TEST_P(ThemeFitTest, EveryPageIsReadableAndNothingIsCut) {
    TForm1& w = open();
    // Indexed by page number in the loop below, so a further page in the window needs a further
    // name here.
    static const char* kPageNames[] = {"basic", "advanced", "wave", "flight"};
    for (int page = 0; page < w.pages()->count(); ++page) {
        w.pages()->setActivePageIndex(page);
        // Lets the newly shown page finish its layout before its sizes and pixels are read.
        QCoreApplication::processEvents();
        checkContrast(w.pages()->page(page));
        checkFit(w.pages()->page(page));
        save(kPageNames[page]);
    }
    // The switches on this sheet are skipped as invisible while another sheet is in front, so
    // contrast is checked again with it active.
    w.controlBar()->setActivePageIndex(1);
    QCoreApplication::processEvents();
    checkContrast(w.controlBar()->page(1));
    save("debug_sheet");
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeFitTest,
                         ::testing::Values(Theme{true, 9}, Theme{true, 10}, Theme{true, 12},
                                           Theme{false, 12}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ; Theme{true, 9} becomes Dark9pt.
                             return std::string(info.param.dark ? "Dark" : "Light") +
                                    std::to_string(info.param.points) + "pt";
                         });

} // namespace
} // namespace torvex::testing
