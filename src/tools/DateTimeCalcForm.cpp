#include "DateTimeCalcForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "CopyFormatDTForm.h"
#include "DentakuDisplay.h"
#include "IniStore.h"
#include "QtText.h"
#include "Settings.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

std::chrono::year_month_day ToYmd(QDate d) {
  return std::chrono::year{d.year()} / std::chrono::month{static_cast<unsigned>(d.month())} /
         std::chrono::day{static_cast<unsigned>(d.day())};
}

QDate ToQDate(std::chrono::year_month_day d) {
  return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
               static_cast<int>(static_cast<unsigned>(d.day())));
}

QLabel* ResultPanel(const QString& name, Qt::Alignment align) {
  auto* l = new QLabel;
  l->setObjectName(name);
  l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  l->setAlignment(align | Qt::AlignVCenter);
  l->setMinimumWidth(120);
  l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l->setMinimumHeight(l->fontMetrics().height() + 8);
  return l;
}

}  // namespace

std::string DateTimeText(const char* text) {
  return QCoreApplication::translate("DateTimeCalcCore", text).toStdString();
}

// ---- TNumberEdit ----

TNumberEdit::TNumberEdit(std::int64_t minimum, std::int64_t maximum, int maxLength, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minimum), max_(maximum) {
  lineEdit()->setMaxLength(maxLength);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) {
    if (auto v = parse(t)) last_ = *v;
    emit textChangedByAnyone();
  });
  lineEdit()->setText(QStringLiteral("0"));
}

std::optional<std::int64_t> TNumberEdit::parse(const QString& text) const {
  QString t = text;
  if (!groupSep_.isEmpty()) t.remove(groupSep_);
  return ParseAmountText(t.toStdString());
}

void TNumberEdit::setValue(std::int64_t v) {
  QString digits = QString::number(v < 0 ? -static_cast<unsigned long long>(v)
                                         : static_cast<unsigned long long>(v));
  if (!groupSep_.isEmpty())
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, groupSep_);
  lineEdit()->setText(v < 0 ? QStringLiteral("-") + digits : digits);
}

void TNumberEdit::setText(const QString& text) {
  lineEdit()->setText(text);
}

void TNumberEdit::stepBy(int steps) {
  const std::int64_t base = std::clamp(last_, min_, max_);
  setValue(std::clamp(base + steps, min_, max_));
  lineEdit()->selectAll();
}

