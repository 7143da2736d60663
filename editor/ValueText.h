#pragma once

#include "storage/PatchFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace kilosynth {

// A value as the field beside its scroll bar shows it: a float with three
// decimals ("5.000"), a byte as a whole number ("252").
std::string valueText(FieldType type, double value);

// A number the user typed: optional blanks around an optional sign, digits
// with an optional decimal point ("150", "-3", "440.25", ".5", "1e3").
// Nothing for anything else: empty text, letters, "nan", "inf", two numbers.
std::optional<double> parseTypedValue(std::string_view text);

} // namespace kilosynth
