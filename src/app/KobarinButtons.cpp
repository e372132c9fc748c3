#include "KobarinButtons.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

#include "KeyCodes.h"
#include "KobarinMain.h"

namespace kobarin {

void TDKButton::SetCaptionColor(const QColor& c) {
  captionColor_ = c;
  update();
}

QColor TDKButton::CaptionColor() const {
  if (isEnabled() && captionColor_.isValid()) return captionColor_;
  return palette().color(isEnabled() ? palette().currentColorGroup() : QPalette::Disabled,
                         QPalette::ButtonText);
}

namespace {

// The style draws a panel once for each size and state and copies it after; the window's
// buttons come in seven sizes, and drawing them was most of the first paint. A panel that
// is the same in every column between its two ends (a vertical gradient between rounded
// ends) is drawn once for each height and state and its middle column stretched for every
// other width. A style whose panel differs across its middle is left to draw each size.
constexpr int kPanelEnd = 8;                // wider than any end's rounding and frame
constexpr int kPanelDrawn = 4 * kPanelEnd;  // what the style draws: the cost goes with the size

struct PanelKey {
  const QStyle* style;
  qint64 palette;
  int height;
  int state;
  int features;
  int direction;
  bool operator==(const PanelKey&) const = default;
};

size_t qHash(const PanelKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.style, k.palette, k.height, k.state, k.features, k.direction);
}

struct Panel {
  QImage image;  // kPanelDrawn wide (or narrower); null: not stretchable
  QHash<int, QImage> byWidth;
};

// `image` with its middle column repeated (or dropped) to `width`, pixel for pixel.
QImage Stretched(const QImage& image, int width) {
  QImage out(width, image.height(), image.format());
  const int end = image.width() - kPanelEnd;
  for (int y = 0; y < image.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    std::copy(from, from + kPanelEnd, to);
    std::fill(to + kPanelEnd, to + width - kPanelEnd, from[kPanelEnd]);
    std::copy(from + end, from + image.width(), to + width - kPanelEnd);
  }
  return out;
}

// Whether every column of `image` between its ends is the same as the first of them.
bool SameAcrossMiddle(const QImage& image) {
  const int last = image.width() - kPanelEnd;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = kPanelEnd + 1; x < last; ++x)
      if (line[x] != line[kPanelEnd]) return false;
  }
  return true;
}

// Draws the button's panel from the cache; false when the style must draw it itself.
bool DrawStretchedPanel(QPainter& p, const QStyleOptionButton& option, const QWidget* w) {
  const QRect r = option.rect;
  if (r.width() < 2 * kPanelEnd + 2 || w->devicePixelRatioF() != 1.0) return false;
  static QHash<PanelKey, Panel> panels;
  const PanelKey key{w->style(),        option.palette.cacheKey(), r.height(),
                     int(option.state), int(option.features),      int(option.direction)};
  auto it = panels.find(key);
  if (it == panels.end()) {
    if (panels.size() > 64) panels.clear();  // styles or palettes changed over time
    const QSize size(std::min(r.width(), kPanelDrawn), r.height());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter ip(&image);
      QStyleOptionButton at = option;
      at.rect = QRect(QPoint(0, 0), size);
      w->style()->drawControl(QStyle::CE_PushButtonBevel, &at, &ip, w);
    }
    if (!SameAcrossMiddle(image)) image = QImage();
    it = panels.insert(key, Panel{image, {}});
  }
  if (it->image.isNull()) return false;
  auto stretched = it->byWidth.find(r.width());
  if (stretched == it->byWidth.end()) {
    if (it->byWidth.size() > 32) it->byWidth.clear();  // a window resized through many widths
    stretched = it->byWidth.insert(
        r.width(), r.width() == it->image.width() ? it->image : Stretched(it->image, r.width()));
  }
  p.drawImage(r.topLeft(), *stretched);
  return true;
}

}  // namespace

void TDKButton::paintEvent(QPaintEvent*) {
  // The panel is drawn with the palette all buttons share, so that each size and state of
  // panel is drawn once (a palette of each button's own made the first paint draw 45
  // panels); only the caption takes the button's colour.
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (!DrawStretchedPanel(p, option, this)) p.drawControl(QStyle::CE_PushButtonBevel, option);
  if (captionColor_.isValid() && isEnabled()) {
    option.palette.setColor(QPalette::Active, QPalette::ButtonText, captionColor_);
    option.palette.setColor(QPalette::Inactive, QPalette::ButtonText, captionColor_);
  }
  option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  p.drawControl(QStyle::CE_PushButtonLabel, option);
}

