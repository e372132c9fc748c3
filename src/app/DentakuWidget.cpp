#include "DentakuWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "DentakuDisplay.h"

namespace kobarin {

namespace {

QFont Styled(QFont f, int bits) {
  f.setBold(bits & 1);
  f.setItalic(bits & 2);
  return f;
}

// UTF-16 offset of each code point boundary of a UTF-8 text.
std::vector<int> CodePointOffsets(const QString& s) {
  std::vector<int> out{0};
  for (int i = 0; i < s.size(); ++i) {
    if (s[i].isHighSurrogate() && i + 1 < s.size()) ++i;
    out.push_back(i + 1);
  }
  return out;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters two UTF-8 texts share at their start.
int CommonPrefixChars(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t d = 0;
  while (d < n && a[d] == b[d]) ++d;
  while (d > 0 && d < a.size() && IsContinuation(a[d])) --d;
  int chars = 0;
  for (std::size_t i = 0; i < d; ++i) chars += !IsContinuation(a[i]);
  return chars;
}

}  // namespace

TValuePanel::TValuePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TValuePanel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void TValuePanel::setIndicator(const QString& mark) {
  if (mark == indicator_) return;
  indicator_ = mark;
  update();
}

void TValuePanel::setNote(const QString& note) {
  if (note == note_) return;
  note_ = note;
  update();
}

void TValuePanel::setBackground(const QColor& c) {
  background_ = c;
  update();
}

void TValuePanel::setTextColor(const QColor& c) {
  color_ = c;
  update();
}

void TValuePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_.isValid() ? background_ : palette().base().color());
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(color_.isValid() ? color_ : palette().text().color());
  p.setFont(font());
  p.drawText(rect().adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text_);
  DrawValueMarks(p, rect(), font(), indicator_, note_);
}

void DrawValueMarks(QPainter& p, const QRect& area, const QFont& base, const QString& indicator,
                    const QString& note) {
  int indicatorWidth = 0;
  if (!indicator.isEmpty()) {
    QFont small = base;
    small.setPixelSize(std::max(9, area.height() * 2 / 5));
    small.setBold(true);
    p.setFont(small);
    p.drawText(area.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, indicator);
    indicatorWidth = QFontMetrics(small).horizontalAdvance(indicator) + 6;
  }
  if (!note.isEmpty()) {
    QFont small = base;
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.4));
    p.setFont(small);
    p.drawText(area.adjusted(3 + indicatorWidth, 1, -4, 0), Qt::AlignLeft | Qt::AlignTop, note);
  }
}

void TValuePanel::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

void TValuePanel::mouseMoveEvent(QMouseEvent* e) {
  DragWindowByDisplay(this, e);
}

namespace {
constexpr char kDragArmed[] = "kobarinDragArmed";
}

void TValuePanel::mousePressEvent(QMouseEvent* e) {
  ArmWindowDrag(this, e);
  QWidget::mousePressEvent(e);
}

void ArmWindowDrag(QWidget* w, QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) w->window()->setProperty(kDragArmed, true);
}

void DragWindowByDisplay(QWidget* w, QMouseEvent* e) {
  // The display moves the window as its title bar would, for windows without one.
  QWidget* window = w->window();
  const QPoint p = e->position().toPoint();
  if (!(e->buttons() & Qt::LeftButton) || p.x() < 0 || p.y() < 0 ||
      !window->property(kDragArmed).toBool())
    return;
  window->setProperty(kDragArmed, false);
  if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
}

TFormulaEdit::TFormulaEdit(QWidget* parent, TDentakuDisplay* engine)
    : QWidget(parent), engine_(engine) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::IBeamCursor);
}

void TFormulaEdit::setFormulaStyle(const FormulaStyle& s) {
  style_ = s;
  colors_ = {s.value, s.calc, s.function};
  stale_ = true;
  update();
}

void TFormulaEdit::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) stale_ = true;
  QWidget::changeEvent(e);
}

