#include "CalculationsRecordForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "CalcLogOptionForm.h"
#include "CalcLogTemplate.h"
#include "HistoryFile.h"
#include "IniStore.h"
#include "QtText.h"
#include "Settings.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

constexpr std::string_view kPositionName = "RecordForm";
// Room the table leaves around a cell's text.
constexpr int kCellPadding = 10;

// Row captions, hints and tags of the statistics box.
struct StatRow {
  const char* label;
  const char* copyHint;
  const char* inputHint;
};
constexpr std::array<StatRow, 6> kStatRows = {{
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "合計"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "合計をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "合計を入力")},
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "平均"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "平均をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "平均を入力")},
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標準偏差"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標準偏差をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標準偏差を入力")},
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最大"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最大をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最大を入力")},
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最小"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最小をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "最小を入力")},
    {QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標本数"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標本数をコピー"),
     QT_TRANSLATE_NOOP("kobarin::TCalculationsRecordForm", "標本数を入力")},
}};

}  // namespace

// ---------------------------------------------------------------------------

RecordTableModel::RecordTableModel(RecordList* list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), rows_(list->Count()) {}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_->ColumnCount();
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= list_->Count()) return {};
  const bool common = list_->ColumnCount() == 5;
  if (role == Qt::DisplayRole) {
    QString text = ToQString(list_->ColumnText(index.row(), index.column()));
    // An expression keeps one token per line; the cell shows it on one line.
    if (!common && index.column() == 0) text.remove(QStringLiteral("\r\n"));
    return text;
  }
  if (role == Qt::TextAlignmentRole) {
    const int c = index.column();
    Qt::Alignment h = Qt::AlignRight;
    if (c == 0) h = Qt::AlignLeft;
    if (common && c == CommonRecordList::SignColumn) h = Qt::AlignHCenter;
    return QVariant::fromValue(h | Qt::AlignVCenter);
  }
  return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const common[] = {"=", QT_TR_NOOP("被演算値"), QT_TR_NOOP("命令"),
                                       QT_TR_NOOP("演算値"), QT_TR_NOOP("値数")};
  static const char* const infix[] = {QT_TR_NOOP("計算式"), QT_TR_NOOP("値数")};
  if (list_->ColumnCount() == 5) return section < 5 ? tr(common[section]) : QVariant();
  return section < 2 ? tr(infix[section]) : QVariant();
}

void RecordTableModel::RowsAppended() {
  const int now = list_->Count();
  if (now <= rows_) return Reset();
  beginInsertRows({}, rows_, now - 1);
  rows_ = now;
  endInsertRows();
}

void RecordTableModel::Reset() {
  beginResetModel();
  rows_ = list_->Count();
  endResetModel();
}

// ---------------------------------------------------------------------------

