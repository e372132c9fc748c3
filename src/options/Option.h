// The options dialog: display, fonts and colours, visual style, skin, calculation
// method, keyboard and desktop integration. Showing it reads the settings and the
// calculator's state into the controls; OK checks, stores and applies them. The main
// window creates it for one modal run and then reads RestartAnswer().
//
// Each page has its own source file with its controls, what showing reads into them
// and what OK stores from them; Option.cpp runs the pages in order and keeps the
// rules that span pages.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "OptionWidgets.h"
#include "ToolContext.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QFontComboBox;
class QStackedWidget;
class QTabWidget;

namespace kobarin {

// What the dialog needs from the main window beyond the tool context. Every member
// may be left empty; the dialog then skips that service (and disables its control
// where it has one).
struct TOptionHost {
  TToolContext* ctx = nullptr;  // calc, store, owner (main window), positions, snap
  // NumLock as it was when the program was last activated: 0 off, 1 on, 2 closing.
  std::function<int()> numLockState;
  std::function<void()> destroyHotKey, createHotKey;  // the global hot keys
  std::function<void()> newBtnHints, refreshInvHyp;
  std::function<void()> layout;                 // WindowSizeSet and repaint
  std::function<void(bool)> setSnap;            // main and history windows' snap flag
  std::function<void()> historyShowStep;        // when the history window is visible
  std::function<void(QWidget*)> openKeyCustom;  // modal, owned by the given parent
  std::function<QStringList()> styleNames;      // visual styles, "Windows" first
  std::function<bool()> autostartExists, writeAutostart, removeAutostart;
  std::function<bool()> numLockOn;
  std::function<void()> pressNumLock;  // a press and a release
};

// The answer to the question of a restart that OK may ask.
enum TRestartAnswer : int {
  kRestartNone = 0,  // before OK
  kRestartYes = 6,   // asked, and accepted
  kRestartNo = 7,    // declined, or nothing to ask
};

class TOptionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionForm(const TOptionHost& host, QWidget* parent = nullptr);

  TRestartAnswer RestartAnswer() const { return restartAnswer_; }
  // Shows the picture of a skin folder; false when it holds no usable skin.
  bool LoadSkinPreview(const QString& folder);

  // The chosen skin folder; empty when none is valid.
  QString SkinDir;

  // Pages.
  QTabWidget* PageControl = nullptr;
  QWidget* ViewTabSheet = nullptr;
  QWidget* FontTabSheet = nullptr;
  QWidget* SkinTabSheet = nullptr;
  QWidget* CalcTabSheet = nullptr;
  QWidget* OtherTabSheet = nullptr;
  QWidget* PRTabSheet = nullptr;

  // "表示". An edit and its arrows are one spin box: both names point to it.
  QCheckBox* NoTitleBarCheckBox = nullptr;
  QCheckBox* TaskTrayCheckBox = nullptr;
  QCheckBox* AlwaysOnTopCheckBox = nullptr;
  QCheckBox* ShowTaxButtonCheckBox = nullptr;
  QCheckBox* NoMouseCursorCheckBox = nullptr;
  QCheckBox* AlphaBlendCheckBox = nullptr;
  QSpinBox* AlphaBlendValueLabeledEdit = nullptr;
  QSpinBox* AlphaBlendValueUpDown = nullptr;
  QSpinBox* ScaleByLabeledEdit = nullptr;
  QSpinBox* ScaleByUpDown = nullptr;
  TRadioGroup* CalculatorStyleRadioGroup = nullptr;
  TRadioGroup* SeparatorRadioGroup = nullptr;

  // "フォントとVCLStyle".
  QStackedWidget* FontPages = nullptr;
  QComboBox* ValueFontNameComboBox = nullptr;
  QSpinBox* ValueFontSizeEdit = nullptr;
  QSpinBox* ValueFontSizeUpDown = nullptr;
  TColorBox* ValueFontColorBox = nullptr;
  TColorBox* ValueBackColorBox = nullptr;
  QCheckBox* ValueFontBoldCheckBox = nullptr;
  QCheckBox* ValueFontItalicCheckBox = nullptr;
  QComboBox* ButtonFontNameComboBox = nullptr;
  QCheckBox* ButtonFontBoldCheckBox = nullptr;
  QCheckBox* ButtonFontItalicCheckBox = nullptr;
  QComboBox* FormulaFontNameComboBox = nullptr;
  QSpinBox* FormulaFontSizeEdit = nullptr;
  QSpinBox* FormulaFontSizeUpDown = nullptr;
  TColorBox* FormulaFont_ValueColorBox = nullptr;
  QCheckBox* FormulaFont_ValueBoldCheckBox = nullptr;
  QCheckBox* FormulaFont_ValueItalicCheckBox = nullptr;
  TColorBox* FormulaFont_FunctionColorBox = nullptr;
  QCheckBox* FormulaFont_FunctionBoldCheckBox = nullptr;
  QCheckBox* FormulaFont_FunctionItalicCheckBox = nullptr;
  TColorBox* FormulaFont_CalcColorBox = nullptr;
  QCheckBox* FormulaFont_CalcBoldCheckBox = nullptr;
  QCheckBox* FormulaFont_CalcItalicCheckBox = nullptr;
  TColorBox* FormulaBackColorBox = nullptr;
  QListWidget* VCLStyleListBox = nullptr;