QValidator::State TNumberEdit::validate(QString& input, int&) const {
  QString t = input;
  if (!groupSep_.isEmpty()) t.remove(groupSep_);
  static const QRegularExpression whole(QStringLiteral("^-?[0-9]*$"));
  if (!whole.match(t).hasMatch()) return QValidator::Invalid;
  return parse(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

// ---- TDateTimeCalcForm ----

TDateTimeCalcForm::TDateTimeCalcForm(const TToolContext& ctx, QWidget* parent)
    : QWidget(parent ? parent : ctx.owner, Qt::Window), ctx_(ctx), nengoList_(LoadNengoList()) {
  setObjectName(QStringLiteral("DateTimeCalcForm"));
  const QString caption = QString::fromUtf8("日付・時間計算");
  setWindowTitle(tr("日付・時間計算"));
  // The English interface is the one with a translation loaded.
  const bool japanese = tr("日付・時間計算") == caption;
  fs_ = japanese ? JapaneseFormatSettings() : FormatSettingsFromLocale("");
  texts_.failText = DateTimeText(kDateTimeFailText);
  texts_.ymdFormat = DateTimeText(kDDFormatText);
  texts_.dayUnit = DateTimeText(kDayUnitText);

  setFont(ScaledFont(ctx_, font()));

  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->addTab(BuildDTPage(), tr("日付+/-時間"));
  pages_->addTab(BuildDDPage(), tr("日付-日付"));
  pages_->addTab(BuildTTPage(), tr("時間+/-時間"));
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(pages_);

  const QLocale pickerLocale = japanese ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale();
  for (DateRow* r : {&dt_, &dd1_, &dd2_}) {
    r->date->setLocale(pickerLocale);
    r->eraLabel->clear();
    QSignalBlocker b(r->date);
    r->date->setDate(QDate::currentDate());
  }
  SetEraFieldsVisible(japanese);
}

QToolButton* TDateTimeCalcForm::ToolButton(const QString& name, const QString& text,
                                           const QString& hint) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(false);
  return b;
}

QWidget* TDateTimeCalcForm::BuildDateRow(DateRow& row, const QString& suffix,
                                         std::int64_t eraYearMax,
                                         const std::function<void()>& onPickerChange,
                                         const std::function<void()>& onEraChange) {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->setContentsMargins(0, 0, 0, 0);

  row.date = new QDateEdit;
  row.date->setObjectName(QStringLiteral("DateTimePicker%1date").arg(suffix));
  row.date->setDisplayFormat(QStringLiteral("yyyy/MM/dd (ddd)"));
  row.date->setCalendarPopup(true);
  row.date->setDateRange(ToQDate(kPickerMinDate), QDate(9999, 12, 31));
  row.time = new QTimeEdit;
  row.time->setObjectName(QStringLiteral("DateTimePicker%1time").arg(suffix));
  row.time->setDisplayFormat(QStringLiteral("H:mm:ss"));
  row.time->setTime(QTime(0, 0));
  connect(row.date, &QDateEdit::dateChanged, this, [onPickerChange] { onPickerChange(); });
  connect(row.time, &QTimeEdit::timeChanged, this, [onPickerChange] { onPickerChange(); });

  auto* today = ToolButton(QStringLiteral("DateSpeedButton%1").arg(suffix), tr("今日"),
                           tr("今日の日付を入力"));
  auto* now =
      ToolButton(QStringLiteral("TimeSpeedButton%1").arg(suffix), tr("現在"), tr("現在時刻を入力"));
  auto* zero = ToolButton(QStringLiteral("TimeClearSpeedButton%1").arg(suffix), tr("0:00"),
                          tr("0:00:00にクリア"));
  QDateEdit* date = row.date;
  QTimeEdit* time = row.time;
  connect(today, &QToolButton::clicked, this, [date] { date->setDate(QDate::currentDate()); });
  connect(now, &QToolButton::clicked, this, [time] {
    const QTime t = QTime::currentTime();
    time->setTime(QTime(t.hour(), t.minute(), t.second()));  // the picker holds whole seconds
  });
  connect(zero, &QToolButton::clicked, this, [time] { time->setTime(QTime(0, 0)); });

  row.eraCombo = new QComboBox;
  row.eraCombo->setObjectName(QStringLiteral("WarekiComboBox%1").arg(suffix));
  for (const std::string& name : NengoComboItems(nengoList_))
    row.eraCombo->addItem(ToQString(name));
  row.eraYear = new TNumberEdit(INT32_MIN, eraYearMax, 4);
  row.eraYear->setObjectName(QStringLiteral("EditWareki%1").arg(suffix));
  row.eraYear->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 30);
  auto* nen = new QLabel(tr("年"));
  nen->setObjectName(QStringLiteral("WarekiYearLabel%1").arg(suffix));
  row.eraLabel = new QLabel;
  row.eraLabel->setObjectName(QStringLiteral("EssentiallyLabel%1").arg(suffix));
  row.eraLabel->setToolTip(tr("\"昭和80年\"などと指定した場合に本来の年号と年を表示します。"));
  row.eraLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("令和9999")));
  connect(row.eraCombo, &QComboBox::currentIndexChanged, this, [onEraChange] { onEraChange(); });
  connect(row.eraYear, &TNumberEdit::textChangedByAnyone, this, [onEraChange] { onEraChange(); });

  g->addWidget(row.date, 0, 0, 1, 3);
  g->addWidget(row.time, 0, 3);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  buttons->addWidget(today);
  buttons->addWidget(now);
  buttons->addWidget(zero);
  g->addLayout(buttons, 0, 4);
  g->addWidget(row.eraCombo, 1, 0);
  g->addWidget(row.eraYear, 1, 1);
  g->addWidget(nen, 1, 2);
  g->addWidget(row.eraLabel, 1, 3, 1, 2);
  g->setColumnStretch(0, 1);
  g->setColumnStretch(3, 1);
  return w;
}