TCalculationsRecordForm::TCalculationsRecordForm(const TToolContext& context)
    : QWidget(context.owner, Qt::Tool), context_(context), store_(context.calc) {
  setWindowTitle(tr("計算履歴"));
  setObjectName(QStringLiteral("CalculationsRecordForm"));
  // The window's scale reaches its lettering too, as in the other secondary windows.
  setFont(ScaledFont(context_, font()));

  commonModel_ = new RecordTableModel(&store_.CommonList, this);
  infixModel_ = new RecordTableModel(&store_.InfixList, this);

  ToolBar = new QToolBar(this);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar->setIconSize(QSize(16, 16));
  StatisticsToolButton = ToolBar->addAction(tr("統計"));
  StatisticsToolButton->setCheckable(true);
  StatisticsToolButton->setChecked(true);
  StatisticsToolButton->setToolTip(tr("統計ボックスの表示/非表示"));
  CopyToolButton = ToolBar->addAction(tr("コピー"));
  CopyToolButton->setEnabled(false);
  CopyToolButton->setToolTip(tr("コピー"));
  CopyToolButton->setStatusTip(tr("選択部分をコピーし、クリップボードに送る"));
  InputToolButton = ToolBar->addAction(tr("入力"));
  InputToolButton->setToolTip(tr("値数を入力"));
  DeleteToolButton = ToolBar->addAction(tr("削除"));
  DeleteToolButton->setToolTip(tr("削除"));
  DeleteToolButton->setStatusTip(tr("選択部分を削除する"));
  ClearToolButton = ToolBar->addAction(tr("クリア"));
  ClearToolButton->setToolTip(tr("計算履歴をすべて削除"));
  connect(StatisticsToolButton, &QAction::triggered, this,
          &TCalculationsRecordForm::StatisticsToolButtonClick);
  connect(CopyToolButton, &QAction::triggered, this, &TCalculationsRecordForm::EditCopyExecute);
  connect(InputToolButton, &QAction::triggered, this, &TCalculationsRecordForm::EditInputExecute);
  connect(DeleteToolButton, &QAction::triggered, this, &TCalculationsRecordForm::EditDeleteExecute);
  connect(ClearToolButton, &QAction::triggered, this,
          &TCalculationsRecordForm::ClearToolButtonClick);
  rowActions_ = {CopyToolButton, InputToolButton, DeleteToolButton, ClearToolButton};

  PopupMenu = new QMenu(this);
  InfixPopupMenu = new QMenu(this);
  CommonListView = MakeListView(commonModel_, PopupMenu);
  InfixListView = MakeListView(infixModel_, InfixPopupMenu);
  BuildMenus();
  GridPanel = MakeStatisticsBox();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(GridPanel);
  layout->addWidget(CommonListView, 1);
  layout->addWidget(InfixListView, 1);

  // Read here too, so that records collected before the first showing follow the filter.
  if (context_.store)
    store_.AddEqPerOnly = settings::Read(*context_.store, settings::kAddEqPerOnly);
  ChooseList();

  const int scale = ScalePercent(context_);
  resize(320 * scale / 100, 380 * scale / 100);
  EnableCommands();
  ShowStatisticTexts();
}

QTableView* TCalculationsRecordForm::MakeListView(RecordTableModel* model, QMenu* menu) {
  auto* view = new QTableView(this);
  view->setModel(model);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->horizontalHeader()->setStretchLastSection(false);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view, menu](const QPoint& p) {
    if (menu == PopupMenu) PopupMenuPopup();
    menu->popup(view->viewport()->mapToGlobal(p));
  });
  view->viewport()->installEventFilter(this);
  return view;
}

void TCalculationsRecordForm::BuildMenus() {
  // Shortcuts act while the list has the focus.
  const auto item = [this](QMenu* menu, QTableView* view, const QString& text, auto slot,
                           const QList<QKeySequence>& keys = {}) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, slot);
    if (!keys.isEmpty()) {
      a->setShortcuts(keys);
      a->setShortcutContext(Qt::WidgetShortcut);
      view->addAction(a);
    }
    return a;
  };
  const QList<QKeySequence> enter = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
  const QString copyHint = tr("選択部分をコピーし、クリップボードに送る");
  const QString deleteHint = tr("選択部分を削除する");
  using F = TCalculationsRecordForm;

  QMenu* m = PopupMenu;
  QTableView* v = CommonListView;
  QAction* copy =
      item(m, v, tr("コピー(&C)"), &F::EditCopyExecute, {QKeySequence(Qt::CTRL | Qt::Key_C)});
  copy->setStatusTip(copyHint);
  QAction* del = item(m, v, tr("削除(&D)"), &F::EditDeleteExecute, {QKeySequence(Qt::Key_Delete)});
  del->setStatusTip(deleteHint);
  item(m, v, tr("すべて選択(&L)"), &F::mnuSelectAllClick, {QKeySequence(Qt::CTRL | Qt::Key_A)});
  m->addSeparator();
  mnuCopyEnza_ = item(m, v, tr("演算値をコピー(&E)"), &F::EditCopyEnzaExecute);
  mnuCopyHienza_ = item(m, v, tr("被演算値をコピー(&H)"), &F::EditCopyHienzaExecute);
  item(m, v, tr("値数をコピー(&V)"), &F::EditCopyValueExecute);
  m->addSeparator();
  QAction* input = item(m, v, tr("値数を入力(&I)"), &F::EditInputExecute, enter);
  mnuInputHienza_ = item(m, v, tr("被演算値を入力"), &F::EditInputHienzaExecute);
  mnuInputEnza_ = item(m, v, tr("演算値を入力"), &F::EditInputEnzaExecute);
  m->addSeparator();
  mnuStatistics_ = item(m, v, tr("統計Boxの表示(&S)"), &F::mnuStatisticsClick);
  mnuStatistics_->setCheckable(true);
  mnuStatistics_->setChecked(true);
  QAction* option = item(m, v, tr("設定(&O)..."), &F::EditOptionExecute);
  option->setStatusTip(tr("計算履歴のオプション"));
  rowActions_.insert(rowActions_.end(), {copy, del, input});

  m = InfixPopupMenu;
  v = InfixListView;
  input = item(m, v, tr("入力(&I)"), &F::EditInputExecute, enter);
  copy = item(m, v, tr("コピー(&C)"), &F::EditCopyExecute, {QKeySequence(Qt::CTRL | Qt::Key_C)});
  copy->setStatusTip(copyHint);
  del = item(m, v, tr("削除(&D)"), &F::EditDeleteExecute, {QKeySequence(Qt::Key_Delete)});
  del->setStatusTip(deleteHint);
  item(m, v, tr("すべて選択(&L)"), &F::mnuSelectAllClick, {QKeySequence(Qt::CTRL | Qt::Key_A)});
  m->addSeparator();
  item(m, v, tr("値数をコピー(&V)"), &F::EditCopyValueExecute);
  item(m, v, tr("計算式をコピー(&E)"), &F::mnuInfixCopyExpressionClick);
  m->addSeparator();
  mnuInfixStatistics_ = item(m, v, tr("統計ボックスの表示(&S)"), &F::mnuStatisticsClick);
  mnuInfixStatistics_->setCheckable(true);
  mnuInfixStatistics_->setChecked(true);
  rowActions_.insert(rowActions_.end(), {copy, del, input});
}

