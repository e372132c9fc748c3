// The main window on the offscreen platform: layouts, key routing, Inv/Hyp, the
// caption indicator, faults and what closing writes.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CalculationsRecordForm.h"
#include "DentakuWidget.h"
#include "DesktopServices.h"
#include "IniStore.h"
#include "KeyCustom.h"
#include "KobarinButtons.h"
#include "KobarinLayout.h"
#include "KobarinMain.h"
#include "Option.h"
#include "Paths.h"
#include "Skin.h"
#include "Translation.h"

using namespace kobarin;

class MainFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  int n_ = 0;
  bool* closedFlag_ = nullptr;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close && closedFlag_) *closedFlag_ = true;
    return QObject::eventFilter(o, e);
  }

  // A window over a fresh store holding `lines` (INI text), or over the store at `at`.
  std::unique_ptr<TKobarinMainForm> Make(const std::string& lines = {}, std::string at = {}) {
    std::string p = at.empty() ? dir_.filePath(QString("s%1.ini").arg(++n_)).toStdString() : at;
    if (!lines.empty()) {
      QFile f(QString::fromStdString(p));
      f.open(QIODevice::WriteOnly);
      f.write(lines.data(), static_cast<qint64>(lines.size()));
    }
    auto form = std::make_unique<TKobarinMainForm>(std::make_unique<IniStore>(p), QStringList{});
    form->show();
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    (void)QTest::qWaitForWindowActive(form.get());
    return form;
  }
  static QString Display(TKobarinMainForm& f) { return f.DentakuDisplay()->ValuePanel()->text(); }
  static void Keys(TKobarinMainForm& f, const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(&f, *k);
  }

 private slots:
  void initTestCase() {
    qputenv("KOBARIN_KEYBOARD", "us");
    // The language override lives in the config folder: keep it away from the user's.
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
  }

  // With snapping on, a window moved near the calculator is put against it; help topics follow.
  void snappingAndHelpTopics() {
    auto form = Make("[Option]\nScreenSnap=1\n");
    form->move(100, 100);
    QWidget* history = form->History();
    history->show();
    const QRect main = form->frameGeometry();
    history->move(main.left() + 4, main.top() + main.height() + 7);
    QTRY_COMPARE(history->frameGeometry().topLeft(), QPoint(main.left(), main.bottom() + 1));
    QCOMPARE(history->property("helpContext").toInt(), 10004);
    form->SetScreenSnap(false);
    history->move(main.left() + 4, main.top() + main.height() + 7);
    QTest::qWait(20);
    QCOMPARE(history->frameGeometry().topLeft(),
             QPoint(main.left() + 4, main.top() + main.height() + 7));
    history->close();
  }

  // A key bound in the key dialog works at once; options confirmed apply at once and
  // are there again after a restart.
  void keysAndOptionsTakeEffect() {
    const std::string store = dir_.filePath("effect.ini").toStdString();
    auto form = Make({}, store);
    Keys(*form, "9");
    QTest::keyClick(form.get(), Qt::Key_F11);
    QCOMPARE(Display(*form), QString("9."));  // F11 is free in the default map
    {
      TKeyCustomForm keys(form->KeyHost(), form.get());
      keys.HotKeyField(0x40, 2)->SetHotKey(0x7A);  // F11 on Sqrt
      keys.OKButtonClick();
    }
    QTest::keyClick(form.get(), Qt::Key_F11);
    QCOMPARE(Display(*form), QString("3."));

    {
      TOptionForm options(form->OptionHost(), form.get());
      options.show();
      options.SeparatorRadioGroup->SetItemIndex(2);  // 万億兆
      options.OKButtonClick();
      QCOMPARE(options.RestartAnswer(), 7);  // neither style nor tray changed: no question
    }
    QTest::keyClick(form.get(), Qt::Key_Escape);
    Keys(*form, "123456789");
    QCOMPARE(Display(*form), QString("1億2345万6789."));
    form->close();
    form.reset();

    auto again = Make({}, store);
    Keys(*again, "123456789");
    QCOMPARE(Display(*again), QString("1億2345万6789."));
    QTest::keyClick(again.get(), Qt::Key_Escape);
    Keys(*again, "16");
    QTest::keyClick(again.get(), Qt::Key_F11);
    QCOMPARE(Display(*again), QString("4."));
  }

  // The whole menu in its order; the language items write the override and say so.
  void menuEntriesAndLanguage() {
    auto form = Make();
    QMenu* menu = form->ContextMenu();
    QStringList names;
    for (QAction* a : menu->actions())
      names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(names, (QStringList{"mnuCut",
                                 "TisuCopy",
                                 "TisuPaste",
                                 "mnuSelectAll",
                                 "-",
                                 "DateTimeCalc",
                                 "CalcRec",
                                 "mnuTape",
                                 "CalcLoan",
                                 "CalcHex",
                                 "mnuConversion",
                                 "mnuTrigonometric",
                                 "mnuCutOptimizer",
                                 "-",
                                 "Option",
                                 "-",
                                 "mnuKeyList",
                                 "mnuHelp",
                                 "About",
                                 "mnuLanguage",
                                 "Quite"}));
    // No companion program beside the test: its entry is hidden.
    QVERIFY(!menu->findChild<QAction*>("mnuCutOptimizer")->isVisible());
    QAction* english = menu->findChild<QAction*>("mnuEnglish");
    QAction* japanese = menu->findChild<QAction*>("mnuJapanese");
    QVERIFY(english->isChecked() != japanese->isChecked());
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    english->trigger();
    QVERIFY(shown.startsWith("This option is valid after reboot."));
    QCOMPARE(GetLocaleOverrideL(ExecutablePath()), std::string("ENU"));
    QTimer::singleShot(0, [] {
      if (auto* box = QApplication::activeModalWidget()) box->close();
    });
    japanese->trigger();
    QCOMPARE(GetLocaleOverrideL(ExecutablePath()), std::string("JA"));
  }

  // Where the choice cannot be kept, the user is told so rather than promised it.
  void languageThatCannotBeSaved() {
    auto form = Make();
    QVERIFY(SetLocaleOverrideL(ExecutablePath(), "ENU"));
    QMenu* menu = form->ContextMenu();
    QAction* english = menu->findChild<QAction*>("mnuEnglish");
    QAction* japanese = menu->findChild<QAction*>("mnuJapanese");
    english->setChecked(true);
    // A config folder under a file cannot be made by anyone.
    QFile(dir_.filePath("blocker")).open(QIODevice::WriteOnly);
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.filePath("blocker/config").toUtf8());
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    japanese->trigger();
    qputenv("XDG_CONFIG_HOME", config);
    QVERIFY2(shown.startsWith("The language could not be saved."), qPrintable(shown));
    QVERIFY(english->isChecked());
    QCOMPARE(GetLocaleOverrideL(ExecutablePath()), std::string("ENU"));
  }

  // Started for one tool alone, the program ends when that window closes.
  void toolAlone() {
    for (const char* tool : {"DateTime", "Loan", "Conversion", "Trigonometric"}) {
      std::string p = dir_.filePath(QString("alone%1.ini").arg(++n_)).toStdString();
      auto form = std::make_unique<TKobarinMainForm>(std::make_unique<IniStore>(p), QStringList{});
      bool closed = false;
      form->installEventFilter(this);
      closedFlag_ = &closed;
      form->OpenToolAlone(tool);
      QVERIFY2(!form->isVisible(), tool);
      QWidget* window = QApplication::activeWindow();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != form.get()) window = w;
      QVERIFY2(window, tool);
      QCOMPARE(form->windowTitle(), window->windowTitle());
      window->close();
      QTRY_VERIFY2(closed, tool);
      closedFlag_ = nullptr;
    }
  }

  void layoutSizes_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("taxColumn");
    QTest::addColumn<int>("functionColumn");
    QTest::newRow("normal with tax") << 2 << true << 568 << 174 << 0;
    QTest::newRow("normal") << 2 << false << 394 << 0 << 0;
    QTest::newRow("functions with tax") << 3 << true << 914 << 174 << 346;
    QTest::newRow("functions") << 3 << false << 739 << 0 << 346;
  }
  void layoutSizes() {
    QFETCH(int, style);
    QFETCH(bool, tax);
    QFETCH(int, width);
    QFETCH(int, taxColumn);
    QFETCH(int, functionColumn);
    LayoutInput in{style, tax, false, 12, 200, 19, 12};
    LayoutSizes L = ComputeLayout(in);
    QCOMPARE(L.clientWidth, width);
    QCOMPARE(L.taxColumn, taxColumn);
    QCOMPARE(L.functionColumn, functionColumn);
    QCOMPARE(L.clientHeight, 186 + 23);
    QCOMPARE(L.buttonFontSize, 10);
    // A template wider than the buttons widens the window.
    in.templateWidth = 900;
    QCOMPARE(ComputeLayout(in).clientWidth, std::max(width, 910));

    auto form = Make("[Option]\nDentakuStyle=" + std::to_string(style) +
                     "\nShowTaxButton=" + (tax ? "1" : "0") + "\n");
    QCOMPARE(form->Style(), style);
    QVERIFY(form->width() >= width);
    QCOMPARE(form->height(), 186 + form->DentakuDisplay()->height());
    QVERIFY(form->findChild<QWidget*>("TaxGridPanel")->isVisible() == tax);
    if (tax) QCOMPARE(form->findChild<QWidget*>("TaxGridPanel")->width(), 174);
  }

  void displayOnlyStyles() {
    auto nine = Make("[Option]\nDentakuStyle=0\nSeparator=2\n");
    auto fifteen = Make("[Option]\nDentakuStyle=1\nSeparator=2\n");
    QVERIFY(nine->width() < fifteen->width());
    QVERIFY(!nine->findChild<QWidget*>("BaseBtnGridPanel"));  // nothing built that is not shown
    QCOMPARE(nine->Dentaku().Precision(), 9);
    // Formula mode in a display-only style: only the width may change.
    auto formula = Make("[Option]\nDentakuStyle=1\nCalcOrder=2\n");
    QCOMPARE(formula->minimumHeight(), formula->maximumHeight());
    QVERIFY(formula->maximumWidth() > formula->minimumWidth());
    // Widened, the display and its formula line follow at once.
    formula->resize(formula->width() + 150, formula->height());
    QCOMPARE(formula->DentakuDisplay()->width(), formula->width());
    QCOMPARE(formula->DentakuDisplay()->FormulaEdit()->width(), formula->width());
  }

  void historyFollowsTheWindowScale() {
    auto form = Make("[Option]\nScaleByUpDown=150\n");
    QCOMPARE(form->History()->font().pointSizeF(), form->font().pointSizeF() * 1.5);
  }

  void styleFromOlderFlags_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("style");
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("ViewBtnF") << "[Option]\nViewBtnF=1\n" << 3;
    QTest::newRow("Precision9 only") << "[Option]\nPrecision9=1\nViewBtn=0\n" << 0;
    QTest::newRow("skin falls back") << "[Option]\nDentakuStyle=4\n" << 2;
    QTest::newRow("out of range") << "[Option]\nDentakuStyle=9\nViewBtnF=1\n" << 3;
  }
  void styleFromOlderFlags() {
    QFETCH(QString, store);
    QFETCH(int, style);
    QCOMPARE(Make(store.toStdString())->Style(), style);
  }

  void buttonsAndRecoding() {
    auto form = Make("[Option]\nDentakuStyle=3\n");
    QAbstractButton* back = form->findChild<QAbstractButton*>("SpeedButton_30DK_Back");
    QVERIFY(back);
    QAbstractButton* tan = form->Button(0x43);
    QCOMPARE(tan->objectName(), QString("SpeedButton_43DK_Tan"));
    QCOMPARE(form->Button(0x60)->toolTip(), QString("[F5] 8%"));
    QCOMPARE(form->Button(0x66)->toolTip(), QString("[Shift+F5] 10%"));
    QTest::mouseClick(form->InvCheckBox(), Qt::LeftButton);
    QTest::mouseClick(form->HypCheckBox(), Qt::LeftButton);
    QCOMPARE(tan->toolTip(), QString("[Shift+Alt+T]"));
    QCOMPARE(tan->text(), QString::fromStdString(form->Dentaku().DKCodeToStr(0x4C, 1)));
    QCOMPARE(form->Button(0x40)->text(),
             QString::fromStdString(form->Dentaku().DKCodeToStr(0x57, 1)));
    QTest::mouseClick(form->InvCheckBox(), Qt::LeftButton);
    QCOMPARE(tan->text(), QString::fromStdString(form->Dentaku().DKCodeToStr(0x49, 1)));
    QTest::mouseClick(form->HypCheckBox(), Qt::LeftButton);
    QCOMPARE(tan->text(), QString::fromStdString(form->Dentaku().DKCodeToStr(0x43, 1)));
    QVERIFY(!form->Button(0x1D)->isEnabled());  // no parentheses in the common method
    // ... and they look it: the text of a disabled button is not that of an enabled one.
    const auto* paren = static_cast<const TDKButton*>(form->Button(0x1D));
    const auto* sqrt = static_cast<const TDKButton*>(form->Button(0x40));
    QVERIFY(paren->CaptionColor() != sqrt->CaptionColor());
    QCOMPARE(static_cast<const TDKButton*>(form->Button(0x11))->CaptionColor(), QColor(Qt::blue));
    // Clicks feed the button's current code.
    QTest::mouseClick(form->Button(0x17), Qt::LeftButton);
    QTest::mouseClick(form->Button(0x05), Qt::LeftButton);
    QTest::mouseClick(form->Button(0x12), Qt::LeftButton);
    QTest::mouseClick(form->Button(0x04), Qt::LeftButton);
    QCOMPARE(Display(*form), QString("9."));
  }

  void keyRouting() {
    auto form = Make();
    Keys(*form, "12");
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ShiftModifier);
    Keys(*form, "30");
    QTest::keyClick(form.get(), Qt::Key_Q);    // unbound: swallowed
    QTest::keyClick(form.get(), Qt::Key_Tab);  // CE/C, not a focus change
    Keys(*form, "3");
    QTest::keyClick(form.get(), Qt::Key_Return);
    QCOMPARE(Display(*form), QString("15."));
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("15"));
    QGuiApplication::clipboard()->setText("1,234");
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Display(*form), QString("1,234."));
    QCOMPARE(form->History()->ListView()->ItemCount(), 1);  // the "=" went to the history
  }

  void faults() {
    auto common = Make();
    Keys(*common, "5");
    QTest::keyClick(common.get(), Qt::Key_Slash);
    Keys(*common, "0");
    QTest::keyClick(common.get(), Qt::Key_Return);
    QCOMPARE(Display(*common), QString("Error."));
    QTest::keyClick(common.get(), Qt::Key_Escape);
    Keys(*common, "2");
    QCOMPARE(Display(*common), QString("2."));

    auto formula = Make("[Option]\nCalcOrder=2\n");
    Keys(*formula, "5");
    QTest::keyClick(formula.get(), Qt::Key_Slash);
    Keys(*formula, "0");
    QTest::keyClick(formula.get(), Qt::Key_Return);
    QCOMPARE(Display(*formula), QString("Error."));
    QVERIFY(!formula->Dentaku().Formula().text.empty());  // the expression is kept
  }

  void captionIndicator() {
    auto form = Make("[Option]\nCalcOrder=1\n");
    QCOMPARE(form->windowTitle(), QString("Kobarin電卓"));
    QTest::keyClick(form.get(), Qt::Key_ParenLeft, Qt::ShiftModifier);
    QCOMPARE(form->windowTitle(), QString("Kobarin電卓 (=1 "));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    form->Dentaku().VariableClear();
    form->Dentaku().SetMemory(1234);
    QCOMPARE(form->windowTitle(), QString("Kobarin電卓 1,234"));
    form->Dentaku().SetMemory(0);
    QCOMPARE(form->windowTitle(), QString("Kobarin電卓"));
    // FitForWidth keeps fewer digits in less room, and gives up below "888".
    auto oneUnit = [](const std::string& t) { return static_cast<int>(t.size()); };
    QCOMPARE(FitForWidth(2.0L / 3, 15, false, {}, oneUnit, 100, "M"),
             std::string("0.66666666666667"));
    QCOMPARE(FitForWidth(2.0L / 3, 15, false, {}, oneUnit, 6, "M"), std::string("0.667"));
    QCOMPARE(FitForWidth(1234.5L, 15, false, {}, oneUnit, 100, "M"), std::string("1,234.5"));
    QCOMPARE(FitForWidth(1234.5L, 15, false, {}, oneUnit, 2, "M"), std::string("M"));
  }

  void contextMenu() {
    auto common = Make();
    QMenu* menu = common->ContextMenu();
    QGuiApplication::clipboard()->clear();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction* paste = menu->findChild<QAction*>("TisuPaste");
    QVERIFY(!paste->isEnabled());
    QVERIFY(!menu->findChild<QAction*>("mnuCut")->isVisible());
    QVERIFY(!menu->findChild<QAction*>("mnuSelectAll")->isVisible());
    auto formula = Make("[Option]\nCalcOrder=2\n");
    menu = formula->ContextMenu();
    QGuiApplication::clipboard()->setText("3");
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(menu->findChild<QAction*>("TisuPaste")->isEnabled());
    QVERIFY(menu->findChild<QAction*>("mnuCut")->isVisible());
    QVERIFY(!menu->findChild<QAction*>("mnuSelectAll")->isEnabled());
  }

  // Every entry of a menu can be reached by its own letter in English, where the
  // translation chose the letters.
  void englishAccessLetters() {
    QVERIFY(InstallTranslation(*qApp, true));
    auto form = Make();
    QList<QMenu*> menus{form->ContextMenu()};
    menus += form->History()->findChildren<QMenu*>();
    for (QMenu* menu : menus) {
      QMap<QChar, QString> seen;
      for (QAction* a : menu->actions()) {
        const QString text = a->text();
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (a->isSeparator() || at < 0) continue;
        const QChar letter = text.at(at + 1).toLower();
        QVERIFY2(!seen.contains(letter),
                 qPrintable(QStringLiteral("%1 / %2").arg(seen.value(letter), text)));
        seen.insert(letter, text);
      }
    }
    QVERIFY(InstallTranslation(*qApp, false));
  }

  void closingSaves() {
    std::string p = dir_.filePath("close.ini").toStdString();
    {
      QFile f(QString::fromStdString(p));
      f.open(QIODevice::WriteOnly);
      f.write("[Option]\nTaxRates=abc\n[Position]\nLeft=40\nTop=30\n");
    }
    auto form = std::make_unique<TKobarinMainForm>(std::make_unique<IniStore>(p), QStringList{});
    form->show();
    QCOMPARE(form->Dentaku().TaxRates, 0.08L);
    form->Dentaku().SetMemory(12.5L);
    form->close();
    IniStore s(p);
    QCOMPARE(s.ReadString("Memory", "Memory", ""), std::string("12.5"));
    QCOMPARE(s.ReadString("", "Version", ""), GetVersionInfo("FileVersion"));
    QVERIFY(!s.ReadString("", "ExeName", "").empty());
    QCOMPARE(s.ReadString("Option", "TaxRates", ""), std::string("abc"));  // left as found

    auto again = std::make_unique<TKobarinMainForm>(std::make_unique<IniStore>(p), QStringList{});
    QCOMPARE(again->Dentaku().Memory(), 12.5L);
    again->RI().WriteBool("Option", "SaveMemory", false);
    again->show();
    again->close();
    QCOMPARE(IniStore(p).ReadString("Memory", "Memory", ""), std::string("0"));
  }

  void windowPositions() {
    auto form = Make(
        "[Position]\nRecordFormLeft=5000\nRecordFormTop=-40\nRecordFormWidth=300\n"
        "RecordFormHeight=200\nLeft=5000\n");
    // Every window, the main one too, comes back on the screen it lands on.
    const QRect area = form->screen()->availableGeometry();
    QCOMPARE(form->frameGeometry().right(), area.right());
    QWidget other;
    RestoreWindowPlace(form->RI(), other, "RecordForm");
    QCOMPARE(other.size(), QSize(300, 200));
    QCOMPARE(other.frameGeometry().right(), area.right());
    QCOMPARE(other.frameGeometry().top(), area.top());
    // Nothing stored: the window is left where the window manager puts it.
    QWidget fresh;
    RestoreWindowPlace(form->RI(), fresh, "LoanForm");
    QVERIFY(!fresh.testAttribute(Qt::WA_Moved));
    other.move(10, 20);
    SaveWindowPlace(form->RI(), other, "RecordForm");
    QCOMPARE(form->RI().ReadInteger("position", "recordformleft", 0), 10);
    QCOMPARE(form->RI().ReadInteger("Position", "RecordFormHeight", 0), 200);
  }

  void failedSkinDropsTheShape() {
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int y = 45; y < 90; ++y)  // a see-through lower left quarter
      for (int x = 0; x < 60; ++x) picture.setPixelColor(x, y, Qt::magenta);
    const auto skin = [&](const char* name, const char* buttons) {
      QDir(dir_.path()).mkpath(name);
      const QString folder = dir_.filePath(name);
      picture.save(folder + "/default.bmp", "BMP");
      QFile ini(folder + "/skin.ini");
      ini.open(QIODevice::WriteOnly);
      ini.write(QByteArray("[Graphics]\ndefault=default.bmp\n[Buttons]\n") + buttons);
      return folder.toStdString();
    };
    const std::string good = skin("good", "DK_1=70,10,20,20\n");
    const std::string bad = skin("bad", "DK_Back=1,2,x,4\n");  // no number: the skin fails
    auto form = Make("[Option]\nDentakuStyle=4\nSkinDirectory=" + good + "\n");
    QVERIFY(!form->mask().isEmpty());
    // Laid out again while another window of the program is active (the options dialog as
    // it closes): the program is active, and so is the skin's picture.
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    form->WindowSizeSet();
    QVERIFY(form->SkinView()->IsActive());
    dialog.close();
    form->RI().WriteString("Option", "SkinDirectory", bad);
    form->WindowSizeSet();
    QCOMPARE(form->RI().ReadInteger("Option", "DentakuStyle", -1), 2);
    // Every button of the normal style can be reached again.
    QVERIFY(form->mask().isEmpty());
    QVERIFY(form->width() > 120);
  }

  // A skin's display shows what the plain one shows beside the value.
  void skinShowsAddModeAndTapeNote() {
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QDir(dir_.path()).mkpath("marks");
    const QString folder = dir_.filePath("marks");
    picture.save(folder + "/default.bmp", "BMP");
    QFile ini(folder + "/skin.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Graphics]\ndefault=default.bmp\n[Buttons]\nDK_1=70,10,20,20\n");
    ini.close();
    auto form =
        Make("[Option]\nDentakuStyle=4\nAddMode=1\nSkinDirectory=" + folder.toStdString() + "\n");
    // From the start, not only after the first key.
    QCOMPARE(form->DentakuDisplay()->ValuePanel()->indicator(), QString("A"));
    QCOMPARE(form->SkinView()->ValueIndicator(), QString("A"));
    QVERIFY(form->SkinView()->ValueNote().isEmpty());
    Keys(*form, "12");
    form->Dentaku().InpDentakuKey(dk::Add);
    form->Dentaku().InpDentakuKey(dk::TapeBack);
    QCOMPARE(form->SkinView()->ValueNote(), form->DentakuDisplay()->ValuePanel()->note());
    QVERIFY(form->SkinView()->ValueNote().startsWith("No.1"));
    form->Dentaku().InpDentakuKey(dk::AddMode);
    QVERIFY(form->SkinView()->ValueIndicator().isEmpty());
  }

  void titleBarToggle() {
    auto form = Make();
    QTest::mouseDClick(form->DentakuDisplay()->ValuePanel(), Qt::LeftButton);
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form->RI().ReadBool("Option", "NoTitleBar", false));
    QTest::mouseDClick(form->DentakuDisplay()->ValuePanel(), Qt::LeftButton);
    QVERIFY(!(form->windowFlags() & Qt::FramelessWindowHint));
  }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
