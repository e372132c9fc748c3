#include "DecToHexForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <cmath>

#include "Faults.h"
#include "IniStore.h"
#include "Settings.h"
#include "ShowOnce.h"
#include "WindowPlacement.h"

namespace kobarin {
namespace {

QPointer<TCalcHexForm> gCalcHexForm;

// Windows virtual-key codes the window looks at.
constexpr std::uint8_t vkBack = 0x08, vkSpace = 0x20, vkNumpad0 = 0x60, vkNumpad9 = 0x69,
                       vkDecimal = 0x6E, vkNumLock = 0x90, vkOemPeriod = 0xBE;
constexpr ShortCut kCopyShortCut = scCtrl | 'C', kPasteShortCut = scCtrl | 'V';

// The keypad, row by row.
constexpr const char* kKeypad[3][6] = {
    {"A", "B", "C", "D", "E", "F"},
    {"5", "6", "7", "8", "9", "BS"},
    {"0", "1", "2", "3", "4", "."},
};

struct ModeItem {
  const char* name;
  const char* caption;
  THexMode mode;
};
constexpr ModeItem kModeItems[] = {
    {"ByteMnu", "&8bit (Byte)", THexMode::Byte},
    {"WordMnu", "16Bit (&Word)", THexMode::Word},
    {"DwordMnu", "&32Bit (Dword)", THexMode::Dword},
    {"QwordMnu", "64Bit (&Qword)", THexMode::Qword},
    {"DecimalMnu", QT_TRANSLATE_NOOP("kobarin::TCalcHexForm", "小数あり(&D)"), THexMode::Decimal},
};

struct FormatItem {
  const char* name;
  const char* caption;
};
constexpr FormatItem kFormatItems[] = {
    {"mnuC", "&C (0x0000)"},
    {"mnuPascal", "&Pascal ($0000)"},
    {"mnuNone", "&None (0000)"},
};

ShortCut WithModifiers(std::uint8_t vk, KeyModifiers mods) {
  ShortCut sc = vk;
  if (mods.shift) sc |= scShift;
  if (mods.ctrl) sc |= scCtrl;
  if (mods.alt) sc |= scAlt;
  return sc;
}

bool ClipboardHasText() {
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  return d && d->hasText();
}

}  // namespace

TCalcHexForm::TCalcHexForm(const TToolContext& ctx, THexFormHost host)
    : QWidget(ctx.owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
      ctx_(ctx),
      host_(std::move(host)),
      calc_(std::make_unique<TCalcHex>(*ctx.calc)) {
  setObjectName(QStringLiteral("CalcHexForm"));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::StrongFocus);
  calc_->OnBeep = ctx_.beep ? ctx_.beep : [] { QApplication::beep(); };
  jpLayout_ = IsJapaneseKeyboard();

  HexPanel = new QLabel(this);
  HexPanel->setObjectName(QStringLiteral("HexPanel"));
  HexPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  HexPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  HexPanel->setMargin(2);
  HexPanel->setBackgroundRole(QPalette::Base);
  HexPanel->setAutoFillBackground(true);
  HexPanel->installEventFilter(this);
  BuildKeypad();
  BuildMenu();

  // The copy format is read once, at creation.
  if (ctx_.store) {
    const THexCopyFormat format =
        HexCopyFormatFromTag(settings::Read(*ctx_.store, settings::kHexCopyForm));
    calc_->CopyFormat = format;
    formatItems_[static_cast<std::size_t>(format)]->setChecked(true);
  }
  gCalcHexForm = this;
}

TCalcHexForm::~TCalcHexForm() = default;

TCalcHexForm* TCalcHexForm::Instance() {
  return gCalcHexForm;
}

TCalcHexForm* TCalcHexForm::Open(const TToolContext& ctx, const THexFormHost& host) {
  return ShowOnce(gCalcHexForm, [&] { return new TCalcHexForm(ctx, host); });
}

void TCalcHexForm::OpenIfWasOpen(const TToolContext& ctx, const THexFormHost& host) {
  if (ctx.store && settings::Read(*ctx.store, settings::kCalcHexFormVisible) && !gCalcHexForm)
    Open(ctx, host);
}

void TCalcHexForm::WriteVisible(IniStore& store) {
  // Not isVisible(): the main window hides itself before it records this.
  settings::Write(store, settings::kCalcHexFormVisible, gCalcHexForm && !gCalcHexForm->isHidden());
}

void TCalcHexForm::Refresh() {
  if (gCalcHexForm) gCalcHexForm->DentakuDisplayChange();
}

void TCalcHexForm::RefreshFault(const std::string& text) {
  if (gCalcHexForm) gCalcHexForm->ShowFault(text);
}

void TCalcHexForm::BuildKeypad() {
  ButtonPanel = new QWidget(this);
  ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
  auto* grid = new QGridLayout(ButtonPanel);
  grid->setObjectName(QStringLiteral("GridPanel"));
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 6; ++col) {
      const QString caption = QString::fromLatin1(kKeypad[row][col]);
      auto* b = new QPushButton(caption, ButtonPanel);
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      b->setObjectName(caption == "." ? QStringLiteral("SpeedButtonDemical")
                                      : QStringLiteral("SpeedButton") + caption);
      connect(b, &QPushButton::clicked, this, [this, b] { SpeedButtonKeyClick(b); });
      grid->addWidget(b, row, col);
      keys_.push_back(b);
      if (caption == ".") SpeedButtonDemical = b;
    }
}

