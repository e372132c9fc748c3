#include "Option.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "Colors.h"
#include "DentakuDisplay.h"
#include "IniStore.h"
#include "KeyMap.h"
#include "NumberFormat.h"
#include "NumberPicture.h"
#include "OptionCore.h"

#ifndef KOBARIN_VERSION
#define KOBARIN_VERSION "0.0.0"
#endif

namespace kobarin {

namespace {

// The project's one public address; its issue tracker lies beneath it.
const char* const kHomePage = "https://github.com/kobarin-calc/kobarin";

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.toStdString();
}

const QColor kSkinPanelColor(196, 203, 222);

// Each colour's name as the user reads it, by its stored name.
struct ColorLabel {
  const char* name;
  const char* label;
};
constexpr ColorLabel kColorLabels[] = {
    {"clBlack", QT_TRANSLATE_NOOP("kobarin::TColorBox", "黒")},
    {"clMaroon", QT_TRANSLATE_NOOP("kobarin::TColorBox", "茶")},
    {"clGreen", QT_TRANSLATE_NOOP("kobarin::TColorBox", "緑")},
    {"clOlive", QT_TRANSLATE_NOOP("kobarin::TColorBox", "オリーブ")},
    {"clNavy", QT_TRANSLATE_NOOP("kobarin::TColorBox", "紺")},
    {"clPurple", QT_TRANSLATE_NOOP("kobarin::TColorBox", "紫")},
    {"clTeal", QT_TRANSLATE_NOOP("kobarin::TColorBox", "青緑")},
    {"clGray", QT_TRANSLATE_NOOP("kobarin::TColorBox", "灰色")},
    {"clSilver", QT_TRANSLATE_NOOP("kobarin::TColorBox", "銀色")},
    {"clRed", QT_TRANSLATE_NOOP("kobarin::TColorBox", "赤")},
    {"clLime", QT_TRANSLATE_NOOP("kobarin::TColorBox", "黄緑")},
    {"clYellow", QT_TRANSLATE_NOOP("kobarin::TColorBox", "黄")},
    {"clBlue", QT_TRANSLATE_NOOP("kobarin::TColorBox", "青")},
    {"clFuchsia", QT_TRANSLATE_NOOP("kobarin::TColorBox", "赤紫")},
    {"clAqua", QT_TRANSLATE_NOOP("kobarin::TColorBox", "水色")},
    {"clWhite", QT_TRANSLATE_NOOP("kobarin::TColorBox", "白")},
    {"clMoneyGreen", QT_TRANSLATE_NOOP("kobarin::TColorBox", "薄緑")},
    {"clSkyBlue", QT_TRANSLATE_NOOP("kobarin::TColorBox", "空色")},
    {"clCream", QT_TRANSLATE_NOOP("kobarin::TColorBox", "クリーム")},
    {"clMedGray", QT_TRANSLATE_NOOP("kobarin::TColorBox", "中間の灰色")},
    {"clWindow", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ウインドウの背景")},
    {"clWindowText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ウインドウの文字")},
    {"clBtnFace", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ボタンの表面")},
    {"clBtnText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ボタンの文字")},
    {"clBtnShadow", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ボタンの影")},
    {"clBtnHighlight", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ボタンの光沢")},
    {"clHighlight", QT_TRANSLATE_NOOP("kobarin::TColorBox", "選択範囲の背景")},
    {"clHighlightText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "選択範囲の文字")},
    {"clGrayText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "無効な文字")},
    {"clInfoBk", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ヒントの背景")},
    {"clInfoText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "ヒントの文字")},
    {"clMenu", QT_TRANSLATE_NOOP("kobarin::TColorBox", "メニューの背景")},
    {"clMenuText", QT_TRANSLATE_NOOP("kobarin::TColorBox", "メニューの文字")},
};

QString ColorLabelOf(const char* name) {
  for (const auto& l : kColorLabels)
    if (std::string_view(l.name) == name)
      return QCoreApplication::translate("kobarin::TColorBox", l.label);
  return QString::fromLatin1(name);
}

constexpr int kCustomRole = Qt::UserRole + 1;  // marks the "カスタム..." entry

QSpinBox* SpinBox(int min, int max, int width) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setAlignment(Qt::AlignRight);
  s->setMinimumWidth(width);
  return s;
}

QCheckBox* Check(const QString& caption, const char* name, const QString& hint = {}) {
  auto* c = new QCheckBox(caption);
  c->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) c->setToolTip(hint);
  return c;
}

QComboBox* FontNameBox(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumContentsLength(18);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMaxVisibleItems(20);
  return box;
}

void SelectFontName(QComboBox* box, const std::string& name) {
  box->setCurrentIndex(box->findText(Q(name), Qt::MatchFixedString));
}

std::string FontNameOf(const QComboBox* box) {
  return box->currentIndex() >= 0 ? S(box->currentText()) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    layout->addWidget(b);
  }
  layout->addStretch();
  connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    group_->button(index)->setChecked(true);
    return;
  }
  // An exclusive group will not let its last checked button go.
  group_->setExclusive(false);
  if (QAbstractButton* b = group_->checkedButton()) b->setChecked(false);
  group_->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const {
  return static_cast<QRadioButton*>(group_->button(index));
}

int TRadioGroup::Count() const {
  return static_cast<int>(group_->buttons().size());
}

// ---------------------------------------------------------------------------------

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
  setMaxVisibleItems(20);
  for (const NamedColor& c : ColorNames()) addItem(ColorLabelOf(c.name), c.value);
  addItem(tr("カスタム..."));
  setItemData(count() - 1, true, kCustomRole);
  RefreshSwatches();
  last_ = Selected();
  connect(this, qOverload<int>(&QComboBox::activated), this, &TColorBox::Activated);
}

int TColorBox::CustomIndex() const {
  return count() - 1;
}

std::int32_t TColorBox::Selected() const {
  int i = currentIndex();
  if (i < 0 || i == CustomIndex()) return last_;
  return itemData(i).toInt();
}

void TColorBox::SetSelected(std::int32_t value) {
  const int named = static_cast<int>(ColorNames().size());
  int i = 0;
  while (i < named && itemData(i).toInt() != value) ++i;
  if (i == named) {
    // A colour without a name gets an entry of its own, just above "カスタム...".
    if (CustomIndex() == named) insertItem(named, QString());
    setItemData(named, value);
    setItemText(named, ColorFromInt(value, palette()).name().toUpper());
    RefreshSwatches();
  }
  last_ = value;
  setCurrentIndex(i);
}

void TColorBox::Activated(int index) {
  if (index != CustomIndex()) {
    last_ = itemData(index).toInt();
    return;
  }
  QColor start = ColorFromInt(last_, palette());
  QColor chosen = QColorDialog::getColor(start, this, tr("色の選択"));
  SetSelected(chosen.isValid() ? ColorToInt(chosen) : last_);
}

void TColorBox::RefreshSwatches() {
  const int h = std::max(10, fontMetrics().height() - 4);
  setIconSize(QSize(h * 3 / 2, h));
  for (int i = 0; i < CustomIndex(); ++i) {
    QPixmap swatch(h * 3 / 2, h);
    swatch.fill(ColorFromInt(itemData(i).toInt(), palette()));
    QPainter p(&swatch);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setItemIcon(i, QIcon(swatch));
  }
}

void TColorBox::changeEvent(QEvent* e) {
  QComboBox::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange) RefreshSwatches();
}

// ---------------------------------------------------------------------------------

TGlobalHotKeyEdit::TGlobalHotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SetHotKey(0);
}

void TGlobalHotKeyEdit::SetHotKey(ShortCut sc) {
  hotKey_ = sc;
  setText(sc ? Q(ShortCutToText(sc, IsJapaneseKeyboard())) : tr("なし"));
}

bool TGlobalHotKeyEdit::event(QEvent* e) {
  // Keys that would be shortcuts or mnemonics elsewhere belong to this box.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool plain = !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const int k = ke->key();
    if (!(plain && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter))) {
      e->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TGlobalHotKeyEdit::ShowModifiers(Qt::KeyboardModifiers m) {
  QString t;
  if (m & Qt::ShiftModifier) t += QStringLiteral("Shift+");
  if (m & Qt::ControlModifier) t += QStringLiteral("Ctrl+");
  if (m & Qt::AltModifier) t += QStringLiteral("Alt+");
  setText(t.isEmpty() ? (hotKey_ ? Q(ShortCutToText(hotKey_, IsJapaneseKeyboard())) : tr("なし"))
                      : t);
}

void TGlobalHotKeyEdit::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers();
  const bool plain = !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const int key = e->key();
  // The dialog keeps Esc and Enter, so a hot key box does not trap the user.
  if (plain && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    e->ignore();
    return;
  }
  if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
    SetHotKey(0);
    return;
  }
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
      ShowModifiers(m);
      return;
    default:
      break;
  }
  KeyModifiers mods{bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier),
                    bool(m & Qt::AltModifier), bool(m & Qt::KeypadModifier)};
  ShortCut sc = HotKeyFromPress(KeyEventToShortCut(key, mods, IsJapaneseKeyboard()));
  if (sc != 0) SetHotKey(sc);
  e->accept();
}

