// TKeyCustomForm: binds up to two keyboard shortcuts to each calculator key, restores
// the default bindings, and saves or loads them as key files. It edits a copy of the
// map; the map in use changes only on OK, through the settings store.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>
#include <vector>

#include "KeyCustomCore.h"
#include "KeyWindowHost.h"

class QHeaderView;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kobarin {

class TDentakuDisplay;

// A field that takes any key with any modifiers as a shortcut. Tab and Shift+Tab still
// move the focus; the dialog's menu assigns them.
class THotKeyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit THotKeyEdit(bool jpLayout, QWidget* parent = nullptr);

  ShortCut HotKey() const { return hotKey_; }
  void SetHotKey(ShortCut sc);
  // Whether the key is one of the dedicated keys that have a keypad twin.
  bool IsExtended() const { return extended_; }
  // The key code, from the field's name.
  DKCode Code() const;

 protected:
  bool event(QEvent* e) override;

 private:
  ShortCut hotKey_ = 0;
  bool extended_ = false;
  bool jpLayout_;
};

class TKeyCustomForm : public QDialog {
  Q_OBJECT
 public:
  explicit TKeyCustomForm(const TKeyWindowHost& host, QWidget* parent = nullptr);
  ~TKeyCustomForm() override;

  // Shows the dialog modally over `parent` (the main window when null); true when a
  // map was saved with OK.
  static bool Execute(const TKeyWindowHost& host, QWidget* parent = nullptr);

  // Shows a map in the fields.
  void SetKobarinKeyList(const TKobarinKeyList& list);
  // The map of the fields, sorted.
  TKobarinKeyList GetKobarinKeyList() const;
  // True when the map must be refused; the reason has then been shown.
  bool DuplicateCheck(const TKobarinKeyList& list);
  void ClearHotKeyObjects();

  void OKButtonClick();
  void DefaultButtonClick();
  void SaveButtonClick();
  void LoadButtonClick();
  // The file actions after the file dialogs; false when nothing was written or shown.
  bool SaveToFile(const QString& path);
  bool LoadFromFile(const QString& path);

  THotKeyEdit* HotKeyField(DKCode code, int field) const;
  THotKeyFields Fields() const;
  QMenu* HotKeyPopupMenu() const { return popupMenu_; }
  QScrollArea* ScrollBox() const { return scrollBox_; }
  int RowHeight() const { return rowHeight_; }

  // The text that refuses a map.
  QString ProblemText(const TKeyListProblem& problem) const;

 protected:
  // Message boxes and file dialogs, apart so that they can be answered without a user.
  virtual void ShowError(const QString& text);
  virtual bool Confirm(const QString& text);
  virtual QString OpenFileName();
  virtual QString SaveFileName();

  void done(int result) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildRows();
  void BuildMenu();
  QWidget* BuildButtons();
  void FitWidth();
  void LayoutHeader();
  // The map of the fields when it may be saved; the reason is shown otherwise.
  bool CheckedKeyList(TKobarinKeyList& list);
  QString KeyLabel(DKCode code) const;
  QString RowCaption(const TKeyCustomRow& row) const;
  QString StartFolder() const;

  TKeyWindowHost host_;
  QHeaderView* header_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  QWidget* grid_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  THotKeyEdit* popupField_ = nullptr;
  std::vector<QLabel*> panels_;
  std::vector<std::array<THotKeyEdit*, 2>> fields_;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* DefaultButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* LoadButton = nullptr;
  int rowHeight_ = 22;
  int wheelRemainder_ = 0;
  bool placing_ = false;
  bool snapping_ = false;
  bool shown_ = false;
};

}  // namespace kobarin