QWidget* TDateTimeCalcForm::BuildDTPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetDT"));
  auto* v = new QVBoxLayout(page);

  v->addWidget(BuildDateRow(
      dt_, QStringLiteral("DT"), 99999999, [this] { DTChange(nullptr); },
      [this] { WarekiChange(dt_, true); }));

  auto* signs = new QHBoxLayout;
  plusDT_ = new QRadioButton(tr("+(&Plus)"));
  plusDT_->setObjectName(QStringLiteral("PlusRadioButtonDT"));
  plusDT_->setChecked(true);
  minusDT_ = new QRadioButton(tr("-(&Minus)"));
  minusDT_->setObjectName(QStringLiteral("MinusRadioButtonDT"));
  signs->addWidget(plusDT_);
  signs->addWidget(minusDT_);
  signs->addStretch();
  v->addLayout(signs);
  connect(plusDT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) DTChange(nullptr);
  });
  connect(minusDT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) DTChange(nullptr);
  });

  static const char* const names[6] = {"EditDTYear", "EditDTMonth",  "EditDTdate",
                                       "EditDThour", "EditDTminute", "EditDTsecond"};
  const QString units[6] = {tr("年"), tr("ヶ月"), tr("日"), tr("時間"), tr("分"), tr("秒")};
  auto* amounts = new QGridLayout;
  const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 30;
  for (int i = 0; i < 6; ++i) {
    auto* e = new TNumberEdit(INT32_MIN, INT32_MAX, 18);
    e->setObjectName(QString::fromLatin1(names[i]));
    e->setMinimumWidth(fieldWidth);
    amountsDT_[i] = e;
    connect(e, &TNumberEdit::textChangedByAnyone, this, [this, e] { DTChange(e); });
    amounts->addWidget(e, i / 3, (i % 3) * 2);
    amounts->addWidget(new QLabel(units[i]), i / 3, (i % 3) * 2 + 1);
    amounts->setColumnStretch((i % 3) * 2, 1);
  }
  auto* clear = ToolButton(QStringLiteral("ClearSpeedButtonDT"), tr("クリア"),
                           tr("0年0ヶ月0日0時間0分0秒にクリア"));
  connect(clear, &QToolButton::clicked, this, [this] {
    for (TNumberEdit* e : amountsDT_) e->setText(QStringLiteral("0"));
  });
  amounts->addWidget(clear, 0, 6, 2, 1);
  v->addLayout(amounts);

  auto* result = new QHBoxLayout;
  resultDT_ = ResultPanel(QStringLiteral("ResultPanelDT"), Qt::AlignHCenter);
  auto* copy =
      ToolButton(QStringLiteral("CopyDTformatSpbtn"), tr("コピー"), tr("計算結果をコピー"));
  connect(copy, &QToolButton::clicked, this, [this] { CopyText(resultDT_); });
  result->addWidget(resultDT_, 1);
  result->addWidget(copy);
  v->addLayout(result);
  v->addStretch();

  page->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copyAction = new QAction(tr("結果をコピー(&C)"), page);
  copyAction->setObjectName(QStringLiteral("mnuCopyDT"));
  copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copyAction, &QAction::triggered, this, [this] { CopyText(resultDT_); });
  auto* formatAction = new QAction(tr("計算結果の書式設定(&F)..."), page);
  formatAction->setObjectName(QStringLiteral("mnuCopyFormatDT"));
  connect(formatAction, &QAction::triggered, this, [this] { OpenFormatDialog(); });
  page->addAction(copyAction);
  page->addAction(formatAction);
  return page;
}

