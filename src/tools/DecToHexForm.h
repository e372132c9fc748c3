// TCalcHexForm: the hexadecimal companion window of the calculator. It shows the
// calculator's value in one of four signed widths or as a hexadecimal fraction
// (TCalcHex does the arithmetic), takes hexadecimal digits into the calculator and
// hands every other key to the main window. Created once, with the main window as
// owner; closing it only hides it.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DecToHexCalc.h"
#include "ToolContext.h"
#include "VirtualKey.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;

namespace kobarin {

// What the window takes from the main window besides the tool context.
struct THexFormHost {
  // The main window's key handler for a key press the window does not take (operators,
  // equals, clear keys, …), as a shortcut value with its shift state. The main window
  // feeds it to the calculator and then refreshes this window (DentakuDisplayChange,
  // or ShowFault after a calculation fault).
  std::function<void(ShortCut)> keyDown;
  // The calculator display's value line: its font and its height in pixels.
  std::function<QFont()> displayFont;
  std::function<int()> displayHeight;
  // The font of the main window's Backspace button, which the keypad takes.
  std::function<QFont()> keyFont;
  // Called after the window has been moved by the user (window snapping).
  std::function<void(QWidget*)> moved;
};

class TCalcHexForm : public QWidget {
  Q_OBJECT
 public:
  TCalcHexForm(const TToolContext& ctx, THexFormHost host = {});
  ~TCalcHexForm() override;

  // The one window of the program: nullptr until it is first opened.
  static TCalcHexForm* Instance();
  // Opens the window (the menu command): created on first use, then shown.
  static TCalcHexForm* Open(const TToolContext& ctx, const THexFormHost& host = {});
  // At start-up: opens the window again when it was open at the last exit
  // (Option/CalcHexFormVisible).
  static void OpenIfWasOpen(const TToolContext& ctx, const THexFormHost& host = {});
  // At exit: records in Option/CalcHexFormVisible whether the window is open.
  static void WriteVisible(IniStore& store);
  // After every change of the calculator's value made outside this window.
  static void Refresh();
  // After a calculation fault: the panel shows `text` ("Error.").
  static void RefreshFault(const std::string& text);

  // Shows the calculator's value in the current mode and sets the caption.
  void DentakuDisplayChange();
  void ShowFault(const std::string& text);
  // Sizes the window for the display font and the keypad.
  void CalcHexWindowSizeSet();

  // One key press (a Windows virtual-key code with its modifiers), as typed or as a
  // keypad button gives it. Returns false for keys left to the system (NumLock, Alt+Space).
  bool FormShortCut(std::uint8_t vk, KeyModifiers mods);

  // Menu commands.
  void mnuCopyClick();
  void mnuPasteClick();
  void SetMode(THexMode mode);                // a mode item
  void SetCopyFormat(THexCopyFormat format);  // a copy-format item
  void SetKeypadVisible(bool visible);        // "ボタンの表示"

  QString PanelText() const;
  THexMode Mode() const { return calc_->Mode(); }
  THexCopyFormat CopyFormat() const { return calc_->CopyFormat; }
  QMenu* PopupMenu() const { return HexPopupMenu; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenu();
  void BuildKeypad();
  void PlaceBesideMainWindow();
  void ApplyModeToControls();
  void ShowPanel();
  void ReportFault(const std::exception& e);
  void HexPopupMenuPopup();
  void SpeedButtonKeyClick(QPushButton* button);

  TToolContext ctx_;
  THexFormHost host_;
  std::unique_ptr<TCalcHex> calc_;
  QLabel* HexPanel = nullptr;
  QWidget* ButtonPanel = nullptr;
  std::vector<QPushButton*> keys_;
  QPushButton* SpeedButtonDemical = nullptr;
  QMenu* HexPopupMenu = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  std::vector<QAction*> modeItems_;  // Byte, Word, Dword, Qword, Decimal
  QAction* mnuViewButton = nullptr;
  QMenu* mnuCopyFormat = nullptr;
  std::vector<QAction*> formatItems_;  // tags 0, 1, 2
  bool jpLayout_ = false;
  bool placing_ = false;
  QPoint dragOffset_;
};

}  // namespace kobarin
