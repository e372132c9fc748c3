// The options dialog: display, fonts and colours, visual style, skin, calculation
// method, keyboard and desktop integration. Showing it reads the settings and the
// calculator's state into the controls; OK checks, stores and applies them. The main
// window creates it for one modal run and then reads RestartAnswer().
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

#include "ToolContext.h"
#include "VirtualKey.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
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

// A group of radio buttons with one index, -1 when none is chosen.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);  // does not emit Click
  QRadioButton* Button(int index) const;
  int Count() const;

 signals:
  // The user chose item `index`.
  void Click(int index);

 private:
  QButtonGroup* group_;
};

// A drop-down of colours as the settings store them: named standard, extended and
// system colours, the colour in use when it has no name, and "カスタム..." which
// opens the colour dialog.
class TColorBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TColorBox(QWidget* parent = nullptr);
  std::int32_t Selected() const;
  void SetSelected(std::int32_t value);

 private:
  void Activated(int index);
  int CustomIndex() const;
  void RefreshSwatches();

  std::int32_t last_ = 0;

 protected:
  void changeEvent(QEvent* e) override;
};

// A global hot key, taken as it is pressed. A key without a modifier becomes
// Ctrl+Alt and the key; Backspace or Delete alone clears it.
class TGlobalHotKeyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TGlobalHotKeyEdit(QWidget* parent = nullptr);
  ShortCut HotKey() const { return hotKey_; }
  void SetHotKey(ShortCut sc);

 signals:
  void entered();
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void ShowModifiers(Qt::KeyboardModifiers mods);

  ShortCut hotKey_ = 0;
};

// The skin picture, centred and scaled down to fit without distortion; a text in its
// place when there is none.
class TSkinPreviewImage : public QWidget {
  Q_OBJECT
 public:
  explicit TSkinPreviewImage(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  void SetMessage(const QString& text);
  const QImage& Image() const { return image_; }
  const QString& Message() const { return message_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
  QString message_;
};

class TOptionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionForm(const TOptionHost& host, QWidget* parent = nullptr);

  // 6 when the user asked for a restart at OK, 7 when not (or not asked); 0 before OK.
  int RestartAnswer() const { return restartAnswer_; }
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
  QWidget* BuildViewPage();
  QWidget* BuildFontPage();
  QWidget* BuildSkinPage();
  QWidget* BuildCalcPage();
  QWidget* BuildOtherPage();
  QWidget* BuildPRPage();
  void ApplyStylePages(int style);
  // Steps 2 to 14 of OK: store and apply.
  void ConfirmSettings();
  bool ParseTaxRate(QLineEdit* edit, QLabel* label, long double& rate);
  void Flush();
  QString SelectedStyleName() const;
  QWidget* MessageParent();

  // Store writes that keep going when the file cannot be written.
  void PutInt(const char* section, const char* key, int value);
  void PutBool(const char* section, const char* key, bool value);
  void PutString(const char* section, const char* key, const std::string& value);

  TOptionHost host_;
  IniStore* store_ = nullptr;
  QSize designSize_;
  QString shownStyleName_;
  int restartAnswer_ = 0;
  bool saveFailed_ = false;
  bool snapping_ = false;
  bool placing_ = false;
};

}  // namespace kobarin
