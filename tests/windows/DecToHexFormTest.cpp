// The hexadecimal window on the offscreen platform: what it shows for the
// calculator's value, typed and clicked keys, keys handed on to the main window,
// the menu with its copy formats and paste, the settings, sizing and life cycle.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "DecToHexForm.h"
#include "DentakuDisplay.h"
#include "Faults.h"
#include "IniStore.h"

using namespace kobarin;

class DecToHexFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  int n_ = 0;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<IniStore> store_;
  std::unique_ptr<QWidget> owner_;
  std::vector<ShortCut> forwarded_;
  int beeps_ = 0;

  // A fresh calculator and store holding `ini`; the window is not opened yet.
  TToolContext Context(const std::string& ini = {}) {
    const std::string p = dir_.filePath(QString("h%1.ini").arg(++n_)).toStdString();
    if (!ini.empty()) {
      QFile f(QString::fromStdString(p));
      f.open(QIODevice::WriteOnly);
      f.write(ini.data(), static_cast<qint64>(ini.size()));
    }
    store_ = std::make_unique<IniStore>(p);
    calc_ = std::make_unique<TDentakuDisplay>();
    TToolContext ctx;
    ctx.calc = calc_.get();
    ctx.store = store_.get();
    ctx.owner = owner_.get();
    ctx.beep = [this] { ++beeps_; };
    return ctx;
  }

  // The main window's part: a few keys of its key map, then the refresh (or the fault).
  THexFormHost Host() {
    THexFormHost h;
    h.keyDown = [this](ShortCut sc) {
      forwarded_.push_back(sc);
      DKCode code = 0;
      if (sc == 0x6B) code = dk::Add;
      if (sc == 0x6D) code = dk::Subtract;
      if (sc == 0x6F) code = dk::Divide;
      if (sc == 0x0D) code = dk::Equal;
      if (sc == 0x1B) code = dk::Clear;
      if (code == 0) return;
      try {
        calc_->InpDentakuKey(code);
        TCalcHexForm::Refresh();
      } catch (const MathFault&) {
        calc_->VariableClear();
        calc_->ShowFault("Error.");
        TCalcHexForm::RefreshFault("Error.");
      }
    };
    h.displayFont = [] { return QFont(QStringLiteral("DejaVu Sans"), 12); };
    h.displayHeight = [] { return 30; };
    h.keyFont = [] {
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(15);
      return f;
    };
    return h;
  }

  // A shown window in `mode` (a CalcHex/Type value).
  TCalcHexForm* Open(int type = 32, const std::string& more = {}) {
    TToolContext ctx = Context("[CalcHex]\nType=" + std::to_string(type) + "\n" + more);
    TCalcHexForm* f = TCalcHexForm::Open(ctx, Host());
    QApplication::setActiveWindow(f);
    return f;
  }

  static QString Panel(TCalcHexForm* f) { return f->findChild<QLabel*>("HexPanel")->text(); }
  static void Keys(TCalcHexForm* f, const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(f, *k);
  }
  QString ShowValue(TCalcHexForm* f, Value v) {
    calc_->InpValue(v);
    f->DentakuDisplayChange();
    return Panel(f);
  }
  QAction* Item(TCalcHexForm* f, const char* name) {
    return f->findChild<QAction*>(QString::fromLatin1(name));
  }
  QPushButton* Key(TCalcHexForm* f, const char* caption) {
    for (QPushButton* b : f->findChildren<QPushButton*>())
      if (b->text() == QString::fromLatin1(caption)) return b;
    return nullptr;
  }
  std::string StoredText() {
    QFile file(QString::fromStdString(store_->FileName()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

 private slots:
  void initTestCase() { qputenv("KOBARIN_KEYBOARD", "us"); }
  void init() {
    forwarded_.clear();
    beeps_ = 0;
  }
  void cleanup() {
    delete TCalcHexForm::Instance();
    owner_.reset();
  }

  void valuesInEachWidth_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    const QString ov = QStringLiteral("OVERFLOW");
    const QString bare = QStringLiteral("16進数演算 ");
    QTest::newRow("byte 127") << 8 << 127.0 << "7F" << bare + " Byte";
    QTest::newRow("byte 128") << 8 << 128.0 << ov << bare;
    QTest::newRow("byte -128") << 8 << -128.0 << "80" << bare + " Byte";
    QTest::newRow("byte -1") << 8 << -1.0 << "FF" << bare + " Byte";
    QTest::newRow("byte 200") << 8 << 200.0 << ov << bare;
    QTest::newRow("byte -2.9") << 8 << -2.9 << "FE" << bare + " Byte";
    QTest::newRow("word -1") << 16 << -1.0 << "FFFF" << bare + " Word";
    QTest::newRow("dword 2.9") << 32 << 2.9 << "2" << bare + " Dword";
    QTest::newRow("dword 4294967295") << 32 << 4294967295.0 << ov << bare;
    QTest::newRow("qword -1") << 64 << -1.0 << QString(16, 'F') << bare + " Qword";
    QTest::newRow("qword 2^63") << 64 << std::ldexp(1.0, 63) << ov << bare;
    QTest::newRow("qword 5") << 64 << 5.0 << "5" << bare + " Qword";
    QTest::newRow("decimal 10.5") << -1 << 10.5 << "A.8" << bare + " 小数付";
    QTest::newRow("decimal -10.5") << -1 << -10.5 << "-A.8" << bare + " 小数付";
    QTest::newRow("decimal 1e20") << -1 << 1e20 << ov << bare;
  }
  void valuesInEachWidth() {
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    TCalcHexForm* f = Open(type);
    QCOMPARE(ShowValue(f, value), panel);
    QCOMPARE(f->windowTitle(), caption);
  }

  void decimalFraction() {
    TCalcHexForm* f = Open(-1);
    // 0.1 with 15 display digits: "0." and 15 - 2 - 1 fraction digits, the first 1.
    const QString t = ShowValue(f, 0.1L);
    QCOMPARE(t.size(), 2 + 12);
    QVERIFY(t.startsWith("0.1"));
    // The caption has two blanks in a row before the mode.
    QCOMPARE(f->windowTitle(), QStringLiteral("16進数演算  小数付"));
  }

  void typedDigitsEnterTheCalculator() {
    TCalcHexForm* f = Open(8);
    Keys(f, "ff");
    QCOMPARE(Panel(f), QStringLiteral("FF"));
    QCOMPARE(calc_->ValueExt(), Value(-1));
    QTest::keyClick(f, Qt::Key_1);  // a third digit is ignored
    QCOMPARE(Panel(f), QStringLiteral("FF"));
    QCOMPARE(calc_->ValueExt(), Value(-1));
    QVERIFY(forwarded_.empty());
  }

  void keypadDigitsAndShiftedLetters() {
    TCalcHexForm* f = Open(16);
    QTest::keyClick(f, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(f, Qt::Key_C, Qt::ShiftModifier);  // the shift state is not looked at
    QCOMPARE(Panel(f), QStringLiteral("7C"));
    QCOMPARE(calc_->ValueExt(), Value(0x7C));
    // Only the Shift key itself went on (the main window finds nothing for it).
    QCOMPARE(forwarded_, std::vector<ShortCut>{0x2010});
  }

  void decimalKey() {
    TCalcHexForm* f = Open(-1);
    QTest::keyClick(f, Qt::Key_0);
    QTest::keyClick(f, Qt::Key_Period);  // the main keyboard's period is the decimal key
    QTest::keyClick(f, Qt::Key_8);
    QCOMPARE(Panel(f), QStringLiteral("0.8"));
    QCOMPARE(calc_->ValueExt(), Value(0.5));
    QTest::keyClick(f, Qt::Key_Period, Qt::KeypadModifier);  // one separator only
    QCOMPARE(Panel(f), QStringLiteral("0.8"));
    // In an integer width the decimal key does nothing and goes nowhere.
    f->SetMode(THexMode::Word);
    QTest::keyClick(f, Qt::Key_Period);
    QVERIFY(forwarded_.empty());
  }

  void otherKeysGoToTheMainWindow() {
    TCalcHexForm* f = Open(16);
    QTest::keyClick(f, Qt::Key_A);
    QTest::keyClick(f, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(forwarded_, std::vector<ShortCut>{0x6B});
    QVERIFY(calc_->TisuClear);
    QTest::keyClick(f, Qt::Key_5);  // the next digit starts a new number
    QCOMPARE(Panel(f), QStringLiteral("5"));
    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(calc_->ValueExt(), Value(15));
    QCOMPARE(Panel(f), QStringLiteral("F"));
    // With their shift state, and letters beyond F too.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(forwarded_.back(), ShortCut(0x605A));
    QTest::keyClick(f, Qt::Key_G);
    QCOMPARE(forwarded_.back(), ShortCut(0x47));
    QCOMPARE(Panel(f), QStringLiteral("F"));
  }

  void systemKeysAreLeftAlone() {
    TCalcHexForm* f = Open(16);
    QVERIFY(!f->FormShortCut(0x90, {}));
    QVERIFY(!f->FormShortCut(0x20, {false, false, true, false}));
    QVERIFY(f->FormShortCut(0x20, {}));
    QCOMPARE(forwarded_, std::vector<ShortCut>{0x20});
  }

  void overflowHandsEveryKeyOn() {
    TCalcHexForm* f = Open(8);
    QCOMPARE(ShowValue(f, 300), QStringLiteral("OVERFLOW"));
    QTest::keyClick(f, Qt::Key_1);
    QTest::keyClick(f, Qt::Key_Period);  // as the keypad's decimal key
    QTest::keyClick(f, Qt::Key_4, Qt::KeypadModifier);
    QCOMPARE(forwarded_, (std::vector<ShortCut>{0x31, 0x6E, 0x64}));
    QCOMPARE(calc_->ValueExt(), Value(300));
    QCOMPARE(Panel(f), QStringLiteral("OVERFLOW"));
  }

  void backSpace() {
    TCalcHexForm* f = Open(16);
    Keys(f, "1f");
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(Panel(f), QStringLiteral("1"));
    QCOMPARE(calc_->ValueExt(), Value(1));
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(Panel(f), QStringLiteral("0"));
    QCOMPARE(beeps_, 0);
    QTest::keyClick(f, Qt::Key_Backspace);  // on "0"
    QCOMPARE(beeps_, 1);
    QTest::keyClick(f, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(f, Qt::Key_Backspace);  // a finished number is not edited
    QCOMPARE(beeps_, 3);
  }

  void calculationFaultAndBackSpace() {
    TCalcHexForm* f = Open(16);
    Keys(f, "5");
    QTest::keyClick(f, Qt::Key_Slash, Qt::KeypadModifier);
    Keys(f, "0");
    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(Panel(f), QStringLiteral("Error."));
    // While the fault shows, keys go to the main window, as at an overflow: Back Space
    // no longer tries to read the fault text as a number (a message at every press).
    const Value before = calc_->ValueExt();
    forwarded_.clear();
    QTest::keyClick(f, Qt::Key_Backspace);
    Keys(f, "c");
    QCOMPARE(forwarded_.size(), std::size_t(2));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(calc_->ValueExt(), before);
    QCOMPARE(Panel(f), QStringLiteral("Error."));
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(Panel(f), QStringLiteral("0"));
    Keys(f, "c");
    QCOMPARE(Panel(f), QStringLiteral("C"));
    QCOMPARE(calc_->ValueExt(), Value(12));
  }

  void keypadButtons() {
    TCalcHexForm* f = Open(16);
    const auto buttons = f->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 18);
    for (const char* c : {"A", "B", "C", "D", "E", "F", "5", "6", "7", "8", "9", "BS", "0", "1",
                          "2", "3", "4", "."})
      QVERIFY2(Key(f, c), c);
    QVERIFY(!Key(f, ".")->isEnabled());
    QCOMPARE(Key(f, ".")->objectName(), QStringLiteral("SpeedButtonDemical"));
    QTest::mouseClick(Key(f, "A"), Qt::LeftButton);
    QTest::mouseClick(Key(f, "3"), Qt::LeftButton);
    QCOMPARE(Panel(f), QStringLiteral("A3"));
    QTest::mouseClick(Key(f, "BS"), Qt::LeftButton);
    QCOMPARE(Panel(f), QStringLiteral("A"));
    QCOMPARE(calc_->ValueExt(), Value(10));
    f->SetMode(THexMode::Decimal);
    QVERIFY(Key(f, ".")->isEnabled());
    QTest::mouseClick(Key(f, "."), Qt::LeftButton);
    QTest::mouseClick(Key(f, "4"), Qt::LeftButton);
    QCOMPARE(Panel(f), QStringLiteral("A.4"));
    QCOMPARE(calc_->ValueExt(), Value(10.25));
    // Buttons are grid cells: 3 rows of 6.
    QCOMPARE(Key(f, "A")->y(), Key(f, "F")->y());
    QVERIFY(Key(f, "5")->y() > Key(f, "A")->y());
    QVERIFY(Key(f, "0")->y() > Key(f, "5")->y());
    QCOMPARE(Key(f, "BS")->x(), Key(f, "F")->x());
  }

  void copyFormats() {
    TCalcHexForm* f = Open(16);
    Keys(f, "1f");
    QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x1F"));
    Item(f, "mnuPascal")->trigger();
    QCOMPARE(f->CopyFormat(), THexCopyFormat::Pascal);
    QVERIFY(Item(f, "mnuPascal")->isChecked());
    // Written and flushed at once.
    QVERIFY(StoredText().find("HexCopyForm=1") != std::string::npos);
    Item(f, "mnuCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("$1F"));
    Item(f, "mnuNone")->trigger();
    f->mnuCopyClick();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1F"));
    QCOMPARE(store_->ReadInteger("Option", "HexCopyForm", -5), 2);
    // The fraction mode copies the panel as it stands, and the format menu is off.
    f->SetMode(THexMode::Decimal);
    ShowValue(f, 10.5);
    f->mnuCopyClick();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A.8"));
    QVERIFY(!f->findChild<QMenu*>("mnuCopyFormat")->isEnabled());
  }

  void copyFormatReadAtCreation_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::newRow("0x") << 0 << "mnuC";
    QTest::newRow("$") << 1 << "mnuPascal";
    QTest::newRow("none") << 2 << "mnuNone";
    QTest::newRow("other") << 7 << "mnuC";
  }
  void copyFormatReadAtCreation() {
    QFETCH(int, stored);
    QFETCH(QString, checked);
    TCalcHexForm* f = Open(16, "[Option]\nHexCopyForm=" + std::to_string(stored) + "\n");
    QVERIFY(f->findChild<QAction*>(checked)->isChecked());
    calc_->InpValue(255);
    f->DentakuDisplayChange();
    f->mnuCopyClick();
    const QString prefix = checked == "mnuC" ? "0x" : checked == "mnuPascal" ? "$" : "";
    QCOMPARE(QApplication::clipboard()->text(), prefix + "FF");
  }

  void paste() {
    TCalcHexForm* f = Open(16);
    QApplication::clipboard()->setText(QStringLiteral("0x1f"));
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Panel(f), QStringLiteral("1F"));
    QCOMPARE(calc_->ValueExt(), Value(31));
    QApplication::clipboard()->setText(QStringLiteral("000"));
    Item(f, "mnuPaste")->trigger();
    QCOMPARE(Panel(f), QStringLiteral("0"));
    QCOMPARE(calc_->ValueExt(), Value(0));
    // A text with nothing hexadecimal in it changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    f->mnuPasteClick();
    QCOMPARE(Panel(f), QStringLiteral("0"));
    // The paste item follows the clipboard.
    QMenu* menu = f->PopupMenu();
    emit menu->aboutToShow();
    QVERIFY(Item(f, "mnuPaste")->isEnabled());
    QApplication::clipboard()->clear();
    emit menu->aboutToShow();
    QVERIFY(!Item(f, "mnuPaste")->isEnabled());
  }

  void menuItems() {
    TCalcHexForm* f = Open(32);
    const QList<QAction*> items = f->PopupMenu()->actions();
    QStringList texts;
    for (QAction* a : items)
      if (!a->isSeparator()) texts << a->text();
    QCOMPARE(texts, (QStringList{"コピー(&C)", "貼り付け(&V)", "&8bit (Byte)", "16Bit (&Word)",
                                 "&32Bit (Dword)", "64Bit (&Qword)", "小数あり(&D)",
                                 "ボタンの表示(&B)", "コピー時の書式(&F)"}));
    QCOMPARE(Item(f, "mnuCopy")->shortcut(), QKeySequence("Ctrl+C"));
    QCOMPARE(Item(f, "mnuPaste")->shortcut(), QKeySequence("Ctrl+V"));
    QVERIFY(Item(f, "DwordMnu")->isChecked());
    QStringList formats;
    for (QAction* a : f->findChild<QMenu*>("mnuCopyFormat")->actions()) formats << a->text();
    QCOMPARE(formats, (QStringList{"&C (0x0000)", "&Pascal ($0000)", "&None (0000)"}));
  }

  void modeItemsWriteTheWidth() {
    TCalcHexForm* f = Open(32);
    calc_->InpValue(-1);
    const struct {
      const char* item;
      int type;
      const char* panel;
    } rows[] = {{"ByteMnu", 8, "FF"},
                {"WordMnu", 16, "FFFF"},
                {"QwordMnu", 64, "FFFFFFFFFFFFFFFF"},
                {"DecimalMnu", -1, "-1"},
                {"DwordMnu", 32, "FFFFFFFF"}};
    for (const auto& r : rows) {
      Item(f, r.item)->trigger();
      QCOMPARE(store_->ReadInteger("CalcHex", "Type", 0), r.type);
      QCOMPARE(Panel(f), QString::fromLatin1(r.panel));
      QCOMPARE(Key(f, ".")->isEnabled(), r.type == -1);
      QCOMPARE(f->findChild<QMenu*>("mnuCopyFormat")->isEnabled(), r.type != -1);
    }
  }

  void settingsReadOnShow_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("defaults") << "" << int(THexMode::Qword) << true;
    QTest::newRow("byte") << "[CalcHex]\nType=8\n" << int(THexMode::Byte) << true;
    QTest::newRow("fraction") << "[CalcHex]\nType=-1\n" << int(THexMode::Decimal) << true;
    QTest::newRow("none chosen") << "[CalcHex]\nType=0\n" << int(THexMode::Dword) << true;
    QTest::newRow("no keypad") << "[CalcHex]\nViewButton=0\n" << int(THexMode::Qword) << false;
  }
  void settingsReadOnShow() {
    QFETCH(QString, ini);
    QFETCH(int, mode);
    QFETCH(bool, keypad);
    TCalcHexForm* f = TCalcHexForm::Open(Context(ini.toStdString()), Host());
    QCOMPARE(int(f->Mode()), mode);
    QVERIFY(f->PopupMenu()->actions().size() > 0);
    QCOMPARE(Item(f, "mnuViewButton")->isChecked(), keypad);
    QCOMPARE(f->findChild<QWidget*>("ButtonPanel")->isVisible(), keypad);
    QCOMPARE(Key(f, ".")->isEnabled(), mode == int(THexMode::Decimal));
  }

  void sizing() {
    TCalcHexForm* f = Open(32);
    const QFont display(QStringLiteral("DejaVu Sans"), 12);
    const int width = QFontMetrics(display).horizontalAdvance(QString(16, 'A')) + 10;
    // Sixteen digits wide at least, and wide enough that every mode's caption, the only
    // place the mode shows, is read whole beside the title bar's buttons.
    QVERIFY(f->width() >= width);
    QCOMPARE(f->findChild<QLabel*>("HexPanel")->width(), f->width());
    QFont caption = f->font();
    caption.setBold(true);
    const int buttons = 4 * f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f);
    for (const char* mode : {"ByteMnu", "WordMnu", "DwordMnu", "QwordMnu", "DecimalMnu"}) {
      QAction* item = Item(f, mode);
      QVERIFY2(item, mode);
      item->trigger();
      QVERIFY2(QFontMetrics(caption).horizontalAdvance(f->windowTitle()) + buttons <= f->width(),
               qPrintable(f->windowTitle()));
    }
    QCOMPARE(f->findChild<QLabel*>("HexPanel")->font(), display);
    QCOMPARE(f->findChild<QLabel*>("HexPanel")->height(), 30 + 3);
    // Rows from the keys' lettering before they take the Backspace button's font.
    const int b = int(std::lround(2.4 * QFontInfo(QApplication::font()).pixelSize()));
    QCOMPARE(f->height(), 3 * b + 30 + 11);
    QCOMPARE(f->minimumSize(), f->maximumSize());  // not resizable
    QCOMPARE(Key(f, "A")->font().pixelSize(), 15);
    auto lettering = [&](const char* key, QPalette::ColorGroup g = QPalette::Active) {
      return Key(f, key)->palette().color(g, QPalette::ButtonText);
    };
    QCOMPARE(lettering("5"), QColor(Qt::blue));
    QCOMPARE(lettering("."), QColor(Qt::blue));
    QVERIFY(lettering(".", QPalette::Disabled) != QColor(Qt::blue));  // greyed while off
    QVERIFY(lettering("A") != QColor(Qt::blue));
    QVERIFY(lettering("BS") != QColor(Qt::blue));
    // Without the keypad the panel is the whole window.
    Item(f, "mnuViewButton")->trigger();
    QVERIFY(!store_->ReadBool("CalcHex", "ViewButton", true));
    QCOMPARE(f->height(), 30 + 3);
    QVERIFY(!f->findChild<QWidget*>("ButtonPanel")->isVisible());
    Item(f, "mnuViewButton")->trigger();
    QVERIFY(store_->ReadBool("CalcHex", "ViewButton", false));
    QCOMPARE(f->height(), 3 * int(std::lround(2.4 * 15)) + 30 + 11);
  }

  void formulaNumberIsReplaced() {
    TCalcHexForm* f = Open(16);
    calc_->CalcOrder = TCalcOrder::clFormula;
    calc_->VariableClear();
    calc_->InpDentakuKey(dk::Digit0 + 2);
    calc_->InpDentakuKey(dk::Add);
    f->DentakuDisplayChange();
    Keys(f, "1a");
    QCOMPARE(QString::fromStdString(calc_->Formula().text), QStringLiteral("2+26"));
  }

  void placedBelowOrAboveTheMainWindow() {
    owner_ = std::make_unique<QWidget>();
    owner_->setGeometry(100, 120, 300, 200);
    owner_->show();
    TCalcHexForm* f = TCalcHexForm::Open(Context(), Host());
    QCOMPARE(f->frameGeometry().left(), owner_->frameGeometry().left());
    QCOMPARE(f->frameGeometry().top(), owner_->frameGeometry().bottom() + 1);
    f->hide();
    const int screenBottom = owner_->screen()->geometry().bottom() + 1;
    owner_->move(100, screenBottom - owner_->frameGeometry().height() - 10);
    f->show();
    QCOMPARE(f->frameGeometry().bottom() + 1, owner_->frameGeometry().top());
    QCOMPARE(f->frameGeometry().left(), owner_->frameGeometry().left());
  }

  void createdOnceAndHiddenWhenClosed() {
    owner_ = std::make_unique<QWidget>();
    owner_->show();
    TToolContext ctx = Context();
    QVERIFY(TCalcHexForm::Instance() == nullptr);
    TCalcHexForm::WriteVisible(*store_);
    QVERIFY(!store_->ReadBool("Option", "CalcHexFormVisible", true));
    TCalcHexForm::Refresh();  // nothing to refresh yet
    TCalcHexForm* f = TCalcHexForm::Open(ctx, Host());
    QCOMPARE(f->parentWidget(), owner_.get());
    QVERIFY(f->isWindow());
    TCalcHexForm::WriteVisible(*store_);
    QVERIFY(store_->ReadBool("Option", "CalcHexFormVisible", false));
    // The main window hides itself before it records the state.
    owner_->hide();
    TCalcHexForm::WriteVisible(*store_);
    QVERIFY(store_->ReadBool("Option", "CalcHexFormVisible", false));
    owner_->show();
    QVERIFY(f->close());
    QCOMPARE(TCalcHexForm::Instance(), f);
    QVERIFY(f->isHidden());
    TCalcHexForm::WriteVisible(*store_);
    QVERIFY(!store_->ReadBool("Option", "CalcHexFormVisible", true));
    // Refreshes reach the hidden window too.
    calc_->InpValue(26);
    TCalcHexForm::Refresh();
    QCOMPARE(f->PanelText(), QStringLiteral("1A"));
    QCOMPARE(TCalcHexForm::Open(ctx, Host()), f);
    QVERIFY(f->isVisible());
    // It goes with the main window.
    owner_.reset();
    QVERIFY(TCalcHexForm::Instance() == nullptr);
  }

  void reopenedAtStart() {
    TCalcHexForm::OpenIfWasOpen(Context());
    QVERIFY(TCalcHexForm::Instance() == nullptr);
    TCalcHexForm::OpenIfWasOpen(Context("[Option]\nCalcHexFormVisible=1\n"), Host());
    QVERIFY(TCalcHexForm::Instance() != nullptr);
    QVERIFY(TCalcHexForm::Instance()->isVisible());
  }

  void panelDragMovesTheWindow() {
    TCalcHexForm* f = Open(32);
    f->move(200, 200);
    QLabel* panel = f->findChild<QLabel*>("HexPanel");
    const QPoint start = f->pos();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), panel->mapToGlobal(QPointF(25, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(25, 15));
    QCOMPARE(f->pos(), start + QPoint(20, 10));
  }
};

QTEST_MAIN(DecToHexFormTest)
#include "DecToHexFormTest.moc"
