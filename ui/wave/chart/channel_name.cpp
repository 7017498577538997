/*
 * Turns a channel number into its display name through one borrowed pointer, so the registered
 * table has to stay alive until it is released or replaced.
 */
#include "ui/wave/chart/channel_name.h"

namespace torvex {

namespace {

const ChannelNames* g_names = nullptr;

} // namespace

QString channelName(int number) {
    if (g_names && number >= 1 && number <= kChannelCount) {
        // Channel 1 sits at index 0.
        const std::string& name = (*g_names)[static_cast<std::size_t>(number - 1)];
        if (!name.empty())
            return QString::fromStdString(name);
    }
    return QStringLiteral("Series%1").arg(number);
}

void useChannelNames(const ChannelNames* names) {
    g_names = names;
}

void releaseChannelNames(const ChannelNames* names) {
    if (g_names == names)
        g_names = nullptr;
}

} // namespace torvex
