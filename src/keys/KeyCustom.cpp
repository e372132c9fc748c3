#include "KeyCustom.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "Settings.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

constexpr std::string_view kPlaceName = "KeyCustomForm";

// The menu of the fields, for keys that are hard to type into a field. Each item
// assigns the shortcut its caption names; "なし" names none and so empties the field.
struct MenuItem {
  const char* name;
  const char* caption;
};
constexpr MenuItem kMenuItems[] = {
    {"mnuEnter", "&Enter"}, {"mnuEsc", "&Esc"},
    {"mnuSpace", "&Space"}, {"mnuDel", "&Del"},
    {"mnuBkSp", "&BkSp"},   {"mnuAltD", "&Alt+D"},
    {"mnuAltS", "Alt+&S"},  {"mnuAltL", "Alt+&L"},
    {"mnuTab", "&Tab"},     {"mnuShiftTab", "S&hift+Tab"},
    {"mnuNone", nullptr},   {"mnuBreak", "Break"},
};

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case 0:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}

// Plain Tab and Shift+Tab keep moving the focus between the fields.
bool IsFocusKey(const QKeyEvent* k) {
  return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Row captions that are not their key's label, for the translation tools.
[[maybe_unused]] constexpr const char* kOwnCaptions[] = {
    QT_TRANSLATE_NOOP("kobarin::TKeyCustomForm", "MR/MC"),
    QT_TRANSLATE_NOOP("kobarin::TKeyCustomForm", "X^2"),
    QT_TRANSLATE_NOOP("kobarin::TKeyCustomForm", "MU (粗利)"),
};

QString PathText(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

// ---------------------------------------------------------------------------------------

THotKeyEdit::THotKeyEdit(bool jpLayout, QWidget* parent) : QLineEdit(parent), jpLayout_(jpLayout) {
  setReadOnly(true);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void THotKeyEdit::SetHotKey(ShortCut sc) {
  hotKey_ = sc;
  extended_ = sc != 0 && IsExtendedKey(sc);
  setText(QString::fromStdString(HotKeyText(sc, jpLayout_)));
}

DKCode THotKeyEdit::Code() const {
  return HotKeyFieldCode(objectName().toStdString());
}

bool THotKeyEdit::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (IsFocusKey(k)) return QLineEdit::event(e);
    // Every other key belongs to the field, the dialog's own accelerators included.
    e->accept();
    if (e->type() == QEvent::ShortcutOverride || IsModifierKey(k->key())) return true;
    KeyModifiers mods;
    mods.shift = k->modifiers() & Qt::ShiftModifier;
    mods.ctrl = k->modifiers() & Qt::ControlModifier;
    mods.alt = k->modifiers() & Qt::AltModifier;
    mods.keypad = k->modifiers() & Qt::KeypadModifier;
    const ShortCut sc = KeyEventToShortCut(k->key(), mods, jpLayout_);
    if (sc != 0) SetHotKey(sc);
    return true;
  }
  return QLineEdit::event(e);
}

// ---------------------------------------------------------------------------------------

TKeyCustomForm::TKeyCustomForm(const TKeyWindowHost& host, QWidget* parent)
    : QDialog(parent ? parent : (host.ctx ? host.ctx->owner : nullptr)), host_(host) {
  setObjectName(QStringLiteral("KeyCustomForm"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(tr("キー カスタマイズ"));
  if (host_.ctx) setFont(ScaledFont(*host_.ctx, font()));

  const double scale = host_.ctx ? ScalePercent(*host_.ctx) / 100.0 : 1.0;
  const QFontMetrics fm(font());
  rowHeight_ = std::max(static_cast<int>(std::lround(22 * scale)), fm.height() + 6);

  auto* model = new QStandardItemModel(0, 3, this);
  model->setHorizontalHeaderLabels({tr("ボタン"), tr("キー1"), tr("キー2")});
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setObjectName(QStringLiteral("HeaderControl"));
  header_->setModel(model);
  header_->setSectionsClickable(false);
  header_->setSectionResizeMode(QHeaderView::Fixed);
  header_->setDefaultAlignment(Qt::AlignCenter);
  header_->setHighlightSections(false);
  header_->setFixedHeight(fm.height() + 8);

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setToolTip(tr("キー直接入力で設定。効かない場合は、右クリックメニュー。"));
  scrollBox_->setWidgetResizable(true);
  scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrollBox_->verticalScrollBar()->setSingleStep(rowHeight_);
  scrollBox_->viewport()->installEventFilter(this);
  BuildMenu();
  BuildRows();

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(0);
  auto* headerRow = new QHBoxLayout;
  headerRow->setContentsMargins(scrollBox_->frameWidth(), 0, 0, 0);
  headerRow->addWidget(header_);
  top->addLayout(headerRow);
  top->addWidget(scrollBox_, 1);
  top->addSpacing(4);
  top->addWidget(BuildButtons());

  FitWidth();
  SetKobarinKeyList(host_.activeKeys ? host_.activeKeys() : DefaultKeyList(host_.jpLayout));
}

TKeyCustomForm::~TKeyCustomForm() = default;

bool TKeyCustomForm::Execute(const TKeyWindowHost& host, QWidget* parent) {
  TKeyCustomForm form(host, parent);
  return form.exec() == QDialog::Accepted;
}

void TKeyCustomForm::BuildRows() {
  grid_ = new QWidget;
  grid_->setObjectName(QStringLiteral("GridPanel"));
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(1);
  grid->setVerticalSpacing(0);
  const QFontMetrics fm(font());
  const double scale = host_.ctx ? ScalePercent(*host_.ctx) / 100.0 : 1.0;
  int labelWidth = static_cast<int>(std::lround(70 * scale));
  const TDentakuDisplay* calc = host_.ctx ? host_.ctx->calc : nullptr;
  const QString boxHint = scrollBox_->toolTip();
  int row = 0;
  for (const TKeyCustomRow& r : KeyCustomRows()) {
    auto* panel = new QLabel(RowCaption(r), grid_);
    panel->setObjectName(QStringLiteral("Panel_") + QString::fromLatin1(r.name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(rowHeight_);
    panel->setToolTip(
        QString::fromStdString(calc ? calc->DKCodeToHint(r.code) : DKCodeToHint(r.code)));
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(panel->text()) + 8);
    grid->addWidget(panel, row, 0);
    panels_.push_back(panel);
    std::array<THotKeyEdit*, 2> pair{};
    for (int f = 0; f < 2; ++f) {
      auto* edit = new THotKeyEdit(host_.jpLayout, grid_);
      edit->setObjectName(QString::fromStdString(HotKeyFieldName(f + 1, r)));
      edit->setFixedHeight(rowHeight_);
      edit->setToolTip(boxHint);
      connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& p) {
        popupField_ = edit;
        edit->setFocus(Qt::PopupFocusReason);
        popupMenu_->popup(edit->mapToGlobal(p));
      });
      grid->addWidget(edit, row, f + 1);
      pair[static_cast<std::size_t>(f)] = edit;
    }
    fields_.push_back(pair);
    ++row;
  }
  const int fieldWidth = std::max(static_cast<int>(std::lround(100 * scale)),
                                  fm.horizontalAdvance(QStringLiteral("Shift+Ctrl+PgDn")) + 12);
  grid->setColumnMinimumWidth(0, labelWidth);
  grid->setColumnMinimumWidth(1, fieldWidth);
  grid->setColumnMinimumWidth(2, fieldWidth);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  for (QLabel* p : panels_) p->setFixedWidth(labelWidth);
  scrollBox_->setWidget(grid_);
}

QString TKeyCustomForm::RowCaption(const TKeyCustomRow& row) const {
  // Most rows read as their key's label, which follows the calculator's language.
  if (DKCodeToStr(row.code, 1) == row.caption) return KeyLabel(row.code);
  return tr(row.caption);
}

void TKeyCustomForm::BuildMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("HotKeyPopupMenu"));
  for (const MenuItem& m : kMenuItems) {
    const QString key = m.caption ? QString::fromLatin1(m.caption) : QString();
    QAction* a = popupMenu_->addAction(m.caption ? key : tr("なし"));
    a->setObjectName(QString::fromLatin1(m.name));
    connect(a, &QAction::triggered, this, [this, key] {
      if (!popupField_) return;
      popupField_->SetHotKey(key.isEmpty() ? 0 : TextToShortCut(key.toStdString(), host_.jpLayout));
    });
  }
}

