// A first start without a settings file, or with one that lacks some keys:
// what the window shows must be readable without the operator's help.

#include <fstream>

#include "config/series_colors.h"
#include "link/ansi_codec.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_view.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

TEST_F(WindowTest, WithoutAFileEveryCurveHasTheColourThatDefaultOffers) {
    TForm1& w = open();
    for (int n = 1; n <= kSeriesCount; ++n)
        EXPECT_EQ(w.waveView()->seriesColor(n),
                  DefaultSeriesColors[static_cast<std::size_t>(n - 1)])
            << "curve " << n;
}

TEST_F(WindowTest, AColourTheFileHoldsIsKeptAndOnlyMissingOnesFallBack) {
    // Black is a colour an operator may have chosen: a key that holds it keeps it.
    std::ofstream(settingsFile, std::ios::binary)
        << AnsiCodec::fromUtf8("[波形设置2]\r\ncolor=0\r\n[波形设置5]\r\ncolor=255\r\n"
                               "[波形设置7]\r\nVisable=1\r\n");
    TForm1& w = open();
    for (int n = 1; n <= kSeriesCount; ++n) {
        const int expected = n == 3   ? 0
                             : n == 6 ? 255
                                      : DefaultSeriesColors[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(w.waveView()->seriesColor(n), expected) << "curve " << n;
    }
}

} // namespace
} // namespace torvex::testing
