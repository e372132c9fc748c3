// The formula line keeps its measurements between keys and measures again only what
// follows the first change: after every key of random sessions it must draw, and find
// characters under the mouse, exactly as a line measured from nothing does.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <random>

#include "DentakuDisplay.h"
#include "DentakuWidget.h"
#include "KeyCodes.h"

using namespace kobarin;

class FormulaLineTest : public QObject {
  Q_OBJECT

  static QImage Picture(TFormulaEdit& line) {
    QImage image(line.size(), QImage::Format_ARGB32_Premultiplied);
    line.render(&image);
    return image;
  }

 private slots:
  void keptMeasurementsMatchFreshOnes_data() {
    QTest::addColumn<int>("seed");
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8})
      QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }

  void keptMeasurementsMatchFreshOnes() {
    QFETCH(int, seed);
    TDentakuDisplay calc;
    calc.CalcOrder = TCalcOrder::clFormula;
    calc.VariableClear();
    std::vector<DKCode> keys;
    for (const char* name : {"1", "2", "0", "+", "-", "*", "/", "(", ")", "Sqrt", "Sin", "."})
      keys.push_back(calc.StrToDKCode(name));
    for (DKCode k : {dk::Back, dk::Left, dk::Right, dk::SelLeft, dk::SelRight}) {
      keys.push_back(k);
      keys.push_back(k);  // editing in the middle of the line is the point
    }
    // Wide enough never to scroll: the pictures compare pixel by pixel.
    TFormulaEdit kept(nullptr, &calc);
    kept.resize(6000, 24);
    FormulaStyle style;
    style.value = Qt::black;
    style.calc = Qt::blue;
    style.function = Qt::darkRed;
    style.calcStyle = 1;
    style.functionStyle = 2;
    kept.setFormulaStyle(style);
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int step = 0; step < 150; ++step) {
      const DKCode k = keys[random() % keys.size()];
      calc.InpDentakuKey(k);
      if (calc.Formula().text.empty()) continue;
      TFormulaEdit fresh(nullptr, &calc);
      fresh.resize(kept.size());
      fresh.setFormulaStyle(style);
      const QImage a = Picture(kept), b = Picture(fresh);
      QVERIFY2(a == b, qPrintable(QStringLiteral("step %1 after key %2: %3")
                                      .arg(step)
                                      .arg(k)
                                      .arg(QString::fromStdString(calc.Formula().text))));
      for (int x = 0; x < 400; x += 3) QCOMPARE(kept.charAt(x), fresh.charAt(x));
    }
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FormulaLineTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FormulaLineTest.moc"
