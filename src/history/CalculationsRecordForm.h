// The calculation history window: the rows of the list in use, the statistics box
// and the commands that copy rows and send values back into the calculator. The rows
// themselves live in CalculationsRecordStore; this window only shows them.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "CalculationsRecordCore.h"
#include "ToolContext.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;

namespace kobarin {

// One record list as a table. The row count is cached so that the view is told of
// every change through the model's begin/end calls.
class RecordTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RecordTableModel(RecordList* list, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Call after the list grew at its end, or changed in any other way.
  void RowsAppended();
  void Reset();

 private:
  RecordList* list_;
  int rows_ = 0;
};

class TCalculationsRecordForm : public QWidget {
  Q_OBJECT

 public:
  explicit TCalculationsRecordForm(const TToolContext& context);

  // The engine's two calculation events.
  void CalculationsRecordADD(Value tisu, Value enza, Value hienza, std::uint16_t code,
                             TOutSign outSign);
  void CalculationsRecordADD(Value tisu, const TokenList& expression);
  // The list in use; the main window hands it to the engine as CalcList after every
  // addition.
  CalcListSource* ListView() { return store_.ListView(); }

  // The show step: settings re-read, list chosen by the input method, columns laid
  // out. Runs on every showing and after the options dialogs' OK.
  void FormShow();
  // Whether the window was open at the last program end (section "CalcLogOption",
  // key "Visible"), and the write of it at program end.
  static bool WasVisible(const IniStore& store);
  void WriteVisible();

  CalculationsRecordStore& Store() { return store_; }
  // Rows kept from an earlier run (a history file's text) replace the lists; false, with
  // the reason, when the text is damaged.
  bool LoadKeptRows(std::string_view text, std::string* why);
  QTableView* CommonListView = nullptr;
  QTableView* InfixListView = nullptr;
  QWidget* GridPanel = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* StatisticsToolButton = nullptr;
  QAction* CopyToolButton = nullptr;
  QAction* InputToolButton = nullptr;
  QAction* DeleteToolButton = nullptr;
  QAction* ClearToolButton = nullptr;
  QMenu* PopupMenu = nullptr;
  QMenu* InfixPopupMenu = nullptr;
  // The statistics box rows in tag order (sum, mean, deviation, max, min, count).
  std::array<QLabel*, 6> ValuePanels{};
  std::array<QToolButton*, 6> CopySpeedButtons{};
  std::array<QToolButton*, 6> InputSpeedButtons{};

  // The selected rows of the visible list, in list order.
  std::vector<int> SelectedRows() const;
  // The focused row of the visible list, or -1.
  int FocusedRow() const;

 public slots:
  void EditCopyExecute();
  void EditInputExecute();
  void EditDeleteExecute();
  void ClearToolButtonClick();
  void mnuSelectAllClick();
  void EditCopyEnzaExecute();
  void EditCopyHienzaExecute();
  void EditCopyValueExecute();
  void mnuInfixCopyExpressionClick();
  void EditInputHienzaExecute();
  void EditInputEnzaExecute();
  void EditOptionExecute();
  void StatisticsToolButtonClick(bool down);
  void mnuStatisticsClick();
  void UpdateStatistics();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView* MakeListView(RecordTableModel* model, QMenu* menu);
  QWidget* MakeStatisticsBox();
  void BuildMenus();
  void ChooseList();
  void LayoutCommonColumns();
  void ListViewResize(QTableView* view);
  void SetStatisticsVisible(bool visible);
  void ShowStatisticTexts();
  void EnableCommands();
  void PopupMenuPopup();
  void Added(QTableView* view, RecordTableModel* model);
  void AfterListChanged();
  QTableView* VisibleView() const;
  RecordTableModel* VisibleModel() const;
  void SetClipboard(const std::string& text);
  void SendValue(Value v);
  void Beep();
  void CopySpeedButtonClick(int tag);
  void InputSpeedButtonClick(int tag);

  TToolContext context_;
  CalculationsRecordStore store_;
  RecordTableModel* commonModel_ = nullptr;
  RecordTableModel* infixModel_ = nullptr;
  // Menu items whose state the commands follow.
  std::vector<QAction*> rowActions_;  // need at least one row
  QAction* mnuStatistics_ = nullptr;
  QAction* mnuInfixStatistics_ = nullptr;
  QAction* mnuInputHienza_ = nullptr;
  QAction* mnuInputEnza_ = nullptr;
  QAction* mnuCopyHienza_ = nullptr;
  QAction* mnuCopyEnza_ = nullptr;
  std::array<QLabel*, 6> labelPanels_{};
  bool positionRestored_ = false;
};

}  // namespace kobarin
