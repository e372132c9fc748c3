// Keys per second of digit entry and of storing and showing values.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "DentakuDisplay.h"

using namespace kobarin;

// Fifteen digits with a decimal point, then clear: the typing of one amount.
static void BM_DigitEntry(benchmark::State& state) {
  TDentakuDisplay calc;
  const DKCode keys[] = {17, 18, 19, 20, 21, 22, 23, 33, 24, 25, 16, 17, 18, 19, 20, 21, 1};
  for (auto _ : state) {
    for (DKCode k : keys) calc.InpDentakuKey(k);
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * std::size(keys));
}
BENCHMARK(BM_DigitEntry);

static void BM_SetValueExt(benchmark::State& state) {
  TDentakuDisplay calc;
  calc.SetSeparator(static_cast<TSeparator>(state.range(0)));
  const Value values[] = {1234567.891L, 0.1L + 0.2L, 1.0L / 3, -98765432109.25L, 1.5e20L, 42};
  for (auto _ : state) {
    for (Value v : values) calc.SetValueExt(v);
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_SetValueExt)->Arg(0)->Arg(1)->Arg(2);

static void BM_CommonChain(benchmark::State& state) {
  TDentakuDisplay calc;
  // 12.5 + 7.25 × 3 = =
  const DKCode keys[] = {17, 18, 33, 21, 5, 23, 33, 18, 21, 7, 19, 4, 4, 1};
  for (auto _ : state) {
    for (DKCode k : keys) calc.InpDentakuKey(k);
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * std::size(keys));
}
BENCHMARK(BM_CommonChain);

// A working day at the counter: amounts with decimals, chains, percent, tax keys,
// memory and grand total, by key name as a user types them.
static void BM_BusinessSession(benchmark::State& state) {
  TDentakuDisplay calc;
  calc.RoundF = false;
  std::vector<DKCode> keys;
  const char* session =
      "1 2 8 0 * 3 = M+ 4 5 0 . 5 + 1 2 0 0 + 3 8 . 2 5 = M+ 1 0 0 0 [税込] [税込] [税込] "
      "2 0 0 0 0 - 1 5 % M+ 9 8 0 0 MU 2 5 % M- 3 5 0 0 0 * 1 2 . 5 % M+ 1 0 8 0 [税抜] "
      "5 0 0 + = = = M+ MRC GT 7 . 5 * 4 0 0 = [税込2] M+ 0 0 CE 1 2 3 4 5 6 Back Back + 7 8 "
      "9 = M+ MRC MRC C";
  for (const char* p = session; *p;) {
    const char* end = p;
    while (*end && *end != ' ') ++end;
    keys.push_back(calc.StrToDKCode(std::string_view(p, end - p)));
    p = *end ? end + 1 : end;
  }
  for (auto _ : state) {
    for (DKCode k : keys) calc.InpDentakuKey(k);
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_BusinessSession);

// Expressions pasted into the formula line and evaluated, as kobarin-calc --batch does.
static void BM_FormulaExpressions(benchmark::State& state) {
  struct Clip : DentakuHost {
    bool HasClipboardText() override { return true; }
    std::string ClipboardText() override { return text; }
    std::string text;
  } host;
  TDentakuDisplay calc(&host);
  calc.CalcOrder = TCalcOrder::clFormula;
  calc.VariableClear();
  const char* exprs[] = {"0.1+0.2",          "(sqrt((91.8*195))/98.15)",
                         "0.3+629+sin(328)", "695/(178+0.3)+(599*12.53)/94.4",
                         "150+235",          "12.5*(3-1.25)/7"};
  for (auto _ : state) {
    for (const char* e : exprs) {
      calc.NewFormula();
      host.text = e;
      calc.PasteFromClipboard();
      calc.InpDentakuKey(dk::Equal);
    }
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * std::size(exprs));
}
BENCHMARK(BM_FormulaExpressions);

// A function key held down in the infix method: every press wraps the operand once more
// and evaluates it again, `range(0)` presses from a fresh calculator.
static void BM_FunctionKeyHeldDown(benchmark::State& state) {
  for (auto _ : state) {
    TDentakuDisplay calc;
    calc.CalcOrder = TCalcOrder::InfixNotation;
    calc.VariableClear();
    const DKCode sqrt = calc.StrToDKCode("Sqrt");
    calc.InpDentakuKey(18);
    for (int64_t i = 0; i < state.range(0); ++i) calc.InpDentakuKey(sqrt);
    benchmark::DoNotOptimize(calc.Caption().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FunctionKeyHeldDown)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