void TGlobalHotKeyEdit::keyReleaseEvent(QKeyEvent* e) {
  ShowModifiers(e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
  e->accept();
}

void TGlobalHotKeyEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  emit entered();
}

void TGlobalHotKeyEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  SetHotKey(hotKey_);
  emit exited();
}

// ---------------------------------------------------------------------------------

TSkinPreviewImage::TSkinPreviewImage(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSkinPreviewImage::SetImage(const QImage& image) {
  image_ = image;
  update();
}

void TSkinPreviewImage::SetMessage(const QString& text) {
  message_ = text;
  update();
}

void TSkinPreviewImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) {
    QSize size = image_.size();
    if (size.width() > width() || size.height() > height()) {
      // Shrunk to fit, the proportions kept.
      const double k = std::min(double(width()) / size.width(), double(height()) / size.height());
      size = QSize(std::max(1, int(size.width() * k)), std::max(1, int(size.height() * k)));
    }
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image_);
  }
  if (!message_.isEmpty()) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
  }
}

// ---------------------------------------------------------------------------------

TOptionForm::TOptionForm(const TOptionHost& host, QWidget* parent)
    : QDialog(parent ? parent : (host.ctx ? host.ctx->owner : nullptr)), host_(host) {
  store_ = host_.ctx ? host_.ctx->store : nullptr;
  setObjectName(QStringLiteral("OptionForm"));
  setWindowTitle(tr("オプション"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  FormCreate();

  PageControl = new QTabWidget;
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->tabBar()->setAttribute(Qt::WA_Hover);
  PageControl->addTab(ViewTabSheet = BuildViewPage(), tr("表示"));
  PageControl->addTab(FontTabSheet = BuildFontPage(), tr("フォントとVCLStyle"));
  PageControl->addTab(SkinTabSheet = BuildSkinPage(), tr("スキン"));
  PageControl->addTab(CalcTabSheet = BuildCalcPage(), tr("計算方法"));
  PageControl->addTab(OtherTabSheet = BuildOtherPage(), tr("その他"));
  PageControl->addTab(PRTabSheet = BuildPRPage(), tr("[PR]"));
  ViewTabSheet->setObjectName(QStringLiteral("ViewTabSheet"));
  FontTabSheet->setObjectName(QStringLiteral("FontTabSheet"));
  SkinTabSheet->setObjectName(QStringLiteral("SkinTabSheet"));
  CalcTabSheet->setObjectName(QStringLiteral("CalcTabSheet"));
  OtherTabSheet->setObjectName(QStringLiteral("OtherTabSheet"));
  PRTabSheet->setObjectName(QStringLiteral("PRTabSheet"));

  OKButton = new QPushButton(tr("OK"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(tr("キャンセル"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(OKButton, &QPushButton::clicked, this, &TOptionForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);

  designSize_ = sizeHint();
  setFixedSize(designSize_);
}

void TOptionForm::FormCreate() {
  if (host_.ctx) setFont(ScaledFont(*host_.ctx, font()));
}

QWidget* TOptionForm::BuildViewPage() {
  auto* page = new QWidget;
  NoTitleBarCheckBox = Check(tr("タイトルバーの非表示(&T)"), "NoTitleBarCheckBox",
                             tr("数値部分のダブルクリックでも切り替えられます。"));
  TaskTrayCheckBox = Check(tr("常駐する[再起動後に有効](&I)"), "TaskTrayCheckBox",
                           tr("タスクトレイにアイコンが入ります。(要再起動)"));
  AlwaysOnTopCheckBox = Check(tr("常に手前に表示(&A)"), "AlwaysOnTopCheckBox");
  ShowTaxButtonCheckBox = Check(tr("税ボタン等の表示(&B)"), "ShowTaxButtonCheckBox");
  NoMouseCursorCheckBox = Check(tr("キー入力でマウス非表示(&M)"), "NoMouseCursorCheckBox",
                                tr("キー入力したとき一時的にマウスカーソルを消します。"));
  AlphaBlendCheckBox = Check(tr("非アクティブ時に透過(&A)"), "AlphaBlendCheckBox",
                             tr("使用しないとき半透明になります。"));

  AlphaBlendValueLabeledEdit = AlphaBlendValueUpDown = SpinBox(10, 100, 64);
  AlphaBlendValueLabeledEdit->setObjectName(QStringLiteral("AlphaBlendValueLabeledEdit"));
  AlphaBlendValueLabeledEdit->setSuffix(QStringLiteral(" %"));
  AlphaBlendValueLabeledEdit->setToolTip(tr("半透明の割合を指定します。"));
  auto* alphaLabel = new QLabel(tr("可視率(&T)："));
  alphaLabel->setObjectName(QStringLiteral("AlphaBlendValueLabel"));
  alphaLabel->setBuddy(AlphaBlendValueLabeledEdit);
  alphaLabel->setToolTip(AlphaBlendValueLabeledEdit->toolTip());

  // Below 10 percent the other windows would be too small to use.
  ScaleByLabeledEdit = ScaleByUpDown = SpinBox(10, 1000, 72);
  ScaleByLabeledEdit->setObjectName(QStringLiteral("ScaleByLabeledEdit"));
  auto* scaleLabel = new QLabel(tr("メイン以外のウインドウのサイズ(%):"));
  scaleLabel->setBuddy(ScaleByLabeledEdit);

  CalculatorStyleRadioGroup = new TRadioGroup(
      tr("電卓スタイル"), {tr("ボタンなし 9桁(&9)"), tr("ボタンなし 15桁(&5)"),
                           tr("普通ボタン付(&U)"), tr("関数ボタン付(&F)"), tr("スキンを使用(&S)")});
  CalculatorStyleRadioGroup->setObjectName(QStringLiteral("CalculatorStyleRadioGroup"));
  SeparatorRadioGroup = new TRadioGroup(
      tr("桁区切り"), {tr("区切りなし(&N)"), tr("3桁区切り(&3)"), tr("万億兆で4桁区切り(&4)")});
  SeparatorRadioGroup->setObjectName(QStringLiteral("SeparatorRadioGroup"));

  auto* left = new QVBoxLayout;
  for (QCheckBox* c : {NoTitleBarCheckBox, TaskTrayCheckBox, AlwaysOnTopCheckBox,
                       ShowTaxButtonCheckBox, NoMouseCursorCheckBox, AlphaBlendCheckBox})
    left->addWidget(c);
  auto* alphaRow = new QHBoxLayout;
  alphaRow->addSpacing(20);
  alphaRow->addWidget(alphaLabel);
  alphaRow->addWidget(AlphaBlendValueLabeledEdit);
  alphaRow->addStretch();
  left->addLayout(alphaRow);
  left->addSpacing(8);
  left->addWidget(scaleLabel);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addSpacing(20);
  scaleRow->addWidget(ScaleByLabeledEdit);
  scaleRow->addStretch();
  left->addLayout(scaleRow);
  left->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(CalculatorStyleRadioGroup);
  right->addWidget(SeparatorRadioGroup);
  right->addStretch();

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  connect(AlphaBlendCheckBox, &QCheckBox::toggled, this, &TOptionForm::AlphaBlendCheckBoxClick);
  connect(CalculatorStyleRadioGroup, &TRadioGroup::Click, this,
          &TOptionForm::CalculatorStyleRadioGroupClick);
  return page;
}

QWidget* TOptionForm::BuildFontPage() {
  auto* page = new QWidget;
  auto boldBox = [this](const char* name) { return Check(tr("太字"), name); };
  auto italicBox = [this](const char* name) { return Check(tr("傾体"), name); };
  auto colorBox = [](const char* name) {
    auto* b = new TColorBox;
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };

  // "数値"
  auto* valuePage = new QWidget;
  ValueFontNameComboBox = FontNameBox("ValueFontNameComboBox");
  ValueFontSizeEdit = ValueFontSizeUpDown = SpinBox(4, 100, 64);
  ValueFontSizeEdit->setObjectName(QStringLiteral("ValueFontSizeEdit"));
  ValueFontColorBox = colorBox("ValueFontColorBox");
  ValueBackColorBox = colorBox("ValueBackColorBox");
  ValueFontBoldCheckBox = boldBox("ValueFontBoldCheckBox");
  ValueFontItalicCheckBox = italicBox("ValueFontItalicCheckBox");
  {
    auto* g = new QGridLayout(valuePage);
    g->addWidget(new QLabel(tr("名前：")), 0, 0);
    g->addWidget(ValueFontNameComboBox, 0, 1, 1, 2);
    g->addWidget(new QLabel(tr("サイズ：")), 1, 0);
    g->addWidget(ValueFontSizeEdit, 1, 1);
    g->addWidget(new QLabel(tr("(ウインドウ全体の大きさが変わります)")), 1, 2);
    g->addWidget(new QLabel(tr("文字色：")), 2, 0);
    g->addWidget(ValueFontColorBox, 2, 1, 1, 2);
    g->addWidget(new QLabel(tr("背景色：")), 3, 0);
    g->addWidget(ValueBackColorBox, 3, 1, 1, 2);
    auto* styles = new QHBoxLayout;
    styles->addWidget(ValueFontBoldCheckBox);
    styles->addWidget(ValueFontItalicCheckBox);
    styles->addStretch();
    g->addLayout(styles, 4, 1, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
  }

  // "ボタン"
  auto* buttonPage = new QWidget;
  ButtonFontNameComboBox = FontNameBox("ButtonFontNameComboBox");
  ButtonFontBoldCheckBox = boldBox("ButtonFontBoldCheckBox");
  ButtonFontItalicCheckBox = italicBox("ButtonFontItalicCheckBox");
  {
    auto* g = new QGridLayout(buttonPage);
    g->addWidget(new QLabel(tr("名前：")), 0, 0);
    g->addWidget(ButtonFontNameComboBox, 0, 1);
    auto* styles = new QHBoxLayout;
    styles->addWidget(ButtonFontBoldCheckBox);
    styles->addWidget(ButtonFontItalicCheckBox);
    styles->addStretch();
    g->addLayout(styles, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
  }

  // "数式"
  auto* formulaPage = new QWidget;
  FormulaFontNameComboBox = FontNameBox("FormulaFontNameComboBox");
  FormulaFontSizeEdit = FormulaFontSizeUpDown = SpinBox(0, 100, 64);
  FormulaFontSizeEdit->setObjectName(QStringLiteral("FormulaFontSizeEdit"));
  FormulaFont_ValueColorBox = colorBox("FormulaFont_ValueColorBox");
  FormulaFont_ValueBoldCheckBox = boldBox("FormulaFont_ValueBoldCheckBox");
  FormulaFont_ValueItalicCheckBox = italicBox("FormulaFont_ValueItalicCheckBox");
  FormulaFont_FunctionColorBox = colorBox("FormulaFont_FunctionColorBox");
  FormulaFont_FunctionBoldCheckBox = boldBox("FormulaFont_FunctionBoldCheckBox");
  FormulaFont_FunctionItalicCheckBox = italicBox("FormulaFont_FunctionItalicCheckBox");
  FormulaFont_CalcColorBox = colorBox("FormulaFont_CalcColorBox");
  FormulaFont_CalcBoldCheckBox = boldBox("FormulaFont_CalcBoldCheckBox");
  FormulaFont_CalcItalicCheckBox = italicBox("FormulaFont_CalcItalicCheckBox");
  FormulaBackColorBox = colorBox("FormulaBackColorBox");
  {
    auto* g = new QGridLayout(formulaPage);
    g->addWidget(new QLabel(tr("名前：")), 0, 0);
    g->addWidget(FormulaFontNameComboBox, 0, 1, 1, 3);
    g->addWidget(new QLabel(tr("サイズ：")), 1, 0);
    g->addWidget(FormulaFontSizeEdit, 1, 1, Qt::AlignLeft);
    const struct {
      QString caption;
      TColorBox* color;
      QCheckBox* bold;
      QCheckBox* italic;
    } rows[] = {
        {tr("数値："), FormulaFont_ValueColorBox, FormulaFont_ValueBoldCheckBox,
         FormulaFont_ValueItalicCheckBox},
        {tr("関数・括弧："), FormulaFont_FunctionColorBox, FormulaFont_FunctionBoldCheckBox,
         FormulaFont_FunctionItalicCheckBox},
        {tr("演算子："), FormulaFont_CalcColorBox, FormulaFont_CalcBoldCheckBox,
         FormulaFont_CalcItalicCheckBox},
    };
    int r = 2;
    for (const auto& row : rows) {
      g->addWidget(new QLabel(row.caption), r, 0);
      g->addWidget(row.color, r, 1);
      g->addWidget(row.bold, r, 2);
      g->addWidget(row.italic, r, 3);
      ++r;
    }
    g->addWidget(new QLabel(tr("背景色：")), r, 0);
    g->addWidget(FormulaBackColorBox, r, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(r + 1, 1);
  }

  // "VCLStyle"
  auto* stylePage = new QWidget;
  VCLStyleListBox = new QListWidget;
  VCLStyleListBox->setObjectName(QStringLiteral("VCLStyleListBox"));
  VCLStyleListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  {
    auto* l = new QHBoxLayout(stylePage);
    l->addWidget(VCLStyleListBox, 1);
    auto* note = new QLabel(tr("背景色など色設定はVCLStyleが優先します。") + QLatin1Char('\n') +
                            tr("適用は再起動後です。"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->addWidget(note, 1);
  }
  connect(VCLStyleListBox, &QListWidget::currentRowChanged, this,
          &TOptionForm::VCLStyleListBoxClick);

  FontPages = new QStackedWidget;
  FontPages->setObjectName(QStringLiteral("FontPages"));
  auto* switches = new QHBoxLayout;
  auto* group = new QButtonGroup(page);
  const struct {
    QString caption;
    QWidget* page;
    const char* name;
  } subPages[] = {
      {tr("数値(&V)"), valuePage, "ValueFontButton"},
      {tr("ボタン(&B)"), buttonPage, "ButtonFontButton"},
      {tr("数式(&F)"), formulaPage, "FormulaFontButton"},
      {tr("V&CLStyle"), stylePage, "VCLStyleButton"},
  };
  for (const auto& sub : subPages) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(sub.name));
    b->setText(sub.caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    int index = FontPages->addWidget(sub.page);
    group->addButton(b, index);
    switches->addWidget(b);
  }
  switches->addStretch();
  group->button(0)->setChecked(true);
  connect(group, &QButtonGroup::idClicked, FontPages, &QStackedWidget::setCurrentIndex);
  connect(FontPages, &QStackedWidget::currentChanged, group, [group](int index) {
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
  });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(switches);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  layout->addWidget(FontPages, 1);
  return page;
}

QWidget* TOptionForm::BuildSkinPage() {
  auto* page = new QWidget;
  SkinDirButton = new QPushButton(tr("スキンの選択(&S)..."));
  SkinDirButton->setObjectName(QStringLiteral("SkinDirButton"));
  connect(SkinDirButton, &QPushButton::clicked, this, &TOptionForm::SkinDirButtonClick);

  auto* panel = new QFrame;
  SkinPreViewPanel = panel;
  panel->setObjectName(QStringLiteral("SkinPreViewPanel"));
  panel->setFrameShape(QFrame::Box);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, kSkinPanelColor);
  pal.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(pal);
  SkinPreImage = new TSkinPreviewImage;
  SkinPreImage->setObjectName(QStringLiteral("SkinPreImage"));
  SkinCopyrightPanel = new QLabel(QStringLiteral("Copyright:"));
  SkinCopyrightPanel->setObjectName(QStringLiteral("SkinCopyrightPanel"));
  SkinCopyrightPanel->setTextFormat(Qt::PlainText);
  SkinCopyrightPanel->setWordWrap(true);
  SkinCopyrightPanel->setAlignment(Qt::AlignCenter);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(SkinPreImage, 1);
  panelLayout->addWidget(SkinCopyrightPanel);

  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(SkinDirButton);
  top->addStretch();
  layout->addLayout(top);
  layout->addWidget(panel, 1);
  return page;
}

QWidget* TOptionForm::BuildCalcPage() {
  auto* page = new QWidget;
  RoundToRangeGroupBox = new QGroupBox(tr("端数処理"));
  RoundToRangeGroupBox->setObjectName(QStringLiteral("RoundToRangeGroupBox"));
  RoundToRangeGroupBox->setToolTip(tr("ラウンドセレクタ・小数点セレクタに相当します。"));
  RoundFCheckBox = Check(tr("&F (表示できる桁いっぱい)"), "RoundFCheckBox");
  RoundFCheckBox->setChecked(true);
  RoundToRangeLabel1 = new QLabel(tr("小数第"));
  RoundToRangeLabel1->setObjectName(QStringLiteral("RoundToRangeLabel1"));
  RoundToRangeEdit = RoundToRangeUpDown = SpinBox(-14, 14, 56);
  RoundToRangeEdit->setObjectName(QStringLiteral("RoundToRangeEdit"));
  RoundToRangeLabel2 = new QLabel(tr("位に丸める"));
  RoundToRangeLabel2->setObjectName(QStringLiteral("RoundToRangeLabel2"));
  RoundModeLabel = new QLabel(tr("丸め方法："));
  RoundModeLabel->setObjectName(QStringLiteral("RoundModeLabel"));
  RoundModeComboBox = new QComboBox;
  RoundModeComboBox->setObjectName(QStringLiteral("RoundModeComboBox"));
  RoundModeComboBox->addItems({tr("切り捨て(Cut)"), tr("切り上げ(Up)"), tr("四捨五入(5/4)"),
                               tr("偶数丸め(JIS Z8401-1999)")});
  RoundModeLabel->setBuddy(RoundModeComboBox);
  {
    auto* g = new QGridLayout(RoundToRangeGroupBox);
    g->addWidget(RoundFCheckBox, 0, 0, 1, 4);
    auto* range = new QHBoxLayout;
    range->addWidget(RoundToRangeLabel1);
    range->addWidget(RoundToRangeEdit);
    range->addWidget(RoundToRangeLabel2);
    range->addStretch();
    g->addLayout(range, 1, 0, 1, 4);
    g->addWidget(RoundModeLabel, 2, 0);
    g->addWidget(RoundModeComboBox, 2, 1, 1, 3);
    g->setColumnStretch(3, 1);
  }

  SmallValueCheckBox = Check(tr("小さな値を扱う(&S)"), "SmallValueCheckBox",
                             tr("表示桁より小さな値を指数形式で扱えるようになります。"));

  TaxRatesLabel = new QLabel(tr("消費税率(&T)："));
  TaxRatesLabel->setObjectName(QStringLiteral("TaxRatesLabel"));
  TaxRatesLabeledEdit = new QLineEdit;
  TaxRatesLabeledEdit->setObjectName(QStringLiteral("TaxRatesLabeledEdit"));
  TaxRatesLabel->setBuddy(TaxRatesLabeledEdit);
  TaxRates2Label = new QLabel(tr("消費税率2(&U)："));
  TaxRates2Label->setObjectName(QStringLiteral("TaxRates2Label"));
  TaxRates2LabeledEdit = new QLineEdit;
  TaxRates2LabeledEdit->setObjectName(QStringLiteral("TaxRates2LabeledEdit"));
  TaxRates2Label->setBuddy(TaxRates2LabeledEdit);
  auto* taxes = new QGridLayout;
  taxes->addWidget(TaxRatesLabel, 0, 0);
  taxes->addWidget(TaxRatesLabeledEdit, 0, 1);
  taxes->addWidget(TaxRates2Label, 1, 0);
  taxes->addWidget(TaxRates2LabeledEdit, 1, 1);

  AngleUnitRadioGroup = new TRadioGroup(
      tr("三角関数の角度単位"),
      {tr("C&ycle(サイクル)"), tr("&Deg(度)"), tr("&Grad（グラード)"), tr("&Rad(ラジアン)")});
  AngleUnitRadioGroup->setObjectName(QStringLiteral("AngleUnitRadioGroup"));
  CalcOrderRadioGroup = new TRadioGroup(
      tr("入力方式"), {tr("普通電卓(&C)"), tr("標準関数電卓(&I)"), tr("数式表示(&F)")});
  CalcOrderRadioGroup->setObjectName(QStringLiteral("CalcOrderRadioGroup"));
  CalcOrderRadioGroup->setToolTip(tr("スキン使用時、[数式表示]は無効です。"));

  auto* left = new QVBoxLayout;
  left->addWidget(RoundToRangeGroupBox);
  left->addWidget(SmallValueCheckBox);
  left->addSpacing(8);
  left->addLayout(taxes);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(AngleUnitRadioGroup);
  right->addWidget(CalcOrderRadioGroup);
  right->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  connect(RoundFCheckBox, &QCheckBox::toggled, this, &TOptionForm::RoundFCheckBoxClick);
  connect(SmallValueCheckBox, &QCheckBox::toggled, this, &TOptionForm::SmallValueCheckBoxClick);
  return page;
}

QWidget* TOptionForm::BuildOtherPage() {
  auto* page = new QWidget;
  NumLockOnCheckBox = Check(tr("NumLockをOnにする(&N)"), "NumLockOnCheckBox",
                            tr("アクティブ時にNumLockをOnにします"));
  DeterrenceDoubleAPCheckBox = Check(tr("二重起動を禁止する(&D)"), "DeterrenceDoubleAPCheckBox",
                                     tr("Kobarin電卓を複数起動させません"));
  SavingMemoryCheckBox = Check(tr("終了時のメモリを保存(&M)"), "SavingMemoryCheckBox");
  SnapCheckBox = Check(tr("画面端にくっつく(&S)"), "SnapCheckBox",
                       tr("メインと計算履歴ウインドウ同士もくっつきやすくなります"));
  StartUpCheckBox = Check(tr("スタートアップに登録(&U)"), "StartUpCheckBox");
  StartUpCheckBox->setEnabled(host_.autostartExists && host_.writeAutostart &&
                              host_.removeAutostart);

  const QString bringHint =
      tr("他のソフトを使用中にもこのショートカットで呼び出すことができます。"
         "すでにアクティブなときは最小化します。");
  TaskTrayLabel = new QLabel(tr("アクティブ化 ホットキー(&H)"));
  TaskTrayLabel->setObjectName(QStringLiteral("TaskTrayLabel"));
  TaskTrayLabel->setToolTip(bringHint);
  ActivateHotKey = new TGlobalHotKeyEdit;
  ActivateHotKey->setObjectName(QStringLiteral("ActivateHotKey"));
  ActivateHotKey->setToolTip(bringHint);
  TaskTrayLabel->setBuddy(ActivateHotKey);

  SendKeyGroupBox = new QGroupBox(tr("他アプリへ直接入力"));
  SendKeyGroupBox->setObjectName(QStringLiteral("SendKeyGroupBox"));
  SendKeyGroupBox->setToolTip(tr("このショートカット一発でコピペします"));
  SendKeyHotKey = new TGlobalHotKeyEdit;
  SendKeyHotKey->setObjectName(QStringLiteral("SendKeyHotKey"));
  ViaClipoardCheckBox = Check(tr("クリップボード経由(&B)"), "ViaClipoardCheckBox");
  ViaClipoardCheckBox->setChecked(true);
  {
    auto* l = new QVBoxLayout(SendKeyGroupBox);
    l->addWidget(SendKeyHotKey);
    l->addWidget(ViaClipoardCheckBox);
  }

  CopyFormatGroupBox = new QGroupBox(tr("コピー時の書式"));
  CopyFormatGroupBox->setObjectName(QStringLiteral("CopyFormatGroupBox"));
  CopyFormatGroupBox->setToolTip(tr("クリップボードへコピーする際の書式を設定します"));
  CopyFormatVisibleRadioButton = new QRadioButton(tr("表示の通り(&V)"));
  CopyFormatVisibleRadioButton->setObjectName(QStringLiteral("CopyFormatVisibleRadioButton"));
  CopyFormatRadioCustomizeButton = new QRadioButton(tr("指定の書式(&A)"));
  CopyFormatRadioCustomizeButton->setObjectName(QStringLiteral("CopyFormatRadioCustomizeButton"));
  CopyFormatComboBox = new QComboBox;
  CopyFormatComboBox->setObjectName(QStringLiteral("CopyFormatComboBox"));
  CopyFormatComboBox->setEditable(true);
  CopyFormatComboBox->setInsertPolicy(QComboBox::NoInsert);
  CopyFormatComboBox->addItems(
      {QStringLiteral("0.###############"), QStringLiteral("0,.###############"),
       QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#.##"),
       QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00;(#,##0.00)"),
       QStringLiteral("#,##0.00;;Zero"), QStringLiteral("0.000E+00"), QStringLiteral("#.###E-0")});
  SumplePanel = new QLabel;
  SumplePanel->setObjectName(QStringLiteral("SumplePanel"));
  SumplePanel->setFrameShape(QFrame::StyledPanel);
  SumplePanel->setFrameShadow(QFrame::Sunken);
  SumplePanel->setTextFormat(Qt::PlainText);
  SumplePanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SumplePanel->setMinimumWidth(120);
  {
    auto* g = new QGridLayout(CopyFormatGroupBox);
    g->addWidget(CopyFormatVisibleRadioButton, 0, 0, 1, 2);
    g->addWidget(CopyFormatRadioCustomizeButton, 1, 0, 1, 2);
    g->addWidget(CopyFormatComboBox, 2, 0, 1, 2);
    g->addWidget(new QLabel(tr("サンプル:")), 3, 0);
    g->addWidget(SumplePanel, 3, 1);
    g->setColumnStretch(1, 1);
  }

  KeyCustomBitButton = new QPushButton(tr("キー カスタマイズ(&C)..."));
  KeyCustomBitButton->setObjectName(QStringLiteral("KeyCustomBitButton"));
  KeyCustomBitButton->setEnabled(static_cast<bool>(host_.openKeyCustom));

  auto* left = new QVBoxLayout;
  for (QCheckBox* c : {NumLockOnCheckBox, DeterrenceDoubleAPCheckBox, SavingMemoryCheckBox,
                       SnapCheckBox, StartUpCheckBox})
    left->addWidget(c);
  left->addSpacing(8);
  left->addWidget(TaskTrayLabel);
  left->addWidget(ActivateHotKey);
  left->addWidget(SendKeyGroupBox);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(CopyFormatGroupBox);
  right->addStretch();
  auto* keyRow = new QHBoxLayout;
  keyRow->addStretch();
  keyRow->addWidget(KeyCustomBitButton);
  right->addLayout(keyRow);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  for (TGlobalHotKeyEdit* h : {ActivateHotKey, SendKeyHotKey}) {
    connect(h, &TGlobalHotKeyEdit::entered, this, &TOptionForm::HotKeyEnter);
    connect(h, &TGlobalHotKeyEdit::exited, this, &TOptionForm::HotKeyExit);
  }
  connect(CopyFormatVisibleRadioButton, &QRadioButton::toggled, this,
          &TOptionForm::CopyFormatChange);
  connect(CopyFormatComboBox, &QComboBox::currentTextChanged, this, &TOptionForm::CopyFormatChange);
  connect(KeyCustomBitButton, &QPushButton::clicked, this, &TOptionForm::KeyCustomBitButtonClick);
  return page;
}

QWidget* TOptionForm::BuildPRPage() {
  auto* page = new QWidget;
  auto* icon = new QLabel;
  const QIcon appIcon =
      host_.ctx && host_.ctx->owner ? host_.ctx->owner->windowIcon() : QApplication::windowIcon();
  if (!appIcon.isNull()) icon->setPixmap(appIcon.pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  const QString home = QString::fromLatin1(kHomePage);
  const QString issues = home + QStringLiteral("/issues");
  auto* name = new QLabel(tr("Kobarin電卓"));
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(tr("バージョン %1").arg(QStringLiteral(KOBARIN_VERSION)));
  version->setObjectName(QStringLiteral("PRVersionLabel"));
  auto* text = new QLabel(tr("Kobarin電卓は、事務用電卓と同じ手順で使えるデスクトップ電卓です。"
                             "関数電卓と数式入力も備えています。") +
                          QStringLiteral("\n\n") +
                          tr("MIT ライセンスのもとで公開されているフリーソフトウェアです。") +
                          QStringLiteral("\n\n") + tr("ホームページ: %1").arg(home) +
                          QLatin1Char('\n') + tr("不具合の報告・ご要望: %1").arg(issues));
  text->setObjectName(QStringLiteral("PRTextLabel"));
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  HomePageButton = new QPushButton(tr("ホームページを開く(&W)"));
  HomePageButton->setObjectName(QStringLiteral("HomePageButton"));
  connect(HomePageButton, &QPushButton::clicked, this, &TOptionForm::HomePageButtonClick);

  auto* column = new QVBoxLayout;
  column->addWidget(name);
  column->addWidget(version);
  column->addSpacing(8);
  column->addWidget(text, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(HomePageButton);
  column->addLayout(buttonRow);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(icon);
  layout->addLayout(column, 1);
  return page;
}

// ---------------------------------------------------------------------------------

void TOptionForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormShow();
  QDialog::showEvent(e);
}

void TOptionForm::FormShow() {
  if (!host_.ctx || !host_.ctx->calc || !store_) return;
  TDentakuDisplay* calc = host_.ctx->calc;
  IniStore& s = *store_;
  const NumberLocale& loc = calc->Locale();
  placing_ = true;

  NoMouseCursorCheckBox->setEnabled(true);

  TaxRatesLabeledEdit->setText(Q(FloatToStr(calc->TaxRates, loc)));
  TaxRates2LabeledEdit->setText(Q(FloatToStr(calc->TaxRates2, loc)));
  SavingMemoryCheckBox->setChecked(s.ReadBool("Option", "SaveMemory", true));
  NumLockOnCheckBox->setChecked(s.ReadBool("Option", "NumLockOn", false));
  // The opacity the main window turns to when inactive; 1.0 while it is opaque, so
  // the window itself cannot tell it.
  AlphaBlendValueLabeledEdit->setValue(
      OpacityToPercent(std::clamp(s.ReadInteger("Option", "AlphaBlendValue", 128), 0, 255)));
  AngleUnitRadioGroup->SetItemIndex(static_cast<int>(calc->AngleUnit));
  if (s.ReadBool("Option", "CopyFormatVisible", false))
    CopyFormatVisibleRadioButton->setChecked(true);
  else
    CopyFormatRadioCustomizeButton->setChecked(true);
  CopyFormatComboBox->setEditText(Q(s.ReadString("Option", "CopyFormat", "0.###############")));
  CopyFormatChange();
  TaskTrayCheckBox->setChecked(s.ReadBool("Option", "TaskTray", false));
  ActivateHotKey->SetHotKey(
      static_cast<ShortCut>(s.ReadInteger("Option", "BringShortCut", 0) & 0xFFFF));
  SendKeyHotKey->SetHotKey(
      static_cast<ShortCut>(s.ReadInteger("Option", "SendKeyShortCut", 0) & 0xFFFF));
  ViaClipoardCheckBox->setChecked(s.ReadBool("Option", "ViaClipoard", true));
  StartUpCheckBox->setChecked(StartUpCheckBox->isEnabled() && host_.autostartExists());
  DeterrenceDoubleAPCheckBox->setChecked(s.ReadBool("Option", "DeterrenceDoubleAP", false));
  // Without a stored mode the calculator rounds by its own; showing another one
  // here would change it at OK behind the user's back.
  RoundModeComboBox->setCurrentIndex(
      std::clamp(s.ReadInteger("Option", "RoundMode", static_cast<int>(calc->RoundMode)), 0, 3));
  RoundToRangeEdit->setValue(s.ReadInteger("Option", "RoundToRange", 2));

  RoundFCheckBoxClick();
  RoundFCheckBox->setChecked(s.ReadBool("Option", "RoundF", true));
  RoundFCheckBoxClick();
  calc->RoundF = RoundFCheckBox->isChecked();

  QStringList families = QFontDatabase::families();
  std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  families.removeDuplicates();
  for (QComboBox* box : {ValueFontNameComboBox, ButtonFontNameComboBox, FormulaFontNameComboBox}) {
    box->clear();
    box->addItems(families);
  }
  SelectFontName(ValueFontNameComboBox, s.ReadString("Font", "Font_FontName", "Tahoma"));
  ValueFontSizeEdit->setValue(s.ReadInteger("Font", "Font_FontSize", 12));
  std::int32_t textColor = clWindowText;
  if (!ColorValueFromText(s.ReadString("Font", "Font_FontColor", "clWindowText"), textColor))
    textColor = clWindowText;
  ValueFontColorBox->SetSelected(textColor);
  ValueBackColorBox->SetSelected(s.ReadInteger("Option", "DentakuDisplayColor", clWindow));
  const int valueStyle = s.ReadInteger("Font", "Font_FontStyle", 0);
  ValueFontBoldCheckBox->setChecked(FontStyleBold(valueStyle));
  ValueFontItalicCheckBox->setChecked(FontStyleItalic(valueStyle));
  const QString ownFont = host_.ctx->owner ? host_.ctx->owner->font().family() : font().family();
  SelectFontName(ButtonFontNameComboBox, s.ReadString("Font", "BtnFont_FontName", S(ownFont)));
  const int buttonStyle = s.ReadInteger("Font", "BtnFont_FontStyle", 0);
  ButtonFontBoldCheckBox->setChecked(FontStyleBold(buttonStyle));
  ButtonFontItalicCheckBox->setChecked(FontStyleItalic(buttonStyle));
  SelectFontName(FormulaFontNameComboBox, s.ReadString("Font", "FormulaFont_FontName", "Arial"));
  FormulaFontSizeEdit->setValue(s.ReadInteger("Font", "FormulaFont_FontSize", 9));
  const struct {
    TColorBox* color;
    QCheckBox* bold;
    QCheckBox* italic;
    const char* colorKey;
    std::int32_t colorDefault;
    const char* styleKey;
    int styleDefault;
  } formulaRows[] = {
      {FormulaFont_ValueColorBox, FormulaFont_ValueBoldCheckBox, FormulaFont_ValueItalicCheckBox,
       "FormulaFont_ValueColor", clWindowText, "FormulaFont_ValueStyle", 0},
      {FormulaFont_FunctionColorBox, FormulaFont_FunctionBoldCheckBox,
       FormulaFont_FunctionItalicCheckBox, "FormulaFont_FunctionColor", 16711680,
       "FormulaFont_FunctionStyle", 0},
      // Operators are drawn bold when nothing is stored; the box says so.
      {FormulaFont_CalcColorBox, FormulaFont_CalcBoldCheckBox, FormulaFont_CalcItalicCheckBox,
       "FormulaFont_CalcColor", 255, "FormulaFont_CalcStyle", 1},
  };
  for (const auto& row : formulaRows) {
    row.color->SetSelected(s.ReadInteger("Font", row.colorKey, row.colorDefault));
    const int bits = s.ReadInteger("Font", row.styleKey, row.styleDefault);
    row.bold->setChecked(FontStyleBold(bits));
    row.italic->setChecked(FontStyleItalic(bits));
  }
  FormulaBackColorBox->SetSelected(s.ReadInteger("Option", "FormulaDisplayColor", clWindow));

  NoTitleBarCheckBox->setChecked(s.ReadBool("Option", "NoTitleBar", false));
  AlwaysOnTopCheckBox->setChecked(s.ReadBool("Option", "AlwaysOnTop", false));
  AlphaBlendCheckBox->setChecked(s.ReadBool("Option", "AlphaBlend", false));
  AlphaBlendCheckBoxClick();
  SeparatorRadioGroup->SetItemIndex(s.ReadInteger("Option", "Separator", 1));

  int style = 2;
  try {
    style = ReadDentakuStyle(s);
  } catch (const StoreWriteError&) {
    // Stays in memory; the main window reports the file at its close.
  }
  CalculatorStyleRadioGroup->SetItemIndex(style);

  SnapCheckBox->setChecked(s.ReadBool("Option", "ScreenSnap", false));
  CalcOrderRadioGroup->SetItemIndex(static_cast<int>(calc->CalcOrder));
  SmallValueCheckBox->setChecked(calc->SmallValue);
  SmallValueCheckBoxClick();
  ShowTaxButtonCheckBox->setChecked(s.ReadBool("Option", "ShowTaxButton", true));
  NoMouseCursorCheckBox->setChecked(s.ReadBool("Option", "NoMouseCursor", false));

  SkinDir = Q(s.ReadString("Option", "SkinDirectory", ""));
  if (!LoadSkinPreview(SkinDir)) SkinDir.clear();
  CalculatorStyleRadioGroupClick();

  ScaleByLabeledEdit->setValue(s.ReadInteger("Option", "ScaleByUpDown", 100));
  try {
    s.UpdateFile();
  } catch (const StoreWriteError&) {
  }

  if (host_.ctx->readWindowPosition) host_.ctx->readWindowPosition(this, objectName());
  resize(designSize_);

  QStringList names = host_.styleNames ? host_.styleNames() : QStyleFactory::keys();
  names.removeAll(QStringLiteral("Windows"));
  names.prepend(QStringLiteral("Windows"));
  VCLStyleListBox->clear();
  VCLStyleListBox->addItems(names);
  const QString stored = Q(s.ReadString("Option", "VCLStyle", ""));
  int row = 0;
  for (int i = 0; i < names.size(); ++i)
    if (!stored.isEmpty() && names[i].compare(stored, Qt::CaseInsensitive) == 0) row = i;
  VCLStyleListBox->setCurrentRow(row);
  shownStyleName_ = names[row];
  VCLStyleListBoxClick();
  placing_ = false;
}

// ---------------------------------------------------------------------------------

void TOptionForm::CalculatorStyleRadioGroupClick() {
  const int style = CalculatorStyleRadioGroup->ItemIndex();
  if (style == kSkinStyle && CalcOrderRadioGroup->ItemIndex() == 2) {
    if (Ask(tr("スキンを使うときは[計算方式]の[数式表示]を使用できません。\n"
               "[普通電卓]に変更してよろしいですか？")) != QMessageBox::Yes) {
      CalculatorStyleRadioGroup->SetItemIndex(
          store_ ? store_->ReadInteger("Option", "DentakuStyle", -1) : -1);
      // The pages follow the style that is selected again.
      ApplyStylePages(CalculatorStyleRadioGroup->ItemIndex());
      return;
    }
    CalcOrderRadioGroup->SetItemIndex(0);
  }
  ApplyStylePages(style);
}

void TOptionForm::ApplyStylePages(int style) {
  const bool skin = style == kSkinStyle;
  if (skin) {
    NoTitleBarCheckBox->setChecked(false);
    NoTitleBarCheckBox->setEnabled(false);
  } else {
    NoTitleBarCheckBox->setChecked(store_ && store_->ReadBool("Option", "NoTitleBar", false));
    NoTitleBarCheckBox->setEnabled(true);
  }
  PageControl->setTabVisible(PageControl->indexOf(SkinTabSheet), skin);
  PageControl->setTabVisible(PageControl->indexOf(FontTabSheet), !skin);
  CalcOrderRadioGroup->Button(2)->setEnabled(!skin);
}

void TOptionForm::SkinDirButtonClick() {
  const QString old = SkinDir;
  const QString dir = ChooseFolder(tr("スキンのあるフォルダを選択します"), SkinDir);
  if (dir.isEmpty()) return;
  SkinDir = dir;
  if (!LoadSkinPreview(dir)) SkinDir = old;
}

bool TOptionForm::LoadSkinPreview(const QString& folder) {
  SkinPreImage->SetMessage({});
  SkinCopyrightPanel->clear();
  auto fail = [this] {
    SkinPreImage->SetImage({});
    SkinPreImage->SetMessage(tr("有効なスキンフォルダではありません"));
    return false;
  };
  const std::string dir = S(folder);
  // A folder without skin.ini would not load as a skin either.
  if (dir.empty() || !QFileInfo(folder + QStringLiteral("/skin.ini")).isFile()) return fail();
  const IniStore ini(dir + "/skin.ini");
  const auto picture = SkinFileInFolder(dir, ini.ReadString("Graphics", "default", "default.bmp"));
  if (!picture || !QFileInfo(Q(*picture)).isFile()) return fail();
  QImage image;
  if (!image.load(Q(*picture))) return fail();

  SkinCopyrightPanel->setText(Q(ini.ReadString("General", "Copyright", "")));
  const std::string keyText = ini.ReadString("Graphics", "TransparentColor", "clNone");
  QColor key;
  if (!SameText(keyText, "clNone")) key = ColorFromText(keyText, palette());
  if (!key.isValid()) key = image.pixelColor(0, image.height() - 1);
  image = image.convertToFormat(QImage::Format_RGB32);
  const QRgb transparent = key.rgb() & 0xFFFFFF;
  const QRgb panel = kSkinPanelColor.rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == transparent) line[x] = panel;
  }
  SkinPreImage->SetImage(image);
  return true;
}

void TOptionForm::VCLStyleListBoxClick() {
  const QString name = SelectedStyleName();
  const bool plain = name.isEmpty() || name == QStringLiteral("Windows");
  for (TColorBox* b : {ValueFontColorBox, ValueBackColorBox, FormulaBackColorBox})
    b->setEnabled(plain);
}

void TOptionForm::RoundFCheckBoxClick() {
  const bool enable = !RoundFCheckBox->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{RoundToRangeLabel1, RoundToRangeEdit, RoundToRangeLabel2,
                                       RoundModeLabel, RoundModeComboBox})
    w->setEnabled(enable);
}

void TOptionForm::SmallValueCheckBoxClick() {
  const bool enable = !SmallValueCheckBox->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{
           RoundToRangeGroupBox, RoundFCheckBox, RoundToRangeLabel1, RoundToRangeEdit,
           RoundToRangeLabel2, RoundModeLabel, RoundModeComboBox})
    w->setEnabled(enable);
  if (enable) RoundFCheckBoxClick();
}

void TOptionForm::AlphaBlendCheckBoxClick() {
  AlphaBlendValueLabeledEdit->setEnabled(AlphaBlendCheckBox->isChecked());
}

void TOptionForm::CopyFormatChange() {
  const bool custom = CopyFormatRadioCustomizeButton->isChecked();
  CopyFormatComboBox->setEnabled(custom);
  if (!host_.ctx || !host_.ctx->calc) return;
  const TDentakuDisplay& calc = *host_.ctx->calc;
  QString sample;
  if (custom) {
    try {
      sample = Q(
          FormatFloatPicture(S(CopyFormatComboBox->currentText()), calc.ValueExt(), calc.Locale()));
    } catch (const std::exception&) {
      sample.clear();
    }
  } else {
    sample = Q(calc.Caption());
  }
  SumplePanel->setText(sample);
}

void TOptionForm::HotKeyEnter() {
  if (host_.destroyHotKey) host_.destroyHotKey();
}

void TOptionForm::HotKeyExit() {
  if (host_.createHotKey) host_.createHotKey();
}

void TOptionForm::KeyCustomBitButtonClick() {
  if (!host_.openKeyCustom) return;
  host_.openKeyCustom(this);
  if (host_.newBtnHints) host_.newBtnHints();
}

void TOptionForm::HomePageButtonClick() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

// ---------------------------------------------------------------------------------

void TOptionForm::PutInt(const char* section, const char* key, int value) {
  try {
    store_->WriteInteger(section, key, value);
  } catch (const StoreWriteError&) {
    saveFailed_ = true;
  }
}

void TOptionForm::PutBool(const char* section, const char* key, bool value) {
  try {
    store_->WriteBool(section, key, value);
  } catch (const StoreWriteError&) {
    saveFailed_ = true;
  }
}

void TOptionForm::PutString(const char* section, const char* key, const std::string& value) {
  try {
    store_->WriteString(section, key, value);
  } catch (const StoreWriteError&) {
    saveFailed_ = true;
  }
}

void TOptionForm::Flush() {
  try {
    store_->UpdateFile();
  } catch (const StoreWriteError&) {
    saveFailed_ = true;
  }
}

QString TOptionForm::SelectedStyleName() const {
  const QListWidgetItem* item = VCLStyleListBox->currentItem();
  return item ? item->text() : QString();
}

bool TOptionForm::ParseTaxRate(QLineEdit* edit, QLabel* label, long double& rate) {
  Value v = 0;
  if (TryStrToFloat(S(edit->text()), v, host_.ctx->calc->Locale())) {
    rate = v;
    return true;
  }
  ShowError(tr("\"%1\"が数値に変換できません。").arg(Q(StripAccelerator(S(label->text())))));
  return false;
}

void TOptionForm::OKButtonClick() {
  if (!host_.ctx || !host_.ctx->calc || !store_) return;
  if (HotKeysClash(SendKeyHotKey->HotKey(), ActivateHotKey->HotKey())) {
    ShowError(tr("\"%1\"と\"%2\"が重複しています。")
                  .arg(Q(StripAccelerator(S(SendKeyGroupBox->title()))),
                       Q(StripAccelerator(S(TaskTrayLabel->text())))));
    return;
  }
  TDentakuDisplay* calc = host_.ctx->calc;
  saveFailed_ = false;
  QString failure;
  try {
    ConfirmSettings();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
    if (failure.isEmpty()) failure = tr("不明なエラー");
  } catch (...) {
    failure = tr("不明なエラー");
  }

  // Whatever happened above, what was applied is shown and kept.
  Flush();
  try {
    calc->SetValueExt(calc->ValueExt());
  } catch (...) {
  }
  if (host_.refreshInvHyp) host_.refreshInvHyp();
  if (host_.destroyHotKey) host_.destroyHotKey();
  if (host_.createHotKey) host_.createHotKey();
  accept();
  if (host_.layout) host_.layout();
  if (!failure.isEmpty()) {
    ShowError(tr("設定の適用中にエラーが発生しました。\n%1").arg(failure));
    return;
  }

  const QString styleName = SelectedStyleName();
  const bool tray = TaskTrayCheckBox->isChecked();
  const bool restartMatters =
      styleName != shownStyleName_ || tray != store_->ReadBool("Option", "TaskTray", false);
  int answer = QMessageBox::No;
  // A restart cannot take up settings that did not reach the file.
  if (restartMatters && !saveFailed_)
    answer = Ask(tr("VCLStyleと常駐の変更は再起動が必要です。\n再起動しますか？"));
  PutString("Option", "VCLStyle", S(styleName));
  PutBool("Option", "TaskTray", tray);
  restartAnswer_ = answer == QMessageBox::Yes ? 6 : 7;
  Flush();
  if (saveFailed_)
    ShowError(tr("設定をファイルに保存できませんでした。\n%1\n"
                 "変更した設定はこのまま使えますが、次回の起動には引き継がれないことがあります。")
                  .arg(Q(store_->FileName())));
  if (host_.layout) host_.layout();
}

void TOptionForm::ConfirmSettings() {
  TDentakuDisplay* calc = host_.ctx->calc;
  const NumberLocale& loc = calc->Locale();

  long double rate = 0;
  if (ParseTaxRate(TaxRatesLabeledEdit, TaxRatesLabel, rate)) calc->TaxRates = rate;
  PutString("Option", "TaxRates", FloatToStr(calc->TaxRates, loc));
  if (ParseTaxRate(TaxRates2LabeledEdit, TaxRates2Label, rate)) calc->TaxRates2 = rate;
  PutString("Option", "TaxRates2", FloatToStr(calc->TaxRates2, loc));

  PutBool("Option", "SaveMemory", SavingMemoryCheckBox->isChecked());
  const bool numLock = NumLockOnCheckBox->isChecked();
  PutBool("Option", "NumLockOn", numLock);
  if (host_.numLockOn && host_.pressNumLock) {
    // Switching the option off gives back the state NumLock had before the program
    // turned it on; switching it on turns NumLock on at once.
    const int atActivation = host_.numLockState ? host_.numLockState() : -1;
    if (atActivation == 0 && !numLock && host_.numLockOn()) host_.pressNumLock();
    if (numLock && !host_.numLockOn()) host_.pressNumLock();
  }

  const int alpha = PercentToOpacity(AlphaBlendValueLabeledEdit->value());
  if (QWidget* owner = host_.ctx->owner; owner && owner->windowOpacity() < 1.0)
    owner->setWindowOpacity(AlphaBlendCheckBox->isChecked() ? alpha / 255.0 : 1.0);
  PutInt("Option", "AlphaBlendValue", alpha);
  if (const int unit = AngleUnitRadioGroup->ItemIndex(); unit >= 0) {
    calc->AngleUnit = static_cast<TAngleUnit>(unit);
    PutInt("Option", "AngleUnit", unit);
  }

  PutBool("Option", "CopyFormatVisible", CopyFormatVisibleRadioButton->isChecked());
  PutString("Option", "CopyFormat", S(CopyFormatComboBox->currentText()));
  PutInt("Option", "BringShortCut", ActivateHotKey->HotKey());
  PutInt("Option", "SendKeyShortCut", SendKeyHotKey->HotKey());
  PutBool("Option", "ViaClipoard", ViaClipoardCheckBox->isChecked());

  if (StartUpCheckBox->isEnabled()) {
    // A failure shows next time, when the box reflects the real entry.
    if (StartUpCheckBox->isChecked())
      host_.writeAutostart();
    else
      host_.removeAutostart();
  }

  PutBool("Option", "DeterrenceDoubleAP", DeterrenceDoubleAPCheckBox->isChecked());
  if (store_->ReadBool("Option", "CopyFormatVisible", true))
    CopyFormatVisibleRadioButton->setChecked(true);
  else
    CopyFormatRadioCustomizeButton->setChecked(true);

  const int roundMode = std::max(0, RoundModeComboBox->currentIndex());
  PutInt("Option", "RoundMode", roundMode);
  PutInt("Option", "RoundToRange", RoundToRangeEdit->value());
  calc->RoundToRange = RoundToRangeEdit->value();
  PutBool("Option", "RoundF", RoundFCheckBox->isChecked());
  calc->RoundMode = static_cast<TRoundMode>(roundMode);
  calc->RoundF = RoundFCheckBox->isChecked();

  PutString("Font", "Font_FontName", FontNameOf(ValueFontNameComboBox));
  PutInt("Font", "Font_FontSize", ValueFontSizeEdit->value());
  PutString("Font", "Font_FontColor", ColorToText(ValueFontColorBox->Selected()));
  PutInt("Font", "Font_FontStyle",
         FontStyleBits(ValueFontBoldCheckBox->isChecked(), ValueFontItalicCheckBox->isChecked()));
  PutInt("Font", "Font_FontCharset", 1);
  PutInt("Option", "DentakuDisplayColor", ValueBackColorBox->Selected());
  PutString("Font", "BtnFont_FontName", FontNameOf(ButtonFontNameComboBox));
  PutString("Font", "BtnFont_FontColor", "clBtnText");
  PutInt("Font", "BtnFont_FontStyle",
         FontStyleBits(ButtonFontBoldCheckBox->isChecked(), ButtonFontItalicCheckBox->isChecked()));
  PutInt("Font", "BtnFont_FontCharset", 1);
  PutString("Font", "FormulaFont_FontName", FontNameOf(FormulaFontNameComboBox));
  PutInt("Font", "FormulaFont_FontSize", FormulaFontSizeEdit->value());
  PutInt("Font", "FormulaFont_FontColor", clWindowText);
  PutInt("Font", "FormulaFont_FontCharset", 1);
  PutInt("Font", "FormulaFont_ValueColor", FormulaFont_ValueColorBox->Selected());
  PutInt("Font", "FormulaFont_FunctionColor", FormulaFont_FunctionColorBox->Selected());
  PutInt("Font", "FormulaFont_CalcColor", FormulaFont_CalcColorBox->Selected());
  PutInt("Font", "FormulaFont_ValueStyle",
         FontStyleBits(FormulaFont_ValueBoldCheckBox->isChecked(),
                       FormulaFont_ValueItalicCheckBox->isChecked()));
  PutInt("Font", "FormulaFont_FunctionStyle",
         FontStyleBits(FormulaFont_FunctionBoldCheckBox->isChecked(),
                       FormulaFont_FunctionItalicCheckBox->isChecked()));
  PutInt("Font", "FormulaFont_CalcStyle",
         FontStyleBits(FormulaFont_CalcBoldCheckBox->isChecked(),
                       FormulaFont_CalcItalicCheckBox->isChecked()));
  PutInt("Option", "FormulaDisplayColor", FormulaBackColorBox->Selected());

  const int style = CalculatorStyleRadioGroup->ItemIndex();
  // The skin style decides its own border; the box is off only for show there.
  if (style != kSkinStyle) PutBool("Option", "NoTitleBar", NoTitleBarCheckBox->isChecked());
  PutBool("Option", "AlphaBlend", AlphaBlendCheckBox->isChecked());

  if (const int sep = SeparatorRadioGroup->ItemIndex(); sep >= 0) {
    PutInt("Option", "Separator", sep);
    calc->SetSeparator(static_cast<TSeparator>(sep));
  }
  if (style >= 0) {
    try {
      WriteDentakuStyle(*store_, style);
    } catch (const StoreWriteError&) {
      saveFailed_ = true;
    }
  }

  PutBool("Option", "ScreenSnap", SnapCheckBox->isChecked());
  if (host_.setSnap) host_.setSnap(SnapCheckBox->isChecked());

  if (const int order = CalcOrderRadioGroup->ItemIndex(); order >= 0) {
    PutInt("Option", "CalcOrder", order);
    if (order != static_cast<int>(calc->CalcOrder)) {
      calc->CalcOrder = static_cast<TCalcOrder>(order);
      calc->VariableClear();
    }
  }
  if (host_.historyShowStep) host_.historyShowStep();

  PutBool("Option", "SmallValue", SmallValueCheckBox->isChecked());
  calc->SmallValue = SmallValueCheckBox->isChecked();
  PutBool("Option", "AlwaysOnTop", AlwaysOnTopCheckBox->isChecked());
  PutBool("Option", "ShowTaxButton", ShowTaxButtonCheckBox->isChecked());
  PutBool("Option", "NoMouseCursor", NoMouseCursorCheckBox->isChecked());
  if (style == kSkinStyle) PutString("Option", "SkinDirectory", S(SkinDir));
  PutInt("Option", "ScaleByUpDown", ScaleByLabeledEdit->value());
}

// ---------------------------------------------------------------------------------

void TOptionForm::done(int result) {
  if (host_.ctx && host_.ctx->writeWindowPosition) {
    try {
      host_.ctx->writeWindowPosition(this, objectName());
    } catch (const StoreWriteError&) {
    }
  }
  QDialog::done(result);
}

void TOptionForm::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  if (placing_ || snapping_ || !isVisible() || !host_.ctx || !host_.ctx->snap) return;
  snapping_ = true;
  host_.ctx->snap(this);
  snapping_ = false;
}

QWidget* TOptionForm::MessageParent() {
  if (isVisible()) return this;
  return host_.ctx && host_.ctx->owner ? host_.ctx->owner : nullptr;
}

int TOptionForm::Ask(const QString& text) {
  QMessageBox box(QMessageBox::Information, tr("Kobarin電卓"), text,
                  QMessageBox::Yes | QMessageBox::No, MessageParent());
  return box.exec();
}

void TOptionForm::ShowError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, tr("Kobarin電卓"), text, QMessageBox::Ok, MessageParent());
  box.exec();
}

QString TOptionForm::ChooseFolder(const QString& caption, const QString& start) {
  return QFileDialog::getExistingDirectory(this, caption, start);
}

}  // namespace kobarin
