// TKobarinMainForm: the calculator window. It owns the settings store and the
// calculator, turns clicks and key presses into key codes, shows the engine's state
// and saves everything when it closes.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "DentakuDisplay.h"
#include "KeyMap.h"
#include "KeyWindowHost.h"
#include "Option.h"
#include "Settings.h"
#include "ToolContext.h"

class QAbstractButton;
class QCheckBox;
class QMenu;
class QTimer;
class QAction;
class QPushButton;
class QSystemTrayIcon;
class QActionGroup;

namespace kobarin {

class IniStore;
class TDentakuDisplayWidget;
class PortalShortcuts;
class TCalculationsRecordForm;
class TDateTimeCalcForm;
struct THexFormHost;
class TGridPanel;
class TButtonArea;
class GlobalHotKeys;
class TSkinView;

// The version compiled in, "major.minor.patch.build" for "FileVersion".
std::string GetVersionInfo(const std::string& keyWord);

// The families the window's start asks the font configuration about, for a preload while
// the start goes on: the interface's candidates (best first, the fallback last) and the
// stored ones of the display, the formula line and the buttons.
QStringList UiFontCandidates(bool english);
QStringList StoredFontFamilies(const IniStore& s);

class TKobarinMainForm : public QWidget, public DentakuHost {
  Q_OBJECT
 public:
  // How long after the last new row a kept history is written.
  static constexpr int kKeptHistorySaveDelayMs = 3000;
  void setVisible(bool visible) override;
  // The start of the start-up entry: minimised, without taking the focus.
  void StartMinimized();
  // `store` is the settings store; `args` the command-line arguments after the program;
  // `english` picks the English key labels (the translation itself is installed by main).
  TKobarinMainForm(std::unique_ptr<IniStore> store, const QStringList& args, bool english = false);
  ~TKobarinMainForm() override;

  IniStore& RI() { return *RI_; }
  TDentakuDisplay& Dentaku() { return *dentaku_; }
  TDentakuDisplayWidget* DentakuDisplay() const { return display_; }
  const TKobarinKeyList& KobarinKeyList() const { return keyList_; }
  int Style() const { return style_; }
  QAbstractButton* Button(DKCode designCode) const;  // by its design code, nullptr if none
  QCheckBox* InvCheckBox() const { return inv_; }
  QCheckBox* HypCheckBox() const { return hyp_; }
  QMenu* ContextMenu();  // made on first use
  // The history window, made hidden by the first calculation or the menu.
  TCalculationsRecordForm* History();
  // The program was started for one tool window alone (a command-line switch):
  // open it, with this window kept out of sight.
  void OpenToolAlone(const std::string& toolSwitch);

  // Lays the window out for the stored style.
  void WindowSizeSet();
  void ReadCustomKey();
  void NewBtnHints();
  // Feeds a shortcut to the key map; false when it is unbound.
  bool MKeyDown(ShortCut key);
  // Feeds a key code to the calculator, with fault handling.
  void FeedKey(DKCode code);
  // The memory, grand total and parenthesis state in the caption.
  void UpdateCaptionIndicator();
  void ToggleTitleBar();

  void Copy();
  void Paste();
  void Cut();
  void SelectAll();
  // Brings the window to the front (a second start asked for it).
  void RaiseFromOutside();
  // Clears the flag a restart leaves in the store; main() calls it once the window is up.
  void ClearRestartFlag();
  // A request from a later start or a desktop key binding: "toggle", "type-value" or
  // "show NAME" (history, loan, datetime, hex, conversion, triangle).
  void InstanceRequest(const QString& request);

  // The global hot keys: one brings this window up (or puts it away), the other types the
  // value into the program in front.
  void CreateHotKey();
  void DestroyHotKey();
  // Moves `src` against `dst` when snapping is on and `dst` is shown.
  void FormSnap(QWidget* src, QWidget* dst);
  bool ScreenSnap() const { return screenSnap_; }
  void SetScreenSnap(bool on) { screenSnap_ = on; }
  // Saves everything, starts the program anew and ends this one once the new one is up.
  void RestartApplication();
  // What the key windows and the options dialog need of this window.
  TKeyWindowHost KeyHost();
  TOptionHost OptionHost();
  // The help page of a context number, in the interface language.
  void ShowHelp(int context);
  // True when the program starts in the tray only (resident mode and a start-up entry).
  bool StartsHiddenInTray();
  // Starts without showing the window (resident mode): the settings are read as a show would.
  void StartInTray();
  // The NumLock state seen at the last activation: 0 off, 1 on, 2 closing.
  int NumLockState = 0;
  // Opacity while inactive, 0..255.
  int AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(int v) { alphaBlendValue_ = v; }
  // The skin style is in use: loaded, and stored as the chosen style.
  bool SkinInUse() const;
  TSkinView* SkinView() const { return skinView_; }
  static QString AppTitle();
  bool English() const { return english_; }