void TCalcHexForm::BuildMenu() {
  HexPopupMenu = new QMenu(this);
  HexPopupMenu->setObjectName(QStringLiteral("HexPopupMenu"));
  auto shortcut = [](QAction* a, const char* keys) {
    // Shown in the menu only; the window dispatches the key itself.
    a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    a->setShortcutContext(Qt::WidgetShortcut);
  };
  mnuCopy = HexPopupMenu->addAction(tr("コピー(&C)"), this, &TCalcHexForm::mnuCopyClick);
  mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
  shortcut(mnuCopy, "Ctrl+C");
  mnuPaste = HexPopupMenu->addAction(tr("貼り付け(&V)"), this, &TCalcHexForm::mnuPasteClick);
  mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
  shortcut(mnuPaste, "Ctrl+V");
  HexPopupMenu->addSeparator();

  auto* modes = new QActionGroup(this);
  for (const ModeItem& m : kModeItems) {
    QAction* a = HexPopupMenu->addAction(tr(m.caption));
    a->setObjectName(QString::fromLatin1(m.name));
    a->setCheckable(true);
    modes->addAction(a);
    const THexMode mode = m.mode;
    connect(a, &QAction::triggered, this, [this, mode] { SetMode(mode); });
    modeItems_.push_back(a);
  }
  modeItems_[static_cast<std::size_t>(THexMode::Dword)]->setChecked(true);
  HexPopupMenu->addSeparator();

  mnuViewButton = HexPopupMenu->addAction(tr("ボタンの表示(&B)"));
  mnuViewButton->setObjectName(QStringLiteral("mnuViewButton"));
  mnuViewButton->setCheckable(true);
  mnuViewButton->setChecked(true);
  connect(mnuViewButton, &QAction::triggered, this, &TCalcHexForm::SetKeypadVisible);

  mnuCopyFormat = HexPopupMenu->addMenu(tr("コピー時の書式(&F)"));
  mnuCopyFormat->setObjectName(QStringLiteral("mnuCopyFormat"));
  auto* formats = new QActionGroup(this);
  for (int tag = 0; tag < 3; ++tag) {
    QAction* a = mnuCopyFormat->addAction(QString::fromLatin1(kFormatItems[tag].caption));
    a->setObjectName(QString::fromLatin1(kFormatItems[tag].name));
    a->setCheckable(true);
    a->setData(tag);
    formats->addAction(a);
    connect(a, &QAction::triggered, this,
            [this, tag] { SetCopyFormat(HexCopyFormatFromTag(tag)); });
    formatItems_.push_back(a);
  }
  formatItems_[0]->setChecked(true);
  connect(HexPopupMenu, &QMenu::aboutToShow, this, &TCalcHexForm::HexPopupMenuPopup);
}

void TCalcHexForm::HexPopupMenuPopup() {
  mnuPaste->setEnabled(ClipboardHasText());
}

void TCalcHexForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    const IniStore* s = ctx_.store;
    const THexMode mode =
        HexModeFromType(s ? settings::Read(*s, settings::kHexType) : settings::kHexType.def);
    calc_->SetMode(mode);
    modeItems_[static_cast<std::size_t>(mode)]->setChecked(true);
    mnuViewButton->setChecked(s ? settings::Read(*s, settings::kHexViewButton)
                                : settings::kHexViewButton.def);
    ApplyModeToControls();
    CalcHexWindowSizeSet();
    PlaceBesideMainWindow();
    DentakuDisplayChange();
  }
  QWidget::showEvent(e);
}

void TCalcHexForm::PlaceBesideMainWindow() {
  QWidget* main = ctx_.owner;
  if (!main) return;
  // Frame to frame: the main window's keys stay uncovered.
  const QRect m = ExpectedFrameGeometry(*main);
  QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  const int own = ExpectedFrameGeometry(*this).height();
  placing_ = true;
  if (m.bottom() + 1 + own <= area.bottom() + 1)
    PlaceWindowFrame(*this, {m.x(), m.bottom() + 1});
  else
    PlaceWindowFrame(*this, {m.x(), m.y() - own});
  placing_ = false;
}

void TCalcHexForm::ApplyModeToControls() {
  const bool decimal = calc_->DecimalEnabled();
  SpeedButtonDemical->setEnabled(decimal);
  mnuCopyFormat->setEnabled(!decimal);
}

void TCalcHexForm::CalcHexWindowSizeSet() {
  const QFont displayFont =
      host_.displayFont ? host_.displayFont() : QFont(QStringLiteral("Tahoma"), 12);
  const QFontMetrics fm(displayFont);
  const int lineHeight = host_.displayHeight ? host_.displayHeight() : fm.height() + 8;
  HexPanel->setFont(displayFont);
  int width = fm.horizontalAdvance(QString(16, QLatin1Char('A'))) + 10;
  // The caption is the only place the mode shows: wide enough for the longest one beside
  // the title bar's buttons.
  QFont captionFont = font();
  captionFont.setBold(true);
  const QFontMetrics cm(captionFont);
  const QString hex = QCoreApplication::translate("DecToHexCalc", kHexCaption);
  const int longest = std::max(
      cm.horizontalAdvance(hex + QStringLiteral(" Qword")),
      cm.horizontalAdvance(hex + QStringLiteral(" ") +
                           QCoreApplication::translate("DecToHexCalc", kHexDecimalCaption)));
  const int buttons = 4 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  width = std::max(width, longest + buttons + 16);
  const int panelHeight = lineHeight + 3;
  int height = panelHeight;
  HexPanel->setGeometry(0, 0, width, panelHeight);
  if (mnuViewButton->isChecked()) {
    // The keypad's rows follow the size of the keys' lettering.
    const int b = static_cast<int>(std::lround(2.4 * QFontInfo(keys_.front()->font()).pixelSize()));
    height = 3 * b + lineHeight + 11;
    ButtonPanel->setGeometry(0, panelHeight, width, height - panelHeight);
    ButtonPanel->show();
  } else {
    ButtonPanel->hide();
  }
  setFixedSize(width, height);

  const QFont keyFont = host_.keyFont ? host_.keyFont() : font();
  for (QPushButton* b : keys_) {
    b->setFont(keyFont);
    const QString caption = b->text();
    const bool number = caption.front().isDigit() || caption == ".";
    // A disabled key keeps the greyed lettering of the style.
    QPalette pal = palette();
    if (number)
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        pal.setColor(g, QPalette::ButtonText, Qt::blue);
    b->setPalette(pal);
  }
}

void TCalcHexForm::ShowPanel() {
  HexPanel->setText(QString::fromStdString(calc_->PanelText()));
  // The caption's words come from the arithmetic in Japanese.
  QString caption = QString::fromStdString(calc_->Caption());
  for (const char* word : {kHexCaption, kHexDecimalCaption})
    caption.replace(QString::fromUtf8(word), QCoreApplication::translate("DecToHexCalc", word));
  setWindowTitle(caption);
}

void TCalcHexForm::DentakuDisplayChange() {
  calc_->DentakuDisplayChange();
  ShowPanel();
}

void TCalcHexForm::ShowFault(const std::string& text) {
  calc_->ShowFault(text);
  ShowPanel();
}

QString TCalcHexForm::PanelText() const {
  return HexPanel->text();
}

void TCalcHexForm::ReportFault(const std::exception& e) {
  // As the application reports any fault it has no message of its own for.
  QMessageBox::critical(this, tr("Kobarin電卓"), QString::fromStdString(e.what()));
}

