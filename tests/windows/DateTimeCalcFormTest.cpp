// The date and time window driven through its controls, as a user would.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "CopyFormatDTForm.h"
#include "DateTimeCalcForm.h"
#include "DentakuDisplay.h"
#include "IniStore.h"

using namespace kobarin;

class DateTimeCalcFormTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<IniStore> store_;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<TDateTimeCalcForm> form_;
  int beeps_ = 0;

  template <class T>
  T* W(const char* name) {
    T* w = form_->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
  }
  QString Text(const char* panel) { return W<QLabel>(panel)->text(); }
  void SetDate(const char* picker, int y, int m, int d) {
    W<QDateEdit>(picker)->setDate(QDate(y, m, d));
  }
  void SetTime(const char* picker, int h, int n) { W<QTimeEdit>(picker)->setTime(QTime(h, n)); }
  void SetField(const char* name, const QString& text) { W<TNumberEdit>(name)->setText(text); }
  void Click(const char* name) { W<QAbstractButton>(name)->click(); }

  TToolContext Context() {
    TToolContext ctx;
    ctx.calc = calc_.get();
    ctx.store = store_.get();
    return ctx;
  }

  void MakeForm() {
    store_ = std::make_unique<IniStore>(dir_.filePath("kobarin.ini").toStdString());
    store_->WriteString("Option", "DateTimeFormat", "yyyy/mm/dd hh:nn:ss");
    store_->WriteInteger("Position", "DateTimeCalcFormLeft", 31);
    store_->WriteInteger("Position", "DateTimeCalcFormTop", 41);
    calc_ = std::make_unique<TDentakuDisplay>();
    TToolContext ctx;
    ctx.calc = calc_.get();
    ctx.store = store_.get();
    ctx.beep = [this] { ++beeps_; };
    form_ = std::make_unique<TDateTimeCalcForm>(ctx);
    form_->ShowWindow();
  }

 private slots:
  void init() {
    beeps_ = 0;
    MakeForm();
  }
  void cleanup() { form_.reset(); }

  void firstShowingSetsToday() {
    QCOMPARE(W<QDateEdit>("DateTimePickerDTdate")->date(), QDate::currentDate());
    QCOMPARE(W<QDateEdit>("DateTimePickerDDdate2")->date(), QDate::currentDate());
    QCOMPARE(W<QTimeEdit>("DateTimePickerDTtime")->time(), QTime(0, 0));
    QCOMPARE(Text("ResultPanelDDformat"), QString::fromUtf8("0年0ヶ月0日 0:00:00"));
    QCOMPARE(Text("ResultPanelTTsecond"), QStringLiteral("0"));
    QCOMPARE(form_->pos(), QPoint(31, 41));
  }

  void dateAddition_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("result");
    QTest::newRow("month clamps") << QDate(2020, 1, 31) << true
                                  << QStringList{"0", "1", "0", "0", "0", "0"}
                                  << "2020/02/29 00:00:00";
    QTest::newRow("month then day")
        << QDate(2020, 1, 31) << true << QStringList{"0", "1", "1", "0", "0", "0"}
        << "2020/03/01 00:00:00";
    QTest::newRow("minus a year from leap day")
        << QDate(2020, 2, 29) << false << QStringList{"1", "0", "0", "0", "0", "0"}
        << "2019/02/28 00:00:00";
    QTest::newRow("plus a negative amount")
        << QDate(2020, 3, 1) << true << QStringList{"0", "0", "0", "-1", "0", "0"}
        << "2020/02/29 23:00:00";
    QTest::newRow("seconds over days")
        << QDate(1850, 1, 1) << true << QStringList{"0", "0", "0", "0", "0", "90061"}
        << "1850/01/02 01:01:01";
    QTest::newRow("past 9999") << QDate(9999, 12, 31) << true
                               << QStringList{"0", "0", "1", "0", "0", "0"}
                               << QString::fromUtf8(kDateTimeFailText);
  }
  void dateAddition() {
    QFETCH(QDate, date);
    QFETCH(bool, plus);
    QFETCH(QStringList, amounts);
    QFETCH(QString, result);
    W<QRadioButton>(plus ? "PlusRadioButtonDT" : "MinusRadioButtonDT")->setChecked(true);
    const char* names[6] = {"EditDTYear", "EditDTMonth",  "EditDTdate",
                            "EditDThour", "EditDTminute", "EditDTsecond"};
    for (int i = 0; i < 6; ++i) SetField(names[i], amounts[i]);
    W<QDateEdit>("DateTimePickerDTdate")->setDate(date);
    QCOMPARE(Text("ResultPanelDT"), result);
    QCOMPARE(beeps_ > 0, result == QString::fromUtf8(kDateTimeFailText));
  }

  void amountThatIsNoNumberIsCleared() {
    SetField("EditDTdate", "5");
    SetField("EditDTdate", "-");
    QCOMPARE(W<TNumberEdit>("EditDTdate")->text(), QString());
    // An empty field counts as its last valid number.
    SetDate("DateTimePickerDTdate", 2020, 1, 1);
    QCOMPARE(Text("ResultPanelDT"), QStringLiteral("2020/01/06 00:00:00"));
    Click("ClearSpeedButtonDT");
    QCOMPARE(W<TNumberEdit>("EditDTdate")->text(), QStringLiteral("0"));
    QCOMPARE(Text("ResultPanelDT"), QStringLiteral("2020/01/01 00:00:00"));
  }

  void dateDifference_data() {
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("anniversary of a leap day")
        << QDateTime(QDate(2001, 3, 28), QTime(0, 0)) << QDateTime(QDate(2000, 2, 29), QTime(0, 0))
        << QStringList{"1年1ヶ月0日 0:00:00", "393", "9432", "565920", "33955200"};
    QTest::newRow("month with hours")
        << QDateTime(QDate(2020, 3, 1), QTime(6, 0)) << QDateTime(QDate(2020, 1, 31), QTime(12, 0))
        << QStringList{"0年1ヶ月0日 18:00:00", "29.75", "714", "42840", "2570400"};
    QTest::newRow("first earlier")
        << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << QDateTime(QDate(2020, 1, 2), QTime(12, 0))
        << QStringList{"-0年0ヶ月1日 12:00:00", "-1.5", "-36", "-2160", "-129600"};
    QTest::newRow("just inside 9999")
        << QDateTime(QDate(9999, 6, 1), QTime(0, 0)) << QDateTime(QDate(9998, 8, 1), QTime(0, 0))
        << QStringList{"0年10ヶ月0日 0:00:00", "304", "7296", "437760", "26265600"};
  }
  void dateDifference() {
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(QStringList, panels);
    W<QTabWidget>("PageControl")->setCurrentIndex(1);
    SetDate("DateTimePickerDDdate1", first.date().year(), first.date().month(), first.date().day());
    SetTime("DateTimePickerDDtime1", first.time().hour(), first.time().minute());
    SetDate("DateTimePickerDDdate2", second.date().year(), second.date().month(),
            second.date().day());
    SetTime("DateTimePickerDDtime2", second.time().hour(), second.time().minute());
    const char* names[5] = {"ResultPanelDDformat", "ResultPanelDDdate", "ResultPanelDDhour",
                            "ResultPanelDDminute", "ResultPanelDDsecond"};
    for (int i = 0; i < 5; ++i) QCOMPARE(Text(names[i]), panels[i]);
    QCOMPARE(beeps_, 0);
  }

  void durations_data() {
    QTest::addColumn<QStringList>("row1");
    QTest::addColumn<QStringList>("row2");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("negative") << QStringList{"1", "0", "0", "0"} << QStringList{"1", "6", "0", "0"}
                              << false
                              << QStringList{"-0日 6:00:00", "-0.25", "-6", "-360", "-21600"};
    QTest::newRow("seconds carry")
        << QStringList{"0", "0", "0", "0"} << QStringList{"0", "0", "0", "90,000"} << true
        << QStringList{"1日 1:00:00", "1.04166666666667", "25", "1500", "90000"};
  }
  void durations() {
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);
    QFETCH(bool, plus);
    QFETCH(QStringList, panels);
    W<QRadioButton>(plus ? "PlusRadioButtonTT" : "MinusRadioButtonTT")->setChecked(true);
    const char* kinds[4] = {"date", "hour", "minute", "second"};
    for (int i = 0; i < 4; ++i) {
      SetField(qPrintable(QStringLiteral("EditTT%1%2").arg(kinds[i]).arg(1)), row1[i]);
      SetField(qPrintable(QStringLiteral("EditTT%1%2").arg(kinds[i]).arg(2)), row2[i]);
    }
    const char* names[5] = {"ResultPanelTTformat", "ResultPanelTTdate", "ResultPanelTThour",
                            "ResultPanelTTminute", "ResultPanelTTsecond"};
    for (int i = 0; i < 5; ++i) QCOMPARE(Text(names[i]), panels[i]);
    Click("TimeClearSpeedButtonTT2");
    Click("TimeClearSpeedButtonTT1");
    QCOMPARE(Text("ResultPanelTTformat"), QString::fromUtf8("0日 0:00:00"));
  }

  void spinnerStepsFromLastValue() {
    auto* e = W<TNumberEdit>("EditTTsecond1");
    SetField("EditTTsecond1", "2147483646");
    e->stepBy(5);  // clamped to the spinner's range, shown grouped
    QCOMPARE(e->text(), QStringLiteral("2,147,483,647"));
    QCOMPARE(Text("ResultPanelTTsecond"), QStringLiteral("2147483647"));
    auto* year = W<TNumberEdit>("EditDTYear");
    year->stepBy(-2);
    QCOMPARE(year->text(), QStringLiteral("-2"));
  }

  void eraEntry_data() {
    QTest::addColumn<QDate>("picker");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QDate>("date");  // invalid: the entry fails
    QTest::addColumn<QString>("label");
    QTest::newRow("year 0 of Reiwa") << QDate(2024, 7, 15) << "令和"
                                     << "0" << QDate(2018, 7, 15) << "平成30";
    QTest::newRow("Heisei 31 in June") << QDate(2024, 6, 10) << "平成"
                                       << "31" << QDate(2019, 6, 10) << "令和1";
    QTest::newRow("Showa 80") << QDate(2024, 5, 3) << "昭和"
                              << "80" << QDate(2005, 5, 3) << "平成17";
    QTest::newRow("leap day in a common year") << QDate(2024, 2, 29) << "令和"
                                               << "7" << QDate() << "";
    QTest::newRow("picker's first day") << QDate(1800, 9, 14) << "明和"
                                        << "-11" << QDate(1752, 9, 14) << "宝暦2";
    QTest::newRow("before the picker's first day") << QDate(1800, 9, 13) << "明和"
                                                   << "-11" << QDate() << "";
  }
  void eraEntry() {
    QFETCH(QDate, picker);
    QFETCH(QString, era);
    QFETCH(QString, year);
    QFETCH(QDate, date);
    QFETCH(QString, label);
    for (const char* suffix : {"DT", "DD1"}) {
      const QByteArray s(suffix);
      const QByteArray pickerName = s == "DT" ? "DateTimePickerDTdate" : "DateTimePickerDDdate1";
      W<QDateEdit>(pickerName)->setDate(picker);
      beeps_ = 0;
      auto* combo = W<QComboBox>("WarekiComboBox" + s);
      combo->setCurrentIndex(combo->findText(era));
      QVERIFY(combo->currentIndex() >= 0);
      // Choosing the era applied it to the synchronised era year already.
      const QDate before = W<QDateEdit>(pickerName)->date();
      SetField("EditWareki" + s, year);
      const QString fail = QString::fromUtf8(kDateTimeFailText);
      const QString result = Text(s == "DT" ? "ResultPanelDT" : "ResultPanelDDformat");
      if (!date.isValid()) {
        QCOMPARE(result, fail);
        QVERIFY(beeps_ > 0);
        QCOMPARE(W<QDateEdit>(pickerName)->date(), before);
        if (s == "DD1") QCOMPARE(Text("ResultPanelDDdate"), QString());
      } else {
        QVERIFY(result != fail);
        QCOMPARE(W<QDateEdit>(pickerName)->date(), date);
        QCOMPARE(Text("EssentiallyLabel" + s), label);
        // The fields keep what the user typed.
        QCOMPARE(combo->currentText(), era);
        QCOMPARE(W<TNumberEdit>("EditWareki" + s)->text(), year);
      }
    }
  }

  void pickerSetsEraFields() {
    SetDate("DateTimePickerDTdate", 2019, 4, 30);
    QCOMPARE(W<QComboBox>("WarekiComboBoxDT")->currentText(), QString::fromUtf8("平成"));
    QCOMPARE(W<TNumberEdit>("EditWarekiDT")->text(), QStringLiteral("31"));
    QCOMPARE(Text("EssentiallyLabelDT"), QString());
    // An era beyond the combo box's entries: no selection, the label names it.
    SetDate("DateTimePickerDDdate2", 1753, 1, 1);
    QCOMPARE(W<QComboBox>("WarekiComboBoxDD2")->currentIndex(), -1);
    QCOMPARE(Text("EssentiallyLabelDD2"), QString::fromUtf8("宝暦3"));
  }

  void copyAndInput() {
    SetDate("DateTimePickerDDdate1", 2020, 3, 1);
    SetTime("DateTimePickerDDtime1", 6, 0);
    SetDate("DateTimePickerDDdate2", 2020, 1, 31);
    SetTime("DateTimePickerDDtime2", 12, 0);
    Click("CopyDDformatSpbtn");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("0年1ヶ月0日 18:00:00"));
    Click("InputDDdateSpbtn");
    QCOMPARE(static_cast<double>(calc_->ValueExt()), 29.75);
    // The context menu's entries do the same.
    auto* page = W<QWidget>("TabSheetDD");
    for (QAction* a : page->actions())
      if (a->objectName() == "mnuInputDDhour") a->trigger();
    QCOMPARE(static_cast<double>(calc_->ValueExt()), 714.0);
    for (QAction* a : W<QWidget>("TabSheetDT")->actions())
      if (a->objectName() == "mnuCopyDT") a->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), Text("ResultPanelDT"));
  }

  void inputOfFailedPanelSendsNothing() {
    // A failed era entry empties the totals.
    SetDate("DateTimePickerDDdate1", 2024, 2, 29);
    auto* combo = W<QComboBox>("WarekiComboBoxDD1");
    combo->setCurrentIndex(combo->findText(QString::fromUtf8("令和")));
    SetField("EditWarekiDD1", "7");
    QCOMPARE(Text("ResultPanelDDsecond"), QString());
    calc_->InpValue(7);
    bool messageShown = false;
    QTimer::singleShot(0, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          messageShown = true;
          box->accept();
        }
    });
    Click("InputDDsecondSpbtn");
    QVERIFY(messageShown);
    QCOMPARE(static_cast<double>(calc_->ValueExt()), 7.0);
  }

  void closeKeepsInputsAndStoresPage() {
    W<QTabWidget>("PageControl")->setCurrentIndex(2);
    SetDate("DateTimePickerDTdate", 2001, 2, 3);
    SetField("EditTThour1", "5");
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(store_->ReadInteger("DateTimeCalc", "PageControlTabIndex", -1), 2);
    QCOMPARE(store_->ReadInteger("Position", "DateTimeCalcFormLeft", -1), 31);
    store_->WriteInteger("DateTimeCalc", "PageControlTabIndex", 1);
    store_->WriteInteger("Position", "DateTimeCalcFormLeft", 57);
    form_->ShowWindow();
    QCOMPARE(W<QTabWidget>("PageControl")->currentIndex(), 1);
    QCOMPARE(W<QDateEdit>("DateTimePickerDTdate")->date(), QDate(2001, 2, 3));
    QCOMPARE(W<TNumberEdit>("EditTThour1")->text(), QStringLiteral("5"));
    QCOMPARE(form_->x(), 57);
    // The height follows the layout; the width has a floor.
    const int h = form_->height();
    form_->resize(10, h + 100);
    QCOMPARE(form_->height(), h);
    QVERIFY(form_->width() > 10);
  }

  void formatDialog() {
    SetDate("DateTimePickerDTdate", 1872, 1, 1);
    TCopyFormatDTForm dialog(Context(), [this](std::string_view f, TDateTime t) {
      return form_->FormatDateTimeEx(f, t);
    });
    auto* edit = dialog.findChild<QLineEdit*>("FormatLabeledEdit");
    QCOMPARE(edit->text(), QStringLiteral("yyyy/mm/dd hh:nn:ss"));
    dialog.findChild<QPushButton*>("DefaultButton")->click();
    QCOMPARE(edit->text(), QString::fromUtf8(kDefaultDateTimeFormat));
    edit->setText("gg yyyy");
    const QString era = QString::fromStdString(form_->FormatDateTimeEx("gg", CurrentDateTime()));
    QCOMPARE(dialog.findChild<QLabel*>("SumplePanel")->text(),
             era + " " + QString::number(QDate::currentDate().year()));
    edit->setText("GGE");
    dialog.findChild<QPushButton*>("OKButton")->click();
    QCOMPARE(store_->ReadString("Option", "DateTimeFormat", ""), std::string("GGE"));
    // The store reached the file.
    IniStore reread(store_->FileName());
    QCOMPARE(reread.ReadString("Option", "DateTimeFormat", ""), std::string("GGE"));
    form_->CalcDT();
    QCOMPARE(Text("ResultPanelDT"), QString::fromUtf8("明治5"));
  }

  void cancelLeavesFormat() {
    TCopyFormatDTForm dialog(Context(), [this](std::string_view f, TDateTime t) {
      return form_->FormatDateTimeEx(f, t);
    });
    dialog.findChild<QLineEdit*>("FormatLabeledEdit")->setText("yyyy");
    dialog.findChild<QPushButton*>("CancelButton")->click();
    QCOMPARE(store_->ReadString("Option", "DateTimeFormat", ""),
             std::string("yyyy/mm/dd hh:nn:ss"));
  }
};

QTEST_MAIN(DateTimeCalcFormTest)
#include "DateTimeCalcFormTest.moc"
