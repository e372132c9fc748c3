// The cost of a key in formula mode as the window shows it: the key, then the formula
// line painted, at the end of a formula of range(0) tokens.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "DentakuDisplay.h"
#include "DentakuWidget.h"
#include "KeyCodes.h"

using namespace kobarin;

static void BM_FormulaKeyAndPaint(benchmark::State& state) {
  TDentakuDisplay calc;
  calc.CalcOrder = TCalcOrder::clFormula;
  calc.VariableClear();
  const DKCode plus = calc.StrToDKCode("+");
  calc.InpDentakuKey(17);
  for (int64_t i = 1; i < state.range(0); i += 2) {
    calc.InpDentakuKey(plus);
    calc.InpDentakuKey(17);
  }
  TFormulaEdit line(nullptr, &calc);
  line.resize(300, 24);
  QImage frame(line.size(), QImage::Format_ARGB32_Premultiplied);
  line.render(&frame);
  for (auto _ : state) {
    // A digit typed and taken back: the line ends where it began.
    calc.InpDentakuKey(18);
    line.render(&frame);
    calc.InpDentakuKey(dk::Back);
    line.render(&frame);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FormulaKeyAndPaint)->Arg(1)->Arg(2001)->Arg(10001)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
