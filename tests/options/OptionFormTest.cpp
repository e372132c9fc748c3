// The options dialog on the offscreen platform, with a stand-in main window that
// records what the dialog asks of it: what showing reads, the enabling rules, the
// style and skin rules, and what OK checks, stores and applies.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Colors.h"
#include "DentakuDisplay.h"
#include "FontNames.h"
#include "IniStore.h"
#include "Option.h"

using namespace kobarin;

namespace {

class TTestOptionForm : public TOptionForm {
 public:
  using TOptionForm::TOptionForm;
  QStringList asked, errors;
  QList<int> answers;  // for Ask, in order; "No" once they run out
  QString folder;      // what the folder chooser returns

 protected:
  int Ask(const QString& text) override {
    asked << text;
    return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
  }
  void ShowError(const QString& text) override { errors << text; }
  QString ChooseFolder(const QString&, const QString&) override { return folder; }
};

constexpr ShortCut kCtrlAltK = 'K' | scCtrl | scAlt;

}  // namespace

class OptionFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  int n_ = 0;
  std::string path_;
  std::unique_ptr<IniStore> store_;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<QWidget> owner_;
  TToolContext ctx_;
  QStringList calls_;
  int numLockState_ = 1;
  bool numLockOn_ = true;
  bool autostart_ = false;

  void WriteFile(const QString& path, const std::string& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }

  // A fresh store (from `ini`), calculator and main window; `prepare` runs on the
  // calculator before the dialog is shown.
  std::unique_ptr<TTestOptionForm> Open(const std::string& ini = {},
                                        const std::function<void(TTestOptionForm&)>& before = {},
                                        bool unsavable = false) {
    // A file where the store's folder should be: nothing can be written there.
    if (unsavable) WriteFile(dir_.filePath("blocked"), "");
    const QString p = unsavable ? dir_.filePath(QStringLiteral("blocked/kobarin.ini"))
                                : dir_.filePath(QString("o%1.ini").arg(++n_));
    path_ = p.toStdString();
    if (!unsavable) WriteFile(p, ini);
    store_ = std::make_unique<IniStore>(path_, unsavable);
    owner_ = std::make_unique<QWidget>();
    calls_.clear();
    ctx_ = {};
    ctx_.calc = calc_.get();
    ctx_.store = store_.get();
    ctx_.owner = owner_.get();
    TOptionHost host;
    host.ctx = &ctx_;
    host.numLockState = [this] { return numLockState_; };
    host.destroyHotKey = [this] { calls_ << "destroyHotKey"; };
    host.createHotKey = [this] { calls_ << "createHotKey"; };
    host.newBtnHints = [this] { calls_ << "newBtnHints"; };
    host.refreshInvHyp = [this] { calls_ << "refreshInvHyp"; };
    host.layout = [this] { calls_ << "layout"; };
    host.setSnap = [this](bool on) { calls_ << QString("setSnap %1").arg(on); };
    host.historyShowStep = [this] { calls_ << "historyShowStep"; };
    host.openKeyCustom = [this](QWidget*) { calls_ << "openKeyCustom"; };
    host.styleNames = [] { return QStringList{"Windows", "Fusion"}; };
    host.autostartExists = [this] { return autostart_; };
    host.writeAutostart = [this] {
      calls_ << "writeAutostart";
      return true;
    };
    host.removeAutostart = [this] {
      calls_ << "removeAutostart";
      return true;
    };
    host.numLockOn = [this] { return numLockOn_; };
    host.pressNumLock = [this] {
      calls_ << "pressNumLock";
      numLockOn_ = !numLockOn_;
    };
    auto f = std::make_unique<TTestOptionForm>(host, owner_.get());
    if (before) before(*f);
    f->show();
    return f;
  }

  // The settings as they reached the file.
  IniStore OnDisk() const { return IniStore(path_); }

  QString MakeSkin(const QString& name, const std::string& graphics) {
    const QString folder = dir_.filePath(name);
    QDir().mkpath(folder);
    QImage face(4, 3, QImage::Format_RGB32);
    face.fill(QColor(255, 0, 0));
    face.setPixelColor(0, 2, QColor(255, 0, 255));  // bottom left
    face.setPixelColor(3, 0, QColor(0, 0, 255));
    face.save(folder + "/face.bmp");
    WriteFile(folder + "/skin.ini", "[general]\nCOPYRIGHT=(c) Kobarin\n[Graphics]\n" + graphics);
    return folder;
  }

 private slots:
  void init() {
    calc_ = std::make_unique<TDentakuDisplay>();
    numLockState_ = 1;
    numLockOn_ = true;
    autostart_ = false;
  }

  void showReadsSettingsAndCalculator() {
    calc_->TaxRates = 0.1L;
    calc_->AngleUnit = TAngleUnit::Rad;
    calc_->RoundF = true;
    auto f = Open(
        "[Option]\nAlphaBlendValue=192\nRoundF=0\nDentakuDisplayColor=255\nBringShortCut=49227\n"
        "SmallValue=1\n[Font]\nFont_FontName=NoSuchFontAnywhere\nFont_FontStyle=3\n"
        "Font_FontColor=$00804020\nFormulaFont_ValueStyle=2\n"
        // A stored size the dialog must not take.
        "[Position]\nOptionFormLeft=33\nOptionFormTop=44\nOptionFormWidth=10\n"
        "OptionFormHeight=10\n");
    QCOMPARE(f->AlphaBlendValueLabeledEdit->value(), 75);
    QCOMPARE(f->TaxRatesLabeledEdit->text(), QString("0.1"));
    QCOMPARE(f->AngleUnitRadioGroup->ItemIndex(), 3);
    // The stored "RoundF" reaches the calculator even if the dialog is cancelled.
    QVERIFY(!f->RoundFCheckBox->isChecked());
    QVERIFY(!calc_->RoundF);
    // The small-value box shows the calculator's state, not the stored one.
    QVERIFY(!f->SmallValueCheckBox->isChecked());
    QVERIFY(f->ValueFontBoldCheckBox->isChecked() && f->ValueFontItalicCheckBox->isChecked());
    QVERIFY(!f->FormulaFont_ValueBoldCheckBox->isChecked());
    QVERIFY(f->FormulaFont_ValueItalicCheckBox->isChecked());
    // A name that is not installed shows the face that draws it.
    QVERIFY(f->ValueFontNameComboBox->currentIndex() >= 0);
    QCOMPARE(QFontInfo(QFont(f->ValueFontNameComboBox->currentText())).family(),
             QFontInfo(FontOfStoredFamily("NoSuchFontAnywhere")).family());
    QCOMPARE(f->ValueFontColorBox->Selected(), 0x00804020);
    QCOMPARE(f->ValueBackColorBox->Selected(), 255);
    QCOMPARE(f->FormulaFont_FunctionColorBox->Selected(), 16711680);
    QCOMPARE(f->ActivateHotKey->HotKey(), kCtrlAltK);
    QCOMPARE(f->ActivateHotKey->text(), QString("Ctrl+Alt+K"));
    // Keys that are absent show what the calculator and the main window use.
    QCOMPARE(f->RoundModeComboBox->currentIndex(), 3);
    QVERIFY(f->FormulaFont_CalcBoldCheckBox->isChecked());
    QVERIFY(f->CopyFormatRadioCustomizeButton->isChecked());
    QCOMPARE(f->VCLStyleListBox->currentItem()->text(), QString("Windows"));
    // Placed where it was, at its own size.
    QCOMPARE(f->pos(), QPoint(33, 44));
    QVERIFY(f->width() > 10 && f->height() > 10);
  }

  void opacityShownAsPercent_data() {
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("percent");
    QTest::newRow("128") << 128 << 50;
    QTest::newRow("192") << 192 << 75;
    QTest::newRow("absent means 128") << -1 << 50;
  }
  void opacityShownAsPercent() {
    QFETCH(int, alpha);
    QFETCH(int, percent);
    auto f = Open(alpha < 0 ? "" : "[Option]\nAlphaBlendValue=" + std::to_string(alpha) + "\n");
    QCOMPARE(f->AlphaBlendValueLabeledEdit->value(), percent);
  }

  void legacyStyleIsStoredEvenWhenCancelled() {
    auto f = Open("[Option]\nPrecision15=1\nAngleUnit=1\n");
    QCOMPARE(f->CalculatorStyleRadioGroup->ItemIndex(), 2);
    f->AngleUnitRadioGroup->SetItemIndex(3);
    f->reject();
    IniStore disk = OnDisk();
    QCOMPARE(disk.ReadInteger("Option", "DentakuStyle", -1), 2);
    QCOMPARE(disk.ReadInteger("Option", "AngleUnit", -1), 1);
    QCOMPARE(calc_->AngleUnit, TAngleUnit::Deg);
    QVERIFY(store_->ValueExists("Position", "OptionFormWidth"));
    QCOMPARE(f->RestartAnswer(), 0);
  }

  void enablingRules() {
    auto f = Open("[Option]\nRoundF=1\nAlphaBlend=0\n");
    QWidget* rounding[] = {f->RoundToRangeEdit, f->RoundToRangeLabel1, f->RoundToRangeLabel2,
                           f->RoundModeLabel, f->RoundModeComboBox};
    auto roundingEnabled = [&](bool on) {
      for (QWidget* w : rounding)
        if (w->isEnabled() != on) return false;
      return true;
    };
    QVERIFY(roundingEnabled(false));
    // The add mode rounds its cents by the chosen rule, F or not.
    f->AddModeCheckBox->setChecked(true);
    QVERIFY(f->RoundModeComboBox->isEnabled() && f->RoundModeLabel->isEnabled());
    QVERIFY(!f->RoundToRangeEdit->isEnabled());
    f->AddModeCheckBox->setChecked(false);
    QVERIFY(roundingEnabled(false));
    f->RoundFCheckBox->setChecked(false);
    QVERIFY(roundingEnabled(true));

    // Small values take the whole rounding group, whatever "F" says.
    f->SmallValueCheckBox->setChecked(true);
    QVERIFY(!f->RoundToRangeGroupBox->isEnabled());
    QVERIFY(!f->RoundFCheckBox->isEnabled());
    QVERIFY(roundingEnabled(false));
    f->SmallValueCheckBox->setChecked(false);
    QVERIFY(f->RoundFCheckBox->isEnabled());
    QVERIFY(roundingEnabled(true));
    f->SmallValueCheckBox->setChecked(true);
    f->RoundFCheckBox->setChecked(true);
    f->SmallValueCheckBox->setChecked(false);
    QVERIFY(roundingEnabled(false));

    QVERIFY(!f->AlphaBlendValueLabeledEdit->isEnabled());
    f->AlphaBlendCheckBox->setChecked(true);
    QVERIFY(f->AlphaBlendValueLabeledEdit->isEnabled());

    // A visual style's own colours win over the display's.
    TColorBox* styled[] = {f->ValueFontColorBox, f->ValueBackColorBox, f->FormulaBackColorBox};
    f->VCLStyleListBox->setCurrentRow(1);
    for (TColorBox* b : styled) QVERIFY(!b->isEnabled());
    QVERIFY(f->FormulaFont_ValueColorBox->isEnabled());
    f->VCLStyleListBox->setCurrentRow(0);
    for (TColorBox* b : styled) QVERIFY(b->isEnabled());

    QVERIFY(f->CopyFormatComboBox->isEnabled());
    f->CopyFormatVisibleRadioButton->setChecked(true);
    QVERIFY(!f->CopyFormatComboBox->isEnabled());
  }

  void addModeStoredAndShown() {
    calc_->SetValueExt(5);
    auto f = Open("[Option]\nRoundF=1\n");
    QVERIFY(!f->AddModeCheckBox->isChecked());
    f->AddModeCheckBox->setChecked(true);
    f->OKButtonClick();
    QVERIFY(OnDisk().ReadBool("Option", "AddMode", false));
    QVERIFY(calc_->AddMode);
    // The value on display shows its cents at once.
    QCOMPARE(QString::fromStdString(calc_->Caption()), QStringLiteral("5.00"));
    calc_->AddMode = false;
  }

  void copyFormatSample() {
    calc_->SetValueExt(1234.5L);
    auto f = Open("[Option]\nCopyFormat=#,##0.00\n");
    QCOMPARE(f->SumplePanel->text(), QString("1,234.50"));
    f->CopyFormatComboBox->setEditText("0.000E+00");
    QCOMPARE(f->SumplePanel->text(), QString("1.235E+03"));
    f->CopyFormatVisibleRadioButton->setChecked(true);
    QCOMPARE(f->SumplePanel->text(), QString::fromStdString(calc_->Caption()));
  }

  void skinStyleWithFormulaMethod() {
    calc_->CalcOrder = TCalcOrder::clFormula;
    auto f = Open("[Option]\nDentakuStyle=2\nNoTitleBar=1\n");
    const int skinTab = f->PageControl->indexOf(f->SkinTabSheet);
    const int fontTab = f->PageControl->indexOf(f->FontTabSheet);
    QVERIFY(f->asked.isEmpty());
    QVERIFY(!f->PageControl->isTabVisible(skinTab));
    QVERIFY(f->NoTitleBarCheckBox->isChecked());

    f->CalculatorStyleRadioGroup->Button(4)->click();
    QCOMPARE(f->asked, QStringList{"スキンを使うときは[計算方式]の[数式表示]を使用できません。\n"
                                   "[普通電卓]に変更してよろしいですか？"});
    QCOMPARE(f->CalculatorStyleRadioGroup->ItemIndex(), 2);
    QCOMPARE(f->CalcOrderRadioGroup->ItemIndex(), 2);
    QVERIFY(!f->PageControl->isTabVisible(skinTab));

    f->answers = {QMessageBox::Yes};
    f->CalculatorStyleRadioGroup->Button(4)->click();
    QCOMPARE(f->CalculatorStyleRadioGroup->ItemIndex(), 4);
    QCOMPARE(f->CalcOrderRadioGroup->ItemIndex(), 0);
    QVERIFY(f->PageControl->isTabVisible(skinTab));
    QVERIFY(!f->PageControl->isTabVisible(fontTab));
    QVERIFY(!f->NoTitleBarCheckBox->isChecked() && !f->NoTitleBarCheckBox->isEnabled());
    QVERIFY(!f->CalcOrderRadioGroup->Button(2)->isEnabled());

    f->CalculatorStyleRadioGroup->Button(3)->click();
    QCOMPARE(f->asked.size(), 2);
    QVERIFY(f->NoTitleBarCheckBox->isChecked() && f->NoTitleBarCheckBox->isEnabled());
    QVERIFY(f->CalcOrderRadioGroup->Button(2)->isEnabled());
    QVERIFY(f->PageControl->isTabVisible(fontTab));
  }

  void storedSkinStyleWithFormulaAsksAtShow() {
    calc_->CalcOrder = TCalcOrder::clFormula;
    auto f = Open("[Option]\nDentakuStyle=4\n");
    QCOMPARE(f->asked.size(), 1);
    QCOMPARE(f->CalculatorStyleRadioGroup->ItemIndex(), 4);
    QCOMPARE(f->CalcOrderRadioGroup->ItemIndex(), 2);
  }

  void skinPreview() {
    const QString keyed = MakeSkin("keyed", "default=face.bmp\n");
    const QString red = MakeSkin("red", "default=face.bmp\nTransparentColor=clRed\n");
    const QString escape = MakeSkin("escape", "default=../keyed/face.bmp\n");
    const QString noIni = dir_.filePath("noini");
    QDir().mkpath(noIni);
    QFile::copy(keyed + "/face.bmp", noIni + "/default.bmp");
    auto f = Open("[Option]\nDentakuStyle=4\nSkinDirectory=" + keyed.toStdString() + "\n");
    const QColor panel(196, 203, 222);
    QCOMPARE(f->SkinDir, keyed);
    QCOMPARE(f->SkinCopyrightPanel->text(), QString("(c) Kobarin"));
    // Without a named colour the bottom-left pixel is the see-through one.
    QCOMPARE(f->SkinPreImage->Image().pixelColor(0, 2), panel);
    QCOMPARE(f->SkinPreImage->Image().pixelColor(1, 1), QColor(255, 0, 0));

    QVERIFY(f->LoadSkinPreview(red));
    QCOMPARE(f->SkinPreImage->Image().pixelColor(1, 1), panel);
    QCOMPARE(f->SkinPreImage->Image().pixelColor(0, 2), QColor(255, 0, 255));

    const QString invalid = "有効なスキンフォルダではありません";
    for (const QString& bad : {escape, noIni, dir_.filePath("nowhere")}) {
      f->folder = bad;
      f->SkinDirButtonClick();
      QCOMPARE(f->SkinDir, keyed);
      QVERIFY(f->SkinPreImage->Image().isNull());
      QCOMPARE(f->SkinPreImage->Message(), invalid);
    }
    f->folder = red;
    f->SkinDirButtonClick();
    QCOMPARE(f->SkinDir, red);
    QVERIFY(f->SkinPreImage->Message().isEmpty());

    f->OKButtonClick();
    QCOMPARE(OnDisk().ReadString("Option", "SkinDirectory", ""), red.toStdString());
  }

  void duplicateHotKeysStoreNothing() {
    auto f = Open("[Option]\nAngleUnit=1\n");
    f->ActivateHotKey->SetHotKey(kCtrlAltK);
    f->SendKeyHotKey->SetHotKey(kCtrlAltK);
    f->AngleUnitRadioGroup->SetItemIndex(0);
    const std::string before = store_->Text();
    calls_.clear();
    f->OKButtonClick();
    QCOMPARE(f->errors,
             QStringList{"\"他アプリへ直接入力\"と\"アクティブ化 ホットキー\"が重複しています。"});
    QVERIFY(f->isVisible());
    QCOMPARE(store_->Text(), before);
    QCOMPARE(calc_->AngleUnit, TAngleUnit::Deg);
    QVERIFY(calls_.isEmpty());

    // Both empty is no clash.
    f->ActivateHotKey->SetHotKey(0);
    f->SendKeyHotKey->SetHotKey(0);
    f->OKButtonClick();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(OnDisk().ReadInteger("Option", "BringShortCut", -1), 0);
  }

  void opacityStored_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    QTest::newRow("50") << 50 << 128;
    QTest::newRow("75") << 75 << 191;
    QTest::newRow("10") << 10 << 26;
    QTest::newRow("100") << 100 << 255;
  }
  void opacityStored() {
    QFETCH(int, percent);
    QFETCH(int, alpha);
    auto f = Open();
    f->AlphaBlendValueLabeledEdit->setValue(percent);
    f->OKButtonClick();
    QCOMPARE(OnDisk().ReadInteger("Option", "AlphaBlendValue", -1), alpha);
  }

  void fontNamesKeptUnlessChanged_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Tahoma") << "Tahoma";
    QTest::newRow("Arial") << "Arial";
    QTest::newRow("MS UI Gothic") << "MS UI Gothic";
    QTest::newRow("MS Pゴシック") << "MS Pゴシック";
    QTest::newRow("not a font") << "NoSuchFontAnywhere";
    QTest::newRow("empty") << "";
  }
  void fontNamesKeptUnlessChanged() {
    QFETCH(QString, name);
    const std::string n = name.toStdString();
    auto f = Open("[Font]\nFont_FontName=" + n + "\nBtnFont_FontName=" + n +
                  "\nFormulaFont_FontName=" + n + "\n");
    const struct {
      QComboBox* box;
      const char* key;
    } boxes[] = {{f->ValueFontNameComboBox, "Font_FontName"},
                 {f->ButtonFontNameComboBox, "BtnFont_FontName"},
                 {f->FormulaFontNameComboBox, "FormulaFont_FontName"}};
    for (const auto& b : boxes) QVERIFY2(!b.box->currentText().isEmpty(), b.key);
    f->OKButtonClick();
    for (const auto& b : boxes) {
      const std::string stored = OnDisk().ReadString("Font", b.key, "<none>");
      QVERIFY2(!stored.empty(), b.key);
      // Untouched, the stored name stays; an empty one becomes the face drawn for it.
      if (!n.empty()) QCOMPARE(QString::fromStdString(stored), name);
    }
    // Another face chosen is stored by the name the list shows.
    f.reset();
    auto g = Open("[Font]\nFont_FontName=" + n + "\n");
    const int other = g->ValueFontNameComboBox->currentIndex() == 0 ? 1 : 0;
    g->ValueFontNameComboBox->setCurrentIndex(other);
    g->OKButtonClick();
    QCOMPARE(QString::fromStdString(OnDisk().ReadString("Font", "Font_FontName", "")),
             g->ValueFontNameComboBox->itemText(other));
  }

  void confirmStoresAndApplies() {
    calc_->SetValueExt(5);
    auto f = Open("[Option]\nViewBtn=1\n");
    f->ValueFontBoldCheckBox->setChecked(true);
    f->ValueFontItalicCheckBox->setChecked(true);
    f->ValueFontColorBox->SetSelected(16711680);
    f->FormulaFont_CalcBoldCheckBox->setChecked(false);
    f->FormulaFont_CalcItalicCheckBox->setChecked(true);
    f->CalculatorStyleRadioGroup->Button(3)->click();
    f->SeparatorRadioGroup->SetItemIndex(2);
    f->AngleUnitRadioGroup->SetItemIndex(3);
    f->RoundFCheckBox->setChecked(false);
    f->RoundModeComboBox->setCurrentIndex(2);
    f->RoundToRangeEdit->setValue(-3);
    f->TaxRatesLabeledEdit->setText(" 0.1 ");
    f->ScaleByLabeledEdit->setValue(150);
    f->SnapCheckBox->setChecked(true);
    f->AlwaysOnTopCheckBox->setChecked(true);
    QCOMPARE(f->TapeKeptStepsEdit->value(), 1000);
    f->TapeKeptStepsEdit->setValue(500);
    f->TapeClearOnNewCheckBox->setChecked(true);
    f->TapePrintFontSizeEdit->setValue(14);
    calls_.clear();
    f->OKButtonClick();

    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(f->asked.isEmpty() && f->errors.isEmpty());
    QCOMPARE(f->RestartAnswer(), 7);
    QCOMPARE(calls_,
             (QStringList{"removeAutostart", "setSnap 1", "historyShowStep", "refreshInvHyp",
                          "destroyHotKey", "createHotKey", "layout", "layout"}));
    IniStore disk = OnDisk();
    const struct {
      const char* section;
      const char* key;
      const char* value;
    } stored[] = {
        {"Font", "Font_FontStyle", "3"},
        {"Font", "Font_FontColor", "clBlue"},
        {"Font", "Font_FontName", "Tahoma"},  // the default, not installed here, kept
        {"Font", "Font_FontCharset", "1"},
        {"Font", "BtnFont_FontColor", "clBtnText"},
        {"Font", "FormulaFont_FontColor", "-16777208"},
        {"Font", "FormulaFont_CalcStyle", "2"},
        {"Option", "DentakuStyle", "3"},
        {"Option", "Precision9", "0"},
        {"Option", "ViewBtn", "0"},
        {"Option", "ViewBtnF", "1"},
        {"Option", "Skin", "0"},
        {"Option", "Separator", "2"},
        {"Option", "AngleUnit", "3"},
        {"Option", "RoundF", "0"},
        {"Option", "RoundMode", "2"},
        {"Option", "RoundToRange", "-3"},
        {"Option", "TaxRates", "0.1"},
        {"Option", "TaxRates2", "0.1"},
        {"Option", "ScaleByUpDown", "150"},
        {"Option", "ScreenSnap", "1"},
        {"Option", "AlwaysOnTop", "1"},
        {"Option", "VCLStyle", "Windows"},
        {"Option", "TaskTray", "0"},
        {"Tape", "KeptSteps", "500"},
        {"Tape", "ClearOnNewCalculation", "1"},
        {"Tape", "PrintFontSize", "14"},
    };
    for (const auto& s : stored)
      QCOMPARE(QString::fromStdString(disk.ReadString(s.section, s.key, "<none>")),
               QString::fromUtf8(s.value));
    QVERIFY(!disk.ValueExists("Option", "SkinDirectory"));
    QCOMPARE(calc_->Separator(), TSeparator::spJp);
    QCOMPARE(calc_->AngleUnit, TAngleUnit::Rad);
    QCOMPARE(calc_->RoundMode, TRoundMode::Simple);
    QCOMPARE(calc_->RoundToRange, -3);
    QVERIFY(!calc_->RoundF);
    QCOMPARE(double(calc_->TaxRates), 0.1);
    QCOMPARE(calc_->Tape().Keep(), 500);
    QVERIFY(calc_->TapeClearsOnNew);
  }

  void skinStyleKeepsTitleBarSetting() {
    const QString skin = MakeSkin("skin", "default=face.bmp\n");
    auto f =
        Open("[Option]\nDentakuStyle=4\nNoTitleBar=1\nSkinDirectory=" + skin.toStdString() + "\n");
    QVERIFY(!f->NoTitleBarCheckBox->isChecked() && !f->NoTitleBarCheckBox->isEnabled());
    f->OKButtonClick();
    IniStore disk = OnDisk();
    QVERIFY(disk.ReadBool("Option", "NoTitleBar", false));
    QVERIFY(disk.ReadBool("Option", "Skin", false));
    QCOMPARE(disk.ReadString("Option", "SkinDirectory", ""), skin.toStdString());
  }

  void inputMethod_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("same method keeps the calculation") << 0 << false;
    QTest::newRow("infix clears") << 1 << true;
    QTest::newRow("formula clears") << 2 << true;
  }
  void inputMethod() {
    QFETCH(int, order);
    QFETCH(bool, cleared);
    calc_->InpDentakuKey(0x15);  // 5
    calc_->InpDentakuKey(0x05);  // +
    auto f = Open();
    f->CalcOrderRadioGroup->SetItemIndex(order);
    f->OKButtonClick();
    QCOMPARE(static_cast<int>(calc_->CalcOrder), order);
    QCOMPARE(calc_->Sign == TSign::None, cleared);
    QVERIFY(calls_.contains("historyShowStep"));
    QCOMPARE(OnDisk().ReadInteger("Option", "CalcOrder", -1), order);
  }

  void restartQuestion_data() {
    QTest::addColumn<int>("styleRow");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("answer");
    QTest::newRow("nothing changed") << 0 << false << int(QMessageBox::Yes) << false << 7;
    QTest::newRow("style, yes") << 1 << false << int(QMessageBox::Yes) << true << 6;
    QTest::newRow("tray, no") << 0 << true << int(QMessageBox::No) << true << 7;
  }
  void restartQuestion() {
    QFETCH(int, styleRow);
    QFETCH(bool, tray);
    QFETCH(int, reply);
    QFETCH(bool, asks);
    QFETCH(int, answer);
    auto f = Open("[Option]\nVCLStyle=windows\n");
    f->answers = {reply};
    f->VCLStyleListBox->setCurrentRow(styleRow);
    f->TaskTrayCheckBox->setChecked(tray);
    f->OKButtonClick();
    QCOMPARE(f->asked.size(), asks ? 1 : 0);
    if (asks)
      QCOMPARE(f->asked[0], QString("VCLStyleと常駐の変更は再起動が必要です。\n再起動しますか？"));
    QCOMPARE(f->RestartAnswer(), answer);
    // Answering no still keeps the new values for the next start.
    IniStore disk = OnDisk();
    QCOMPARE(QString::fromStdString(disk.ReadString("Option", "VCLStyle", "")),
             f->VCLStyleListBox->item(styleRow)->text());
    QCOMPARE(disk.ReadBool("Option", "TaskTray", !tray), tray);
  }

  void badTaxRateKeepsItsValue() {
    calc_->TaxRates = 0.08L;
    auto f = Open();
    f->TaxRatesLabeledEdit->setText("8%");
    f->TaxRates2LabeledEdit->setText("0.05");
    f->AngleUnitRadioGroup->SetItemIndex(2);
    f->OKButtonClick();
    QCOMPARE(f->errors, QStringList{"\"消費税率：\"が数値に変換できません。"});
    QCOMPARE(double(calc_->TaxRates), 0.08);
    QCOMPARE(double(calc_->TaxRates2), 0.05);
    IniStore disk = OnDisk();
    QCOMPARE(disk.ReadString("Option", "TaxRates", ""), std::string("0.08"));
    QCOMPARE(disk.ReadString("Option", "TaxRates2", ""), std::string("0.05"));
    QCOMPARE(disk.ReadInteger("Option", "AngleUnit", -1), 2);
    QCOMPARE(f->result(), int(QDialog::Accepted));
  }

  void numLock_data() {
    QTest::addColumn<int>("atActivation");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("onNow");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("option off, was off: give it back") << 0 << false << true << true;
    QTest::newRow("option off, was on") << 1 << false << true << false;
    QTest::newRow("option off, already off") << 0 << false << false << false;
    QTest::newRow("option on, off now") << 1 << true << false << true;
    QTest::newRow("option on, on now") << 0 << true << true << false;
  }
  void numLock() {
    QFETCH(int, atActivation);
    QFETCH(bool, option);
    QFETCH(bool, onNow);
    QFETCH(bool, pressed);
    numLockState_ = atActivation;
    numLockOn_ = onNow;
    auto f = Open();
    f->NumLockOnCheckBox->setChecked(option);
    f->OKButtonClick();
    QCOMPARE(calls_.count("pressNumLock"), pressed ? 1 : 0);
    QCOMPARE(OnDisk().ReadBool("Option", "NumLockOn", !option), option);
  }

  void startUpEntry() {
    autostart_ = true;
    auto f = Open();
    QVERIFY(f->StartUpCheckBox->isChecked());
    f->StartUpCheckBox->setChecked(false);
    f->OKButtonClick();
    QVERIFY(calls_.contains("removeAutostart") && !calls_.contains("writeAutostart"));

    autostart_ = false;
    f.reset();  // before its main window goes
    f = Open();
    QVERIFY(!f->StartUpCheckBox->isChecked());
    f->StartUpCheckBox->setChecked(true);
    f->OKButtonClick();
    QVERIFY(calls_.contains("writeAutostart") && !calls_.contains("removeAutostart"));
  }

  void unsavableSettingsStayApplied() {
    auto f = Open({}, {}, true);
    f->AngleUnitRadioGroup->SetItemIndex(3);
    f->SeparatorRadioGroup->SetItemIndex(0);
    f->VCLStyleListBox->setCurrentRow(1);
    f->OKButtonClick();
    QCOMPARE(calc_->AngleUnit, TAngleUnit::Rad);
    QCOMPARE(calc_->Separator(), TSeparator::spNone);
    QCOMPARE(f->errors.size(), 1);
    QVERIFY(f->errors[0].startsWith("設定をファイルに保存できませんでした。"));
    QVERIFY(f->asked.isEmpty());
    QCOMPARE(f->RestartAnswer(), 7);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(calls_.contains("layout"));
  }

  void hotKeyBoxes() {
    auto f = Open();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->PageControl->setCurrentWidget(f->OtherTabSheet);
    calls_.clear();
    f->ActivateHotKey->setFocus();
    QTRY_VERIFY(f->ActivateHotKey->hasFocus());
    QCOMPARE(calls_, QStringList{"destroyHotKey"});

    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      ShortCut hotKey;
    } presses[] = {
        {Qt::Key_K, Qt::NoModifier, kCtrlAltK},
        {Qt::Key_F5, Qt::ShiftModifier, ShortCut(0x74 | scShift)},
        {Qt::Key_Control, Qt::ControlModifier, ShortCut(0x74 | scShift)},  // not yet a key
        {Qt::Key_Backspace, Qt::NoModifier, 0},
        {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, ShortCut('1' | scCtrl | scAlt)},
    };
    for (const auto& p : presses) {
      QTest::keyClick(f->ActivateHotKey, p.key, p.mods);
      QCOMPARE(f->ActivateHotKey->HotKey(), p.hotKey);
    }
    f->SendKeyHotKey->setFocus();
    QTRY_VERIFY(f->SendKeyHotKey->hasFocus());
    QCOMPARE(calls_, (QStringList{"destroyHotKey", "createHotKey", "destroyHotKey"}));
    QCOMPARE(f->ActivateHotKey->text(), QString("Ctrl+Alt+1"));
  }

  void keyCustomization() {
    auto f = Open();
    calls_.clear();
    f->KeyCustomBitButton->click();
    QCOMPARE(calls_, (QStringList{"openKeyCustom", "newBtnHints"}));
  }
};

QTEST_MAIN(OptionFormTest)
#include "OptionFormTest.moc"
