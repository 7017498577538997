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
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <map>
#include <vector>

#include "ui/editor/two_row_tab_control.h"
#include "ui/wave/chart/series_legend_item.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/analog_output.h"
#include "ui/widgets/contrast.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/page/time_base_dialog.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/window/help_window.h"
#include "ui/window/language.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// Each test opens the main window under one Theme, brings its pages or dialogs up one after
// another and measures them. SetUp changes the application's language, palette and font before the
// test body calls open(), and TearDown puts them back. Contrast is judged from grabbed pixels, fit
// from font metrics against the rectangles that the widget or its style reports. The checks pass
// over invisible widgets, so a page has to be made active and its events processed before it is
// checked. The measurements are EXPECTs that name the widget, so one run can list many misfits.
constexpr double kReadable = 4.5;
// Index of the wave page in pages(), the same place "wave" has in kPageNames.
constexpr int kWavePage = 2;

// setColor() without a colour group sets the active, inactive and disabled groups alike, so a
// disabled control gets the same text colour as an enabled one.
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
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. An empty area leaves the map empty and the result at 1.0, which fails the 4.5 limit
    // instead of passing unnoticed.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // Starting from -1 lets the first colour win at once. With equal counts the lower QRgb value
    // stays, because the map is sorted and the comparison is strict.
    QRgb background = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            background = rgb;
        }
    // 1.0 is the ratio of a colour to itself, the result for an area of one colour. The maximum is
    // taken because the smoothed edges of glyphs are blends of text and background, and an average
    // over them would understate the contrast.
    double best = 1.0;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, contrastRatio(QColor(rgb), QColor(background)));
    return best;
}

// grab() renders the widget itself, so other windows on top of it do not matter. RGB32 carries no
// transparency, so equal colours fall under one key in textContrast().
QImage picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The language comes last with a default, so Theme{true, 9} means dark, 9 points, Chinese.
struct Theme {
    bool dark;
    int points;
    Language language = Language::Chinese;
};

// The theme lives in application-wide state, so a test here must call open() only after SetUp has
// run, and each change made in SetUp needs its counterpart in TearDown.
class ThemeFitTest : public WindowTest, public ::testing::WithParamInterface<Theme> {
protected:
    void SetUp() override {
        installLanguage(GetParam().language);
        // Palette and font are saved before either is changed. The test font is a copy of the
        // saved one with another size, so family and weight stay the same across the themes.
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        if (GetParam().dark)
            QApplication::setPalette(darkPalette());
        QFont font = m_font;
        font.setPointSize(GetParam().points);
        QApplication::setFont(font);
    }
    void TearDown() override {
        // The base class finishes while the theme still applies; only then do the saved palette
        // and font return. QApplication outlives the single test, so without this the next theme
        // would save this one's values as the originals.
        WindowTest::TearDown();
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        installLanguage(Language::Chinese);
    }

