// The key list window on the offscreen platform: its categories and buttons, the
// status text of a key, feeding clicked keys to the calculator, its size, and that
// there is at most one, freed when it closes.
#include <QApplication>
#include <QEnterEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "KeyList.h"

using namespace kobarin;

class KeyListFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<IniStore> store_;
  TToolContext ctx_;
  TKobarinKeyList active_{};
  QList<int> fed_;

  TKeyWindowHost Host() {
    store_ = std::make_unique<IniStore>(dir_.filePath("k.ini").toStdString());
    calc_ = std::make_unique<TDentakuDisplay>();
    active_ = DefaultKeyList(false);
    fed_.clear();
    ctx_ = {};
    ctx_.calc = calc_.get();
    ctx_.store = store_.get();
    // A stored place that the window must take; its width is stored only by the window.
    store_->WriteInteger("Position", "KeyListLeft", 37);
    store_->WriteInteger("Position", "KeyListTop", 29);
    TKeyWindowHost host;
    host.ctx = &ctx_;
    host.activeKeys = [this]() -> const TKobarinKeyList& { return active_; };
    host.feedKey = [this](DKCode code) {
      fed_ << code;
      calc_->InpDentakuKey(code);
    };
    return host;
  }

  static void CloseAndFree(TKeyListForm* f) {
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private slots:
  void cleanup() {
    if (TKeyListForm* f = TKeyListForm::Instance()) CloseAndFree(f);
  }

  void categoriesAndButtons() {
    TKeyListForm* f = TKeyListForm::Open(Host());
    const QStringList captions = {"電卓操作", "演算命令", "値数",        "メモリ",
                                  "消費税",   "三角関数", "その他の関数"};
    for (int c = 0; c < kKeyCategoryCount; ++c) {
      QCOMPARE(f->CategoryButton(c)->text(), captions[c]);
      for (DKCode code : f->CategoryCodes(c)) {
        TKeyButton* b = f->KeyButton(code);
        QVERIFY(b);
        QCOMPARE(b->text().toStdString(), calc_->DKCodeToStr(code, 1));
        QCOMPARE(b->parentWidget()->objectName(), QString("CategoryKeys%1").arg(c));
      }
    }
    const std::vector<DKCode>& trig = f->CategoryCodes(5);
    QCOMPARE(std::vector<DKCode>(trig.begin(), trig.begin() + 6),
             (std::vector<DKCode>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
    QVERIFY(!f->KeyButton(0x63) && !f->KeyButton(0xC0) && !f->KeyButton(0xF1));
    // A category folds and unfolds.
    QWidget* keys = f->findChild<QWidget*>("CategoryKeys5");
    QVERIFY(keys->isVisible());
    f->CategoryButton(5)->click();
    QVERIFY(!keys->isVisible());
    f->CategoryButton(5)->click();
    QVERIFY(keys->isVisible());
  }

  void statusText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shortcuts");
    QTest::newRow("5: the keypad twin left out") << 0x15 << "[5]";
    QTest::newRow("=: two shortcuts") << 0x04 << "[Enter], [=]";
    QTest::newRow("Sin: one") << 0x41 << "[S]";
    QTest::newRow("nPr: none") << 0x0C << "";
  }
  void statusText() {
    QFETCH(int, code);
    QFETCH(QString, shortcuts);
    TKeyListForm* f = TKeyListForm::Open(Host());
    const QString expected =
        shortcuts + " " + QString::fromStdString(calc_->DKCodeToHint(static_cast<DKCode>(code)));
    // Pointing at the button shows it, leaving it empties the bar.
    TKeyButton* b = f->KeyButton(static_cast<DKCode>(code));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(b, &enter);
    QCOMPARE(f->StatusText(), expected);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    QCOMPARE(f->StatusText(), QString());
  }

  void theStatusFollowsTheMapInUse() {
    TKeyListForm* f = TKeyListForm::Open(Host());
    active_ = {};
    active_[127] = {0x4074, 0x0C};
    f->SetHotButton(0x0C);
    QVERIFY(f->StatusText().startsWith("[Ctrl+F5] "));
  }

  void clickedKeysGoToTheCalculator() {
    TKeyListForm* f = TKeyListForm::Open(Host());
    for (DKCode code : {0x11, 0x05, 0x12, 0x04})
      QTest::mouseClick(f->KeyButton(code), Qt::LeftButton);
    QCOMPARE(fed_, (QList<int>{0x11, 0x05, 0x12, 0x04}));
    QCOMPARE(calc_->Caption(), std::string("3."));
    QVERIFY(f->KeyButton(0x04)->IsSelected());
    QVERIFY(!f->KeyButton(0x12)->IsSelected());
    QVERIFY(f->StatusText().startsWith("[Enter], [=] "));
  }

  void sizeAndPosition() {
    TKeyListForm* f = TKeyListForm::Open(Host());
    int widest = 0;
    for (int c = 0; c < kKeyCategoryCount; ++c)
      for (DKCode code : f->CategoryCodes(c))
        widest = std::max(widest, f->fontMetrics().horizontalAdvance(f->KeyButton(code)->text()));
    QCOMPARE(f->ButtonWidth(), KeyListButtonWidth(widest));
    QCOMPARE(f->width(), 5 * f->ButtonWidth());
    QCOMPARE(f->height(), KeyListHeight(f->width()));
    QCOMPARE(f->property("helpContext").toInt(), 10003);
    QCOMPARE(f->pos(), QPoint(37, 29));
  }

  void oneWindowFreedWhenClosed() {
    TKeyWindowHost host = Host();
    QPointer<TKeyListForm> first = TKeyListForm::Open(host);
    QCOMPARE(TKeyListForm::Open(host), first.data());
    QCOMPARE(first->pos(), QPoint(37, 29));
    CloseAndFree(first);
    QVERIFY(first.isNull());
    QVERIFY(!TKeyListForm::Instance());
    QVERIFY(store_->ValueExists("Position", "KeyListWidth"));
    TKeyListForm* second = TKeyListForm::Open(host);
    QVERIFY(second);
    QCOMPARE(TKeyListForm::Instance(), second);
  }
};

QTEST_MAIN(KeyListFormTest)
#include "KeyListFormTest.moc"
