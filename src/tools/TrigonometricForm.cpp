#include "TrigonometricForm.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "QtText.h"
#include "Settings.h"
#include "ShowOnce.h"
#include "WindowPlacement.h"

namespace kobarin {
namespace {

QPointer<TTrigonometricForm> gInstance;

constexpr int kPictureSide = 150;  // at 100 percent

// Labels and side names of the arithmetic, in the interface language.
QString Shown(const char* text) {
  return QCoreApplication::translate("TrigonometricCalc", text);
}

// Limits what the user types, as a maximum length would, while texts the window
// writes itself (a fetched value, a result) arrive whole.
class TTypedLengthValidator : public QValidator {
 public:
  TTypedLengthValidator(int length, QObject* parent) : QValidator(parent), length_(length) {}
  State validate(QString& input, int&) const override {
    return input.size() > length_ ? Invalid : Acceptable;
  }

 private:
  int length_;
};

void SetResultFace(QLineEdit* panel) {
  panel->setReadOnly(true);
  panel->setFocusPolicy(Qt::NoFocus);
  panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  panel->setPalette(pal);
}

QLineEdit* MakeValueEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setValidator(new TTypedLengthValidator(15, edit));
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

QComboBox* MakeItemCombo(const QString& name, const char* const* items, int count,
                         QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (int i = 0; i < count; ++i) combo->addItem(Shown(items[i]));
  return combo;
}

constexpr std::string_view kPlaceName = "TrigonometricForm";

int ClampedIndex(int stored, int count, int def) {
  return stored >= 0 && stored < count ? stored : def;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pictures

TTrianglePaintBox::TTrianglePaintBox(bool right, int side, QWidget* parent)
    : QWidget(parent), right_(right) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setToolTip(tr("クリックで回転"));
}

void TTrianglePaintBox::BuildPictures() {
  const int w = width(), h = height();
  const QColor back = palette().color(QPalette::Base);
  const QColor ink = palette().color(QPalette::Text);
  QImage& pic = pictures_[0];
  pic = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  pic.fill(back);
  {
    QPainter p(&pic);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int margin = TriangleMargin(fm.horizontalAdvance(QLatin1Char('A')), fm.height());
    const auto v = TriangleVertices(right_, w, h, margin);
    const QPoint a(v[0].x, v[0].y), b(v[1].x, v[1].y), c(v[2].x, v[2].y);
    p.setPen(ink);
    p.setBrush(back);
    p.drawPolygon(QPolygon({a, b, c}));
    if (right_) p.drawRect(b.x() - 10, b.y() - 10, 10, 10);

    const int th = fm.height();
    auto advance = [&](const QString& s) { return fm.horizontalAdvance(s); };
    p.drawText(QRect(a.x() - 2 - advance("A"), a.y(), advance("A"), th), Qt::AlignLeft, "A");
    p.drawText(QRect(b.x() + 2, b.y(), advance("B"), th), Qt::AlignLeft, "B");
    p.drawText(QRect(c.x() - advance("C") / 2, c.y() - 2 - th, advance("C"), th), Qt::AlignLeft,
               "C");
    // Side names sit on the lines, on the window colour.
    auto middle = [&](const QPoint& p1, const QPoint& p2, const QString& s) {
      const QPoint m = (p1 + p2) / 2;
      const QRect r(m.x() - advance(s) / 2, m.y() - th / 2, advance(s), th);
      p.fillRect(r, back);
      p.drawText(r, Qt::AlignCenter, s);
    };
    middle(a, b, "c");
    middle(a, c, "b");
    middle(b, c, "a");
  }
  for (int k = 1; k < 4; ++k) {
    QImage turned(w, h, QImage::Format_ARGB32_Premultiplied);
    turned.fill(back);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TTrianglePoint t = RotatePixel({x, y}, k, w, h);
        if (t.x >= 0 && t.x < w && t.y >= 0 && t.y < h) turned.setPixel(t.x, t.y, pic.pixel(x, y));
      }
    pictures_[k] = turned;
  }
  update();
}

void TTrianglePaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& pic = pictures_[TrianglePictureIndex(clicks_)];
  if (!pic.isNull()) p.drawImage(0, 0, pic);
}

