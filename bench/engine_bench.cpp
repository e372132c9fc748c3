// Keys per second of digit entry and of storing and showing values.
#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();