QWidget* TDateTimeCalcForm::BuildResultGrid(ResultGrid& grid, const QString& page) {
  static const char* const kinds[5] = {"format", "date", "hour", "minute", "second"};
  const QString copyHints[5] = {tr("日時分秒をコピー"), tr("日をコピー"), tr("時間をコピー"),
                                tr("分をコピー"), tr("秒をコピー")};
  const QString inputHints[4] = {tr("日を入力"), tr("時を入力"), tr("分を入力"), tr("秒を入力")};
  const QString units[4] = {tr("日"), tr("時間"), tr("分"), tr("秒")};
  const QString copyItems[5] = {tr("日時分秒をコピー(&C)"), tr("日をコピー(&D)"),
                                tr("時間をコピー(&T)"), tr("分をコピー(&M)"), tr("秒をコピー(&S)")};

  auto* box = new QWidget;
  auto* g = new QGridLayout(box);
  g->setContentsMargins(0, 0, 0, 0);
  QWidget* owner = box;
  std::vector<QAction*> inputs;
  for (int i = 0; i < 5; ++i) {
    const QString kind = QString::fromLatin1(kinds[i]);
    QLabel* panel = ResultPanel(QStringLiteral("ResultPanel%1%2").arg(page, kind),
                                i == 0 ? Qt::AlignHCenter : Qt::AlignRight);
    grid.panels[i] = panel;
    g->addWidget(panel, i, 0);
    auto* copy =
        ToolButton(QStringLiteral("Copy%1%2Spbtn").arg(page, kind), tr("コピー"), copyHints[i]);
    connect(copy, &QToolButton::clicked, this, [this, panel] { CopyText(panel); });
    g->addWidget(copy, i, 2);
    auto* copyAction = new QAction(copyItems[i], owner);
    copyAction->setObjectName(QStringLiteral("mnuCopy%1%2").arg(page, kind));
    if (i == 0) {
      copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
      copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(copyAction, &QAction::triggered, this, [this, panel] { CopyText(panel); });
    owner->addAction(copyAction);
    if (i == 0) continue;
    auto* unit = new QLabel(units[i - 1]);
    grid.units[i - 1] = unit;
    g->addWidget(unit, i, 1);
    auto* input =
        ToolButton(QStringLiteral("Input%1%2Spbtn").arg(page, kind), tr("入力"), inputHints[i - 1]);
    connect(input, &QToolButton::clicked, this, [this, panel] { InputValue(panel); });
    g->addWidget(input, i, 3);
    auto* inputAction = new QAction(inputHints[i - 1], owner);
    inputAction->setObjectName(QStringLiteral("mnuInput%1%2").arg(page, kind));
    connect(inputAction, &QAction::triggered, this, [this, panel] { InputValue(panel); });
    inputs.push_back(inputAction);
  }
  auto* sep = new QAction(owner);
  sep->setSeparator(true);
  owner->addAction(sep);
  for (QAction* a : inputs) owner->addAction(a);
  g->setColumnStretch(0, 1);
  return box;
}

QWidget* TDateTimeCalcForm::BuildDDPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetDD"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(BuildDateRow(
      dd1_, QStringLiteral("DD1"), INT32_MAX, [this] { DDChange(); },
      [this] { WarekiChange(dd1_, false); }));
  v->addWidget(BuildDateRow(
      dd2_, QStringLiteral("DD2"), INT32_MAX, [this] { DDChange(); },
      [this] { WarekiChange(dd2_, false); }));
  // The pickers' names carry "DDdate1", not "DD1date".
  dd1_.date->setObjectName(QStringLiteral("DateTimePickerDDdate1"));
  dd1_.time->setObjectName(QStringLiteral("DateTimePickerDDtime1"));
  dd2_.date->setObjectName(QStringLiteral("DateTimePickerDDdate2"));
  dd2_.time->setObjectName(QStringLiteral("DateTimePickerDDtime2"));
  QWidget* results = BuildResultGrid(resultDD_, QStringLiteral("DD"));
  v->addWidget(results);
  v->addStretch();
  page->setContextMenuPolicy(Qt::ActionsContextMenu);
  page->addActions(results->actions());
  return page;
}