  // DentakuHost
  void Beep() override;
  void ErrorBeep() override;
  void OnChange() override;
  void OnMemoryChange(Value memory) override;
  void OnParenCountChange(int count) override;
  void OnAddModeChange(bool on) override;
  void OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                         TOutSign outSign) override;
  void OnInfixCalculate(Value tisu, const TokenList& expression) override;
  void OnFormulaChange() override;
  bool HasClipboardText() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  bool ExponentTextFits(const std::string& text, TSeparator separator,
                        const NumberLocale& locale) override;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  template <typename F>
  void Guarded(F&& f);
  // Under a chosen visual style its colours rule the display and the formula line: the
  // options dialog disables their colour boxes then.
  bool StyleColoursRule() const;
  QColor DisplayBackground(const settings::IntSetting& stored) const;
  void ButtonClick();
  void InvHypClick();
  void AfterShowOrHide();
  void PlaceAsStored(bool makeWindow = true);  // the frame at the stored Left and Top, on a screen
  bool placedForShow_ = false;
  void BuildButtons(bool withFunctions);
  void SaveOnClose();
  // The history kept between runs: read before the window shows, written at close and
  // when the user clears it.
  void LoadKeptHistory();
  void SaveKeptHistory();
  bool keptHistoryBlocked_ = false;    // a damaged file could not be set aside
  QTimer* keptHistorySave_ = nullptr;  // new rows are written a moment after the last one
  bool keptHistoryWarned_ = false;     // a failed write is told once a session
  void KeptHistoryChanged();
  bool toldClipboardOnly_ = false;  // said once that the value went to the clipboard
  // The tool windows, the date window and the key list close with this window.
  void CloseSecondaryWindows();
  void OpenDateTime();
  void OpenHex();
  void OpenTape();
  THexFormHost HexHost();
  bool HandleMenuShortcut(ShortCut sc);
  void ApplicationActivated();
  void ApplicationDeactivated();
  void RestoreNumLock();
  void HotKeyActivated(int id);
  void SendKeyToForeground();
  void HidePointerAfterKey();
  void ShowPointer();
  void SetupTray();
  void ChooseLanguage(bool english);
  void OpenOptions();
  void OpenKeyList();
  void OpenAbout();
  void RefreshDisplay();
  bool LoadSkinStyle();
  void LayoutSkin();
  void PlaySound(DKCode code, bool async);
  std::vector<QWidget*> AuxiliaryWindows() const;

  std::unique_ptr<IniStore> RI_;
  std::unique_ptr<TDentakuDisplay> dentaku_;
  TDentakuDisplayWidget* display_ = nullptr;
  TButtonArea* BaseBtnGridPanel = nullptr;
  TGridPanel* BtnGridPanel = nullptr;
  TGridPanel* TaxGridPanel = nullptr;
  TGridPanel* FBtnGridPanel = nullptr;
  QCheckBox* inv_ = nullptr;
  QCheckBox* hyp_ = nullptr;
  std::vector<QPushButton*> buttons_;
  QMenu* menu_ = nullptr;
  QAction* mnuCut = nullptr;
  QAction* TisuCopy = nullptr;
  QAction* TisuPaste = nullptr;
  QAction* mnuSelectAll = nullptr;
  TKobarinKeyList keyList_{};
  TToolContext ctx_;
  TCalculationsRecordForm* history_ = nullptr;
  TDateTimeCalcForm* dateTime_ = nullptr;
  bool toolAlone_ = false;
  bool firstShow_ = true;
  int style_ = 2;
  int FMinWidth = 0;
  bool layingOut_ = false;
  bool jpLayout_ = false;
  bool keyboardKnown_ = false;
  QStringList args_;
  GlobalHotKeys* hotKeys_ = nullptr;
  PortalShortcuts* portal_ = nullptr;  // global keys on a Wayland desktop
  // A refused hot key is tried again for a while: after a restart the instance before this
  // one holds the keys until it has ended.
  QTimer* hotKeyRetry_ = nullptr;
  int hotKeyTriesLeft_ = 0;
  bool RegisterHotKeys();
  QSystemTrayIcon* tray_ = nullptr;
  bool trayChecked_ = false;
  bool quitting_ = false;
  bool screenSnap_ = false;
  bool snapping_ = false;
  bool pointerHidden_ = false;
  bool english_ = false;
  int alphaBlendValue_ = 128;
  QAction* mnuCutOptimizer = nullptr;
  QAction* mnuEnglish = nullptr;
  QAction* mnuJapanese = nullptr;
  QPoint mPoint_;
  TSkinView* skinView_ = nullptr;
};

}  // namespace kobarin
