/*
 * Turns decoded samples, telemetry and recorded writes into CSV rows on a caller's stream, below a
 * heading the constructor writes. Every row starts in beginRow, which puts out time, kind and name
 * and leaves the row open at the x column; the caller adds x, value and line end. Telemetry
 * depends on earlier calls, since the last values are kept and compared with the new ones. The
 * stream and the name table are held by reference, so both must outlive the writer.
 */
#include "tools/replay/csv_writer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace torvex {

namespace {

// Without a format, to_chars picks the fewest digits that read back as the same T, so 0.1f gives
// 0.1 and not the longer digits of its double.
template <typename T> std::string shortest(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // As the window's CSV writes them: an infinity keeps its sign, NaN is a gap.
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value < 0 ? "-INF" : "INF";
    }
    char text[40];
    // No terminator is written, so the string is built from the two pointers.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// A channel name as one CSV field: quoted where it holds a comma, a quote or
// a blank at an end, and never read as a formula by a spreadsheet (a name
// can come from the link).
std::string csvField(std::string_view text) {
    std::string field(text);
    if (!field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    // front() and back() need a non-empty field; sample() passes no empty name. A name -1,5 has
    // become '-1,5 by here and is then quoted for its comma.
    if (field.find_first_of(",\"") == std::string::npos && field.front() != ' ' &&
        field.back() != ' ')
        return field;
    std::string quoted = "\"";
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

CsvWriter::CsvWriter(std::ostream& out, const ChannelNames* names) : m_out(out), m_names(names) {
    m_out << "time_s,kind,name,x,value\n";
}

void CsvWriter::beginRow(std::optional<std::uint64_t> timeUs, const char* kind, const char* name) {
    if (timeUs) {
        // Padded to six digits: 1000050 µs leaves the fraction 50, which must read 1.000050 and
        // not 1.50.
        std::string fraction = std::to_string(*timeUs % 1'000'000);
        fraction.insert(0, 6 - fraction.size(), '0');
        m_out << *timeUs / 1'000'000 << '.' << fraction;
    }
    m_out << ',' << kind << ',' << name << ',';
}

void CsvWriter::sample(std::optional<std::uint64_t> timeUs, int series, double x, double y) {
    // Series count from 1 and the table from 0. The range is tested before indexing; a series
    // outside it is written as its number.
    const std::string* name =
        m_names && series >= 1 && series <= kChannelCount ? &(*m_names)[static_cast<std::size_t>(series - 1)]
                                                          : nullptr;
    // The temporary strings behind c_str() live until beginRow returns.
    beginRow(timeUs, "wave",
             name && !name->empty() ? csvField(*name).c_str() : std::to_string(series).c_str());
    m_out << shortest(x) << ',' << shortest(y) << '\n';
}

void CsvWriter::write(std::uint64_t timeUs, const std::string& hex) {
    beginRow(timeUs, "write", "");
    m_out << ',' << hex << '\n';
}

void CsvWriter::telemetry(std::optional<std::uint64_t> timeUs, const Telemetry& now) {
    const auto field = [&](const char* name, auto value, auto last) {
        // On the first call m_last is empty, so every field is written.
        if (m_last && value == last)
            return;
        beginRow(timeUs, "telemetry", name);
        m_out << ',' << shortest(value) << '\n';
    };
    const Telemetry& was = m_last ? *m_last : now;
    field("acc_x", now.acc_x, was.acc_x);
    field("acc_y", now.acc_y, was.acc_y);
    field("acc_z", now.acc_z, was.acc_z);
    field("gyro_x", now.gyro_x, was.gyro_x);
    field("gyro_y", now.gyro_y, was.gyro_y);
    field("gyro_z", now.gyro_z, was.gyro_z);
    field("mag_x", now.mag_x, was.mag_x);
    field("mag_y", now.mag_y, was.mag_y);
    field("mag_z", now.mag_z, was.mag_z);
    field("roll", now.roll, was.roll);
    field("pitch", now.pitch, was.pitch);
    field("yaw", now.yaw, was.yaw);
    field("voltage", now.voltage, was.voltage);
    field("rc_throt", now.rc_throt, was.rc_throt);
    field("rc_yaw", now.rc_yaw, was.rc_yaw);
    field("rc_roll", now.rc_roll, was.rc_roll);
    field("rc_pitch", now.rc_pitch, was.rc_pitch);
    field("rc_aux1", now.rc_aux1, was.rc_aux1);
    field("rc_aux2", now.rc_aux2, was.rc_aux2);
    field("rc_aux3", now.rc_aux3, was.rc_aux3);
    field("rc_aux4", now.rc_aux4, was.rc_aux4);
    field("rc_aux5", now.rc_aux5, was.rc_aux5);
    static constexpr const char* kLeds[] = {"debug_led1", "debug_led2", "debug_led3",
                                            "debug_led4", "debug_led5", "debug_led6"};
    static constexpr const char* kNumbers[] = {"debug_num1", "debug_num2", "debug_num3",
                                               "debug_num4", "debug_num5", "debug_num6"};
    // Both name tables hold six entries, so debug_led must not grow beyond them.
    for (std::size_t i = 0; i < now.debug_led.size(); ++i) {
        // to_chars takes no bool, so the LED goes out as 0 or 1.
        field(kLeds[i], static_cast<int>(now.debug_led[i]), static_cast<int>(was.debug_led[i]));
        field(kNumbers[i], now.debug_num[i], was.debug_num[i]);
    }
    // Stored after the last field, because `was` can refer into m_last.
    m_last = now;
}

} // namespace torvex