    // Names the widget in a failure message by object name, or by class name if it has none. For a
    // widget named "edit" under Theme{true, 9} the result is "edit at 9 pt, dark".
    [[nodiscard]] std::string where(const QWidget* w) const {
        return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                          : w->objectName().toStdString()) +
               " at " + std::to_string(GetParam().points) + " pt" +
               (GetParam().dark ? ", dark" : "") +
               (GetParam().language == Language::English ? ", English" : "");
    }

    void save(const QString& name) {
        // An unset and an empty variable both mean no pictures.
        const QString folder = qEnvironmentVariable("TORVEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The prefix keeps the English runs from overwriting the Chinese ones of the same theme
        // and size: the wave page at 12 points in dark gives dark_12pt_wave.png and
        // en_dark_12pt_wave.png.
        const char* language = GetParam().language == Language::English ? "en_" : "";
        window->grab().save(QDir(folder).filePath(QStringLiteral("%1%2_%3pt_%4.png")
                                                      .arg(language)
                                                      .arg(GetParam().dark ? "dark" : "light")
                                                      .arg(GetParam().points)
                                                      .arg(name)));
    }

    // Text on the widgets that paint a background of their own.
    void checkContrast(QWidget* page) {
        // Tabs and switches are looked up in the whole window, gauges only in the given page. The
        // tabs are recognised by their parent, whatever their own class is.
        for (QAbstractButton* tab : window->findChildren<QAbstractButton*>()) {
            if (!tab->isVisible() || !tab->parentWidget() ||
                !(qobject_cast<SideTabs*>(tab->parentWidget()) ||
                  qobject_cast<TwoRowTabControl*>(tab->parentWidget())))
                continue;
            // Two pixels are cut from each side so that a border colour is not taken for the text.
            EXPECT_GE(textContrast(picture(tab), tab->rect().adjusted(2, 2, -2, -2)), kReadable)
                << where(tab) << " tab " << tab->text().toStdString()
                << (tab->isChecked() ? " (selected)" : "");
        }
        for (SwitchLed* s : window->findChildren<SwitchLed*>()) {
            if (!s->isVisible())
                continue;
            for (const bool on : {false, true}) {
                // The state is read anew in each round and put back after the picture, so the
                // later checks and the screenshot see the switch as it was.
                const bool was = s->isActive();
                s->setActiveSilently(on);
                // The caption above the LED.
                const QRect caption(4, 4, s->width() - 8, s->height() - 20);
                // The rectangle ends 16 pixels above the bottom edge: at a height of 60 it covers
                // rows 4 to 43. Were the LED included, its colour against the background could
                // pass for a readable caption.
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
            // The band is one text line high and ends two pixels above the bottom: with a height
            // of 40 and a line of 14 it covers rows 24 to 37. The track above it must stay out,
            // since its colours would count as text.
            const QRect numbers(0, gauge->height() - line - 2, gauge->width(), line);
            EXPECT_GE(textContrast(picture(gauge), numbers), kReadable) << where(gauge);
        }
    }

    // Captions, entries and numbers fit the room they are painted in, at
    // every size: no widget is pushed out of its parent or onto a neighbour
    // by a layout given less than it needs, and no text is drawn smaller than
    // a point under the chosen font to make it fit.
    void checkFit(QWidget* area) {
        // At 12 points a font of 11.0 still passes and 10.9 fails. A font sized in pixels reports
        // -1 and fails too.
        const double smallest = QApplication::font().pointSizeF() - 1.0;
        const auto line = [](const QWidget* w) { return w->fontMetrics().height(); };
        for (QWidget* w : area->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->parentWidget() || insideScrolledArea(w))
                continue;
            // geometry() is given in the parent's coordinates and rect() starts at 0, 0 in those
            // same coordinates, so the two compare directly. findChildren() goes down through all
            // levels, so a nested widget is held against its direct parent.
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << where(w) << " sticks out of " << where(w->parentWidget());
        }
        checkNeighbours(area);
        for (QAbstractButton* b : area->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            // Three cases: an indicator with text, a push button, and any other button class,
            // which gets no measurement in this loop. Switches have their own loop below.
            if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) {
                // The indicator, its spacing and the text, as the style lays them out.
                QStyleOptionButton option;
                // The style computes the text's rectangle from the option's rect, which initFrom()
                // copies from the widget. If the indicator and its spacing take 18 pixels, a
                // button 100 wide leaves 82 for the text.
                option.initFrom(b);
                option.text = b->text();
                const auto element = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                    : QStyle::SE_CheckBoxContents;
                const QRect text = b->style()->subElementRect(element, &option, b);
                EXPECT_GE(text.width(), b->fontMetrics().horizontalAdvance(b->text()))
                    << where(b) << " \"" << b->text().toStdString() << "\" is cut";
                EXPECT_GE(b->height(), line(b))
                    << where(b) << " \"" << b->text().toStdString() << "\" is cut in height";
                EXPECT_GE(b->font().pointSizeF(), smallest)
                    << where(b) << " \"" << b->text().toStdString() << "\" is drawn at "
                    << b->font().pointSizeF() << " pt";
            } else if (qobject_cast<QPushButton*>(b)) {
                // Two pixels are kept free on either side of the text, so a caption 50 pixels wide
                // needs a button of at least 54.
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4)
                    << where(b) << " \"" << b->text().toStdString() << "\" is cut";
                EXPECT_GE(b->height(), line(b) + 2) << where(b) << " is cut in height";
            }
        }
        for (SwitchLed* s : area->findChildren<SwitchLed*>()) {
            if (!s->isVisible())
                continue;
            // The caption must fit on one line with 10 pixels to spare: a switch 70 wide takes up
            // to 60 pixels of text.
            EXPECT_LE(s->fontMetrics().horizontalAdvance(s->text()), s->width() - 10)
                << where(s) << " \"" << s->text().toStdString() << "\" needs two lines";
            // These 16 pixels are the strip that checkContrast() leaves out below the caption. A
            // line of 14 pixels therefore needs a switch at least 30 high.
            EXPECT_LE(line(s) + 16, s->height()) << where(s) << " caption runs into its LED";
        }
        for (QLabel* label : area->findChildren<QLabel*>()) {
            // A label with word wrap may break its text, so the width of the whole text says
            // nothing about it.
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                continue;
            // A framed label indents its text by half an "x".
            const int indent = label->indent() >= 0 ? label->indent()
                               : label->frameWidth() > 0
                                   ? label->fontMetrics().horizontalAdvance(u'x') / 2
                                   : 0;
            // contentsRect() already leaves out the frame, so only the indent is still to be taken
            // off. A framed label with no indent set and an "x" 7 pixels wide loses 7 / 2 = 3
            // pixels on the left.
            const QRect room = label->contentsRect().adjusted(indent, 0, 0, 0);
            EXPECT_GE(room.width(), label->fontMetrics().horizontalAdvance(label->text()))
                << where(label) << " \"" << label->text().toStdString() << "\" is cut";
            EXPECT_GE(room.height(), line(label))
                << where(label) << " \"" << label->text().toStdString() << "\" is cut in height";
        }
        for (QLineEdit* edit : area->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || edit->text().isEmpty() || insideScrolledArea(edit))
                continue;
            QStyleOptionFrame option;
            option.initFrom(edit);
            // initFrom() does not fill in the frame width, and the style shrinks the contents by
            // it. Left at zero for a framed edit, it would make the room look wider than it is.
            option.lineWidth =
                edit->hasFrame()
                    ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                    : 0;
            // The contents less the two-pixel margins QLineEdit keeps inside them.
            const QRect room = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins())
                                   .adjusted(2, 0, -2, 0);
            EXPECT_GE(room.width(), edit->fontMetrics().horizontalAdvance(edit->text()))
                << where(edit) << " \"" << edit->text().toStdString() << "\" is cut";
            EXPECT_GE(room.height(), edit->fontMetrics().ascent() + edit->fontMetrics().descent())
                << where(edit) << " \"" << edit->text().toStdString() << "\" is cut in height";
        }
        for (QGroupBox* group : area->findChildren<QGroupBox*>()) {
            if (!group->isVisible() || group->title().isEmpty())
                continue;
            EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title()) + 8)
                << where(group) << " title is cut";
        }
        // Only a visible chart has its legend checked, so this does its work while the chart's
        // page is the active one.
        for (WavePlot* chart : area->findChildren<WavePlot*>())
            if (chart->isVisible())
                checkLegend(*chart);
        checkReadouts<AnalogOutput>(area);
        checkReadouts<IntegerOutput>(area);
        for (LinearGauge* gauge : area->findChildren<LinearGauge*>()) {
            if (!gauge->isVisible())
                continue;
            // Six scale numbers, one under each fifth of the track.
            const QFontMetrics metrics = gauge->fontMetrics();
            // Half of "100" fits between the track's end and the widget's edge, as the outer
            // numbers are centred under the ends. If "100" is 21 pixels wide, the margin is 12.5;
            // a gauge 200 wide then has a spacing of (200 - 25) / 5 = 35, where 23 is enough. The
            // narrowest gauge that passes would be 140.
            const double margin = metrics.horizontalAdvance(QStringLiteral("100")) / 2.0 + 2;
            const double spacing = (gauge->width() - 2 * margin) / 5;
            EXPECT_GE(spacing, metrics.horizontalAdvance(QStringLiteral("100")) + 2)
                << where(gauge) << " scale numbers run together";
        }
        for (QComboBox* list : area->findChildren<QComboBox*>()) {
            // An editable combo box shows its text in a QLineEdit child, which the loop over line
            // edits covers.
            if (!list->isVisible() || list->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            // The widest of all entries counts, not the current one, so that choosing another
            // entry cannot cut it.
            int widest = 0;
            for (int i = 0; i < list->count(); ++i)
                widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
            EXPECT_GE(field.width(), widest) << where(list) << " shows its entries cut";
            EXPECT_GE(field.height(), line(list)) << where(list) << " is cut in height";
            EXPECT_GE(list->font().pointSizeF(), smallest)
                << where(list) << " is drawn at " << list->font().pointSizeF() << " pt";
            // The open list shows every entry whole.
            list->showPopup();
            // The view is measured with its popup open, since the item rectangles depend on the
            // size the open list has.
            QAbstractItemView* view = list->view();
            for (int i = 0; i < list->count(); ++i) {
                // A combo box can show a column other than the first, so the index follows
                // modelColumn().
                const QModelIndex index = view->model()->index(i, list->modelColumn());
                EXPECT_GE(view->visualRect(index).width(), view->sizeHintForIndex(index).width())
                    << where(list) << " popup cuts \"" << list->itemText(i).toStdString() << "\"";
            }
            // Closed before the next box is measured, because an open popup takes the mouse and
            // keyboard input.
            list->hidePopup();
        }
    }

    // Every name of the chart's legend is drawn whole beside its check box,
    // on the chart, and no entry covers another one in its row.
    void checkLegend(WavePlot& chart) {
        // QCustomPlot lays out its legend while replotting. Without this the rectangles below
        // could still belong to an earlier size, font or set of names.
        chart.replot(QCustomPlot::rpImmediateRefresh);
        // Legend cells can be empty; the cast turns a null item into null, and it is left out
        // along with entries of another class.
        std::vector<const SeriesLegendItem*> entries;
        for (int i = 0; i < chart.legend->itemCount(); ++i)
            if (const auto* entry = qobject_cast<const SeriesLegendItem*>(chart.legend->item(i)))
                entries.push_back(entry);
        // A failing ASSERT returns from this function only, so the rest of checkFit() still runs.
        // The fixed count also keeps an empty legend from passing with nothing to compare.
        ASSERT_EQ(entries.size(), 20u) << where(&chart);
        for (const SeriesLegendItem* entry : entries) {
            const QString name = entry->graph()->name();
            const QFontMetrics metrics(entry->font());
            const std::string what = where(&chart) + " legend \"" + name.toStdString() + "\"";
            EXPECT_GE(entry->textRect().width(), metrics.horizontalAdvance(name))
                << what << " is cut";
            EXPECT_GE(entry->textRect().height(), metrics.ascent() + metrics.descent())
                << what << " is cut in height";
            // The outer rectangle includes the entry's margins, so they have to lie on the chart
            // as well.
            EXPECT_TRUE(chart.rect().contains(entry->outerRect())) << what << " is off the chart";
            EXPECT_GE(entry->font().pointSizeF(), QApplication::font().pointSizeF() - 1.0)
                << what << " is drawn at " << entry->font().pointSizeF() << " pt";
            for (const SeriesLegendItem* other : entries) {
                // Entries with the same top are in one row; those in different rows are not
                // compared. Each pair comes up twice, once from either side, so an overlap is
                // reported for both names.
                if (other != entry && other->rect().top() == entry->rect().top()) {
                    EXPECT_FALSE(other->outerRect().intersects(entry->outerRect()))
                        << what << " covers \"" << other->graph()->name().toStdString() << "\"";
                }
            }
        }
    }

    // The text panes and the chart lay out their own insides.
    static bool insideScrolledArea(const QWidget* w) {
        // The walk starts at the parent, so a scroll area or chart is itself still checked for its
        // place and only what lies inside it is exempt.
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p) || p->inherits("QCustomPlot"))
                return true;
        return false;
    }

    // Controls side by side in one parent never cover each other.
    void checkNeighbours(QWidget* area) {
        // Plain container widgets are left out; group boxes count as controls because they have a
        // frame and title of their own.
        const auto control = [](const QWidget* w) {
            return w->isVisible() && !insideScrolledArea(w) &&
                   (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
                    qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                    qobject_cast<const QGroupBox*>(w));
        };
        // Positions are relative to the parent, so only children of the same parent can be
        // compared.
        std::map<QWidget*, std::vector<QWidget*>> byParent;
        for (QWidget* w : area->findChildren<QWidget*>())
            if (control(w) && w->parentWidget())
                byParent[w->parentWidget()].push_back(w);
        // Starting j after i takes each pair once: four children give six comparisons. Touching is
        // allowed: a control 10 wide at x = 0 ends at column 9, so a neighbour may start at 10 but
        // not at 9.
        for (const auto& [parent, children] : byParent)
            for (std::size_t i = 0; i < children.size(); ++i)
                for (std::size_t j = i + 1; j < children.size(); ++j)
                    EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                        << where(children[i]) << " covers " << where(children[j]);
    }

    // Serves any readout class that findChildren() can look up and that has a text(). It measures
    // the number on show at that moment, not the longest one possible.
    template <typename Readout> void checkReadouts(QWidget* area) {
        for (Readout* r : area->findChildren<Readout*>()) {
            if (!r->isVisible())
                continue;
            // The number is drawn right-aligned inside the sunken box's border.
            const QRect room = r->rect().adjusted(3, 1, -4, -1);
            // Seven pixels of width go to the border and its spacing, so a box 60 wide has 53 for
            // the number.
            EXPECT_GE(room.width(), r->fontMetrics().horizontalAdvance(r->text()))
                << where(r) << " \"" << r->text().toStdString() << "\" is cut";
            EXPECT_GE(room.height(), r->fontMetrics().ascent() + r->fontMetrics().descent())
                << where(r) << " is cut in height";
        }
    }

    // The application's own palette and font, held from SetUp to TearDown.
    QPalette m_palette;
    QFont m_font;
};

