// The triangle calculator window: solving through the controls, the buttons, the
// pictures and the settings it keeps.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <utility>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "TrigonometricForm.h"

using namespace kobarin;

class TrigonometricFormTest : public QObject {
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
  static QString Text(QWidget* w, const QString& name) {
    if (auto* label = w->findChild<QLabel*>(name)) return label->text();
    return Find<QLineEdit>(w, name)->text();
  }
  // Closes the window as the user does and lets Qt destroy it.
  static void CloseWindow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private slots:
  void init() {
    store_ = std::make_unique<IniStore>(dir_.filePath("kobarin.ini").toStdString());
    beeps_ = sent_ = 0;
  }
  void cleanup() {
    if (auto* w = TTrigonometricForm::Instance()) CloseWindow(w);
  }

  void newWindowSolvesNothing() {
    auto* w = TTrigonometricForm::ShowWindow(Context());
    QCOMPARE(Find<QComboBox>(w, "AngleUnitComboBox")->currentText(), QString("Deg"));
    QCOMPARE(Find<QComboBox>(w, "SideOfRightAngleComboBox2")->currentText(), QString("辺a"));
    QCOMPARE(Find<QComboBox>(w, "AngleComboBox3")->currentText(), QString("∠C"));
    QCOMPARE(Text(w, "ResultLabelRight1"), QString("-"));
    QCOMPARE(Text(w, "ResultPanelRight1"), QString("NAN"));
    QVERIFY(!Find<QToolButton>(w, "CopySpeedButtonRightS")->isEnabled());
  }

  void rightTriangle_data() {
    QTest::addColumn<int>("item1");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<int>("item2");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QStringList>("rows");  // label, value × 3, then the area
    // Items: 0 ∠A, 1 ∠C, 2 辺a, 3 辺b, 4 辺c.
    QTest::newRow("A and a")
        << 0 << "30" << 2 << "1"
        << QStringList{
               "∠C：", "60", "辺c：", "1.73205080756888", "辺b：", "2", "0.866025403784439"};
    QTest::newRow("legs") << 2 << "3" << 4 << "4" << QStringList{"∠A：",  "36.869897645844",
                                                                 "∠C：",  "53.130102354156",
                                                                 "辺b：", "5",
                                                                 "6"};
    QTest::newRow("leg longer than hypotenuse")
        << 2 << "5" << 3 << "3" << QStringList{"∠A：", "NAN", "∠C：", "NAN", "辺c：", "NAN", "NAN"};
    QTest::newRow("empty fields") << 0 << "" << 2 << ""
                                  << QStringList{"∠C：",  "90",  "辺c：", "NAN",
                                                 "辺b：", "NAN", "NAN"};
    QTest::newRow("two angles") << 0 << "30" << 1 << "60"
                                << QStringList{"-", "NAN", "-", "NAN", "-", "NAN", "NAN"};
    QTest::newRow("grouped digits are cleaned")
        << 2 << "1,000" << 4 << "0"
        << QStringList{"∠A：", "NAN", "∠C：", "NAN", "辺b：", "1000", "0"};
  }
  void rightTriangle() {
    QFETCH(int, item1);
    QFETCH(QString, text1);
    QFETCH(int, item2);
    QFETCH(QString, text2);
    QFETCH(QStringList, rows);
    auto* w = TTrigonometricForm::ShowWindow(Context());
    Find<QComboBox>(w, "SideOfRightAngleComboBox1")->setCurrentIndex(item1);
    Find<QComboBox>(w, "SideOfRightAngleComboBox2")->setCurrentIndex(item2);
    // A field left empty is typed into and emptied again, as a user does.
    for (auto [name, text] : {std::pair{"RightValueEdit1", text1}, {"RightValueEdit2", text2}}) {
      Find<QLineEdit>(w, name)->setText("9");
      Find<QLineEdit>(w, name)->setText(text);
    }
    for (int i = 0; i < 3; ++i) {
      const QString n = QString::number(i + 1);
      QCOMPARE(Text(w, "ResultLabelRight" + n), rows[2 * i]);
      QCOMPARE(Text(w, "ResultPanelRight" + n), rows[2 * i + 1]);
      QCOMPARE(Find<QToolButton>(w, "CopySpeedButtonRight" + n)->isEnabled(),
               rows[2 * i + 1] != "NAN");
      QCOMPARE(Find<QToolButton>(w, "InputSpeedButtonRight" + n)->isEnabled(),
               rows[2 * i + 1] != "NAN");
    }
    QCOMPARE(Text(w, "ResultPanelRightS"), rows[6]);
    QCOMPARE(Find<QToolButton>(w, "InputSpeedButtonRightS")->isEnabled(), rows[6] != "NAN");
  }