void TTrianglePaintBox::Turn() {
  ++clicks_;
  update();
}

void TTrianglePaintBox::mousePressEvent(QMouseEvent*) {
  Turn();
}

// A double click arrives after the click of its first press: two turns in all.
void TTrianglePaintBox::mouseDoubleClickEvent(QMouseEvent*) {
  Turn();
}

// ---------------------------------------------------------------------------
// Window

TTrigonometricForm* TTrigonometricForm::ShowWindow(const TToolContext& ctx) {
  return ShowOnce(gInstance, [&] { return new TTrigonometricForm(ctx); });
}

TTrigonometricForm* TTrigonometricForm::Instance() {
  return gInstance;
}

TTrigonometricForm::TTrigonometricForm(const TToolContext& ctx)
    : QWidget(ctx.owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx) {
  gInstance = this;
  setObjectName(QStringLiteral("TrigonometricForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("三角計算"));

  setFont(ScaledFont(ctx_, font()));

  angleUnit_ = MakeItemCombo(QStringLiteral("AngleUnitComboBox"), kTriangleAngleUnitItems.data(),
                             kTriangleAngleUnitItems.size(), this);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  const int side = kPictureSide * ScalePercent(ctx_) / 100;
  rightPicture_ = new TTrianglePaintBox(true, side, this);
  rightPicture_->setObjectName(QStringLiteral("RightAnglePaintBox"));
  generalPicture_ = new TTrianglePaintBox(false, side, this);
  generalPicture_->setObjectName(QStringLiteral("AnglePaintBox1"));
  pages_->addTab(BuildRightPage(), tr("直角三角形"));
  pages_->addTab(BuildGeneralPage(), tr("普通の三角形"));

  auto* top = new QVBoxLayout(this);
  top->addWidget(pages_);
  top->setSizeConstraint(QLayout::SetFixedSize);

  rightPicture_->BuildPictures();
  generalPicture_->BuildPictures();

  RestoreSettings();
  PlaceAngleUnit(pages_->currentIndex());

  connect(pages_, &QTabWidget::currentChanged, this, &TTrigonometricForm::PlaceAngleUnit);
  connect(angleUnit_, &QComboBox::currentIndexChanged, this, [this] {
    RightAngleValueChange();
    AngleValueChange();
  });
  for (auto* combo : rightCombos_)
    connect(combo, &QComboBox::currentIndexChanged, this,
            &TTrigonometricForm::RightAngleValueChange);
  for (auto* edit : rightEdits_)
    connect(edit, &QLineEdit::textChanged, this, &TTrigonometricForm::RightAngleValueChange);
  for (auto* combo : generalCombos_)
    connect(combo, &QComboBox::currentIndexChanged, this, &TTrigonometricForm::AngleValueChange);
  for (auto* edit : generalEdits_)
    connect(edit, &QLineEdit::textChanged, this, &TTrigonometricForm::AngleValueChange);

  if (ctx_.store) RestoreWindowPlace(*ctx_.store, *this, kPlaceName);
}

TTrigonometricForm::~TTrigonometricForm() {
  if (gInstance == this) gInstance = nullptr;
}

QToolButton* TTrigonometricForm::MakeFetchButton(const QString& name, QLineEdit* field) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(tr("取込"));
  button->setToolTip(tr("電卓の値を取り込む"));
  connect(button, &QToolButton::clicked, this, [this, field] {
    if (!ctx_.calc) return;
    field->setText(ToQString(TriangleFieldText(ctx_.calc->ValueExt(), ctx_.calc->Locale())));
  });
  return button;
}

void TTrigonometricForm::MakeResultRow(TResultRow& row, const QString& suffix,
                                       const QString& labelText) {
  row.label = new QLabel(labelText, this);
  row.label->setObjectName("ResultLabel" + suffix);
  row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row.panel = new QLineEdit(QString::fromUtf8(kTriangleNaN), this);
  row.panel->setObjectName("ResultPanel" + suffix);
  row.panel->setMinimumWidth(170);
  SetResultFace(row.panel);
  row.copy = new QToolButton(this);
  row.copy->setObjectName("CopySpeedButton" + suffix);
  row.copy->setText(tr("コピー"));
  row.copy->setToolTip(tr("コピー"));
  row.copy->setEnabled(false);
  row.input = new QToolButton(this);
  row.input->setObjectName("InputSpeedButton" + suffix);
  row.input->setText(tr("入力"));
  row.input->setToolTip(tr("電卓へ入力"));
  row.input->setEnabled(false);
  QLineEdit* panel = row.panel;
  connect(row.copy, &QToolButton::clicked, this, [this, panel] { Copy(panel); });
  connect(row.input, &QToolButton::clicked, this, [this, panel] { Input(panel); });
}

namespace {

// Picture on the left with the angle unit under it, values and results on the right.
QGridLayout* PageLayout(QWidget* page, QWidget* picture, QVBoxLayout*& unitPlace) {
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  left->addWidget(picture);
  left->addWidget(new QLabel(TTrigonometricForm::tr("角度の単位："), page));
  unitPlace = new QVBoxLayout;
  left->addLayout(unitPlace);
  left->addStretch();
  h->addLayout(left);
  auto* grid = new QGridLayout;
  h->addLayout(grid, 1);
  return grid;
}

QFrame* Rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

QWidget* TTrigonometricForm::BuildRightPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  QGridLayout* grid = PageLayout(page, rightPicture_, unitPlace_[0]);
  int r = 0;
  for (int i = 0; i < 2; ++i, ++r) {
    const QString n = QString::number(i + 1);
    rightCombos_[i] = MakeItemCombo("SideOfRightAngleComboBox" + n, kRightTriangleItems.data(),
                                    kRightTriangleItems.size(), page);
    rightEdits_[i] = MakeValueEdit("RightValueEdit" + n, page);
    grid->addWidget(rightCombos_[i], r, 0);
    grid->addWidget(rightEdits_[i], r, 1);
    grid->addWidget(MakeFetchButton("DentakuOutputSpeedButtonRight" + n, rightEdits_[i]), r, 2);
  }
  grid->addWidget(Rule(page), r++, 0, 1, 4);
  for (int i = 0; i < 4; ++i, ++r) {
    const QString suffix = i < 3 ? "Right" + QString::number(i + 1) : QStringLiteral("RightS");
    MakeResultRow(rightRows_[i], suffix,
                  i < 3 ? QString::fromUtf8(kTriangleNoLabel) : tr("面積："));
    grid->addWidget(rightRows_[i].label, r, 0);
    grid->addWidget(rightRows_[i].panel, r, 1);
    grid->addWidget(rightRows_[i].copy, r, 2);
    grid->addWidget(rightRows_[i].input, r, 3);
  }
  grid->setRowStretch(r, 1);
  return page;
}

QWidget* TTrigonometricForm::BuildGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet2"));
  QGridLayout* grid = PageLayout(page, generalPicture_, unitPlace_[1]);
  int r = 0;
  for (int i = 0; i < 3; ++i, ++r) {
    const QString n = QString::number(i + 1);
    generalCombos_[i] = MakeItemCombo("AngleComboBox" + n, kGeneralTriangleItems.data(),
                                      kGeneralTriangleItems.size(), page);
    generalEdits_[i] = MakeValueEdit("ValueEdit" + n, page);
    grid->addWidget(generalCombos_[i], r, 0);
    grid->addWidget(generalEdits_[i], r, 1);
    grid->addWidget(MakeFetchButton("DentakuOutputSpeedButton" + n, generalEdits_[i]), r, 2);
  }
  grid->addWidget(Rule(page), r++, 0, 1, 4);
  for (int i = 0; i < 4; ++i, ++r) {
    const QString suffix = i < 3 ? QString::number(i + 1) : QStringLiteral("S");
    MakeResultRow(generalRows_[i], suffix,
                  i < 3 ? QString::fromUtf8(kTriangleNoLabel) : tr("面積："));
    grid->addWidget(generalRows_[i].label, r, 0);
    grid->addWidget(generalRows_[i].panel, r, 1);
    grid->addWidget(generalRows_[i].copy, r, 2);
    grid->addWidget(generalRows_[i].input, r, 3);
  }
  grid->setRowStretch(r, 1);
  return page;
}

