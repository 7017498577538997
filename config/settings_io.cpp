// Reading and writing the settings model against SETSAVE.INI.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "config/ini_document.h"
#include "config/ini_value.h"
#include "config/settings.h"
#include "config/settings_file.h"
#include "config/settings_keys.h"
#include "link/channel_names.h"
#include "link/float_text.h"

namespace torvex {

namespace fs = std::filesystem;

namespace {

// Fills fields from the file; a field whose key is missing or unreadable
// keeps the value it has (the default, since reading starts from a fresh model).
class KeyReader {
public:
    // Keeps only a reference, so the document must outlive the reader. Its methods match those of
    // KeyWriter in name and argument order, which lets one visit serve both directions.
    explicit KeyReader(const IniDocument& doc) : m_doc(doc) {}

    void integer(std::string_view section, std::string_view key, std::int32_t& value) const {
        if (const auto number = readInteger(section, key))
            value = *number;
    }
    // A number beyond what its dialog offers is brought to the nearest end.
    void bounded(std::string_view section, std::string_view key, std::int32_t& value,
                 std::int32_t low, std::int32_t high) const {
        if (const auto number = readInteger(section, key))
            value = std::clamp(*number, low, high);
    }
    void boolean(std::string_view section, std::string_view key, bool& value) const {
        if (const auto number = readInteger(section, key))
            value = *number != 0;
    }
    void text(std::string_view section, std::string_view key, std::string& value) const {
        if (const auto raw = m_doc.rawValue(section, key))
            value = keepCodePageBytes(decodeIniTextValue(*raw));
    }
    // A scale that is not a finite number greater than 0 becomes 1.0; one
    // beyond what the dialog takes becomes its largest.
    void scale(std::string_view section, std::string_view key, float& value) const {
        value = 1.0f;
        const auto text = m_doc.value(section, key);
        const auto number = text ? parseIniFloat(*text) : std::nullopt;
        if (number && *number > 0 && *number <= FLT_MAX) {
            const auto single = static_cast<float>(*number);
            if (single > 0)
                value = std::min(single, kScaleMax);
        }
    }
    void hundredths(std::string_view section, std::string_view key, double& volts) const {
        if (const auto number = readInteger(section, key))
            volts = *number / 100.0;
    }
    void option(std::string_view section, std::string_view key, std::int32_t& value,
                std::int32_t) const {
        integer(section, key, value);
    }
    void option(std::string_view section, std::string_view key, bool& value, bool) const {
        boolean(section, key, value);
    }
    void option(std::string_view section, std::string_view key, std::int32_t& value, std::int32_t,
                std::int32_t low, std::int32_t high) const {
        bounded(section, key, value, low, high);
    }
    // A number that is not finite is ignored; one beyond the range is brought to its nearest end.
    void option(std::string_view section, std::string_view key, double& value, double, double low,
                double high) const {
        const auto text = m_doc.value(section, key);
        const auto number = text ? parseIniFloat(*text) : std::nullopt;
        if (number && std::isfinite(*number))
            value = std::clamp(*number, low, high);
    }
    void option(std::string_view section, std::string_view key, std::string& value,
                const std::string&) const {
        text(section, key, value);
    }
    void option(std::string_view section, std::string_view key,
                std::optional<std::int32_t>& value) const {
        if (const auto number = readInteger(section, key))
            value = number;
    }
    // A channel name as the program would have written it: plain text of at most 32 characters.
    void channelName(std::string_view section, std::string_view key, std::string& value) const {
        std::string read;
        text(section, key, read);
        value = cleanChannelName(read);
    }

private:
    // Gives nullopt both for a missing key and for text that is no integer, so callers treat the
    // two alike and leave the field as it is.
    [[nodiscard]] std::optional<std::int32_t> readInteger(std::string_view section,
                                                          std::string_view key) const {
        const auto text = m_doc.value(section, key);
        return text ? parseIniInteger(*text) : std::nullopt;
    }