QWidget* TDateTimeCalcForm::BuildTTPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetTT"));
  auto* v = new QVBoxLayout(page);
  const QString units[4] = {tr("日"), tr("時間"), tr("分"), tr("秒")};
  static const char* const kinds[4] = {"date", "hour", "minute", "second"};
  const QString groupSep =
      ctx_.calc ? ToQString(ctx_.calc->Locale().thousandSep) : QStringLiteral(",");
  const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("-2,147,483,648")) + 30;
  auto* rows = new QGridLayout;
  for (int r = 0; r < 2; ++r) {
    auto& fields = r == 0 ? tt1_ : tt2_;
    for (int i = 0; i < 4; ++i) {
      auto* e = new TNumberEdit(INT32_MIN, INT32_MAX, 18);
      e->setObjectName(QStringLiteral("EditTT%1%2").arg(QString::fromLatin1(kinds[i])).arg(r + 1));
      e->setGroupSeparator(groupSep);
      e->setMinimumWidth(fieldWidth);
      fields[i] = e;
      connect(e, &TNumberEdit::textChangedByAnyone, this, [this] { CalcTT(); });
      rows->addWidget(e, r, i * 2);
      rows->addWidget(new QLabel(units[i]), r, i * 2 + 1);
      rows->setColumnStretch(i * 2, 1);
    }
    auto* clear = ToolButton(QStringLiteral("TimeClearSpeedButtonTT%1").arg(r + 1), tr("クリア"),
                             tr("クリア"));
    connect(clear, &QToolButton::clicked, this, [&fields] {
      for (TNumberEdit* e : fields) e->setText(QStringLiteral("0"));
    });
    rows->addWidget(clear, r, 8);
  }
  v->addLayout(rows);

  auto* signs = new QHBoxLayout;
  plusTT_ = new QRadioButton(tr("+(&Plus)"));
  plusTT_->setObjectName(QStringLiteral("PlusRadioButtonTT"));
  plusTT_->setChecked(true);
  minusTT_ = new QRadioButton(tr("-(&Minus)"));
  minusTT_->setObjectName(QStringLiteral("MinusRadioButtonTT"));
  signs->addWidget(plusTT_);
  signs->addWidget(minusTT_);
  signs->addStretch();
  connect(plusTT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) CalcTT();
  });
  connect(minusTT_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) CalcTT();
  });
  v->addLayout(signs);

  QWidget* results = BuildResultGrid(resultTT_, QStringLiteral("TT"));
  v->addWidget(results);
  v->addStretch();
  page->setContextMenuPolicy(Qt::ActionsContextMenu);
  page->addActions(results->actions());
  return page;
}

void TDateTimeCalcForm::SetEraFieldsVisible(bool visible) {
  for (DateRow* r : {&dt_, &dd1_, &dd2_}) {
    r->eraCombo->setVisible(visible);
    r->eraYear->setVisible(visible);
    r->eraLabel->setVisible(visible);
    if (auto* nen = r->eraCombo->parentWidget()->findChild<QLabel*>(
            QStringLiteral("WarekiYearLabel") + r->eraCombo->objectName().mid(14)))
      nen->setVisible(visible);
  }
}

std::string TDateTimeCalcForm::FormatDateTimeEx(std::string_view format, TDateTime t) const {
  return kobarin::FormatDateTimeEx(format, t, nengoList_, fs_);
}

NumberLocale TDateTimeCalcForm::NumLocale() const {
  return ctx_.calc ? ctx_.calc->Locale() : NumberLocale{};
}

TTextFit TDateTimeCalcForm::FitFor(const QLabel* panel) const {
  TTextFit fit;
  const QFontMetrics fm(panel->font());
  fit.textWidth = [fm](const std::string& s) { return fm.horizontalAdvance(ToQString(s)); };
  fit.panelWidth = panel->width();
  return fit;
}

