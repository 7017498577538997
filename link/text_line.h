#pragma once
// One printed line of numbers as one column of channel values.
//
// The fields of a line are cut at commas, semicolons and tabs when it has
// any, else at runs of spaces; blanks around a field go, and empty fields at
// the end ("1,2,") are no fields. The k-th field feeds channel k. A field
// `name:value` or `name=value` feeds the channel of that name instead, and a
// name never seen takes the lowest channel without a name. A field that is no
// number is a gap (NaN) in its channel. A line of names only names the
// channels in order (a CSV header) and gives no column.

#include <array>
#include <bitset>
#include <string_view>

#include "link/channel_names.h"
#include "link/frames.h"

namespace torvex {

struct TextColumn {
    std::array<double, kChannelCount> values{}; // valid where `given` is set; NaN a gap
    std::bitset<kChannelCount> given;           // the channels this line feeds
    bool header = false;  // a line of names only: it named channels and feeds none
    bool dropped = false; // it had values for more channels than there are
    bool named = false;   // it gave a channel a name it did not have
};

// `line` is one line without its terminator and without control bytes
// other than tab, in the link's code page. Names it gives go into `names`.
void decodeTextLine(std::string_view line, ChannelNames& names, TextColumn& column);

} // namespace torvex