    const IniDocument& m_doc;
};

// Volts to the file's hundredths, rounded to nearest so 3.3 V is 330 again.
std::int32_t toHundredths(double volts) {
    // Rounding matters because the product can fall just short: 4.35 * 100 is slightly below 435,
    // and a plain cast would give 434.
    const double hundredths = std::round(volts * 100.0);
    // Must come before the limits: NaN fails both comparisons and would reach the cast, whose
    // result is then undefined. The limits guard the same cast against values too large for int32.
    if (std::isnan(hundredths))
        return 0;
    if (hundredths <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (hundredths >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(hundredths);
}

class KeyWriter {
public:
    explicit KeyWriter(IniDocument& doc) : m_doc(doc) {}

    void integer(std::string_view section, std::string_view key, std::int32_t value) {
        m_doc.setValue(section, key, std::to_string(value));
    }
    void bounded(std::string_view section, std::string_view key, std::int32_t value, std::int32_t,
                 std::int32_t) {
        integer(section, key, value);
    }
    void boolean(std::string_view section, std::string_view key, bool value) {
        m_doc.setValue(section, key, value ? "1" : "0");
    }
    void text(std::string_view section, std::string_view key, const std::string& value) {
        m_doc.setValue(section, key, encodeIniTextValue(value, m_doc));
    }
    // The single-precision scale widened to double, so 0.1f is written 0.100000001490116.
    void scale(std::string_view section, std::string_view key, float value) {
        m_doc.setValue(section, key, FloatText(static_cast<double>(value)));
    }
    void hundredths(std::string_view section, std::string_view key, double volts) {
        m_doc.setValue(section, key, std::to_string(toHundredths(volts)));
    }
    // A key nobody has changed stays out of the file.
    void option(std::string_view section, std::string_view key, std::int32_t value,
                std::int32_t defaultValue) {
        if (value != defaultValue || m_doc.rawValue(section, key))
            integer(section, key, value);
    }
    void option(std::string_view section, std::string_view key, std::int32_t value,
                std::int32_t defaultValue, std::int32_t, std::int32_t) {
        option(section, key, value, defaultValue);
    }
    void option(std::string_view section, std::string_view key, bool value, bool defaultValue) {
        if (value != defaultValue || m_doc.rawValue(section, key))
            boolean(section, key, value);
    }
    void option(std::string_view section, std::string_view key, double value, double defaultValue,
                double, double) {
        if (value != defaultValue || m_doc.rawValue(section, key))
            m_doc.setValue(section, key, FloatText(value));
    }
    void option(std::string_view section, std::string_view key, const std::string& value,
                const std::string& defaultValue) {
        if (value != defaultValue || m_doc.rawValue(section, key))
            text(section, key, value);
    }
    // Only a value that was set; one that never was leaves the key as it is.
    void option(std::string_view section, std::string_view key,
                const std::optional<std::int32_t>& value) {
        if (value)
            integer(section, key, *value);
    }
    // Written only while the channel has a name, or the key is in the file already.
    void channelName(std::string_view section, std::string_view key, const std::string& value) {
        option(section, key, value, std::string());
    }

private:
    IniDocument& m_doc;
};

} // namespace

// The model is reset first, so a key the document lacks ends at its default and not at a value
// from an earlier read.
void Settings::readFrom(const IniDocument& doc) {
    *this = Settings{};
    KeyReader reader(doc);
    settings_keys::visit(*this, reader);
}

// Only the keys that settings_keys::visit names are set, on top of what `doc` already holds.
void Settings::writeTo(IniDocument& doc) const {
    KeyWriter writer(doc);
    settings_keys::visit(*this, writer);
}

// The notice about an unreadable file is dropped here; a caller that wants to show it uses
// SettingsFile directly.
void Settings::load(const fs::path& file) {
    SettingsFile settingsFile(file);
    (void)settingsFile.load(*this);
}

SaveResult Settings::save(const fs::path& file) const {
    SettingsFile settingsFile(file);
    // The loaded values are thrown away. The call is made for what it leaves in settingsFile: the
    // parsed document, which the save writes into, and the stamp that tells whether the file
    // changed since. If this read fails, the save reads again and returns an error if that fails
    // too, without overwriting the file.
    Settings unused;
    (void)settingsFile.load(unused);
    return settingsFile.save(*this);
}

} // namespace torvex