void TDateTimeCalcForm::FailSound() {
  if (ctx_.beep)
    ctx_.beep();
  else
    QApplication::beep();
}

void TDateTimeCalcForm::SyncEra(DateRow& row) {
  const TWarekiFields f = WarekiFieldsOf(nengoList_, ToYmd(row.date->date()));
  QSignalBlocker b1(row.eraCombo);
  QSignalBlocker b2(row.eraYear);
  row.eraCombo->setCurrentIndex(f.comboIndex);
  row.eraYear->setValue(f.eraYear);
}

void TDateTimeCalcForm::UpdateEraLabel(DateRow& row) {
  row.eraLabel->setText(ToQString(
      EssentiallyLabelText(nengoList_, row.eraCombo->currentIndex(), ToYmd(row.date->date()))));
}

void TDateTimeCalcForm::DTChange(TNumberEdit* sender) {
  if (sender && !ParseAmountText(sender->text().toStdString())) {
    QSignalBlocker b(sender);
    sender->setText(QString());
  }
  SyncEra(dt_);
  CalcDT();
}

void TDateTimeCalcForm::CalcDT() {
  UpdateEraLabel(dt_);
  TDTInput in;
  in.date = ToYmd(dt_.date->date());
  in.time = std::chrono::milliseconds{dt_.time->time().msecsSinceStartOfDay()};
  in.plus = plusDT_->isChecked();
  for (int i = 0; i < 6; ++i) in.amounts[i] = amountsDT_[i]->value();
  const std::string def = DateTimeText(kDefaultDateTimeFormat);
  const std::string format =
      ctx_.store ? settings::Read(*ctx_.store, settings::kDateTimeFormat, def) : def;
  const TDTResult r = kobarin::CalcDT(in, format, nengoList_, fs_, texts_);
  resultDT_->setText(ToQString(r.text));
  if (!r.failed || quietRecompute_) return;
  FailSound();
  QWidget* focus = QApplication::focusWidget();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
    spin->selectAll();
  else if (auto* edit = qobject_cast<QLineEdit*>(focus))
    edit->selectAll();
}

void TDateTimeCalcForm::DDChange() {
  SyncEra(dd1_);
  SyncEra(dd2_);
  CalcDD();
}

void TDateTimeCalcForm::CalcDD() {
  UpdateEraLabel(dd1_);
  UpdateEraLabel(dd2_);
  auto moment = [](const DateRow& r) {
    return MakeDateTime(ToYmd(r.date->date()),
                        std::chrono::milliseconds{r.time->time().msecsSinceStartOfDay()});
  };
  ShowPanelResult(resultDD_, kobarin::CalcDD(moment(dd1_), moment(dd2_), fs_,
                                             FitFor(resultDD_.panels[1]), NumLocale(), texts_));
}

void TDateTimeCalcForm::CalcTT() {
  auto row = [](const std::array<TNumberEdit*, 4>& f) {
    return TTTRow{f[0]->value(), f[1]->value(), f[2]->value(), f[3]->value()};
  };
  ShowPanelResult(resultTT_, kobarin::CalcTT(row(tt1_), row(tt2_), plusTT_->isChecked(), fs_,
                                             FitFor(resultTT_.panels[1]), NumLocale(), texts_));
}

void TDateTimeCalcForm::ShowPanelResult(ResultGrid& grid, const TPanelResult& r) {
  for (int i = 0; i < 5; ++i) grid.panels[i]->setText(ToQString(r.panels[i]));
  if (r.failed && !quietRecompute_) FailSound();
}