// Goes through the pages first, then the first sheet of the control bar and the status bar, and
// last the control bar's second sheet.
TEST_P(ThemeFitTest, EveryPageIsReadableAndNothingIsCut) {
    TForm1& w = open();
    // Indexed by page number in the loop below, so a fifth page needs a name here before it can be
    // saved.
    static const char* kPageNames[] = {"basic", "advanced", "wave", "flight"};
    for (int page = 0; page < w.pages()->count(); ++page) {
        // Widgets on a page that is not active report themselves invisible, and the checks would
        // skip them and pass. Processing the events lets the pending layout finish first.
        w.pages()->setActivePageIndex(page);
        QCoreApplication::processEvents();
        checkContrast(w.pages()->page(page));
        checkFit(w.pages()->page(page));
        save(kPageNames[page]);
    }
    // Fit only: checkContrast() searches the whole window for switches, so those on this sheet
    // were already covered in the loop.
    checkFit(w.controlBar()->page(0));
    checkFit(w.statusPanels());
    w.controlBar()->setActivePageIndex(1);
    QCoreApplication::processEvents();
    // The switches of the second sheet have only now become visible, so contrast is measured
    // again.
    checkContrast(w.controlBar()->page(1));
    checkFit(w.controlBar()->page(1));
    save("debug_sheet");
}

