#include "editor/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kilosynth {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string valueText(FieldType type, double value) {
    char text[128];
    if (type == FieldType::Float) {
        std::snprintf(text, sizeof text, "%.3f", value);
    } else {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    }
    return text;
}

std::optional<double> parseTypedValue(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace kilosynth