void TDateTimeCalcForm::WarekiChange(DateRow& row, bool firstPage) {
  const TWarekiEntry e = WarekiEntry(nengoList_, row.eraCombo->currentIndex(),
                                     row.eraYear->text().toStdString(), ToYmd(row.date->date()));
  if (e.kind == TWarekiEntry::Kind::None) return;
  if (e.kind == TWarekiEntry::Kind::Failed) {
    if (firstPage) {
      resultDT_->setText(ToQString(texts_.failText));
    } else {
      resultDD_.panels[0]->setText(ToQString(texts_.failText));
      for (int i = 1; i < 5; ++i) resultDD_.panels[i]->clear();
    }
    FailSound();
    return;
  }
  {
    // The era fields keep what the user typed, so the picker's own handler stays out.
    QSignalBlocker b(row.date);
    row.date->setDate(ToQDate(e.date));
  }
  if (firstPage)
    CalcDT();
  else
    CalcDD();
}

void TDateTimeCalcForm::CopyText(const QLabel* panel) {
  QGuiApplication::clipboard()->setText(panel->text());
}

void TDateTimeCalcForm::InputValue(const QLabel* panel) {
  Value v = 0;
  if (!TryStrToFloat(panel->text().toStdString(), v, NumLocale())) {
    QMessageBox::critical(this, tr("Kobarin電卓"),
                          tr("'%1' は有効な浮動小数点数ではありません。").arg(panel->text()));
    return;
  }
  if (ctx_.calc) ctx_.calc->InpValue(v);
  if (ctx_.afterValueSent) ctx_.afterValueSent();
}

void TDateTimeCalcForm::OpenFormatDialog() {
  TCopyFormatDTForm dialog(
      ctx_, [this](std::string_view format, TDateTime t) { return FormatDateTimeEx(format, t); },
      this);
  if (dialog.exec() == QDialog::Accepted) CalcDT();
}

void TDateTimeCalcForm::FitToContent() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();
  const int height = sizeHint().height();
  // Wide enough for the tab captions, each followed by two blanks.
  const QFontMetrics fm(pages_->tabBar()->font());
  const QString blanks = QStringLiteral("  ");
  int width = fm.horizontalAdvance(blanks) +
              2 * pages_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
              layout()->contentsMargins().left() + layout()->contentsMargins().right();
  for (int i = 0; i < pages_->count(); ++i)
    width += fm.horizontalAdvance(pages_->tabText(i) + blanks) +
             pages_->style()->pixelMetric(QStyle::PM_TabBarTabHSpace);
  width = std::max(width, minimumSizeHint().width());
  minimumWidth_ = width;
  setFixedHeight(height);
  setMinimumWidth(minimumWidth_);
  resize(width, height);
}

void TDateTimeCalcForm::ShowWindow() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TDateTimeCalcForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    DTChange(nullptr);
    DDChange();
    if (ctx_.store) pages_->setCurrentIndex(settings::Read(*ctx_.store, settings::kDateTimePage));
    FitToContent();
    // The height follows the layout, whatever the stored one says.
    if (ctx_.store)
      RestoreWindowPlace(*ctx_.store, *this, "DateTimeCalcForm", PlaceParts::NoHeight);
    if (width() < minimumWidth_) resize(minimumWidth_, height());
    if (!firstCleate_) {
      for (DateRow* r : {&dt_, &dd1_, &dd2_}) {
        QSignalBlocker b(r->date);
        r->date->setDate(QDate::currentDate());
      }
      DTChange(nullptr);
      DDChange();
      CalcTT();
      firstCleate_ = true;
    }
  }
  QWidget::showEvent(e);
}

void TDateTimeCalcForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!firstCleate_) return;
  // The totals are fitted to the panels' width.
  quietRecompute_ = true;
  CalcDD();
  CalcTT();
  quietRecompute_ = false;
}

void TDateTimeCalcForm::closeEvent(QCloseEvent* e) {
  if (ctx_.store) {
    SaveWindowPlace(*ctx_.store, *this, "DateTimeCalcForm");
    settings::Write(*ctx_.store, settings::kDateTimePage, pages_->currentIndex());
  }
  e->accept();
  // Started to show this tool alone: closing it ends the program.
  if (ctx_.owner && ctx_.owner->width() == 0 && ctx_.owner->height() == 0)
    QMetaObject::invokeMethod(ctx_.owner, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace kobarin