  void generalTriangle_data() {
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("rows");
    // Items: 0 ∠A, 1 ∠B, 2 ∠C, 3 辺a, 4 辺b, 5 辺c.
    QTest::newRow("three sides") << QList<int>{3, 4, 5} << QStringList{"3", "4", "5"}
                                 << QStringList{"∠A：", "36.869897645844",
                                                "∠B：", "53.130102354156",
                                                "∠C：", "90",
                                                "6"};
    QTest::newRow("no triangle") << QList<int>{3, 4, 5} << QStringList{"1", "1", "3"}
                                 << QStringList{"∠A：", "NAN", "∠B：", "NAN", "∠C：", "NAN", "NAN"};
    QTest::newRow("two angles and a side")
        << QList<int>{0, 1, 5} << QStringList{"30", "60", "2"}
        << QStringList{
               "∠C：", "90", "辺a：", "1", "辺b：", "1.73205080756888", "0.866025403784439"};
    QTest::newRow("angle not enclosed") << QList<int>{0, 3, 4} << QStringList{"30", "1", "2"}
                                        << QStringList{"-", "NAN", "-", "NAN", "-", "NAN", "NAN"};
  }
  void generalTriangle() {
    QFETCH(QList<int>, items);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, rows);
    auto* w = TTrigonometricForm::ShowWindow(Context());
    for (int i = 0; i < 3; ++i) {
      const QString n = QString::number(i + 1);
      Find<QComboBox>(w, "AngleComboBox" + n)->setCurrentIndex(items[i]);
      Find<QLineEdit>(w, "ValueEdit" + n)->setText(texts[i]);
    }
    for (int i = 0; i < 3; ++i) {
      const QString n = QString::number(i + 1);
      QCOMPARE(Text(w, "ResultLabel" + n), rows[2 * i]);
      QCOMPARE(Text(w, "ResultPanel" + n), rows[2 * i + 1]);
      QCOMPARE(Find<QToolButton>(w, "CopySpeedButton" + n)->isEnabled(), rows[2 * i + 1] != "NAN");
    }
    QCOMPARE(Text(w, "ResultPanelS"), rows[6]);
    QCOMPARE(Find<QToolButton>(w, "CopySpeedButtonS")->isEnabled(), rows[6] != "NAN");
  }

  // The same typed numbers are read again in the new unit, on both pages.
  void angleUnitRecomputesBothPages() {
    auto* w = TTrigonometricForm::ShowWindow(Context());
    Find<QLineEdit>(w, "RightValueEdit1")->setText("0.125");  // ∠A
    Find<QLineEdit>(w, "RightValueEdit2")->setText("1");      // 辺a
    Find<QComboBox>(w, "AngleComboBox3")->setCurrentIndex(5);
    Find<QLineEdit>(w, "ValueEdit1")->setText("0.125");  // ∠A
    Find<QLineEdit>(w, "ValueEdit2")->setText("0.125");  // ∠B
    Find<QLineEdit>(w, "ValueEdit3")->setText("2");      // 辺c
    QCOMPARE(Text(w, "ResultPanelRight1"), QString("89.875"));
    QCOMPARE(Text(w, "ResultPanel1"), QString("179.75"));
    Find<QComboBox>(w, "AngleUnitComboBox")->setCurrentIndex(0);  // Cycle: 45 degrees
    QCOMPARE(Text(w, "ResultLabelRight1"), QString("∠C："));
    QCOMPARE(Text(w, "ResultPanelRight1"), QString("0.125"));
    QCOMPARE(Text(w, "ResultPanelRight3"), QString("1.4142135623731"));  // 辺b
    QCOMPARE(Text(w, "ResultPanel1"), QString("0.25"));                  // ∠C
    QCOMPARE(Text(w, "ResultLabel2"), QString("辺a："));
    QCOMPARE(Text(w, "ResultPanel2"), QString("1.4142135623731"));
  }

  void buttonsFetchCopyAndInput() {
    auto* w = TTrigonometricForm::ShowWindow(Context());
    calc_.InpValue(3);
    QTest::mouseClick(Find<QToolButton>(w, "DentakuOutputSpeedButtonRight2"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(w, "RightValueEdit2")->text(), QString("3"));
    Find<QComboBox>(w, "SideOfRightAngleComboBox1")->setCurrentIndex(4);  // 辺c
    calc_.InpValue(4);
    QTest::mouseClick(Find<QToolButton>(w, "DentakuOutputSpeedButtonRight1"), Qt::LeftButton);
    QCOMPARE(Text(w, "ResultPanelRight3"), QString("5"));

    QTest::mouseClick(Find<QToolButton>(w, "CopySpeedButtonRight1"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("36.869897645844"));

    QTest::mouseClick(Find<QToolButton>(w, "InputSpeedButtonRightS"), Qt::LeftButton);
    QCOMPARE(double(calc_.ValueExt()), 6.0);
    QCOMPARE(sent_, 1);

    // A fetched value comes in whole, longer than the user may type.
    calc_.InpValue(-123456789.123456L);
    QTest::mouseClick(Find<QToolButton>(w, "DentakuOutputSpeedButtonRight1"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(w, "RightValueEdit1")->text(), QString("-123456789.123456"));
    auto* typed = Find<QLineEdit>(w, "ValueEdit1");
    QTest::keyClicks(typed, "12345678901234567");
    QCOMPARE(typed->text(), QString("123456789012345"));

    // A disabled input button sends nothing.
    Find<QComboBox>(w, "SideOfRightAngleComboBox1")->setCurrentIndex(4);
    Find<QLineEdit>(w, "RightValueEdit1")->setText("4");
    Find<QLineEdit>(w, "RightValueEdit2")->setText("5");
    Find<QComboBox>(w, "SideOfRightAngleComboBox1")->setCurrentIndex(3);  // 辺b = 4 < 辺a
    QCOMPARE(Text(w, "ResultPanelRightS"), QString("NAN"));
    QTest::mouseClick(Find<QToolButton>(w, "InputSpeedButtonRightS"), Qt::LeftButton);
    QCOMPARE(sent_, 1);
  }

  void picturesTurnByClicks() {
    auto* w = TTrigonometricForm::ShowWindow(Context());
    for (const char* name : {"RightAnglePaintBox", "AnglePaintBox1"}) {
      auto* box = Find<TTrianglePaintBox>(w, name);
      const QImage& pic0 = box->Picture(0);
      QCOMPARE(pic0.width(), pic0.height());
      // The triangle is drawn: the corner at vertex A carries the ink.
      const QFontMetrics fm(box->font());
      const int margin = TriangleMargin(fm.horizontalAdvance('A'), fm.height());
      QVERIFY(margin >= fm.height() + 2);  // the label over the top corner is whole
      const QColor back = box->palette().color(QPalette::Base);
      QVERIFY(pic0.pixelColor(margin, pic0.height() - margin) != back);
      // Every picture is picture 0 turned by its quarter turns.
      for (int k = 1; k < 4; ++k) {
        const TTrianglePoint t =
            RotatePixel({margin, pic0.height() - margin}, k, pic0.width(), pic0.height());
        QCOMPARE(box->Picture(k).pixel(t.x, t.y), pic0.pixel(margin, pic0.height() - margin));
        QVERIFY(box->Picture(k) != pic0);
      }
      for (int i = 0; i < 4; ++i) QTest::mouseClick(box, Qt::LeftButton);
      QCOMPARE(TrianglePictureIndex(box->Clicks()), 0);
      const int before = box->Clicks();
      // A double click reaches the widget as a press, then a double-click event.
      QTest::mouseClick(box, Qt::LeftButton);
      QTest::mouseDClick(box, Qt::LeftButton);
      QCOMPARE(TrianglePictureIndex(box->Clicks() - before), 2);
      const QImage shown = box->grab().toImage().convertToFormat(pic0.format());
      QCOMPARE(shown, box->Picture(2));
    }
  }

  void settingsSurviveClosing() {
    auto* w = TTrigonometricForm::ShowWindow(Context());
    QSignalSpy closed(w, &TTrigonometricForm::windowClosed);
    Find<QComboBox>(w, "AngleUnitComboBox")->setCurrentIndex(3);
    Find<QComboBox>(w, "SideOfRightAngleComboBox1")->setCurrentIndex(4);
    Find<QComboBox>(w, "SideOfRightAngleComboBox2")->setCurrentIndex(3);
    Find<QComboBox>(w, "AngleComboBox1")->setCurrentIndex(5);
    Find<QTabWidget>(w, "PageControl")->setCurrentIndex(1);
    CloseWindow(w);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!TTrigonometricForm::Instance());
    QCOMPARE(store_->ReadInteger("TrigonometricForm", "AngleUnit", -1), 3);
    QCOMPARE(store_->ReadInteger("TrigonometricForm", "SideOfRightAngleComboBox1", -1), 4);
    QCOMPARE(store_->ReadInteger("TrigonometricForm", "SideOfRightAngleComboBox2", -1), 3);
    QCOMPARE(store_->ReadInteger("TrigonometricForm", "AngleComboBox1", -1), 5);
    QCOMPARE(store_->ReadInteger("TrigonometricForm", "AngleComboBox2", -1), 1);
    QCOMPARE(store_->ReadInteger("Trigonometric", "PageControlTabIndex", -1), 1);

    w = TTrigonometricForm::ShowWindow(Context());
    QCOMPARE(Find<QComboBox>(w, "AngleUnitComboBox")->currentIndex(), 3);
    QCOMPARE(Find<QComboBox>(w, "SideOfRightAngleComboBox1")->currentIndex(), 4);
    QCOMPARE(Find<QComboBox>(w, "AngleComboBox1")->currentIndex(), 5);
    QCOMPARE(Find<QTabWidget>(w, "PageControl")->currentIndex(), 1);
    // The shared angle unit sits on the page shown.
    QVERIFY(Find<QTabWidget>(w, "PageControl")
                ->widget(1)
                ->isAncestorOf(Find<QComboBox>(w, "AngleUnitComboBox")));
    QCOMPARE(Text(w, "ResultPanelRight1"), QString("NAN"));  // nothing solved yet

    // Stored indexes out of range fall back to the defaults.
    CloseWindow(w);
    store_->WriteInteger("TrigonometricForm", "AngleUnit", 9);
    store_->WriteInteger("TrigonometricForm", "AngleComboBox3", -4);
    w = TTrigonometricForm::ShowWindow(Context());
    QCOMPARE(Find<QComboBox>(w, "AngleUnitComboBox")->currentIndex(), 1);
    QCOMPARE(Find<QComboBox>(w, "AngleComboBox3")->currentIndex(), 2);
  }
};

QTEST_MAIN(TrigonometricFormTest)
#include "TrigonometricFormTest.moc"
