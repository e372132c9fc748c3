#include "KeyList.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "Colors.h"
#include "DentakuDisplay.h"
#include "HelpTopics.h"
#include "IniStore.h"
#include "Settings.h"
#include "ShowOnce.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

constexpr std::string_view kPlaceName = "KeyList";

QPointer<TKeyListForm> gKeyListForm;

struct Category {
  const char* caption;
  std::int32_t color;  // 0x00BBGGRR
};
constexpr Category kCategories[kKeyCategoryCount] = {
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "電卓操作"), 15395583},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "演算命令"), 15400191},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "値数"), 15400944},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "メモリ"), 16121834},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "消費税"), 16775146},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "三角関数"), 16771823},
    {QT_TRANSLATE_NOOP("kobarin::TKeyListForm", "その他の関数"), 16640767},
};
constexpr std::int32_t kSelectedColor = 15395562;
constexpr int kMargin = 4, kSpacing = 3;

QColor FromBgr(std::int32_t value) {
  return ColorFromInt(value, QPalette());
}

// A category's caption bar: gradient in the category's colour; clicking it folds or
// unfolds the category's keys.
class TCategoryHeader : public QAbstractButton {
 public:
  TCategoryHeader(const QString& caption, QColor color, QWidget* parent)
      : QAbstractButton(parent), color_(color) {
    setText(caption);
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 32, fm.height() + 10};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, color_.darker(118));
    g.setColorAt(1, color_);
    p.setPen(color_.darker(150));
    p.setBrush(g);
    p.drawRect(r);
    // The fold mark: pointing down while the keys are shown.
    const qreal cy = r.center().y(), x = 8, s = 4;
    QPainterPath mark;
    if (isChecked()) {
      mark.moveTo(x, cy - s / 2);
      mark.lineTo(x + 2 * s, cy - s / 2);
      mark.lineTo(x + s, cy + s / 2 + 1);
    } else {
      mark.moveTo(x + s / 2, cy - s);
      mark.lineTo(x + s / 2, cy + s);
      mark.lineTo(x + s / 2 + s, cy);
    }
    mark.closeSubpath();
    p.fillPath(mark, palette().color(QPalette::WindowText));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(x + 2 * s + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

 private:
  QColor color_;
};

// The keys of a category, flowing left to right and wrapping at the window's width.
class TKeyGroup : public QWidget {
 public:
  TKeyGroup(QColor color, int buttonWidth, int buttonHeight, QWidget* parent)
      : QWidget(parent), color_(color), bw_(buttonWidth), bh_(buttonHeight) {
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
  }
  void Add(TKeyButton* b) { buttons_.push_back(b); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const int n = static_cast<int>(buttons_.size());
    const int rows = (n + Columns(w) - 1) / Columns(w);
    return 2 * kMargin + rows * bh_ + std::max(0, rows - 1) * kSpacing;
  }
  QSize sizeHint() const override {
    const int w = 2 * kMargin + 5 * bw_ + 4 * kSpacing;
    return {w, heightForWidth(w)};
  }
  QSize minimumSizeHint() const override { return {2 * kMargin + bw_, bh_ + 2 * kMargin}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int cols = Columns(width());
    const int w = std::max(bw_, (width() - 2 * kMargin - (cols - 1) * kSpacing) / cols);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      const int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
      buttons_[i]->setGeometry(kMargin + col * (w + kSpacing), kMargin + row * (bh_ + kSpacing), w,
                               bh_);
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, color_);
    g.setColorAt(1, color_.lighter(104));
    p.fillRect(rect(), g);
  }

 private:
  int Columns(int w) const { return std::max(1, (w - 2 * kMargin + kSpacing) / (bw_ + kSpacing)); }

  QColor color_;
  int bw_, bh_;
  std::vector<TKeyButton*> buttons_;
};

}  // namespace

// ---------------------------------------------------------------------------------------

TKeyButton::TKeyButton(DKCode code, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), code_(code) {
  setText(caption);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void TKeyButton::SetSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

QSize TKeyButton::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text()) + 8, fm.height() + 8};
}

void TKeyButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = selected_ ? FromBgr(kSelectedColor) : QColor(Qt::white);
  if (isDown()) fill = fill.darker(110);
  const bool hot = underMouse();
  p.setPen(hot ? palette().color(QPalette::Highlight) : QColor(0xA0, 0xA0, 0xA0));
  p.setBrush(fill);
  p.drawRoundedRect(r, 3, 3);
  p.setPen(QColor(Qt::black));
  p.drawText(rect(), Qt::AlignCenter, text());
}

void TKeyButton::enterEvent(QEnterEvent* e) {
  QAbstractButton::enterEvent(e);
  update();
  emit hovered(code_);
}

void TKeyButton::leaveEvent(QEvent* e) {
  QAbstractButton::leaveEvent(e);
  update();
  emit hovered(-1);
}

// ---------------------------------------------------------------------------------------