QWidget* TCalculationsRecordForm::MakeStatisticsBox() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  const int rowHeight = fontMetrics().height() + 4;
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(tr(kStatRows[i].label), box);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setFixedHeight(rowHeight);
    labelPanels_[i] = label;
    auto* value = new QLabel(i == 5 ? QStringLiteral("0") : QStringLiteral("-"), box);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setAutoFillBackground(true);
    value->setBackgroundRole(QPalette::Base);
    value->setFixedHeight(rowHeight);
    value->setMinimumWidth(8);
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ValuePanels[i] = value;
    const int tag = i + 1;
    auto* copy = new QToolButton(box);
    copy->setText(QStringLiteral("C"));
    copy->setToolTip(tr(kStatRows[i].copyHint));
    copy->setFixedSize(rowHeight, rowHeight);
    copy->setProperty("tag", tag);
    connect(copy, &QToolButton::clicked, this, [this, tag] { CopySpeedButtonClick(tag); });
    CopySpeedButtons[i] = copy;
    auto* input = new QToolButton(box);
    input->setText(QStringLiteral("→"));
    input->setToolTip(tr(kStatRows[i].inputHint));
    input->setFixedSize(rowHeight, rowHeight);
    input->setProperty("tag", tag);
    connect(input, &QToolButton::clicked, this, [this, tag] { InputSpeedButtonClick(tag); });
    InputSpeedButtons[i] = input;
    grid->addWidget(label, i, 0);
    grid->addWidget(value, i, 1);
    grid->addWidget(copy, i, 2);
    grid->addWidget(input, i, 3);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(4, 2);
  int widest = 0;
  for (const StatRow& r : kStatRows)
    widest = std::max(widest, fontMetrics().horizontalAdvance(tr(r.label)));
  grid->setColumnMinimumWidth(0, widest + fontMetrics().horizontalAdvance(QStringLiteral("AA")));
  box->setFixedHeight(6 * rowHeight + 5 * grid->verticalSpacing() + 4);
  box->installEventFilter(this);
  return box;
}

// --- the engine's events ------------------------------------------------------

void TCalculationsRecordForm::CalculationsRecordADD(Value tisu, Value enza, Value hienza,
                                                    std::uint16_t code, TOutSign outSign) {
  const std::size_t signs = store_.CommonList.SignCount();
  if (!store_.CalculationsRecordADD(tisu, enza, hienza, code, outSign)) return;
  Added(CommonListView, commonModel_);
  if (store_.CommonList.SignCount() != signs) ListViewResize(CommonListView);
}