// The angle unit is one box shared by both pages; it moves to the page shown.
void TTrigonometricForm::PlaceAngleUnit(int page) {
  if (page < 0 || page > 1) return;
  angleUnit_->setParent(pages_->widget(page));
  unitPlace_[page]->addWidget(angleUnit_);
  angleUnit_->show();
}

void TTrigonometricForm::RestoreSettings() {
  auto index = [this](const settings::IntSetting& key, std::size_t count) {
    return ClampedIndex(ctx_.store ? settings::Read(*ctx_.store, key) : key.def,
                        static_cast<int>(count), key.def);
  };
  pages_->setCurrentIndex(index(settings::kTrigPage, 2));
  angleUnit_->setCurrentIndex(index(settings::kTrigAngleUnit, 4));
  for (int i = 0; i < 2; ++i)
    rightCombos_[i]->setCurrentIndex(
        index(settings::kTrigRightSides[i], kRightTriangleItems.size()));
  for (int i = 0; i < 3; ++i)
    generalCombos_[i]->setCurrentIndex(
        index(settings::kTrigAngles[i], kGeneralTriangleItems.size()));
}

void TTrigonometricForm::SaveSettings() {
  if (!ctx_.store) return;
  IniStore& s = *ctx_.store;
  settings::Write(s, settings::kTrigAngleUnit, angleUnit_->currentIndex());
  for (int i = 0; i < 2; ++i)
    settings::Write(s, settings::kTrigRightSides[i], rightCombos_[i]->currentIndex());
  for (int i = 0; i < 3; ++i)
    settings::Write(s, settings::kTrigAngles[i], generalCombos_[i]->currentIndex());
  settings::Write(s, settings::kTrigPage, pages_->currentIndex());
}