namespace {

// Captions go through the translation when the buttons are made.
struct ButtonDef {
  const char* caption;
  DKCode code;
  int row, col, rowSpan = 1;
};

constexpr ButtonDef kBasic[] = {
    {"BS", dk::Back, 0, 0},    {"MRC", dk::MRC, 0, 1},       {"M-", dk::MemMinus, 0, 2},
    {"M+", dk::MemPlus, 0, 3}, {"CE/C", dk::CEC, 0, 4},      {"7", dk::Digit7, 1, 0},
    {"8", dk::Digit8, 1, 1},   {"9", dk::Digit9, 1, 2},      {"%", dk::Percent, 1, 3},
    {"Sqrt", dk::Sqrt, 1, 4},  {"4", dk::Digit4, 2, 0},      {"5", dk::Digit5, 2, 1},
    {"6", dk::Digit6, 2, 2},   {"*", dk::Multiply, 2, 3},    {"/", dk::Divide, 2, 4},
    {"1", dk::Digit1, 3, 0},   {"2", dk::Digit2, 3, 1},      {"3", dk::Digit3, 3, 2},
    {"+", dk::Add, 3, 3, 2},   {"-", dk::Subtract, 3, 4},    {"0", dk::Digit0, 4, 0},
    {".", dk::Decimal, 4, 1},  {"+/-", dk::PlusMinus, 4, 2}, {"=", dk::Equal, 4, 4},
};
constexpr ButtonDef kTax[] = {
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税込"), dk::TaxInc, 0, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税込2"), dk::TaxInc2, 0, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税抜"), dk::TaxDed, 1, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税抜2"), dk::TaxDed2, 1, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税"), dk::TaxIncTax, 2, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税2"), dk::TaxIncTax2, 2, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "粗利"), dk::MarkUp, 3, 0},
    {"000", dk::TripleZero, 4, 0},
    {"00", dk::DoubleZero, 4, 1},
};
constexpr ButtonDef kFunction[] = {
    {"(", dk::LParen, 0, 0},       {")", dk::RParen, 0, 1},     {"E", dk::E, 0, 2},
    {"Pi", dk::Pi, 1, 0},          {"n!", dk::Fact, 1, 1},      {"F-E", dk::FE, 1, 2},
    {"Int", dk::Int, 2, 0},        {"nPr", dk::nPr, 2, 1},      {"Ans", dk::Ans, 2, 2},
    {"Sin", dk::Sin, 2, 3},        {"x^y", dk::Power, 3, 0},    {"nCr", dk::nCr, 3, 1},
    {"1/x", dk::Reciprocal, 3, 2}, {"Cos", dk::Cos, 3, 3},      {"Log", dk::Log, 4, 0},
    {"Ln", dk::Ln, 4, 1},          {"DMS", dk::DegToDMS, 4, 2}, {"Tan", dk::Tan, 4, 3},
};

}  // namespace

void TGridPanel::resizeEvent(QResizeEvent*) {
  std::vector<int> xs{0};
  double acc = 0;
  for (double c : columns_) {
    acc += c;
    xs.push_back(static_cast<int>(std::lround(acc * width())));
  }
  auto y = [&](int r) { return static_cast<int>(std::lround(double(r) * height() / rows_)); };
  for (const Cell& c : cells_) {
    auto col = static_cast<std::size_t>(c.col);
    c.w->setGeometry(xs[col], y(c.row), xs[col + 1] - xs[col], y(c.row + c.rowSpan) - y(c.row));
  }
}

void TButtonArea::arrange() {
  int tax = tax_ && tax_->isVisibleTo(this) ? taxWidth_ : 0;
  int fn = function_ && function_->isVisibleTo(this) ? functionWidth_ : 0;
  int basic = std::max(0, width() - tax - fn);
  if (basic_) basic_->setGeometry(0, 0, basic, height());
  if (tax_) tax_->setGeometry(basic, 0, tax, height());
  if (function_) function_->setGeometry(basic + tax, 0, fn, height());
}

QAbstractButton* TKobarinMainForm::Button(DKCode designCode) const {
  for (QPushButton* b : buttons_)
    if (static_cast<TDKButton*>(b)->design == designCode) return b;
  return nullptr;
}

