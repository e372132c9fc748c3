// The stored settings the calculator itself works with, copied into it.
#pragma once

namespace kobarin {

class IniStore;
class TDentakuDisplay;

// Read once, as the calculator is made: the digit grouping, the input method and the
// memory of the last run. Clears the calculator.
void LoadStartSettings(const IniStore& store, TDentakuDisplay& calc);
// Read whenever the main window shows or hides: the angle unit, rounding, the tax rates and
// small values.
void LoadEngineSettings(const IniStore& store, TDentakuDisplay& calc);

}  // namespace kobarin