void TFormulaEdit::updateLayout() const {
  const FormulaLine& f = engine_->Formula();
  int keep = 0;  // characters whose runs stay as they are
  if (!stale_) {
    if (f.text == text_ && f.spans == spans_) return;
    keep = CommonPrefixChars(text_, f.text);
    const std::size_t n = std::min(spans_.size(), f.spans.size());
    const std::size_t k = static_cast<std::size_t>(
        std::mismatch(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(n),
                      f.spans.begin())
            .first -
        spans_.begin());
    if (k < spans_.size()) keep = std::min(keep, spans_[k].start);
    if (k < f.spans.size()) keep = std::min(keep, f.spans[k].start);
  } else {
    const QFont base = font();
    fonts_ = {Styled(base, style_.valueStyle), Styled(base, style_.calcStyle),
              Styled(base, style_.functionStyle)};
    runs_.clear();
    stale_ = false;
  }
  text_ = f.text;
  spans_ = f.spans;
  all_ = QString::fromStdString(text_);
  codePoints_ = CodePointOffsets(all_);
  const int nChars = static_cast<int>(codePoints_.size()) - 1;

  while (!runs_.empty() && runs_.back().last > keep) runs_.pop_back();
  int pos = runs_.empty() ? 0 : runs_.back().last;
  edges_.resize(static_cast<std::size_t>(pos) + 1);
  edges_[0] = 0;
  std::array<QFontMetrics, kRunKinds> metrics{QFontMetrics(fonts_[0]), QFontMetrics(fonts_[1]),
                                              QFontMetrics(fonts_[2])};
  const auto add = [&](int from, int to, int kind) {
    from = std::clamp(from, pos, nChars);
    to = std::clamp(to, from, nChars);
    if (to == from) return;
    const int x = edges_.back();
    runs_.push_back({from, to, kind, x});
    const QFontMetrics& fm = metrics[static_cast<std::size_t>(kind)];
    const int at = codePoints_[static_cast<std::size_t>(from)];
    for (int c = from + 1; c <= to; ++c)
      edges_.push_back(
          x + fm.horizontalAdvance(all_.mid(at, codePoints_[static_cast<std::size_t>(c)] - at)));
    pos = to;
  };
  auto it = std::partition_point(spans_.begin(), spans_.end(),
                                 [pos](const FormulaSpan& s) { return s.start + s.length <= pos; });
  for (; it != spans_.end(); ++it) {
    if (it->start > pos) add(pos, it->start, kValueRun);
    int kind = kValueRun;
    if (it->tag == kobarin::kOperatorTag)
      kind = kCalcRun;
    else if (it->tag == kobarin::kParenTag || it->tag == kobarin::kFunctionTag)
      kind = kFunctionRun;
    add(it->start, it->start + it->length, kind);
  }
  add(pos, nChars, kValueRun);
}

void TFormulaEdit::ensureCaretVisible() {
  const FormulaLine& f = engine_->Formula();
  int caret = std::clamp(f.selStart + f.selLength, 0, static_cast<int>(edges_.size()) - 1);
  int x = edges_[static_cast<std::size_t>(caret)];
  int w = width() - 6;
  if (x - scroll_ > w) scroll_ = x - w;
  if (x - scroll_ < 0) scroll_ = x;
  if (edges_.back() - scroll_ < w) scroll_ = std::max(0, edges_.back() - w);
}

int TFormulaEdit::charAt(int x) const {
  updateLayout();
  x = x - 3 + scroll_;
  // The boundary nearest to x: the first character whose middle lies right of it.
  int lo = 1, hi = static_cast<int>(edges_.size());
  while (lo < hi) {
    const int m = (lo + hi) / 2;
    const auto i = static_cast<std::size_t>(m);
    if (x < (edges_[i - 1] + edges_[i]) / 2)
      hi = m;
    else
      lo = m + 1;
  }
  return lo - 1;
}

void TFormulaEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), style_.background.isValid() ? style_.background : palette().base().color());
  const FormulaLine& f = engine_->Formula();
  updateLayout();
  ensureCaretVisible();
  const int left = 3 - scroll_;
  auto edge = [&](int c) {
    return left +
           edges_[static_cast<std::size_t>(std::clamp(c, 0, static_cast<int>(edges_.size()) - 1))];
  };
  if (f.selLength > 0) {
    QRect sel(edge(f.selStart), 2, edge(f.selStart + f.selLength) - edge(f.selStart), height() - 4);
    p.fillRect(sel, palette().highlight());
  }
  // Only the runs in view are drawn.
  auto run = std::partition_point(runs_.begin(), runs_.end(), [&](const Run& r) {
    return left + edges_[static_cast<std::size_t>(r.last)] < 0;
  });
  for (; run != runs_.end() && left + run->x < width(); ++run) {
    const QFont& font = fonts_[static_cast<std::size_t>(run->kind)];
    p.setFont(font);
    const QFontMetrics fm(font);
    p.setPen(colors_[static_cast<std::size_t>(run->kind)]);
    const int at = codePoints_[static_cast<std::size_t>(run->first)];
    p.drawText(left + run->x, (height() - fm.height()) / 2 + fm.ascent(),
               all_.mid(at, codePoints_[static_cast<std::size_t>(run->last)] - at));
  }
  if (f.selLength == 0 && window()->isActiveWindow()) {
    int cx = edge(f.selStart);
    p.setPen(palette().text().color());
    p.drawLine(cx, 3, cx, height() - 4);
  }
}

void TFormulaEdit::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  anchor_ = charAt(static_cast<int>(e->position().x()));
  dragging_ = false;
}

void TFormulaEdit::mouseMoveEvent(QMouseEvent* e) {
  if (anchor_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
  if (!dragging_) {
    dragging_ = true;
    engine_->CancelTokenSelection();
  }
  int c = charAt(static_cast<int>(e->position().x()));
  engine_->SelectFormulaText(std::min(anchor_, c), std::abs(c - anchor_));
  update();
}

void TFormulaEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || anchor_ < 0) return;
  int c = charAt(static_cast<int>(e->position().x()));
  engine_->SelectFormulaText(std::min(anchor_, c), std::abs(c - anchor_));
  anchor_ = -1;
  dragging_ = false;
  update();
}

void TFormulaEdit::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

TDentakuDisplayWidget::TDentakuDisplayWidget(QWidget* parent, TDentakuDisplay* engine)
    : QWidget(parent), engine_(engine), valuePanel_(new TValuePanel(this)) {
  connect(valuePanel_, &TValuePanel::doubleClicked, this, &TDentakuDisplayWidget::doubleClicked);
}

void TDentakuDisplayWidget::setFormulaVisible(bool visible, int valueHeight) {
  formulaVisible_ = visible;
  valueHeight_ = valueHeight;
  // The formula line is made the first time formula mode is used.
  if (visible && !formulaEdit_) {
    formulaEdit_ = new TFormulaEdit(this, engine_);
    connect(formulaEdit_, &TFormulaEdit::doubleClicked, this,
            &TDentakuDisplayWidget::doubleClicked);
  }
  if (formulaEdit_) formulaEdit_->setVisible(visible);
  arrange();
}

void TDentakuDisplayWidget::refresh() {
  valuePanel_->setText(QString::fromStdString(engine_->Caption()));
  valuePanel_->setIndicator(engine_->AddModeActive() ? QStringLiteral("A") : QString());
  valuePanel_->setNote(QString::fromStdString(engine_->TapeStatus()));
  if (formulaEdit_ && formulaVisible_) formulaEdit_->update();
}

void TDentakuDisplayWidget::arrange() {
  if (formulaVisible_ && formulaEdit_) {
    int vh = std::min(valueHeight_, height());
    formulaEdit_->setGeometry(0, 0, width(), height() - vh);
    valuePanel_->setGeometry(0, height() - vh, width(), vh);
  } else {
    valuePanel_->setGeometry(rect());
  }
}

void TDentakuDisplayWidget::resizeEvent(QResizeEvent*) {
  arrange();
}

void TDentakuDisplayWidget::mousePressEvent(QMouseEvent* e) {
  ArmWindowDrag(this, e);
  QWidget::mousePressEvent(e);
}

void TDentakuDisplayWidget::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

void TDentakuDisplayWidget::mouseMoveEvent(QMouseEvent* e) {
  DragWindowByDisplay(this, e);
}

}  // namespace kobarin