  // "スキン".
  QPushButton* SkinDirButton = nullptr;
  QWidget* SkinPreViewPanel = nullptr;
  TSkinPreviewImage* SkinPreImage = nullptr;
  QLabel* SkinCopyrightPanel = nullptr;

  // "計算方法".
  QGroupBox* RoundToRangeGroupBox = nullptr;
  QCheckBox* RoundFCheckBox = nullptr;
  QLabel* RoundToRangeLabel1 = nullptr;  // "小数第"
  QSpinBox* RoundToRangeEdit = nullptr;
  QSpinBox* RoundToRangeUpDown = nullptr;
  QLabel* RoundToRangeLabel2 = nullptr;  // "位に丸める"
  QLabel* RoundModeLabel = nullptr;
  QComboBox* RoundModeComboBox = nullptr;
  QCheckBox* SmallValueCheckBox = nullptr;
  QCheckBox* AddModeCheckBox = nullptr;
  // The calculation tape.
  QGroupBox* TapeGroupBox = nullptr;
  QSpinBox* TapeKeptStepsEdit = nullptr;
  QCheckBox* TapeClearOnNewCheckBox = nullptr;
  QFontComboBox* TapePrintFontComboBox = nullptr;
  QSpinBox* TapePrintFontSizeEdit = nullptr;
  QLabel* TaxRatesLabel = nullptr;
  QLineEdit* TaxRatesLabeledEdit = nullptr;
  QLabel* TaxRates2Label = nullptr;
  QLineEdit* TaxRates2LabeledEdit = nullptr;
  TRadioGroup* AngleUnitRadioGroup = nullptr;
  TRadioGroup* CalcOrderRadioGroup = nullptr;

  // "その他".
  QCheckBox* NumLockOnCheckBox = nullptr;
  QCheckBox* DeterrenceDoubleAPCheckBox = nullptr;
  QCheckBox* SavingMemoryCheckBox = nullptr;
  QCheckBox* SnapCheckBox = nullptr;
  QCheckBox* StartUpCheckBox = nullptr;
  QLabel* TaskTrayLabel = nullptr;
  TGlobalHotKeyEdit* ActivateHotKey = nullptr;
  QGroupBox* SendKeyGroupBox = nullptr;
  TGlobalHotKeyEdit* SendKeyHotKey = nullptr;
  QCheckBox* ViaClipoardCheckBox = nullptr;
  QGroupBox* CopyFormatGroupBox = nullptr;
  QRadioButton* CopyFormatVisibleRadioButton = nullptr;
  QRadioButton* CopyFormatRadioCustomizeButton = nullptr;
  QComboBox* CopyFormatComboBox = nullptr;
  QLabel* SumplePanel = nullptr;
  QPushButton* KeyCustomBitButton = nullptr;

  // "[PR]".
  QPushButton* HomePageButton = nullptr;

  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void FormShow();
  void CalculatorStyleRadioGroupClick();
  void SkinDirButtonClick();
  void VCLStyleListBoxClick();
  void RoundFCheckBoxClick();
  void SmallValueCheckBoxClick();
  void AlphaBlendCheckBoxClick();
  void CopyFormatChange();
  void HotKeyEnter();
  void HotKeyExit();
  void KeyCustomBitButtonClick();
  void HomePageButtonClick();
  void OKButtonClick();

 protected:
  // The message boxes and the folder chooser, replaceable where no one can answer.
  // Ask returns QMessageBox::Yes or QMessageBox::No.
  virtual int Ask(const QString& text);
  virtual void ShowError(const QString& text);
  virtual QString ChooseFolder(const QString& caption, const QString& start);

  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 public:
  void done(int result) override;

 private:
  void FormCreate();

  // The pages, in the order of their tabs. Each builds its controls, shows the
  // settings in them (Load) and stores and applies what they hold (Store).
  QWidget* BuildViewPage();
  void LoadViewPage(IniStore& s);
  void StoreViewPage();
  QWidget* BuildFontPage();
  void LoadFontPage(IniStore& s);
  void StoreFontPage();
  QWidget* BuildSkinPage();
  void LoadSkinPage(IniStore& s);
  void StoreSkinPage();
  QWidget* BuildCalcPage();
  void LoadCalcPage(IniStore& s);
  void StoreCalcPage();
  QWidget* BuildOtherPage();
  void LoadOtherPage(IniStore& s);
  void StoreOtherPage();
  QWidget* BuildPRPage();

  // The calculator style decides which pages show and what the title bar box and the
  // formula method may do.
  void ApplyStylePages(int style);
  // What OK stores and applies, page by page.
  void ConfirmSettings();
  bool ParseTaxRate(QLineEdit* edit, QLabel* label, long double& rate);
  void Flush();
  QString SelectedStyleName() const;
  QWidget* MessageParent();

  // Store writes that keep going when the file cannot be written.

  TOptionHost host_;
  IniStore* store_ = nullptr;
  QSize designSize_;
  QString shownStyleName_;
  TRestartAnswer restartAnswer_ = kRestartNone;
  bool saveFailed_ = false;
  bool snapping_ = false;
  bool placing_ = false;
};

}  // namespace kobarin