void TTrigonometricForm::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    closing_ = true;
    SaveSettings();
    if (ctx_.store) SaveWindowPlace(*ctx_.store, *this, kPlaceName);
    emit windowClosed();
  }
  event->accept();
}

void TTrigonometricForm::RightAngleValueChange() {
  std::array<TTriangleGiven, 2> given;
  for (int i = 0; i < 2; ++i)
    given[i] = {rightCombos_[i]->currentIndex(), rightEdits_[i]->text().toStdString()};
  const NumberLocale loc = ctx_.calc ? ctx_.calc->Locale() : NumberLocale{};
  const TTrianglePage page = SolveRightTriangle(given, angleUnit_->currentIndex(), loc);
  ShowPage(page, rightRows_);
}

void TTrigonometricForm::AngleValueChange() {
  std::array<TTriangleGiven, 3> given;
  for (int i = 0; i < 3; ++i)
    given[i] = {generalCombos_[i]->currentIndex(), generalEdits_[i]->text().toStdString()};
  const NumberLocale loc = ctx_.calc ? ctx_.calc->Locale() : NumberLocale{};
  generalPage_.beeped = false;
  SolveGeneralTriangle(generalPage_, given, angleUnit_->currentIndex(), loc);
  ShowPage(generalPage_, generalRows_);
}

void TTrigonometricForm::ShowPage(const TTrianglePage& page, std::array<TResultRow, 4>& rows) {
  for (int i = 0; i < 3; ++i) {
    rows[i].label->setText(Shown(page.rows[i].label.c_str()));
    rows[i].panel->setText(ToQString(page.rows[i].value));
    rows[i].copy->setEnabled(page.rows[i].Enabled());
    rows[i].input->setEnabled(page.rows[i].Enabled());
  }
  rows[3].panel->setText(ToQString(page.area));
  rows[3].copy->setEnabled(page.AreaEnabled());
  rows[3].input->setEnabled(page.AreaEnabled());
  if (page.beeped && ctx_.beep) ctx_.beep();
}

void TTrigonometricForm::Copy(const QLineEdit* panel) {
  QGuiApplication::clipboard()->setText(panel->text());
}

void TTrigonometricForm::Input(const QLineEdit* panel) {
  if (!ctx_.calc) return;
  const auto v = TriangleResultValue(panel->text().toStdString(), ctx_.calc->Locale());
  if (!v) return;
  ctx_.calc->InpValue(*v);
  if (ctx_.afterValueSent) ctx_.afterValueSent();
}

}  // namespace kobarin
