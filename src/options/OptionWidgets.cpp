#include "OptionWidgets.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "Colors.h"
#include "KeyMap.h"
#include "OptionCore.h"
#include "OptionPageKit.h"

namespace kobarin {

namespace {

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
  setText(sc ? ToQString(ShortCutToText(sc, IsJapaneseKeyboard())) : tr("なし"));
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
  setText(t.isEmpty()
              ? (hotKey_ ? ToQString(ShortCutToText(hotKey_, IsJapaneseKeyboard())) : tr("なし"))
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

}  // namespace kobarin