QWidget* TKeyCustomForm::BuildButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("BottomPanel"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  auto button = [&](QPushButton*& b, const QString& caption, const char* name) {
    b = new QPushButton(caption, panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
  };
  button(DefaultButton, tr("標準へ(&D)"), "DefaultButton");
  button(SaveButton, tr("ファイルへ保存(&S)..."), "SaveButton");
  button(LoadButton, tr("ファイルから読み込む(&L)..."), "LoadButton");
  button(OKButton, tr("OK"), "OKButton");
  button(CancelButton, tr("キャンセル"), "CancelButton");
  grid->addWidget(DefaultButton, 0, 0);
  grid->addWidget(SaveButton, 0, 1);
  grid->addWidget(LoadButton, 0, 2);
  auto* okRow = new QHBoxLayout;
  okRow->addStretch(1);
  okRow->addWidget(OKButton);
  okRow->addWidget(CancelButton);
  grid->addLayout(okRow, 1, 0, 1, 3);
  connect(OKButton, &QPushButton::clicked, this, &TKeyCustomForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DefaultButton, &QPushButton::clicked, this, &TKeyCustomForm::DefaultButtonClick);
  connect(SaveButton, &QPushButton::clicked, this, &TKeyCustomForm::SaveButtonClick);
  connect(LoadButton, &QPushButton::clicked, this, &TKeyCustomForm::LoadButtonClick);
  return panel;
}

void TKeyCustomForm::FitWidth() {
  // The rows decide the width unless the buttons need more; the height is the user's.
  const int rows = grid_->layout()->minimumSize().width() +
                   scrollBox_->verticalScrollBar()->sizeHint().width() +
                   2 * scrollBox_->frameWidth();
  const QMargins m = layout()->contentsMargins();
  const int buttons = findChild<QWidget*>(QStringLiteral("BottomPanel"))->sizeHint().width();
  const int width = std::max(rows, buttons) + m.left() + m.right();
  const int visibleRows = 16;
  const int height = header_->sizeHint().height() + visibleRows * rowHeight_ +
                     2 * scrollBox_->frameWidth() + 4 +
                     findChild<QWidget*>(QStringLiteral("BottomPanel"))->sizeHint().height() +
                     m.top() + m.bottom();
  setFixedWidth(width);
  setMinimumHeight(header_->sizeHint().height() + 4 * rowHeight_ + m.top() + m.bottom());
  resize(width, height);
}

void TKeyCustomForm::LayoutHeader() {
  if (fields_.empty()) return;
  const int field1 = fields_[0][0]->x(), field2 = fields_[0][1]->x();
  header_->resizeSection(0, field1);
  header_->resizeSection(1, field2 - field1);
  header_->resizeSection(2, std::max(0, header_->width() - field2));
}

void TKeyCustomForm::SetKobarinKeyList(const TKobarinKeyList& list) {
  const THotKeyFields placed = PlaceKeyList(list);
  for (std::size_t row = 0; row < fields_.size(); ++row)
    for (std::size_t f = 0; f < 2; ++f) fields_[row][f]->SetHotKey(placed[row][f]);
}

THotKeyFields TKeyCustomForm::Fields() const {
  THotKeyFields out{};
  for (std::size_t row = 0; row < fields_.size(); ++row)
    for (std::size_t f = 0; f < 2; ++f) out[row][f] = fields_[row][f]->HotKey();
  return out;
}

TKobarinKeyList TKeyCustomForm::GetKobarinKeyList() const {
  return FieldsToKeyList(Fields());
}

void TKeyCustomForm::ClearHotKeyObjects() {
  for (auto& pair : fields_)
    for (THotKeyEdit* f : pair) f->SetHotKey(0);
}

THotKeyEdit* TKeyCustomForm::HotKeyField(DKCode code, int field) const {
  const int row = KeyCustomRowOf(code);
  if (row < 0 || field < 1 || field > 2) return nullptr;
  return fields_[static_cast<std::size_t>(row)][static_cast<std::size_t>(field - 1)];
}

QString TKeyCustomForm::KeyLabel(DKCode code) const {
  const TDentakuDisplay* calc = host_.ctx ? host_.ctx->calc : nullptr;
  return QString::fromStdString(calc ? calc->DKCodeToStr(code, 1) : DKCodeToStr(code, 1));
}

QString TKeyCustomForm::ProblemText(const TKeyListProblem& p) const {
  switch (p.kind) {
    case TKeyListProblem::Forbidden:
      return tr("[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4], [NumLock]は使えません。\n[ %1 ]")
          .arg(KeyLabel(p.code));
    case TKeyListProblem::Doubled:
      return tr("キーが重複しています\n[ %1 ], [ %2 ]").arg(KeyLabel(p.code), KeyLabel(p.other));
    case TKeyListProblem::TooMany:
      return tr("キーを割り当てられるのは %1 個までです（いま %2 個）。\n"
                "いくつかの欄を「なし」にしてください。")
          .arg(QString::number(kKeyListSize), QString::number(p.count));
    case TKeyListProblem::None:
      break;
  }
  return {};
}

bool TKeyCustomForm::DuplicateCheck(const TKobarinKeyList& list) {
  const TKeyListProblem p = CheckKeyList(list);
  if (p.kind == TKeyListProblem::None) return false;
  ShowError(ProblemText(p));
  return true;
}

bool TKeyCustomForm::CheckedKeyList(TKobarinKeyList& list) {
  const TKeyListProblem p = CheckFields(Fields(), list);
  if (p.kind == TKeyListProblem::TooMany) {
    ShowError(ProblemText(p));
    return false;
  }
  return !DuplicateCheck(list);
}

void TKeyCustomForm::OKButtonClick() {
  TKobarinKeyList list;
  if (!CheckedKeyList(list)) return;
  if (IniStore* store = host_.ctx ? host_.ctx->store : nullptr) {
    const std::vector<std::uint8_t> old = settings::Read(*store, settings::kCustomKey);
    settings::Write(*store, settings::kCustomKey, KeyListToBytes(list));
    if (!store->UpdateFile()) {
      // The store keeps the map that was there, so that a later flush cannot save
      // what the user was told had not been saved.
      settings::Write(*store, settings::kCustomKey, old);
      ShowError(tr("キー設定を保存できませんでした。\n%1")
                    .arg(PathText(QString::fromStdString(store->FileName()))));
      return;
    }
  }
  if (host_.reloadKeys) host_.reloadKeys();
  accept();
}

void TKeyCustomForm::DefaultButtonClick() {
  if (Confirm(tr("キー設定を初期値に戻しますか?")))
    SetKobarinKeyList(DefaultKeyList(host_.jpLayout));
}

void TKeyCustomForm::SaveButtonClick() {
  TKobarinKeyList list;
  if (!CheckedKeyList(list)) return;
  const QString path = SaveFileName();
  if (!path.isEmpty()) SaveToFile(path);
}

void TKeyCustomForm::LoadButtonClick() {
  const QString path = OpenFileName();
  if (!path.isEmpty()) LoadFromFile(path);
}

bool TKeyCustomForm::SaveToFile(const QString& path) {
  TKobarinKeyList list;
  if (!CheckedKeyList(list)) return false;
  if (SaveKeyFile(QFile::encodeName(path).toStdString(), list)) return true;
  ShowError(tr("キー設定ファイルを保存できませんでした。\n%1").arg(PathText(path)));
  return false;
}

bool TKeyCustomForm::LoadFromFile(const QString& path) {
  if (QFileInfo(path).suffix().compare(QLatin1String("kbk"), Qt::CaseInsensitive) != 0)
    return false;
  TKobarinKeyList list{};
  switch (ReadKeyFileHead(QFile::encodeName(path).toStdString(), list)) {
    case KeyFileRead::Ok:
      SetKobarinKeyList(list);
      return true;
    case KeyFileRead::Unreadable:
      ShowError(tr("キー設定ファイルを読み込めませんでした。\n%1").arg(PathText(path)));
      return false;
    case KeyFileRead::TooShort:
      ShowError(tr("キー設定ファイルが短すぎます（%1 バイトに足りません）。\n%2")
                    .arg(QString::number(kKeyListBytes), PathText(path)));
      return false;
  }
  return false;
}

QString TKeyCustomForm::StartFolder() const {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !docs.isEmpty() && QDir(docs).exists() ? docs : QDir::currentPath();
}

void TKeyCustomForm::ShowError(const QString& text) {
  QMessageBox::critical(this, tr("Kobarin電卓"), text);
}

bool TKeyCustomForm::Confirm(const QString& text) {
  QMessageBox box(QMessageBox::Question, tr("Kobarin電卓"), text,
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

QString TKeyCustomForm::OpenFileName() {
  QFileDialog dialog(this, QString(), StartFolder(),
                     tr("キー設定ファイル(*.kbk);;すべてのファイル(*)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("kbk"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString TKeyCustomForm::SaveFileName() {
  QFileDialog dialog(this, QString(), StartFolder(),
                     tr("Kobarin電卓キー設定ファイル(*.kbk);;すべてのファイル(*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("kbk"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

void TKeyCustomForm::done(int result) {
  if (host_.ctx && host_.ctx->store) SaveWindowPlace(*host_.ctx->store, *this, kPlaceName);
  QDialog::done(result);
}

void TKeyCustomForm::showEvent(QShowEvent* e) {
  if (!shown_) {
    shown_ = true;
    placing_ = true;
    if (host_.ctx && host_.ctx->store) RestoreWindowPlace(*host_.ctx->store, *this, kPlaceName);
    placing_ = false;
  }
  QDialog::showEvent(e);
  LayoutHeader();
}

void TKeyCustomForm::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  if (placing_ || snapping_ || !isVisible() || !host_.ctx || !host_.ctx->snap) return;
  snapping_ = true;
  host_.ctx->snap(this);
  snapping_ = false;
}

void TKeyCustomForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  LayoutHeader();
}

bool TKeyCustomForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == scrollBox_->viewport() && e->type() == QEvent::Wheel) {
    // One field per notch, whatever the desktop's wheel setting.
    wheelRemainder_ += static_cast<QWheelEvent*>(e)->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    QScrollBar* bar = scrollBox_->verticalScrollBar();
    bar->setValue(bar->value() - notches * rowHeight_);
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace kobarin
