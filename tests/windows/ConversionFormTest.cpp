// The unit conversion window: families and units through the controls, the
// coefficient page, copy and input, and the settings it keeps.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ConversionForm.h"
#include "DentakuDisplay.h"
#include "IniStore.h"

using namespace kobarin;

class ConversionFormTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<IniStore> store_;
  TDentakuDisplay calc_;
  int beeps_ = 0;
  int sent_ = 0;

  TToolContext Context() {
    TToolContext ctx;
    ctx.calc = &calc_;
    ctx.store = store_.get();
    ctx.beep = [this] { ++beeps_; };
    ctx.afterValueSent = [this] { ++sent_; };
    return ctx;
  }
  template <class T>
  static T* Find(QWidget* w, const QString& name) {
    T* child = w->findChild<T*>(name);
    if (!child) qFatal("no control %s", qPrintable(name));
    return child;
  }
  static void CloseWindow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Picks a unit as the user does, by clicking its name in the list.
  static void Pick(QWidget* w, const QString& list, const QString& unit) {
    auto* box = Find<QListWidget>(w, list);
    const auto items = box->findItems(unit, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    box->setCurrentItem(items.first());
  }
  static QString Result(QWidget* w) { return Find<QLineEdit>(w, "ResultPanel")->text(); }

 private slots:
  void init() {
    store_ = std::make_unique<IniStore>(dir_.filePath("kobarin.ini").toStdString());
    beeps_ = sent_ = 0;
  }
  void cleanup() {
    if (auto* w = TConversionForm::Instance()) CloseWindow(w);
  }

  void familiesAndDefaults() {
    auto* w = TConversionForm::ShowWindow(Context());
    auto* families = Find<QComboBox>(w, "ConvFamiliesComboBox");
    const QStringList expected = {"長さ", "面積",   "体積", "質量",       "温度",
                                  "角度", "情報量", "圧力", "速さ・速度", "エネルギー"};
    QStringList shown;
    for (int i = 0; i < families->count(); ++i) shown << families->itemText(i);
    QCOMPARE(shown, expected);
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->count(), 40);
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->currentItem()->text(), QString("メートル"));
    QCOMPARE(Result(w), QString("0 メートル"));  // an empty value box converts 0

    families->setCurrentIndex(9);  // エネルギー: its first unit in sort order
    auto* from = Find<QListWidget>(w, "FromListBox");
    auto* to = Find<QListWidget>(w, "ToListBox");
    QCOMPARE(from->count(), 6);
    QCOMPARE(from->currentRow(), 0);
    QCOMPARE(to->currentRow(), 0);
    QCOMPARE(Result(w), "0 " + from->item(0)->text());
  }

  void convert_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("尺") << "長さ"
                        << "メートル"
                        << "尺"
                        << "1"
                        << "3.3 尺";
    QTest::newRow("坪") << "面積"
                        << "坪"
                        << "平方メートル"
                        << "1"
                        << "3.30578512396694 平方メートル";
    QTest::newRow("升") << "体積"
                        << "升"
                        << "リットル"
                        << "1"
                        << "1.80390683696469 リットル";
    QTest::newRow("華氏") << "温度"
                          << "摂氏"
                          << "華氏"
                          << "0"
                          << "32 華氏";
    QTest::newRow("ケルビン") << "温度"
                              << "摂氏"
                              << "ケルビン"
                              << "100"
                              << "373.15 ケルビン";
    QTest::newRow("列氏") << "温度"
                          << "列氏"
                          << "摂氏"
                          << "0"
                          << "0 摂氏";
    QTest::newRow("GB") << "情報量"
                        << "GB"
                        << "MB"
                        << "1"
                        << "1024 MB";
    QTest::newRow("Byte") << "情報量"
                          << "Byte"
                          << "bit"
                          << "1"
                          << "8 bit";
    QTest::newRow("ノット") << "速さ・速度"
                            << "ノット"
                            << "キロメートル毎時"
                            << "10"
                            << "18.52 キロメートル毎時";
    QTest::newRow("光年") << "長さ"
                          << "光年"
                          << "キロメートル"
                          << "1"
                          << "9460730472580.8 キロメートル";
    QTest::newRow("grouped value") << "質量"
                                   << "貫"
                                   << "キログラム"
                                   << "1,000"
                                   << "3750 キログラム";
  }
  void convert() {
    QFETCH(QString, family);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, value);
    QFETCH(QString, result);
    auto* w = TConversionForm::ShowWindow(Context());
    Find<QComboBox>(w, "ConvFamiliesComboBox")->setCurrentText(family);
    Find<QLineEdit>(w, "ConvValueMemoEdit")->setText(value);
    Pick(w, "FromListBox", from);
    Pick(w, "ToListBox", to);
    QCOMPARE(Result(w), result);
    QCOMPARE(beeps_, 0);
  }

  void reversalCopyAndInput() {
    auto* w = TConversionForm::ShowWindow(Context());
    Pick(w, "ToListBox", "尺");
    Find<QLineEdit>(w, "ConvValueMemoEdit")->setText("33");
    QCOMPARE(Result(w), QString("108.9 尺"));
    QTest::mouseClick(Find<QToolButton>(w, "ReversalSpeedButton"), Qt::LeftButton);
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->currentItem()->text(), QString("尺"));
    QCOMPARE(Result(w), QString("10 メートル"));

    QTest::mouseClick(Find<QToolButton>(w, "CopySpeedButton"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("10 メートル"));
    QTest::mouseClick(Find<QToolButton>(w, "InputSpeedButton"), Qt::LeftButton);
    QCOMPARE(double(calc_.ValueExt()), 10.0);
    QCOMPARE(sent_, 1);
  }

  void sixteenthDigitBeeps() {
    auto* w = TConversionForm::ShowWindow(Context());
    Find<QLineEdit>(w, "ConvValueMemoEdit")->setText("1234567890123456");
    QVERIFY(beeps_ > 0);
    QCOMPARE(Result(w), QString("123456789012345 メートル"));
  }

  void coefficientPage() {
    auto* w = TConversionForm::ShowWindow(Context());
    auto box = [w](const char* name) { return Find<QLineEdit>(w, name); };
    box("CoefficientMemo1")->setText("2");
    box("CoefficientMemo2")->setText("4");
    QCOMPARE(Find<QLabel>(w, "CoefficientLabel")->text(), QString("[数値1] = [数値2] * 0.5"));
    box("ConvertMemo1")->setText("10");
    QCOMPARE(box("ConvertMemo2")->text(), QString("20"));
    box("ConvertMemo2")->setText("3");
    QCOMPARE(box("ConvertMemo1")->text(), QString("1.5"));
    // What is typed key by key stays, however it reads on the way.
    for (const char* typed : {"-5", "1,000", ".5", "1e5"}) {
      box("ConvertMemo2")->clear();
      QTest::keyClicks(box("ConvertMemo2"), typed);
      QCOMPARE(box("ConvertMemo2")->text(), QString(typed));
    }
    QCOMPARE(box("ConvertMemo1")->text(), QString("50000"));
    box("ConvertMemo1")->clear();
    QTest::keyClicks(box("ConvertMemo1"), "-1,000");
    QCOMPARE(box("ConvertMemo1")->text(), QString("-1,000"));
    QCOMPARE(box("ConvertMemo2")->text(), QString("-2000"));
    box("ConvertMemo1")->setText("1.5");
    // A new coefficient converts the conversion group's number 1 again.
    box("CoefficientMemo1")->setText("8");
    QCOMPARE(box("ConvertMemo2")->text(), QString("0.75"));

    QTest::mouseClick(Find<QToolButton>(w, "ConvertSpeedButtonCopy2"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0.75"));
    QTest::mouseClick(Find<QToolButton>(w, "CoefficientSpeedButtonInput1"), Qt::LeftButton);
    QCOMPARE(double(calc_.ValueExt()), 8.0);
    QCOMPARE(sent_, 1);

    // A result longer than the user may type is shown whole.
    box("CoefficientMemo1")->setText("1");
    box("CoefficientMemo2")->setText("7");
    box("ConvertMemo2")->setText("1");
    QCOMPARE(box("ConvertMemo1")->text(), QString("0.142857142857143"));
    QTest::keyClicks(box("ConvertMemo2"), "1234567890123456789");
    QCOMPARE(box("ConvertMemo2")->text().size(), 16);

    box("CoefficientMemo2")->setText("0");
    QCOMPARE(Find<QLabel>(w, "CoefficientLabel")->text(), QString("[数値1] = [数値2] * NAN"));
    QCOMPARE(box("ConvertMemo2")->text(), QString("NAN"));
    // "NAN" is no number: entering it enters 0.
    QTest::mouseClick(Find<QToolButton>(w, "ConvertSpeedButtonInput2"), Qt::LeftButton);
    QCOMPARE(double(calc_.ValueExt()), 0.0);
  }

  // A product beyond the range of the numbers must not take the program down: the
  // other box keeps its number and the beep sounds.
  void coefficientOverflowIsContained() {
    auto* w = TConversionForm::ShowWindow(Context());
    auto box = [w](const char* name) { return Find<QLineEdit>(w, name); };
    box("CoefficientMemo1")->setText("999999999999999");
    box("CoefficientMemo2")->setText("0.0000000000001");
    box("ConvertMemo1")->setText("5");
    const QString before = box("ConvertMemo1")->text();
    box("ConvertMemo2")->setText("1e4930");
    QCOMPARE(box("ConvertMemo1")->text(), before);
    QVERIFY(beeps_ > 0);
  }

  void settingsSurviveClosing() {
    auto* w = TConversionForm::ShowWindow(Context());
    QSignalSpy closed(w, &TConversionForm::windowClosed);
    Find<QComboBox>(w, "ConvFamiliesComboBox")->setCurrentIndex(2);
    Find<QListWidget>(w, "FromListBox")->setCurrentRow(3);
    Find<QListWidget>(w, "ToListBox")->setCurrentRow(7);
    Find<QLineEdit>(w, "CoefficientMemo1")->setText("2");
    Find<QLineEdit>(w, "CoefficientMemo2")->setText("4");
    Find<QTabWidget>(w, "PageControl")->setCurrentIndex(1);
    const int units = Find<QListWidget>(w, "FromListBox")->count();
    CloseWindow(w);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!TConversionForm::Instance());
    QCOMPARE(store_->ReadInteger("Conversion", "ConvFamiliesComboBoxItemIndex", -1), 2);
    QCOMPARE(store_->ReadInteger("Conversion", "FromListBoxItemIndex", -1), 3);
    QCOMPARE(store_->ReadInteger("Conversion", "ToListBoxItemIndex", -1), 7);
    QCOMPARE(store_->ReadString("Conversion", "CoefficientMemo2Text", ""), std::string("4"));
    QCOMPARE(store_->ReadInteger("Conversion", "PageControlTabIndex", -1), 1);

    w = TConversionForm::ShowWindow(Context());
    QCOMPARE(Find<QComboBox>(w, "ConvFamiliesComboBox")->currentIndex(), 2);
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->count(), units);  // no duplicates
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->currentRow(), 3);
    QCOMPARE(Find<QListWidget>(w, "ToListBox")->currentRow(), 7);
    QCOMPARE(Result(w), "0 " + Find<QListWidget>(w, "ToListBox")->currentItem()->text());
    QCOMPARE(Find<QLabel>(w, "CoefficientLabel")->text(), QString("[数値1] = [数値2] * 0.5"));
    QCOMPARE(Find<QTabWidget>(w, "PageControl")->currentIndex(), 1);

    // Stored indexes out of range fall back to the first family and its default unit.
    CloseWindow(w);
    store_->WriteInteger("Conversion", "ConvFamiliesComboBoxItemIndex", 42);
    store_->WriteInteger("Conversion", "FromListBoxItemIndex", 500);
    w = TConversionForm::ShowWindow(Context());
    QCOMPARE(Find<QComboBox>(w, "ConvFamiliesComboBox")->currentIndex(), 0);
    QCOMPARE(Find<QListWidget>(w, "FromListBox")->currentItem()->text(), QString("メートル"));
  }
};

QTEST_MAIN(ConversionFormTest)
#include "ConversionFormTest.moc"