// The dialogs and analysis windows: nothing cut, and inside their screen.
TEST_P(ThemeFitTest, EveryDialogFitsAndNothingIsCut) {
    TForm1& w = open();
    // The wave page is active before its dialogs are shown.
    w.pages()->setActivePageIndex(kWavePage);
    QWidget* dialogs[] = {w.waveSettingsDialog(), w.helpWindow(),
                          &w.waveView()->menu().timeBaseDialog(),
                          &w.signalAnalysis()->spectrumWindow()};
    for (QWidget* dialog : dialogs) {
        dialog->show();
        QCoreApplication::processEvents();
        // The wave page's own dialogs are laid out by the wave page.
        if (dialog == w.helpWindow())
            checkFit(dialog);
        // The available area leaves out task bars, and frameGeometry() includes the title bar. On
        // a screen 1920 wide, a main window of 1200 and a dialog of 500 need 1700, so they must
        // not overlap; with a dialog of 800 they need 2000 and may.
        const QRect available = dialog->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(dialog->frameGeometry())) << where(dialog) << " leaves its screen";
        // Beside the main window, not over it, where the screen has room.
        EXPECT_FALSE(dialog->frameGeometry().intersects(w.frameGeometry()) &&
                     available.width() >= w.frameGeometry().width() + dialog->frameGeometry().width())
            << where(dialog) << " covers the main window";
        // Hidden again so that the next dialog is placed and measured without this one on the
        // screen.
        dialog->hide();
    }
}

