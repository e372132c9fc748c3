// The history at the size a long-running session reaches: adding the 100,000th
// record with everything the window redraws for it, copying 100,000 rows, and keeping
// them between runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "CalcLogTemplate.h"
#include "CalculationsRecordCore.h"
#include "HistoryFile.h"

using namespace kobarin;

namespace {

constexpr int kRows = 100000;

// Alternating two-operand and function rows with amounts of varied size.
void FillCommon(CalculationsRecordStore& store, int rows) {
  for (int i = 0; i < rows; ++i) {
    const Value amount = 1000000000000.0L + i * 1.25L;
    if (i % 2 == 0) {
      store.CalculationsRecordADD(amount + 7, 7, amount, dk::Add, TOutSign::Equal);
    } else {
      store.CalculationsRecordADD(std::sqrt(amount), amount, NaNValue(), 64, TOutSign::Other);
    }
  }
}

void FillInfix(CalculationsRecordStore& store, int rows) {
  store.ChooseList(TCalcOrder::InfixNotation);
  for (int i = 0; i < rows; ++i) {
    const TokenList expression = {
        {"(", 1}, {std::to_string(i), 2}, {"+", 0}, {"0.5", 2}, {")", 1}, {"×", 0}, {"3", 2}};
    store.CalculationsRecordADD((i + 0.5L) * 3, expression);
  }
}

}  // namespace

// The record, the statistics and their panel texts, and the new row's column texts.
static void BM_AddHundredThousandthRecord(benchmark::State& state) {
  CalculationsRecordStore store;
  FillCommon(store, kRows - 1);
  const std::vector<int> last = {kRows - 1};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.CalculationsRecordADD(1234567.5L, 2.5L, 1234565, dk::Add, TOutSign::Equal);
    for (int item = 1; item <= 6; ++item)
      benchmark::DoNotOptimize(store.StatisticText(static_cast<StatItem>(item)));
    for (int c = 0; c < store.CommonList.ColumnCount(); ++c)
      benchmark::DoNotOptimize(store.CommonList.ColumnText(kRows - 1, c));
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    store.CommonList.DeleteRows(last);  // back to 99,999 rows, untimed
  }
}
BENCHMARK(BM_AddHundredThousandthRecord)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// Deleting one row of 100,000 recounts the statistics.
static void BM_DeleteOneOfHundredThousand(benchmark::State& state) {
  CalculationsRecordStore store;
  FillCommon(store, kRows);
  for (auto _ : state) {
    store.CommonList.DeleteRows({kRows / 2});
    state.PauseTiming();
    store.CalculationsRecordADD(1, 1, 1, dk::Add, TOutSign::Equal);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteOneOfHundredThousand)->Unit(benchmark::kMicrosecond);

// Select all and copy through the line templates (default and CSV).
static void BM_CopyHundredThousandCommonRows(benchmark::State& state) {
  CalculationsRecordStore store;
  FillCommon(store, kRows);
  std::vector<int> all(kRows);
  for (int i = 0; i < kRows; ++i) all[i] = i;
  const bool csv = state.range(0) == 1;
  const std::string_view normal = csv ? kCalcLogCopyFormatPresets[1] : kDefaultCalcLogCopyFormat;
  const std::string_view function =
      csv ? kCalcLogFCopyFormatPresets[1] : kDefaultCalcLogFCopyFormat;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = store.CopyText(all, normal, function);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyHundredThousandCommonRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CopyHundredThousandInfixRows(benchmark::State& state) {
  CalculationsRecordStore store;
  FillInfix(store, kRows);
  std::vector<int> all(kRows);
  for (int i = 0; i < kRows; ++i) all[i] = i;
  for (auto _ : state) {
    const std::string text = store.CopyText(all, {}, {});
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CopyHundredThousandInfixRows)->Unit(benchmark::kMillisecond);

// The history kept between runs: 100,000 rows read from the file's text at start (the
// file read itself is the page cache's), and written at close.
static void BM_LoadKeptHundredThousandRows(benchmark::State& state) {
  CalculationsRecordStore source;
  if (state.range(0) == 1) {
    FillInfix(source, kRows);
  } else {
    FillCommon(source, kRows);
  }
  const std::string text = HistoryFileText(source, kRows);
  for (auto _ : state) {
    CalculationsRecordStore store;
    if (!ReadHistoryFileText(text, store, nullptr)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(store.ListView()->Count());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadKeptHundredThousandRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_SaveKeptHundredThousandRows(benchmark::State& state) {
  CalculationsRecordStore store;
  FillCommon(store, kRows);
  for (auto _ : state) benchmark::DoNotOptimize(HistoryFileText(store, kRows).size());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveKeptHundredThousandRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
