// The loan window on the offscreen platform: its fields, the results of both
// repayment schemes as typed, the copy buttons, the position it keeps, and that it
// is destroyed when closed (ending the program when it was started alone).
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "LoanForm.h"

using namespace kobarin;

namespace {

// Stands in for the main window: counts the times it is closed.
class TOwner : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    e->accept();
  }
};

}  // namespace

class LoanFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  int n_ = 0;
  std::unique_ptr<TDentakuDisplay> calc_;
  // Every context keeps its store: an open window holds on to the one it was given.
  std::vector<std::unique_ptr<IniStore>> stores_;
  IniStore* store_ = nullptr;
  std::unique_ptr<TOwner> owner_;
  int beeps_ = 0;

  TToolContext Context(const std::string& ini = {}) {
    const std::string p = dir_.filePath(QString("l%1.ini").arg(++n_)).toStdString();
    if (!ini.empty()) {
      QFile f(QString::fromStdString(p));
      f.open(QIODevice::WriteOnly);
      f.write(ini.data(), static_cast<qint64>(ini.size()));
    }
    store_ = stores_.emplace_back(std::make_unique<IniStore>(p)).get();
    calc_ = std::make_unique<TDentakuDisplay>();
    TToolContext ctx;
    ctx.calc = calc_.get();
    ctx.store = store_;
    ctx.owner = owner_.get();
    ctx.beep = [this] { ++beeps_; };
    return ctx;
  }

  TLoanForm* Open(const std::string& ini = {}) {
    TLoanForm* f = TLoanForm::Open(Context(ini));
    QApplication::setActiveWindow(f);
    return f;
  }

  static QLineEdit* Edit(TLoanForm* f, const char* name) {
    return f->findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  static QSpinBox* Spin(TLoanForm* f, const char* name) {
    return f->findChild<QSpinBox*>(QString::fromLatin1(name));
  }
  static QStringList Outputs(TLoanForm* f) {
    QStringList out;
    for (int tag = 1; tag <= 5; ++tag) out << f->OutputText(tag);
    return out;
  }
  // Types into the fields as a user would: amount, rate, years, months.
  static void Enter(TLoanForm* f, const QString& amount, const QString& rate, const QString& years,
                    const QString& months = "0") {
    const std::pair<QLineEdit*, QString> fields[] = {
        {Edit(f, "AllPresentValueEdit"), amount},
        {Edit(f, "RateEdit"), rate},
        {Edit(f, "NPeriodsYearLabeledEdit"), years},
        {Edit(f, "NPeriodsMonthLabeledEdit"), months},
    };
    for (const auto& [edit, text] : fields) {
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      QTest::keyClicks(edit, text);
    }
  }

 private slots:
  void init() { beeps_ = 0; }
  void cleanup() {
    delete TLoanForm::Instance();
    owner_.reset();
  }

  void controls() {
    TLoanForm* f = Open();
    QCOMPARE(f->windowTitle(), QStringLiteral("ローン返済額計算"));
    QStringList labels;
    for (QLabel* l : f->findChildren<QLabel*>()) labels << l->text();
    for (const char* text :
         {"借入金額：", "円", "年利：", " %", "借入期間：", "年", "ヶ月", "毎月返済額：",
          "利息合計：", "初回返済額：", "最終回返済額：", "※結果は概算です。"})
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    QCOMPARE(labels.count(QStringLiteral("利息合計：")), 2);
    QStringList groups;
    for (QGroupBox* g : f->findChildren<QGroupBox*>()) groups << g->title();
    QCOMPARE(groups, (QStringList{"元利均等返済", "元金均等返済"}));
    for (const char* name : {"AllPresentValueEdit", "RateEdit"}) {
      QCOMPARE(Edit(f, name)->maxLength(), 15);
      QVERIFY(Edit(f, name)->alignment() & Qt::AlignRight);
    }
    for (const char* name : {"NPeriodsYearUpDown", "NPeriodsMonthUpDown"}) {
      QCOMPARE(Spin(f, name)->minimum(), 0);
      QCOMPARE(Spin(f, name)->maximum(), 32767);
      QCOMPARE(Spin(f, name)->text(), QStringLiteral("0"));
    }
    // Nothing is computed until an input changes.
    QCOMPARE(Outputs(f), QStringList(5, "NAN"));
    for (const char* name :
         {"GankinPaymentValueEdit", "GanriSumInterestEdit", "FirstPaymentValueEdit",
          "LastPaymentValueEdit", "GankinSumInterestEdit"}) {
      QVERIFY2(Edit(f, name) && Edit(f, name)->isReadOnly(), name);
      QVERIFY(Edit(f, name)->alignment() & Qt::AlignRight);
    }
    for (int tag = 1; tag <= 5; ++tag) {
      auto* b = f->findChild<QToolButton*>(QStringLiteral("CopySpeedButton%1").arg(tag));
      QVERIFY(b);
      QCOMPARE(b->toolTip(), QStringLiteral("コピー"));
      QCOMPARE(b->property("tag").toInt(), tag);
    }
  }

  void results_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("no interest") << "10000000"
                                 << "0"
                                 << "35"
                                 << "0" << QStringList{"23,809", "0", "23,809", "23,809", "0"};
    QTest::newRow("1.5 % over 35 years")
        << "30000000"
        << "1.5"
        << "35"
        << "0" << QStringList{"91,855", "8,579,239", "108,928", "71,517", "7,893,750"};
    QTest::newRow("1 % a month for a year")
        << "1000000"
        << "12"
        << "1"
        << "0" << QStringList{"88,848", "66,185", "93,333", "84,166", "65,000"};
    QTest::newRow("the same in months")
        << "1000000"
        << "12"
        << "0"
        << "12" << QStringList{"88,848", "66,185", "93,333", "84,166", "65,000"};
    QTest::newRow("grouped amount")
        << "1,000,000"
        << "12"
        << "1"
        << "0" << QStringList{"88,848", "66,185", "93,333", "84,166", "65,000"};
    QTest::newRow("negative amount")
        << "-1000000"
        << "12"
        << "1"
        << "0" << QStringList{"-88,848", "-66,185", "-93,333", "-84,166", "-65,000"};
    QTest::newRow("no period") << "1000000"
                               << "12"
                               << "0"
                               << "0" << QStringList(5, "NAN");
    QTest::newRow("rate of -100 % a month") << "1000000"
                                            << "-1200"
                                            << "1"
                                            << "0" << QStringList(5, "NAN");
  }
  void results() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, years);
    QFETCH(QString, months);
    QFETCH(QStringList, outputs);
    TLoanForm* f = Open();
    Enter(f, amount, rate, years, months);
    QCOMPARE(Outputs(f), outputs);
    QCOMPARE(beeps_, 0);
  }

  void emptyPeriodCountsAsNone() {
    TLoanForm* f = Open();
    Enter(f, "1200000", "0", "1", "0");
    QCOMPARE(f->OutputText(1), QStringLiteral("100,000"));
    QSpinBox* years = Spin(f, "NPeriodsYearUpDown");
    QLineEdit* edit = Edit(f, "NPeriodsYearLabeledEdit");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(Outputs(f), QStringList(5, "NAN"));  // no stale result
    // Leaving the field keeps what was counted, not the number it held before.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(years, &out);
    QCOMPARE(years->value(), 0);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    QCOMPARE(Outputs(f), QStringList(5, "NAN"));
  }

  void spinnerSteps() {
    TLoanForm* f = Open();
    Enter(f, "1000000", "0", "0", "0");
    QSpinBox* months = Spin(f, "NPeriodsMonthUpDown");
    months->stepUp();
    QCOMPARE(f->OutputText(1), QStringLiteral("1,000,000"));
    months->stepUp();
    QCOMPARE(f->OutputText(1), QStringLiteral("500,000"));
  }

  void sixteenthCharacterIsRefused() {
    TLoanForm* f = Open();
    QLineEdit* amount = Edit(f, "AllPresentValueEdit");
    QTest::keyClicks(amount, "1234567890123456");
    QCOMPARE(amount->text(), QStringLiteral("123456789012345"));
    QCOMPARE(beeps_, 1);
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClick(amount, Qt::Key_Left);  // moving the caret is no typing
    QCOMPARE(beeps_, 1);
  }

  void copyButtons() {
    TLoanForm* f = Open();
    Enter(f, "30000000", "1.5", "35");
    const QStringList expected{"91,855", "8,579,239", "108,928", "71,517", "7,893,750"};
    for (int tag = 1; tag <= 5; ++tag) {
      QTest::mouseClick(f->findChild<QToolButton*>(QStringLiteral("CopySpeedButton%1").arg(tag)),
                        Qt::LeftButton);
      QCOMPARE(QApplication::clipboard()->text(), expected[tag - 1]);
    }
    Enter(f, "1", "1", "0", "0");
    f->CopySpeedButtonClick(4);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("NAN"));
  }

  void heightFixedWidthFree() {
    TLoanForm* f = Open();
    QCOMPARE(f->minimumHeight(), f->maximumHeight());
    QVERIFY(f->maximumWidth() > f->minimumWidth());
    // The note is the last line.
    auto* note = f->findChild<QLabel*>("NoteLabel");
    for (QWidget* w : f->findChildren<QWidget*>())
      if (w->parentWidget() == f && w != note) QVERIFY(w->geometry().bottom() < note->y());
    // Wide enough for the largest amount the fields can show.
    QLineEdit* out = Edit(f, "GankinPaymentValueEdit");
    QVERIFY(out->width() > out->fontMetrics().horizontalAdvance("-888,888,888,888,888."));
  }

  void scaled() {
    TLoanForm* plain = Open();
    const qreal size = plain->font().pointSizeF();
    delete plain;
    TLoanForm* f = Open("[Option]\nScaleByUpDown=150\n");
    QCOMPARE(f->font().pointSizeF(), size * 1.5);
  }

  void positionAndDestruction() {
    owner_ = std::make_unique<TOwner>();
    owner_->resize(300, 200);
    owner_->show();
    TLoanForm* f = Open("[Position]\nLoanFormLeft=123\nLoanFormTop=77\n");
    IniStore* own = store_;
    QCOMPARE(f->pos(), QPoint(123, 77));
    QCOMPARE(f->parentWidget(), owner_.get());
    QCOMPARE(TLoanForm::Open(Context()), f);  // one window at a time
    f->move(140, 90);
    QVERIFY(f->close());
    QCOMPARE(own->ReadInteger("Position", "LoanFormLeft", 0), 140);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(TLoanForm::Instance() == nullptr);
    QCOMPARE(owner_->closes, 0);  // the main window stays
    // Opened again, it starts afresh.
    TLoanForm* again = Open();
    QCOMPARE(again->OutputText(1), QStringLiteral("NAN"));
  }

  void startedAlone() {
    owner_ = std::make_unique<TOwner>();
    owner_->setWindowFlag(Qt::FramelessWindowHint);
    owner_->setFixedSize(0, 0);
    owner_->show();
    QCOMPARE(owner_->size(), QSize(0, 0));
    TLoanForm* f = Open();
    f->close();
    QCOMPARE(owner_->closes, 1);
  }
};

QTEST_MAIN(LoanFormTest)
#include "LoanFormTest.moc"
