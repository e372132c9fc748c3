// Number pictures: the user-chosen layouts used when a value is copied as text.
#pragma once

#include <string>
#include <string_view>

#include "NumberFormat.h"
#include "Types.h"

namespace kobarin {

// Formats v through a picture such as "#,##0.00", "0.00E+00" or "0;(0);-":
// "0" and "#" digit placeholders, "." decimal point, "," grouping, E+/E-/e+/e-
// exponent, up to three ";" sections (positive; negative; zero) and quoted
// literals. An empty picture gives the general format with 15 digits.
std::string FormatFloatPicture(std::string_view picture, Value v, const NumberLocale& loc = {});

}  // namespace kobarin