void TKobarinMainForm::BuildButtons(bool withFunctions) {
  auto make = [&](TGridPanel* panel, const ButtonDef& d) {
    auto* b =
        new TDKButton(QCoreApplication::translate("TKobarinMainForm", d.caption), d.code, panel);
    b->setObjectName(QString::asprintf("SpeedButton_%02XDK_", d.code) +
                     QString::fromStdString(dentaku_->DKCodeToStr(d.code, 0)));
    connect(b, &QPushButton::clicked, this, &TKobarinMainForm::ButtonClick);
    panel->add(b, d.row, d.col, d.rowSpan);
    buttons_.push_back(b);
  };
  if (!BaseBtnGridPanel) {
    BaseBtnGridPanel = new TButtonArea(this);
    BaseBtnGridPanel->setObjectName(QStringLiteral("BaseBtnGridPanel"));
    BtnGridPanel = new TGridPanel(BaseBtnGridPanel, {0.2, 0.2, 0.2, 0.2, 0.2}, 5);
    BtnGridPanel->setObjectName(QStringLiteral("BtnGridPanel"));
    TaxGridPanel = new TGridPanel(BaseBtnGridPanel, {0.45, 0.55}, 5);
    TaxGridPanel->setObjectName(QStringLiteral("TaxGridPanel"));
    for (const auto& d : kBasic) make(BtnGridPanel, d);
    for (const auto& d : kTax) make(TaxGridPanel, d);
    BaseBtnGridPanel->setPanels(BtnGridPanel, TaxGridPanel, nullptr);
  }
  if (withFunctions && !FBtnGridPanel) {
    FBtnGridPanel = new TGridPanel(BaseBtnGridPanel, {0.23, 0.23, 0.23, 0.31}, 5);
    FBtnGridPanel->setObjectName(QStringLiteral("FBtnGridPanel"));
    for (const auto& d : kFunction) make(FBtnGridPanel, d);
    inv_ = new TCellCheckBox(QStringLiteral("Inv"), FBtnGridPanel);
    inv_->setObjectName(QStringLiteral("InvCheckBox"));
    hyp_ = new TCellCheckBox(QStringLiteral("Hyp"), FBtnGridPanel);
    hyp_->setObjectName(QStringLiteral("HypCheckBox"));
    for (QCheckBox* c : {inv_, hyp_}) {
      c->setFocusPolicy(Qt::NoFocus);
      connect(c, &QCheckBox::clicked, this, &TKobarinMainForm::InvHypClick);
    }
    FBtnGridPanel->add(inv_, 0, 3);
    FBtnGridPanel->add(hyp_, 1, 3);
    BaseBtnGridPanel->setPanels(BtnGridPanel, TaxGridPanel, FBtnGridPanel);
  }
}

void TKobarinMainForm::ButtonClick() {
  auto* b = static_cast<TDKButton*>(sender());
  FeedKey(b->tag);
  PlaySound(b->tag, true);
}

void TKobarinMainForm::InvHypClick() {
  if (buttons_.empty()) return;
  setFocus();
  static const struct {
    DKCode own, inv, hyp, both;
  } kRecode[] = {
      {dk::Sqrt, dk::Sqr, dk::Sqrt, dk::Sqr},
      {dk::Pi, dk::TwoPi, dk::Pi, dk::TwoPi},
      {dk::Int, dk::Frac, dk::Int, dk::Frac},
      {dk::Power, dk::RootOf, dk::Power, dk::RootOf},
      {dk::Ln, dk::Exp, dk::Ln, dk::Exp},
      {dk::Log, dk::TenPower, dk::Log, dk::TenPower},
      {dk::DegToDMS, dk::DMSToDeg, dk::DegToDMS, dk::DMSToDeg},
      {dk::Sin, dk::ArcSin, dk::Sinh, dk::ArcSinh},
      {dk::Cos, dk::ArcCos, dk::Cosh, dk::ArcCosh},
      {dk::Tan, dk::ArcTan, dk::Tanh, dk::ArcTanh},
  };
  bool inv = inv_ && inv_->isChecked();
  bool hyp = hyp_ && hyp_->isChecked();
  for (const auto& r : kRecode) {
    auto* b = static_cast<TDKButton*>(Button(r.own));
    if (!b) continue;
    DKCode code = inv ? (hyp ? r.both : r.inv) : (hyp ? r.hyp : r.own);
    b->tag = code;
    b->setText(QString::fromStdString(dentaku_->DKCodeToStr(code, 1)));
    b->setToolTip({});
  }
  NewBtnHints();
}

void TKobarinMainForm::NewBtnHints() {
  if (!keyboardKnown_) return;  // the hints follow once the key map is loaded
  const NumberLocale& loc = dentaku_->Locale();
  std::string rate1 = " " + FloatToStr(dentaku_->TaxRates * 100, loc) + "%";
  std::string rate2 = " " + FloatToStr(dentaku_->TaxRates2 * 100, loc) + "%";
  for (QPushButton* b : buttons_) {
    DKCode code = static_cast<TDKButton*>(b)->tag;
    std::string hint = KeyHint(keyList_, code, jpLayout_);
    if (code == dk::TaxInc || code == dk::TaxDed || code == dk::TaxIncTax) hint += rate1;
    if (code == dk::TaxInc2 || code == dk::TaxDed2 || code == dk::TaxIncTax2) hint += rate2;
    b->setToolTip(QString::fromStdString(hint));
  }
}

}  // namespace kobarin
