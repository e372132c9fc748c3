#include "TapeForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "DentakuDisplay.h"
#include "NumberFormat.h"
#include "PrintModule.h"
#include "QtText.h"
#include "Settings.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

constexpr std::string_view kPositionName = "TapeForm";

}  // namespace

QPointer<TTapeForm> TTapeForm::instance_;

TapeModel::TapeModel(const TDentakuDisplay* calc, QObject* parent)
    : QAbstractTableModel(parent), calc_(calc) {
  Refresh();
}

int TapeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(count_);
}

int TapeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

int TapeModel::StepNumber(int row) const {
  return calc_->Tape().NumberOf(first_ + static_cast<std::size_t>(row));
}

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(count_)) return {};
  const CalcTape& tape = calc_->Tape();
  const std::size_t at = first_ + static_cast<std::size_t>(index.row());
  if (at >= tape.AllSteps().size()) return {};
  const TapeStep& s = tape.AllSteps()[at];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kNumber:
          return tape.NumberOf(at);
        case kValue:
          return ToQString(s.valueText);
        case kKey:
          return ToQString(TapeSymbol(s, calc_->Texts()));
        case kRecorded:
          if (!s.mismatch) return {};
          return QStringLiteral("\u2260 ") +
                 ToQString((s.recordedHasValue ? s.recordedText + " " : std::string()) +
                           TapeRecordedSymbol(s, calc_->Texts()));
      }
      break;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(index.column() == kNumber || index.column() == kValue
                                     ? Qt::AlignRight | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (s.result || s.error) {
        QFont f;
        f.setBold(true);
        return f;
      }
      break;
    case Qt::ForegroundRole:
      if (s.error || (s.mismatch && index.column() == kRecorded)) return QColor(Qt::red);
      if (index.column() == kNumber) return QColor(Qt::gray);
      break;
    case Qt::BackgroundRole:
      if (s.mismatch) return QColor(255, 225, 225);
      if (calc_->ReviewedStep() == tape.NumberOf(at)) return QColor(255, 245, 200);
      break;
    case Qt::ToolTipRole:
      if (s.correctable) return TTapeForm::tr("ダブルクリックか Enter で訂正");
      break;
    default:
      break;
  }
  return {};
}

QVariant TapeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNumber:
      return TTapeForm::tr("No.");
    case kValue:
      return TTapeForm::tr("数値");
    case kKey:
      return TTapeForm::tr("キー");
    case kRecorded:
      return TTapeForm::tr("検算");
    default:
      return {};
  }
}

void TapeModel::Refresh() {
  const CalcTape& tape = calc_->Tape();
  const std::size_t first = tape.First();
  const std::size_t count = tape.AllSteps().size() - first;
  if (tape.Generation() == generation_ && first == first_ && count >= count_) {
    if (count > count_) {
      beginInsertRows({}, static_cast<int>(count_), static_cast<int>(count) - 1);
      count_ = count;
      endInsertRows();
    }
    // The review mark moves without a change of the tape.
    if (count_ > 0)
      emit dataChanged(index(0, 0), index(static_cast<int>(count_) - 1, kColumns - 1));
    return;
  }
  beginResetModel();
  generation_ = tape.Generation();
  first_ = first;
  count_ = count;
  endResetModel();
}

