/*
 * Compares two settings models by flattening each into a list of values. The key walk calls the
 * collector once per stored field, the collector appends the value, and the two lists are then
 * compared element by element. The walk makes the same calls in the same order for both models, so
 * a position stands for a key and the names need not be kept.
 */
#include "config/settings.h"

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "config/settings_keys.h"

namespace torvex {

namespace {

// Every stored field in key order, so two models compare equal exactly when
// every key of the file would come out the same.
class FieldCollector {
public:
    using Field =
        std::variant<std::int32_t, bool, std::string, float, double, std::optional<std::int32_t>>;

    void integer(std::string_view, std::string_view, std::int32_t v) { add(v); }
    // Limits and defaults are dropped here and in the overloads below: a bounded 200000 is
    // compared as 200000.
    void bounded(std::string_view, std::string_view, std::int32_t v, std::int32_t, std::int32_t) {
        add(v);
    }
    void boolean(std::string_view, std::string_view, bool v) { add(v); }
    void text(std::string_view, std::string_view, const std::string& v) { add(v); }
    void scale(std::string_view, std::string_view, float v) { add(v); }
    void hundredths(std::string_view, std::string_view, double v) { add(v); }
    void channelName(std::string_view, std::string_view, const std::string& v) { add(v); }
    template <class T> void option(std::string_view, std::string_view, T v, T) { add(v); }
    void option(std::string_view, std::string_view, std::int32_t v, std::int32_t, std::int32_t,
                std::int32_t) {
        add(v);
    }
    void option(std::string_view, std::string_view, double v, double, double, double) { add(v); }
    void option(std::string_view, std::string_view, const std::optional<std::int32_t>& v) {
        add(v);
    }

    [[nodiscard]] const std::vector<Field>& fields() const { return m_fields; }

private:
    template <class T> void add(const T& value) {
        // Naming the alternative rules out conversion: true stays a bool and 1 an int32, and a
        // type missing from Field does not compile.
        m_fields.emplace_back(std::in_place_type<T>, value);
    }

    std::vector<Field> m_fields;
};

std::vector<FieldCollector::Field> fieldsOf(const Settings& s) {
    FieldCollector collector;
    settings_keys::visit(s, collector);
    return collector.fields();
}

} // namespace

bool operator==(const Settings& a, const Settings& b) {
    return fieldsOf(a) == fieldsOf(b);
}

} // namespace torvex