bool TCalcHexForm::FormShortCut(std::uint8_t vk, KeyModifiers mods) {
  if (vk == vkNumLock) return false;
  if (vk == vkSpace && mods.alt && !mods.shift && !mods.ctrl) return false;
  if (vk == vkOemPeriod) vk = vkDecimal;
  if (calc_->PassesKeys()) {
    if (host_.keyDown) host_.keyDown(WithModifiers(vk, mods));
    return true;
  }
  if (vk >= vkNumpad0 && vk <= vkNumpad9) vk = static_cast<std::uint8_t>('0' + vk - vkNumpad0);
  char c = 0;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'F'))
    c = static_cast<char>(vk);
  else if (vk == vkDecimal)
    c = '.';
  else if (vk == vkBack)
    c = '\b';
  if (c == 0) {
    if (host_.keyDown) host_.keyDown(WithModifiers(vk, mods));
    return true;
  }
  try {
    calc_->HexKeyChar(c);
    ShowPanel();
  } catch (const EngineFault& e) {
    ShowPanel();
    ReportFault(e);
  }
  return true;
}

void TCalcHexForm::SpeedButtonKeyClick(QPushButton* button) {
  const QString caption = button->text();
  std::uint8_t vk;
  if (caption == ".")
    vk = vkDecimal;
  else if (caption == "BS")
    vk = vkBack;
  else
    vk = static_cast<std::uint8_t>(caption.front().toLatin1());
  FormShortCut(vk, {});
}

bool TCalcHexForm::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();  // every key is the window's: no widget shortcuts
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers m = ke->modifiers();
    const KeyModifiers mods{bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier),
                            bool(m & Qt::AltModifier), bool(m & Qt::KeypadModifier)};
    const std::uint8_t vk = QtKeyToVirtualKey(ke->key(), mods.keypad, jpLayout_);
    if (vk == 0) return true;
    // The menu's shortcuts come first.
    const ShortCut sc = WithModifiers(vk, mods);
    if (sc == kCopyShortCut) {
      mnuCopyClick();
      return true;
    }
    if (sc == kPasteShortCut) {
      if (ClipboardHasText()) mnuPasteClick();
      return true;
    }
    if (!FormShortCut(vk, mods)) return QWidget::event(e);
    return true;
  }
  return QWidget::event(e);
}

void TCalcHexForm::contextMenuEvent(QContextMenuEvent* e) {
  HexPopupMenu->exec(e->globalPos());
}

bool TCalcHexForm::eventFilter(QObject* watched, QEvent* e) {
  // Dragging the panel with the left button moves the window.
  if (watched == HexPanel) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton)
        dragOffset_ = me->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (e->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->buttons() & Qt::LeftButton) {
        if (!(windowHandle() && windowHandle()->startSystemMove()))
          move(me->globalPosition().toPoint() - dragOffset_);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TCalcHexForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (!placing_ && isVisible() && host_.moved) host_.moved(this);
}

void TCalcHexForm::mnuCopyClick() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(calc_->CopyText()));
}

void TCalcHexForm::mnuPasteClick() {
  try {
    calc_->Paste(QGuiApplication::clipboard()->text().toStdString());
    ShowPanel();
  } catch (const EngineFault& e) {
    ShowPanel();
    ReportFault(e);
  }
}

void TCalcHexForm::SetMode(THexMode mode) {
  modeItems_[static_cast<std::size_t>(mode)]->setChecked(true);
  calc_->SetMode(mode);
  ApplyModeToControls();
  ShowPanel();
  if (ctx_.store) settings::Write(*ctx_.store, settings::kHexType, HexModeToType(mode));
}

void TCalcHexForm::SetCopyFormat(THexCopyFormat format) {
  formatItems_[static_cast<std::size_t>(format)]->setChecked(true);
  calc_->CopyFormat = format;
  if (ctx_.store) {
    settings::Write(*ctx_.store, settings::kHexCopyForm, static_cast<int>(format));
    ctx_.store->UpdateFile();
  }
}

void TCalcHexForm::SetKeypadVisible(bool visible) {
  mnuViewButton->setChecked(visible);
  if (ctx_.store) settings::Write(*ctx_.store, settings::kHexViewButton, visible);
  CalcHexWindowSizeSet();
}

}  // namespace kobarin