void TCalculationsRecordForm::CalculationsRecordADD(Value tisu, const TokenList& expression) {
  store_.CalculationsRecordADD(tisu, expression);
  Added(InfixListView, infixModel_);
}

void TCalculationsRecordForm::Added(QTableView* view, RecordTableModel* model) {
  model->RowsAppended();
  if (view == VisibleView() && isVisible())
    view->scrollTo(model->index(model->rowCount() - 1, 0), QAbstractItemView::EnsureVisible);
  UpdateStatistics();
}

// --- show, close, layout ------------------------------------------------------

bool TCalculationsRecordForm::WasVisible(const IniStore& store) {
  return settings::Read(store, settings::kHistoryVisible);
}

void TCalculationsRecordForm::WriteVisible() {
  if (context_.store) settings::Write(*context_.store, settings::kHistoryVisible, isVisible());
}

void TCalculationsRecordForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  if (context_.store) RestoreWindowPlace(*context_.store, *this, kPositionName);
  FormShow();
}

void TCalculationsRecordForm::closeEvent(QCloseEvent* event) {
  if (context_.store) {
    settings::Write(*context_.store, settings::kViewStatisticsBox,
                    StatisticsToolButton->isChecked());
    SaveWindowPlace(*context_.store, *this, kPositionName);
  }
  event->accept();  // only hidden: the rows live until the program ends
}

void TCalculationsRecordForm::FormShow() {
  ChooseList();
  LayoutCommonColumns();
  ListViewResize(InfixListView);
  IniStore* ri = context_.store;
  if (ri) store_.AddEqPerOnly = settings::Read(*ri, settings::kAddEqPerOnly);
  SetStatisticsVisible(ri ? settings::Read(*ri, settings::kViewStatisticsBox)
                          : settings::kViewStatisticsBox.def);
  UpdateStatistics();
}

void TCalculationsRecordForm::ChooseList() {
  store_.ChooseList(context_.calc ? context_.calc->CalcOrder : TCalcOrder::Common);
  if (commonModel_->rowCount() != store_.CommonList.Count()) commonModel_->Reset();
  if (infixModel_->rowCount() != store_.InfixList.Count()) infixModel_->Reset();
  const bool common = store_.CommonInUse();
  CommonListView->setVisible(common);
  InfixListView->setVisible(!common);
}

void TCalculationsRecordForm::LayoutCommonColumns() {
  ListViewResize(CommonListView);
}

void TCalculationsRecordForm::ListViewResize(QTableView* view) {
  const QFontMetrics fm = view->fontMetrics();
  std::vector<ColumnPlan> plan;
  if (view == CommonListView) {
    IniStore* ri = context_.store;
    const auto shown = [ri](const settings::BoolSetting& key) {
      return ri ? settings::Read(*ri, key) : key.def;
    };
    const auto fixed = [&](bool on, const QStringList& texts) {
      int widest = 0;
      for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
      return ColumnPlan{false, on ? widest + kCellPadding : 0};
    };
    // The command column fits its header and every command its rows show (税込2 is wider
    // than the header).
    QStringList signs{tr("命令")};
    for (const std::string& t : store_.CommonList.SignTexts()) signs << ToQString(t);
    plan = {fixed(shown(settings::kViewEqPer), {QStringLiteral("% ")}),
            shown(settings::kViewHienza) ? ColumnPlan{true, 0} : ColumnPlan{false, 0},
            fixed(shown(settings::kViewSign), signs),
            shown(settings::kViewEnza) ? ColumnPlan{true, 0} : ColumnPlan{false, 0},
            ColumnPlan{true, 0}};
  } else {
    plan = {ColumnPlan{true, 0}, ColumnPlan{true, 0}};
  }
  const std::vector<int> widths = FitColumns(view->viewport()->width(), plan);
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    view->setColumnHidden(c, widths[c] <= 0);
    if (widths[c] > 0) view->setColumnWidth(c, widths[c]);
  }
}

bool TCalculationsRecordForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == CommonListView->viewport())
      ListViewResize(CommonListView);
    else if (watched == InfixListView->viewport())
      ListViewResize(InfixListView);
    else if (watched == GridPanel)
      ShowStatisticTexts();
  }
  return QWidget::eventFilter(watched, event);
}