TTapeForm::TTapeForm(const TToolContext& context)
    : QWidget(context.owner, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("TapeForm"));
  setWindowTitle(tr("計算テープ"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  model_ = new TapeModel(ctx_.calc, this);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("TapeView"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setShowGrid(false);
  view_->setAlternatingRowColors(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setSectionResizeMode(TapeModel::kNumber,
                                                  QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setSectionResizeMode(TapeModel::kValue, QHeaderView::Stretch);
  view_->horizontalHeader()->setSectionResizeMode(TapeModel::kKey, QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setSectionResizeMode(TapeModel::kRecorded,
                                                  QHeaderView::ResizeToContents);
  view_->setFont(ScaledFont(ctx_, font()));
  view_->installEventFilter(this);
  connect(view_, &QTableView::doubleClicked, this, [this] { CorrectCurrent(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);

  correctButton_ = new QPushButton(tr("訂正(&E)..."), this);
  correctButton_->setObjectName(QStringLiteral("CorrectButton"));
  auto* copyButton = new QPushButton(tr("コピー(&C)"), this);
  copyButton->setObjectName(QStringLiteral("CopyButton"));
  auto* printButton = new QPushButton(tr("印刷(&P)..."), this);
  printButton->setObjectName(QStringLiteral("PrintButton"));
  connect(correctButton_, &QPushButton::clicked, this, &TTapeForm::CorrectCurrent);
  connect(copyButton, &QPushButton::clicked, this, &TTapeForm::CopyTape);
  connect(printButton, &QPushButton::clicked, this, &TTapeForm::PrintTape);

  auto* menu = new QMenu(this);
  menu->addAction(correctButton_->text(), this, &TTapeForm::CorrectCurrent);
  menu->addAction(copyButton->text(), this, &TTapeForm::CopyTape);
  menu->addAction(printButton->text(), this, &TTapeForm::PrintTape);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->exec(view_->viewport()->mapToGlobal(p)); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(correctButton_);
  buttons->addStretch(1);
  buttons->addWidget(copyButton);
  buttons->addWidget(printButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  resize(320, 420);
}

TTapeForm* TTapeForm::Instance() {
  return instance_;
}

TTapeForm* TTapeForm::ShowWindow(const TToolContext& context) {
  if (!instance_) instance_ = new TTapeForm(context);
  instance_->FollowTape(true);
  instance_->show();
  instance_->raise();
  instance_->activateWindow();
  return instance_;
}

void TTapeForm::Refresh() {
  if (instance_ && instance_->isVisible()) instance_->FollowTape();
}

void TTapeForm::FollowTape(bool show) {
  const int before = model_->rowCount();
  model_->Refresh();
  const int rows = model_->rowCount();
  // The line under review, otherwise the newest line, stays in sight.
  const int reviewed = ctx_.calc->ReviewedStep();
  int row = rows - 1;
  if (reviewed > 0)
    for (int r = 0; r < rows; ++r)
      if (model_->StepNumber(r) == reviewed) row = r;
  if (rows > 0 && (show || reviewed > 0 || rows != before)) {
    view_->setCurrentIndex(model_->index(row, TapeModel::kValue));
    view_->scrollTo(model_->index(row, TapeModel::kValue));
  }
}

QString TTapeForm::TapeText() const {
  QString text;
  for (const std::string& line : ctx_.calc->TapeText()) text += ToQString(line) + u'\n';
  return text;
}

void TTapeForm::CopyTape() {
  QApplication::clipboard()->setText(TapeText());
}

bool TTapeForm::PrintTo(QPagedPaintDevice& printer, const QDateTime& when) const {
  QPainter p;
  if (!p.begin(&printer)) return false;
  const IniStore* store = ctx_.store;
  QFont font(ToQString(store ? settings::Read(*store, settings::kTapePrintFontName)
                             : std::string(settings::kTapePrintFontName.def)));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(store ? settings::Read(*store, settings::kTapePrintFontSize)
                          : settings::kTapePrintFontSize.def);
  p.setFont(font);
  const QFontMetrics fm(font, &printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
  const int lineHeight = fm.lineSpacing();
  const int gap = fm.horizontalAdvance(QStringLiteral("  "));
  const CalcTape& tape = ctx_.calc->Tape();
  const auto& steps = tape.AllSteps();
  int numberWidth = fm.horizontalAdvance(QStringLiteral("0000"));
  int valueWidth = fm.horizontalAdvance(QStringLiteral("0."));
  int keyWidth = fm.horizontalAdvance(QStringLiteral("M+"));
  for (std::size_t i = tape.First(); i < steps.size(); ++i) {
    numberWidth = std::max(numberWidth, fm.horizontalAdvance(QString::number(tape.NumberOf(i))));
    valueWidth = std::max(valueWidth, fm.horizontalAdvance(ToQString(steps[i].valueText)));
    keyWidth = std::max(keyWidth,
                        fm.horizontalAdvance(ToQString(TapeSymbol(steps[i], ctx_.calc->Texts()))));
  }
  int y = 0;
  const auto line = [&](const std::function<void(int)>& draw) {
    if (y + lineHeight > page.height()) {
      printer.newPage();
      y = 0;
    }
    draw(y);
    y += lineHeight;
  };
  // The roll's head: what it is and when it was printed.
  line([&](int at) {
    p.drawText(QRect(0, at, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
               tr("計算テープ") + QStringLiteral("  ") +
                   when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  });
  line([&](int at) { p.drawLine(0, at + lineHeight / 2, page.width(), at + lineHeight / 2); });
  for (std::size_t i = tape.First(); i < steps.size(); ++i) {
    const TapeStep& s = steps[i];
    line([&](int at) {
      QFont f = font;
      f.setBold(s.result || s.error);
      p.setFont(f);
      int x = 0;
      p.drawText(QRect(x, at, numberWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(tape.NumberOf(i)));
      x += numberWidth + gap;
      p.drawText(QRect(x, at, valueWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                 ToQString(s.valueText));
      x += valueWidth + gap / 2;
      p.drawText(QRect(x, at, keyWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 ToQString(TapeSymbol(s, ctx_.calc->Texts())));
      x += keyWidth + gap;
      if (s.mismatch)
        p.drawText(QRect(x, at, std::max(0, page.width() - x), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("\u2260 ") +
                       ToQString((s.recordedHasValue ? s.recordedText + " " : std::string()) +
                                 TapeRecordedSymbol(s, ctx_.calc->Texts())));
    });
  }
  return p.end();
}

void TTapeForm::PrintTape() {
  const PrintOutcome outcome =
      PrintPages(this, tr("計算テープの印刷"), QStringLiteral("kobarin-tape"),
                 [this](QPagedPaintDevice& printer) {
                   return PrintTo(printer, QDateTime::currentDateTime());
                 });
  if (outcome == PrintOutcome::Failed || outcome == PrintOutcome::Unavailable)
    Message(tr("計算テープを印刷できませんでした。"));
}

void TTapeForm::Message(const QString& text) {
  QMessageBox::warning(this, windowTitle(), text);
}

bool TTapeForm::CorrectStep(int number, const QString& text) {
  const TapeStep* s = ctx_.calc->Tape().Step(number);
  if (!s || !s->correctable) {
    Message(tr("手順 %1 は入力した数値ではないので、訂正できません。").arg(number));
    return false;
  }
  // Grouping marks and spaces as the display writes them are no part of the number.
  QString plain = text.trimmed();
  plain.remove(ToQString(ctx_.calc->Locale().thousandSep));
  plain.remove(u' ');
  if (!ctx_.calc->CorrectTapeStep(number, std::string_view(ToStdString(plain)))) {
    Message(tr("「%1」は数値ではありません。数値を入力してください。").arg(text));
    return false;
  }
  if (ctx_.afterValueSent) ctx_.afterValueSent();
  FollowTape();
  return true;
}

void TTapeForm::CorrectCurrent() {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) {
    if (ctx_.beep) ctx_.beep();
    return;
  }
  const int number = model_->StepNumber(current.row());
  const TapeStep* s = ctx_.calc->Tape().Step(number);
  if (!s) return;
  if (!s->correctable) {
    Message(tr("手順 %1 は入力した数値ではないので、訂正できません。").arg(number));
    return;
  }
  bool ok = false;
  const QString text = QInputDialog::getText(
      this, tr("訂正"), tr("手順 %1 の新しい数値:").arg(number), QLineEdit::Normal,
      ToQString(FormatGeneral(s->value, ctx_.calc->Precision(), ctx_.calc->Locale())), &ok);
  if (ok) CorrectStep(number, text);
}

bool TTapeForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == view_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      CorrectCurrent();
      return true;
    }
    if (k->matches(QKeySequence::Copy)) {
      CopyTape();
      return true;
    }
    if (k->matches(QKeySequence::Print)) {
      PrintTape();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TTapeForm::showEvent(QShowEvent* e) {
  if (!placed_) {
    // The first time beside the calculator, where the tape of a printing calculator runs.
    if (ctx_.owner) {
      const QRect owner = ctx_.owner->frameGeometry();
      resize(width(), std::max(height(), owner.height()));
      // On the left where the right has no room for it.
      const QScreen* screen = ctx_.owner->screen();
      const bool room = !screen || owner.right() + 1 + frameGeometry().width() <=
                                       screen->availableGeometry().right() + 1;
      move(room ? owner.right() + 1 : std::max(0, owner.left() - frameGeometry().width()),
           owner.top());
    }
    if (ctx_.store) RestoreWindowPlace(*ctx_.store, *this, kPositionName);
  }
  placed_ = true;
  QWidget::showEvent(e);
}

void TTapeForm::closeEvent(QCloseEvent* e) {
  if (ctx_.store) SaveWindowPlace(*ctx_.store, *this, kPositionName);
  QWidget::closeEvent(e);
}

}  // namespace kobarin
