#include "EngineSettings.h"

#include <cmath>

#include "DentakuDisplay.h"
#include "NumberFormat.h"
#include "Settings.h"

namespace kobarin {

namespace {

// Numbers kept as text are read with the calculator's own number settings.
Value ReadValueText(const IniStore& store, const settings::TextSetting& setting,
                    const TDentakuDisplay& calc, Value fallback) {
  Value v;
  if (TryStrToFloat(settings::Read(store, setting), v, calc.Locale()) && std::isfinite(v)) return v;
  return fallback;
}

}  // namespace

void LoadStartSettings(const IniStore& store, TDentakuDisplay& calc) {
  calc.SetSeparator(static_cast<TSeparator>(settings::Read(store, settings::kSeparator)));
  calc.CalcOrder = static_cast<TCalcOrder>(settings::Read(store, settings::kCalcOrder));
  calc.VariableClear();
  calc.SetMemory(ReadValueText(store, settings::kMemory, calc, 0));
}

void LoadEngineSettings(const IniStore& store, TDentakuDisplay& calc) {
  calc.AngleUnit = static_cast<TAngleUnit>(settings::Read(store, settings::kAngleUnit));
  calc.RoundMode = static_cast<TRoundMode>(settings::Read(store, settings::kRoundMode));
  calc.RoundToRange = settings::Read(store, settings::kRoundToRange);
  calc.RoundF = settings::Read(store, settings::kRoundF);
  calc.TaxRates = ReadValueText(store, settings::kTaxRates, calc, 0.08L);
  calc.TaxRates2 = ReadValueText(store, settings::kTaxRates2, calc, 0.1L);
  calc.SmallValue = settings::Read(store, settings::kSmallValue);
  calc.AddMode = settings::Read(store, settings::kAddMode);
  calc.SetTapeKeep(settings::Read(store, settings::kTapeKeptSteps));
  calc.TapeClearsOnNew = settings::Read(store, settings::kTapeClearOnNew);
}

}  // namespace kobarin
