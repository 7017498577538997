#include "ui/wave/chart/channel_name.h"

namespace torvex {

QString channelName(int number) {
    return QStringLiteral("Series%1").arg(number);
}

} // namespace torvex