// --- statistics ----------------------------------------------------------------

void TCalculationsRecordForm::SetStatisticsVisible(bool visible) {
  GridPanel->setVisible(visible);
  StatisticsToolButton->setChecked(visible);
  mnuStatistics_->setChecked(visible);
  mnuInfixStatistics_->setChecked(visible);
}

void TCalculationsRecordForm::StatisticsToolButtonClick(bool down) {
  SetStatisticsVisible(down);
  if (down) UpdateStatistics();
}

void TCalculationsRecordForm::mnuStatisticsClick() {
  const bool visible = !StatisticsToolButton->isChecked();
  SetStatisticsVisible(visible);
  if (visible) UpdateStatistics();
}

void TCalculationsRecordForm::UpdateStatistics() {
  EnableCommands();
  if (!StatisticsToolButton->isChecked()) return;
  ShowStatisticTexts();
  if (store_.ListView()->Count() == 1) {
    QTableView* view = VisibleView();
    view->selectionModel()->setCurrentIndex(VisibleModel()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
  }
}

void TCalculationsRecordForm::ShowStatisticTexts() {
  for (int i = 0; i < 6; ++i) {
    QLabel* panel = ValuePanels[i];
    const QFontMetrics fm = panel->fontMetrics();
    const auto measure = [&fm](const std::string& t) { return fm.horizontalAdvance(ToQString(t)); };
    const int width = panel->contentsRect().width() - 2 - panel->margin() * 2;
    const std::string text =
        store_.StatisticFitText(static_cast<StatItem>(i + 1), measure, width, "******");
    panel->setText(ToQString(text));
    const bool number = text != "NAN";
    CopySpeedButtons[i]->setEnabled(number);
    InputSpeedButtons[i]->setEnabled(number);
  }
}

void TCalculationsRecordForm::EnableCommands() {
  const bool rows = !store_.ListView()->Empty();
  for (QAction* a : rowActions_) a->setEnabled(rows);
}

// --- rows -------------------------------------------------------------------------

QTableView* TCalculationsRecordForm::VisibleView() const {
  return store_.CommonInUse() ? CommonListView : InfixListView;
}

RecordTableModel* TCalculationsRecordForm::VisibleModel() const {
  return store_.CommonInUse() ? commonModel_ : infixModel_;
}

std::vector<int> TCalculationsRecordForm::SelectedRows() const {
  std::vector<int> rows;
  const int count = store_.ListView()->Count();
  for (const QItemSelectionRange& r : VisibleView()->selectionModel()->selection())
    for (int row = r.top(); row <= r.bottom() && row < count; ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int TCalculationsRecordForm::FocusedRow() const {
  const QModelIndex current = VisibleView()->currentIndex();
  if (!current.isValid() || current.row() >= store_.ListView()->Count()) return -1;
  return current.row();
}

bool TCalculationsRecordForm::LoadKeptRows(std::string_view text, std::string* why) {
  if (!ReadHistoryFileText(text, store_, why)) return false;
  commonModel_->Reset();
  infixModel_->Reset();
  ChooseList();
  UpdateStatistics();
  return true;
}

void TCalculationsRecordForm::AfterListChanged() {
  VisibleModel()->Reset();
  UpdateStatistics();
}

void TCalculationsRecordForm::EditDeleteExecute() {
  if (!isActiveWindow()) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  store_.ListView()->DeleteRows(rows);
  AfterListChanged();
  // The row that took the place of the first deleted one keeps the focus.
  const int count = store_.ListView()->Count();
  if (count > 0)
    VisibleView()->selectionModel()->setCurrentIndex(
        VisibleModel()->index(std::min(rows.front(), count - 1), 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TCalculationsRecordForm::ClearToolButtonClick() {
  store_.ListView()->Clear();
  AfterListChanged();
  if (context_.historyCleared) context_.historyCleared();
}

void TCalculationsRecordForm::mnuSelectAllClick() {
  VisibleView()->selectAll();
}

// --- copying ------------------------------------------------------------------------

void TCalculationsRecordForm::SetClipboard(const std::string& text) {
  QApplication::clipboard()->setText(ToQString(text));
}

void TCalculationsRecordForm::EditCopyExecute() {
  std::string normal(kDefaultCalcLogCopyFormat), function(kDefaultCalcLogFCopyFormat);
  if (IniStore* ri = context_.store) {
    normal = settings::Read(*ri, settings::kCalcLogCopyFormat, kDefaultCalcLogCopyFormat);
    function = settings::Read(*ri, settings::kCalcLogFCopyFormat, kDefaultCalcLogFCopyFormat);
  }
  SetClipboard(store_.CopyText(SelectedRows(), normal, function));
}

void TCalculationsRecordForm::EditCopyValueExecute() {
  SetClipboard(store_.ListView()->CopyValuesText(SelectedRows()));
}

void TCalculationsRecordForm::EditCopyHienzaExecute() {
  if (store_.CommonInUse()) SetClipboard(store_.CommonList.CopyHienzaText(SelectedRows()));
}

void TCalculationsRecordForm::EditCopyEnzaExecute() {
  if (store_.CommonInUse()) SetClipboard(store_.CommonList.CopyEnzaText(SelectedRows()));
}

void TCalculationsRecordForm::mnuInfixCopyExpressionClick() {
  SetClipboard(store_.ListView()->CopyExpressionsText(SelectedRows()));
}

void TCalculationsRecordForm::CopySpeedButtonClick(int tag) {
  SetClipboard(store_.StatisticCopyText(static_cast<StatItem>(tag)));
}

// --- input into the calculator ------------------------------------------------------

void TCalculationsRecordForm::Beep() {
  if (context_.beep)
    context_.beep();
  else
    QApplication::beep();
}

void TCalculationsRecordForm::SendValue(Value v) {
  if (!context_.calc) return;
  try {
    context_.calc->InpValue(v);
  } catch (const std::exception&) {
    Beep();
  }
  if (context_.afterValueSent) context_.afterValueSent();
}

void TCalculationsRecordForm::EditInputExecute() {
  const int row = FocusedRow();
  if (row < 0 || !context_.calc) return;
  RecordList* list = store_.ListView();
  TDentakuDisplay* calc = context_.calc;
  if (calc->CalcOrder == TCalcOrder::clFormula) {
    try {
      calc->InpFormula(list->ItemCaption(row));
      calc->SetValueExt(list->ItemValue(row));
    } catch (const std::exception&) {
      Beep();
    }
    if (context_.afterValueSent) context_.afterValueSent();
  } else {
    SendValue(list->ItemValue(row));
  }
}

void TCalculationsRecordForm::EditInputHienzaExecute() {
  const int row = FocusedRow();
  if (row < 0 || !store_.CommonInUse()) return;
  Value v = 0;
  if (store_.CommonList.HienzaInput(row, v))
    SendValue(v);
  else
    Beep();
}

void TCalculationsRecordForm::EditInputEnzaExecute() {
  const int row = FocusedRow();
  if (row < 0 || !store_.CommonInUse()) return;
  Value v = 0;
  if (store_.CommonList.EnzaInput(row, v))
    SendValue(v);
  else
    Beep();
}

void TCalculationsRecordForm::InputSpeedButtonClick(int tag) {
  SendValue(store_.UpdateStatistics().Get(static_cast<StatItem>(tag)));
}

// --- menus and options ----------------------------------------------------------------

void TCalculationsRecordForm::PopupMenuPopup() {
  const int row = FocusedRow();
  if (row < 0 || !store_.CommonInUse()) return;
  const bool hienza = store_.CommonList.HasHienza(row);
  const bool enza = store_.CommonList.HasEnza(row);
  mnuInputHienza_->setEnabled(hienza);
  mnuCopyHienza_->setEnabled(hienza);
  mnuInputEnza_->setEnabled(enza);
  mnuCopyEnza_->setEnabled(enza);
}

void TCalculationsRecordForm::EditOptionExecute() {
  TCalcLogOptionForm dialog(context_, this);
  dialog.adjustSize();
  dialog.move(frameGeometry().center() - dialog.rect().center());
  if (dialog.exec() == QDialog::Accepted) FormShow();
}

}  // namespace kobarin
