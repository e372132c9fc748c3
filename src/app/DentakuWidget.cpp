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

}  // namespace

TValuePanel::TValuePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TValuePanel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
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
  if (!note_.isEmpty()) {
    QFont small = font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.4));
    p.setFont(small);
    p.drawText(rect().adjusted(3, 1, -4, 0), Qt::AlignLeft | Qt::AlignTop, note_);
  }
}

void TValuePanel::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

void TValuePanel::mouseMoveEvent(QMouseEvent* e) {
  DragWindowByDisplay(this, e);
}

void DragWindowByDisplay(QWidget* w, QMouseEvent* e) {
  // The display moves the window as its title bar would, for windows without one.
  const QPoint p = e->position().toPoint();
  if (!(e->buttons() & Qt::LeftButton) || p.x() < 0 || p.y() < 0) return;
  if (QWindow* handle = w->window()->windowHandle()) handle->startSystemMove();
}

TFormulaEdit::TFormulaEdit(QWidget* parent, TDentakuDisplay* engine)
    : QWidget(parent), engine_(engine) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::IBeamCursor);
}

void TFormulaEdit::setFormulaStyle(const FormulaStyle& s) {
  style_ = s;
  update();
}

std::vector<TFormulaEdit::Run> TFormulaEdit::runs() const {
  const FormulaLine& f = engine_->Formula();
  QString all = QString::fromStdString(f.text);
  std::vector<int> cp = CodePointOffsets(all);
  int nChars = static_cast<int>(cp.size()) - 1;
  auto slice = [&](int from, int to) {
    from = std::clamp(from, 0, nChars);
    to = std::clamp(to, from, nChars);
    return all.mid(cp[static_cast<std::size_t>(from)],
                   cp[static_cast<std::size_t>(to)] - cp[static_cast<std::size_t>(from)]);
  };
  std::vector<Run> out;
  int pos = 0;
  QFont base = font();
  for (const FormulaSpan& s : f.spans) {
    if (s.start > pos)
      out.push_back({slice(pos, s.start), pos, Styled(base, style_.valueStyle), style_.value});
    QColor color = style_.value;
    int bits = style_.valueStyle;
    if (s.tag == kobarin::kOperatorTag) {
      color = style_.calc;
      bits = style_.calcStyle;
    } else if (s.tag == kobarin::kParenTag || s.tag == kobarin::kFunctionTag) {
      color = style_.function;
      bits = style_.functionStyle;
    }
    out.push_back({slice(s.start, s.start + s.length), s.start, Styled(base, bits), color});
    pos = s.start + s.length;
  }
  if (pos < nChars)
    out.push_back({slice(pos, nChars), pos, Styled(base, style_.valueStyle), style_.value});
  return out;
}

std::vector<int> TFormulaEdit::charEdges() const {
  std::vector<int> edges{0};
  int x = 0;
  for (const Run& r : runs()) {
    QFontMetrics fm(r.font);
    std::vector<int> cp = CodePointOffsets(r.text);
    for (std::size_t i = 1; i < cp.size(); ++i)
      edges.push_back(x + fm.horizontalAdvance(r.text.left(cp[i])));
    x += fm.horizontalAdvance(r.text);
  }
  return edges;
}

void TFormulaEdit::ensureCaretVisible(const std::vector<int>& edges) {
  const FormulaLine& f = engine_->Formula();
  int caret = std::clamp(f.selStart + f.selLength, 0, static_cast<int>(edges.size()) - 1);
  int x = edges[static_cast<std::size_t>(caret)];
  int w = width() - 6;
  if (x - scroll_ > w) scroll_ = x - w;
  if (x - scroll_ < 0) scroll_ = x;
  if (edges.back() - scroll_ < w) scroll_ = std::max(0, edges.back() - w);
}

int TFormulaEdit::charAt(int x) const {
  std::vector<int> edges = charEdges();
  x = x - 3 + scroll_;
  for (std::size_t i = 1; i < edges.size(); ++i)
    if (x < (edges[i - 1] + edges[i]) / 2) return static_cast<int>(i - 1);
  return static_cast<int>(edges.size()) - 1;
}

void TFormulaEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), style_.background.isValid() ? style_.background : palette().base().color());
  const FormulaLine& f = engine_->Formula();
  std::vector<int> edges = charEdges();
  ensureCaretVisible(edges);
  const int left = 3 - scroll_;
  auto edge = [&](int c) {
    return left +
           edges[static_cast<std::size_t>(std::clamp(c, 0, static_cast<int>(edges.size()) - 1))];
  };
  if (f.selLength > 0) {
    QRect sel(edge(f.selStart), 2, edge(f.selStart + f.selLength) - edge(f.selStart), height() - 4);
    p.fillRect(sel, palette().highlight());
  }
  int x = left;
  for (const Run& r : runs()) {
    p.setFont(r.font);
    QFontMetrics fm(r.font);
    int y = (height() - fm.height()) / 2 + fm.ascent();
    p.setPen(r.color);
    p.drawText(x, y, r.text);
    x += fm.horizontalAdvance(r.text);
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

void TDentakuDisplayWidget::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

void TDentakuDisplayWidget::mouseMoveEvent(QMouseEvent* e) {
  DragWindowByDisplay(this, e);
}

}  // namespace kobarin