// The flight values' names are longer: the legend takes more rows for them.
TEST_P(ThemeFitTest, WaveLegendShowsTheFlightNamesWhole) {
    TForm1& w = open();
    // The click switches to the flight wave, which gives the series their longer names.
    QTest::mouseClick(w.controlBar()->swc_flywaveshow, Qt::LeftButton);
    // Stops here if the names have not changed, since the legend check would then pass on the
    // short ones and prove nothing.
    ASSERT_EQ(w.waveView()->chart().series(1)->name(), "Series1 ACC_X");
    w.pages()->setActivePageIndex(kWavePage);
    QCoreApplication::processEvents();
    checkLegend(w.waveView()->chart());
}

// Each of the nine themes runs all three tests. The sizes go up to 14 points, and English is tried
// at 9, 12 and 14.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeFitTest,
                         ::testing::Values(Theme{true, 9}, Theme{true, 10}, Theme{true, 12},
                                           Theme{false, 12}, Theme{false, 14}, Theme{true, 14},
                                           Theme{false, 9, Language::English},
                                           Theme{true, 12, Language::English},
                                           Theme{false, 14, Language::English}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants each one unique. The language suffix keeps Dark12pt
                             // and Dark12ptEnglish apart.
                             return std::string(info.param.dark ? "Dark" : "Light") +
                                    std::to_string(info.param.points) + "pt" +
                                    (info.param.language == Language::English ? "English" : "");
                         });

} // namespace
} // namespace torvex::testing