TKeyListForm::TKeyListForm(const TKeyWindowHost& host)
    : QWidget(host.ctx ? host.ctx->owner : nullptr, Qt::Tool), host_(host) {
  setObjectName(QStringLiteral("KeyListForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("キー一覧"));
  setProperty("helpContext", kHelpKeyList);
  if (host_.ctx) setFont(ScaledFont(*host_.ctx, font()));

  const TDentakuDisplay* calc = host_.ctx ? host_.ctx->calc : nullptr;
  groups_ = KeyListGroups(calc ? calc->Texts() : JapaneseKeyTexts());
  const QFontMetrics fm(font());
  int widest = 0;
  for (const auto& group : groups_)
    for (DKCode code : group)
      widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(
                                    calc ? calc->DKCodeToStr(code, 1) : DKCodeToStr(code, 1))));
  buttonWidth_ = KeyListButtonWidth(widest);
  buttonHeight_ = std::max(38, fm.height() + 8);
  BuildPanel();

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  // A long description is cut at the window's edge (and shown whole as a tip); it must
  // not widen the window.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status_->setMinimumWidth(0);
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_, 1);
  layout->addWidget(bar);

  const int width = buttonWidth_ * 5;
  resize(width, KeyListHeight(width));
}

TKeyListForm::~TKeyListForm() = default;

void TKeyListForm::BuildPanel() {
  panel_ = new QScrollArea(this);
  panel_->setObjectName(QStringLiteral("CategoryButtons"));
  panel_->setWidgetResizable(true);
  panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panel_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setAutoFillBackground(true);
  content->setBackgroundRole(QPalette::Base);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  const TDentakuDisplay* calc = host_.ctx ? host_.ctx->calc : nullptr;
  for (int c = 0; c < kKeyCategoryCount; ++c) {
    const QColor color = CategoryColor(c);
    auto* header = new TCategoryHeader(tr(kCategories[c].caption), color, content);
    header->setObjectName(QStringLiteral("Category%1").arg(c));
    auto* group = new TKeyGroup(color, buttonWidth_, buttonHeight_, content);
    group->setObjectName(QStringLiteral("CategoryKeys%1").arg(c));
    for (DKCode code : groups_[static_cast<std::size_t>(c)]) {
      const std::string label = calc ? calc->DKCodeToStr(code, 1) : DKCodeToStr(code, 1);
      auto* b = new TKeyButton(code, QString::fromStdString(label), group);
      b->setObjectName(QStringLiteral("KeyButton_%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
      connect(b, &QAbstractButton::clicked, this, [this, code] { KeyButtonClick(code); });
      connect(b, &TKeyButton::hovered, this, &TKeyListForm::SetHotButton);
      group->Add(b);
      buttons_.push_back(b);
    }
    connect(header, &QAbstractButton::toggled, group, &QWidget::setVisible);
    column->addWidget(header);
    column->addWidget(group);
    headers_[static_cast<std::size_t>(c)] = header;
  }
  column->addStretch(1);
  panel_->setWidget(content);
}

TKeyListForm* TKeyListForm::Open(const TKeyWindowHost& host) {
  return ShowOnce(gKeyListForm, [&] { return new TKeyListForm(host); });
}

TKeyListForm* TKeyListForm::Instance() {
  return gKeyListForm;
}

QColor TKeyListForm::CategoryColor(int category) {
  return FromBgr(kCategories[std::clamp(category, 0, kKeyCategoryCount - 1)].color);
}

const std::vector<DKCode>& TKeyListForm::CategoryCodes(int category) const {
  return groups_[static_cast<std::size_t>(std::clamp(category, 0, kKeyCategoryCount - 1))];
}

QAbstractButton* TKeyListForm::CategoryButton(int category) const {
  return headers_[static_cast<std::size_t>(std::clamp(category, 0, kKeyCategoryCount - 1))];
}

TKeyButton* TKeyListForm::KeyButton(DKCode code) const {
  for (TKeyButton* b : buttons_)
    if (b->Code() == code) return b;
  return nullptr;
}

QString TKeyListForm::StatusTextFor(int code) const {
  if (code < 0 || code > 0xFF) return {};
  const auto dk = static_cast<DKCode>(code);
  const TDentakuDisplay* calc = host_.ctx ? host_.ctx->calc : nullptr;
  const std::string hint = calc ? calc->DKCodeToHint(dk) : DKCodeToHint(dk);
  const TKobarinKeyList& keys =
      host_.activeKeys ? host_.activeKeys() : DefaultKeyList(host_.jpLayout);
  return QString::fromStdString(KeyListStatusText(keys, dk, hint, host_.jpLayout));
}

QString TKeyListForm::StatusText() const {
  return status_->text();
}

void TKeyListForm::SetHotButton(int code) {
  const QString text = StatusTextFor(code);
  status_->setText(text);
  status_->setToolTip(text);
}

void TKeyListForm::KeyButtonClick(DKCode code) {
  for (TKeyButton* b : buttons_) b->SetSelected(b->Code() == code);
  SetHotButton(code);
  if (host_.feedKey) host_.feedKey(code);
}

void TKeyListForm::showEvent(QShowEvent* e) {
  if (!shown_) {
    shown_ = true;
    placing_ = true;
    if (host_.ctx && host_.ctx->store) RestoreWindowPlace(*host_.ctx->store, *this, kPlaceName);
    placing_ = false;
  }
  QWidget::showEvent(e);
}

void TKeyListForm::closeEvent(QCloseEvent* e) {
  if (host_.ctx && host_.ctx->store) SaveWindowPlace(*host_.ctx->store, *this, kPlaceName);
  e->accept();
}

void TKeyListForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (placing_ || snapping_ || !isVisible() || !host_.ctx || !host_.ctx->snap) return;
  snapping_ = true;
  host_.ctx->snap(this);
  snapping_ = false;
}

}  // namespace kobarin
