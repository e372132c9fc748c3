#include "KobarinMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "CalculationsRecordForm.h"
#include "Colors.h"
#include "ConversionForm.h"
#include "DecToHexForm.h"
#include "DentakuWidget.h"
#include "DesktopServices.h"
#include "EngineSettings.h"
#include "Faults.h"
#include "FontNames.h"
#include "Help.h"
#include "HistoryFile.h"
#include "IniStore.h"
#include "KobarinButtons.h"
#include "KobarinLayout.h"
#include "KobarinMainInternal.h"
#include "KobarinVersion.h"
#include "LoanForm.h"
#include "Paths.h"
#include "ShowOnce.h"
#include "Skin.h"
#include "TapeForm.h"
#include "TrigonometricForm.h"

namespace kobarin {

namespace {
// A kept history this large is taken for damaged rather than read.
constexpr std::size_t kKeptHistoryLimit = 256u << 20;
}  // namespace

namespace {

QString WriteFailedText() {
  return QCoreApplication::translate("TKobarinMainForm", "レジストリの書き込みに失敗しました。");
}

QFont FontFromStore(const IniStore& s, const settings::TextSetting& name,
                    const settings::IntSetting& size, const settings::IntSetting* style) {
  QFont f = FontOfStoredFamily(QString::fromStdString(settings::Read(s, name)));
  f.setPointSize(settings::Read(s, size));
  const int bits = style ? settings::Read(s, *style) : 0;
  f.setBold(bits & settings::kFontBold);
  f.setItalic(bits & settings::kFontItalic);
  return f;
}

// The Japanese UI fonts of Windows come first: a store shared with that desktop
// keeps its look where they are installed. Of the Linux ones, the IPA fonts are
// lighter to load than the large CJK collections. The English interface has no use for
// them (a few megabytes of font resident): it takes the Latin default, and the odd
// Japanese character falls back to a font that has it.
constexpr const char* kWindowsUiFonts[] = {"Yu Gothic UI", "Meiryo UI", "MS UI Gothic"};
constexpr const char* kJapaneseUiFonts[] = {
    "IPAPGothic",   "IPAexGothic",  "IPAGothic",  "Noto Sans CJK JP",
    "Noto Sans JP", "TakaoPGothic", "VL PGothic", "Droid Sans Japanese"};
constexpr const char* kFallbackUiFont = "Tahoma";

QString UiFontFamily(bool english) {
  // One look at the list first: asking the font configuration costs a match per name. The
  // Japanese interface asks it too, since the list shows some faces under their Japanese
  // names only (IPAPGothic as "IPA Pゴシック").
  const QStringList installed = QFontDatabase::families();
  const auto has = [&](const char* name) {
    return installed.contains(QLatin1String(name), Qt::CaseInsensitive) ||
           (!english && IsInstalledFamily(QLatin1String(name)));
  };
  for (const char* name : kWindowsUiFonts)
    if (has(name)) return QString::fromLatin1(name);
  if (!english)
    for (const char* name : kJapaneseUiFonts)
      if (has(name)) return QString::fromLatin1(name);
  return QString::fromLatin1(kFallbackUiFont);
}

}  // namespace

QStringList UiFontCandidates(bool english) {
  // Those UiFontFamily asks the font configuration about, in its order.
  QStringList out;
  if (!english) {
    for (const char* name : kWindowsUiFonts) out << QString::fromLatin1(name);
    for (const char* name : kJapaneseUiFonts) out << QString::fromLatin1(name);
  }
  out << QString::fromLatin1(kFallbackUiFont);
  return out;
}

QStringList StoredFontFamilies(const IniStore& s) {
  QStringList out;
  for (const auto* name :
       {&settings::kFontName, &settings::kFormulaFontName, &settings::kBtnFontName})
    out << QString::fromStdString(settings::Read(s, *name));
  return out;
}

std::string GetVersionInfo(const std::string& keyWord) {
  if (keyWord == "FileVersion" || keyWord == "ProductVersion") return kProgramVersion;
  if (keyWord == "ProductName") return "Kobarin電卓";
  return {};
}

TKobarinMainForm::TKobarinMainForm(std::unique_ptr<IniStore> store, const QStringList& args,
                                   bool english)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      RI_(std::move(store)),
      args_(args),
      english_(english) {
  setObjectName(QStringLiteral("KobarinMainForm"));
  setWindowTitle(AppTitle());
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::StrongFocus);
  QFont ui = font();
  ui.setFamily(FontOfStoredFamily(UiFontFamily(english_)).family());
  setFont(ui);

  dentaku_ = std::make_unique<TDentakuDisplay>();
  dentaku_->SetHost(this);
  if (english_) dentaku_->SetTexts(&EnglishKeyTexts());
  QLocale sys = QLocale::system();
  NumberLocale loc;
  loc.decimalSep = sys.decimalPoint().toStdString();
  loc.thousandSep = sys.groupSeparator().toStdString();
  if (loc.decimalSep.empty()) loc.decimalSep = ".";
  if (loc.thousandSep == loc.decimalSep) loc.thousandSep = loc.decimalSep == "," ? "." : ",";
  dentaku_->SetLocale(loc);

  display_ = new TDentakuDisplayWidget(this, dentaku_.get());
  display_->setObjectName(QStringLiteral("DentakuDisplay"));
  connect(display_, &TDentakuDisplayWidget::doubleClicked, this, &TKobarinMainForm::ToggleTitleBar);

  LoadStartSettings(*RI_, *dentaku_);
  RI_->UpdateFile();
  ctx_.calc = dentaku_.get();
  ctx_.store = RI_.get();
  ctx_.owner = this;
  ctx_.afterValueSent = [this] {
    RefreshDisplay();
    TCalcHexForm::Refresh();
  };
  ctx_.beep = [this] { Beep(); };
  ctx_.snap = [this](QWidget* w) { FormSnap(w, this); };
  ctx_.historyCleared = [this] { SaveKeptHistory(); };
  screenSnap_ = settings::Read(*RI_, settings::kScreenSnap);
  alphaBlendValue_ = settings::Read(*RI_, settings::kAlphaBlendValue);

  hotKeys_ = new GlobalHotKeys(this);
  connect(hotKeys_, &GlobalHotKeys::activated, this, &TKobarinMainForm::HotKeyActivated);
  CreateHotKey();
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
              ApplicationActivated();
            else if (state == Qt::ApplicationInactive)
              ApplicationDeactivated();
          });
  // F1 opens the help from any window of the program.
  auto* help = new QAction(this);
  help->setShortcut(Qt::Key_F1);
  help->setShortcutContext(Qt::ApplicationShortcut);
  connect(help, &QAction::triggered, this, [this] {
    QWidget* w = QApplication::activeWindow();
    QVariant ctx = w ? w->property("helpContext") : QVariant();
    ShowHelp(ctx.isValid() ? ctx.toInt() : kHelpMain);
  });
  addAction(help);
  if (settings::Read(*RI_, settings::kTaskTray)) SetupTray();
  // Window snapping, help topics and the hidden pointer watch the whole program's events.
  qApp->installEventFilter(this);

  WindowSizeSet();
  RefreshDisplay();
  LoadKeptHistory();
}

void TKobarinMainForm::LoadKeptHistory() {
  if (!settings::Read(*RI_, settings::kKeepHistory)) return;
  const std::string path = HistoryFilePath(ExecutablePath());
  std::string text, why;
  switch (ReadRegularFile(path, kKeptHistoryLimit, text)) {
    case FileRead::Missing:
      return;
    case FileRead::Ok:
      if (History()->LoadKeptRows(text, &why)) {
        // The history keys browse the kept rows before the first new one.
        dentaku_->CalcList = history_->ListView();
        if (dentaku_->CalcList) dentaku_->CalcList->Tag = dentaku_->CalcList->ItemCount() - 1;
        return;
      }
      break;
    case FileRead::TooLarge:
      why = "larger than 256 MiB";
      break;
    case FileRead::NotRegular:
      why = "not a regular file";
      break;
    case FileRead::Failed:
      why = std::strerror(errno);
      break;
  }
  // The damaged file is kept for the user under another name; the run starts empty.
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
    aside = path + ".damaged-" + std::to_string(n);
  QString message =
      tr("保存されていた計算履歴を読み込めませんでした (%1)。\n%2\n空の履歴で始めます。")
          .arg(QString::fromStdString(why), QString::fromStdString(path));
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    message +=
        '\n' +
        tr("読み込めなかったファイルは %1 として残しました。").arg(QString::fromStdString(aside));
  } else {
    // Never written over while it could not be set aside.
    keptHistoryBlocked_ = true;
    message += '\n' + tr("ファイルを移動できなかったため、この実行中の履歴は保存しません。");
  }
  QMetaObject::invokeMethod(
      this, [this, message] { QMessageBox::warning(this, AppTitle(), message); },
      Qt::QueuedConnection);
}

void TKobarinMainForm::SaveKeptHistory() {
  if (!history_ || keptHistoryBlocked_ || !settings::Read(*RI_, settings::kKeepHistory)) return;
  const std::string path = HistoryFilePath(ExecutablePath());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string text =
      HistoryFileText(history_->Store(), settings::Read(*RI_, settings::kKeepHistoryRows));
  if (WriteFileAtomic(path, text)) return;
  if (keptHistoryWarned_) return;
  keptHistoryWarned_ = true;
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  QMessageBox::warning(
      isVisible() ? this : nullptr, AppTitle(),
      tr("計算履歴を保存できませんでした。\n%1\n%2").arg(QString::fromStdString(path), reason));
}

void TKobarinMainForm::ClearRestartFlag() {
  settings::Write(*RI_, settings::kNotDeterrenceDoubleAP, false);
  RI_->UpdateFile();
}

TKobarinMainForm::~TKobarinMainForm() {
  DestroyHotKey();
  if (pointerHidden_) QApplication::restoreOverrideCursor();
  dentaku_->SetHost(nullptr);
  RI_->UpdateFile();
}

void TKobarinMainForm::WindowSizeSet() {
  layingOut_ = true;
  style_ = settings::DentakuStyle(*RI_);
  if (style_ == kSkinStyle && !LoadSkinStyle()) {
    style_ = kStyleButtons;
    // On disk at once: a crash later on must not bring the failed skin back.
    settings::Write(*RI_, settings::kDentakuStyle, kStyleButtons);
    RI_->UpdateFile();
  }
  if (style_ == kSkinStyle) {
    LayoutSkin();
    layingOut_ = false;
    return;
  }
  if (skinView_) {
    if (skinView_->HasSkin()) skinView_->Clear();
    skinView_->hide();
  }
  // Also after a skin that failed to load: the shape of the one before must go.
  if (!mask().isEmpty()) clearMask();
  display_->show();
  // Each change of the icon sends every size of it to the X server: only when it differs.
  const QIcon appIcon = QApplication::windowIcon();
  if (windowIcon().cacheKey() != appIcon.cacheKey()) setWindowIcon(appIcon);
  if (tray_ && tray_->icon().cacheKey() != appIcon.cacheKey()) tray_->setIcon(appIcon);
  const IniStore& s = *RI_;
  const bool formula = dentaku_->CalcOrder == TCalcOrder::clFormula;

  QFont valueFont =
      FontFromStore(s, settings::kFontName, settings::kFontSize, &settings::kFontStyle);
  // Digits, separators and signs: looked up directly like the captions, no shaping.
  valueFont.setStyleStrategy(
      QFont::StyleStrategy(valueFont.styleStrategy() | QFont::PreferNoShaping));
  TValuePanel* vp = display_->ValuePanel();
  vp->setFont(valueFont);
  QColor textColor = StyleColoursRule()
                         ? QColor()
                         : ColorFromText(settings::Read(s, settings::kFontColor), palette());
  vp->setTextColor(textColor.isValid() ? textColor : palette().color(QPalette::Text));
  vp->setBackground(DisplayBackground(settings::kDentakuDisplayColor));
  dentaku_->SetPrecision(style_ == kStyleDigits9 ? 9 : 15);

  QFontMetrics fm(valueFont);
  QString templ = QString::fromStdString(
      NumberTemplate(style_ == kStyleDigits9 ? 9 : 15, dentaku_->Separator(), dentaku_->Locale()));
  LayoutInput in;
  in.style = style_;
  in.showTax = settings::Read(s, settings::kShowTaxButton);
  in.formulaMode = formula;
  in.fontSize = valueFont.pointSize();
  in.templateWidth = fm.horizontalAdvance(templ);
  in.templateHeight = fm.height();

  // Its styles are per kind of token.
  QFont formulaFont =
      FontFromStore(s, settings::kFormulaFontName, settings::kFormulaFontSize, nullptr);
  in.formulaFontPixels =
      static_cast<int>(std::lround(formulaFont.pointSizeF() * logicalDpiY() / 72.0));
  LayoutSizes L = ComputeLayout(in);

  if (formula) {
    display_->setFormulaVisible(true, L.valuePanelHeight);
    TFormulaEdit* fe = display_->FormulaEdit();
    fe->setFont(formulaFont);
    FormulaStyle fs;
    fs.value = ColorFromInt(settings::Read(s, settings::kFormulaValueColor), palette());
    fs.function = ColorFromInt(settings::Read(s, settings::kFormulaFunctionColor), palette());
    fs.calc = ColorFromInt(settings::Read(s, settings::kFormulaCalcColor), palette());
    fs.valueStyle = settings::Read(s, settings::kFormulaValueStyle);
    fs.functionStyle = settings::Read(s, settings::kFormulaFunctionStyle);
    fs.calcStyle = settings::Read(s, settings::kFormulaCalcStyle);
    fs.background = DisplayBackground(settings::kFormulaDisplayColor);
    fe->setFormulaStyle(fs);
  } else {
    display_->setFormulaVisible(false, L.componentHeight);
  }

  int clientWidth = L.clientWidth;
  if (IsButtonlessStyle(style_)) {
    if (BaseBtnGridPanel) BaseBtnGridPanel->hide();
    FMinWidth = clientWidth;
    if (formula) {
      int w = settings::Read(s, settings::kMainWidth, clientWidth);
      clientWidth = std::clamp(w, FMinWidth, 16384);
    }
  }

  // The buttons' font defaults to the window's own; its size follows the display's.
  QFont btnFont = FontOfStoredFamily(QString::fromStdString(
      settings::Read(s, settings::kBtnFontName, font().family().toStdString())));
  btnFont.setPointSize(std::max(1, L.buttonFontSize));
  const int btnStyle = settings::Read(s, settings::kBtnFontStyle);
  btnFont.setBold(btnStyle & settings::kFontBold);
  btnFont.setItalic(btnStyle & settings::kFontItalic);
  // Captions are short runs of Latin, kana and kanji that need no shaping: their glyphs
  // are looked up directly (shaping 33 captions was most of the first paint).
  btnFont.setStyleStrategy(QFont::StyleStrategy(btnFont.styleStrategy() | QFont::PreferNoShaping));

  if (!IsButtonlessStyle(style_)) {
    BuildButtons(style_ == kStyleFunctions);
    TaxGridPanel->setVisible(in.showTax);
    if (FBtnGridPanel) FBtnGridPanel->setVisible(style_ == kStyleFunctions);
    BaseBtnGridPanel->setColumns(L.taxColumn, L.functionColumn);
    QColor btnColor = ColorFromText(settings::Read(s, settings::kBtnFontColor), palette());
    if (!btnColor.isValid()) btnColor = palette().color(QPalette::ButtonText);
    for (QPushButton* b : buttons_) {
      b->setFont(btnFont);
      DKCode code = static_cast<TDKButton*>(b)->tag;
      QColor c = btnColor;
      if (code >= dk::Equal && code <= dk::Divide)
        c = Qt::red;
      else if ((code >= dk::Digit0 && code <= dk::Digit9) || code == dk::Decimal ||
               code == dk::PlusMinus)
        c = Qt::blue;
      static_cast<TDKButton*>(b)->SetCaptionColor(c);
    }
    if (inv_) {
      inv_->setFont(btnFont);
      hyp_->setFont(btnFont);
    }
    if (style_ == kStyleFunctions)
      for (DKCode paren : {dk::LParen, dk::RParen})
        if (QAbstractButton* b = Button(paren))
          b->setEnabled(dentaku_->CalcOrder != TCalcOrder::Common);
    BaseBtnGridPanel->setGeometry(0, L.componentHeight, clientWidth,
                                  L.clientHeight - L.componentHeight);
    BaseBtnGridPanel->show();
    InvHypClick();
  }
  display_->setGeometry(0, 0, clientWidth, L.componentHeight);

  // Title bar: a frameless window cannot be dragged or resized by the user.
  bool noTitle = settings::Read(s, settings::kNoTitleBar);
  Qt::WindowFlags flags = windowFlags();
  Qt::WindowFlags wanted =
      noTitle ? (flags | Qt::FramelessWindowHint) : (flags & ~Qt::FramelessWindowHint);
  wanted.setFlag(Qt::WindowStaysOnTopHint, settings::Read(s, settings::kAlwaysOnTop));
  if (wanted != flags) {
    bool wasVisible = isVisible();
    QPoint pos = this->pos();
    setWindowFlags(wanted);
    move(pos);
    if (wasVisible) show();
  }
  // Only the formula line of the display-only styles may be widened, and only with a frame.
  if (IsButtonlessStyle(style_) && formula && !noTitle) {
    setMinimumSize(FMinWidth, L.clientHeight);
    setMaximumSize(QWIDGETSIZE_MAX, L.clientHeight);
    resize(clientWidth, L.clientHeight);
  } else {
    setFixedSize(clientWidth, L.clientHeight);
  }
  layingOut_ = false;
  RefreshDisplay();
  update();
}

void TKobarinMainForm::ReadCustomKey() {
  if (!keyboardKnown_) {
    jpLayout_ = IsJapaneseKeyboard();
    keyboardKnown_ = true;
  }
  // An upgraded map that cannot be saved now is in use all the same; the close saves it.
  keyList_ =
      kobarin::ReadCustomKey(*RI_, GetVersionInfo("FileVersion"), jpLayout_, dentaku_->Locale());
}

bool TKobarinMainForm::MKeyDown(ShortCut key) {
  DKCode code = FindShortCut(keyList_, key);
  if (code == 0) return false;
  FeedKey(code);
  PlaySound(code, true);
  HidePointerAfterKey();
  return true;
}

template <typename F>
void TKobarinMainForm::Guarded(F&& f) {
  const KeyTexts& texts = dentaku_->Texts();
  bool faulted = false;
  try {
    const TActionEnd end = RunCalculatorAction(*dentaku_, f);
    faulted = end == TActionEnd::SyntaxError || end == TActionEnd::MathError;
  } catch (const std::exception& e) {
    QMessageBox::critical(this, AppTitle(), QString::fromStdString(e.what()));
  }
  RefreshDisplay();
  // The hexadecimal window follows every change of the value.
  if (faulted) {
    TCalcHexForm::RefreshFault(texts.errorText);
  } else {
    TCalcHexForm::Refresh();
  }
}

void TKobarinMainForm::FeedKey(DKCode code) {
  if (code == dk::Close) {
    close();
    return;
  }
  if (code == dk::Minimize) {
    showMinimized();
    return;
  }
  if (code == dk::TapeWindow) {
    OpenTape();
    return;
  }
  Guarded([&] { dentaku_->InpDentakuKey(code); });
}

void TKobarinMainForm::Copy() {
  bool asShown = settings::Read(*RI_, settings::kCopyFormatVisibleForCopy);
  std::string format =
      asShown ? std::string("NoFormat") : settings::Read(*RI_, settings::kCopyFormatForCopy);
  Guarded([&] { dentaku_->CopyToClipboard(format); });
}
void TKobarinMainForm::Paste() {
  Guarded([&] { dentaku_->PasteFromClipboard(); });
}
void TKobarinMainForm::Cut() {
  Guarded([&] { dentaku_->CutToClipboard(); });
}
void TKobarinMainForm::SelectAll() {
  Guarded([&] { dentaku_->SelectAll(); });
}

bool TKobarinMainForm::HandleMenuShortcut(ShortCut sc) {
  switch (sc) {
    case 0x4058:
      Cut();
      return true;
    case 0x4043:
      Copy();
      return true;
    case 0x4056:
      Paste();
      return true;
    case 0x4041:
      SelectAll();
      return true;
    case 0x8073:
      close();
      return true;
    case 0x0070:
      ShowHelp(kHelpMain);
      return true;
    default:
      return false;
  }
}

bool TKobarinMainForm::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();  // every key is ours: no focus chain, no widget shortcuts
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    Qt::KeyboardModifiers m = ke->modifiers();
    KeyModifiers mods{bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier),
                      bool(m & Qt::AltModifier), bool(m & Qt::KeypadModifier)};
    if (!keyboardKnown_) ReadCustomKey();
    ShortCut sc = KeyEventToShortCut(ke->key(), mods, jpLayout_);
    if (HandleMenuShortcut(sc)) return true;
    if (ke->key() == Qt::Key_NumLock) return QWidget::event(e);
    // Alt+Space belongs to the window manager's menu.
    if (sc == (0x20 | scAlt)) return QWidget::event(e);
    if (isActiveWindow() && sc != 0) MKeyDown(sc);
    return true;
  }
  return QWidget::event(e);
}

void TKobarinMainForm::setVisible(bool visible) {
  // Laid out and placed before it shows: a window placed while it shows loses a minimised
  // state, and before it is first made, its place is taken as its frame's.
  if (visible && !isVisible() && !toolAlone_ && !placedForShow_) {
    WindowSizeSet();
    PlaceAsStored();
  }
  placedForShow_ = false;
  QWidget::setVisible(visible);
}

void TKobarinMainForm::StartMinimized() {
  WindowSizeSet();
  PlaceAsStored(false);
  placedForShow_ = true;
  setAttribute(Qt::WA_ShowWithoutActivating);
  showMinimized();
}

void TKobarinMainForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  AfterShowOrHide();
}

void TKobarinMainForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Without buttons the display is the window: it follows a widened window at once.
  if (IsButtonlessStyle(style_) && display_ && display_->width() != width()) {
    display_->setGeometry(0, 0, width(), display_->height());
    RefreshDisplay();
  }
}

void TKobarinMainForm::PlaceAsStored(bool makeWindow) {
  // Never stored: the window manager places it.
  if (!settings::Exists(*RI_, settings::kMainLeft) && !settings::Exists(*RI_, settings::kMainTop))
    return;
  const QPoint now = FramePosition(*this);
  PlaceWindowFrame(*this,
                   {settings::Read(*RI_, settings::kMainLeft, now.x()),
                    settings::Read(*RI_, settings::kMainTop, now.y())},
                   makeWindow);
}

void TKobarinMainForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) AfterShowOrHide();
}

void TKobarinMainForm::AfterShowOrHide() {
  LoadEngineSettings(*RI_, *dentaku_);
  // The add mode's "A" comes with these settings: shown at once, not with the next key.
  RefreshDisplay();
  ReadCustomKey();
  NewBtnHints();
  if (firstShow_ && isVisible()) {
    firstShow_ = false;
    // The windows that were open at the last exit come back.
    if (TCalculationsRecordForm::WasVisible(*RI_)) History()->show();
    TCalcHexForm::OpenIfWasOpen(ctx_, HexHost());
  }
}

void TKobarinMainForm::SaveOnClose() {
  const bool formula = dentaku_->CalcOrder == TCalcOrder::clFormula;
  hide();
  RestoreNumLock();
  NumLockState = 2;
  CloseSecondaryWindows();
  settings::Write(*RI_, settings::kExeName, ExecutablePath());
  settings::Write(*RI_, settings::kVersion, GetVersionInfo("FileVersion"));
  if (!toolAlone_) {
    const QPoint frame = FramePosition(*this);
    settings::Write(*RI_, settings::kMainLeft, frame.x());
    settings::Write(*RI_, settings::kMainTop, frame.y());
    if (IsButtonlessStyle(style_) && formula) settings::Write(*RI_, settings::kMainWidth, width());
  }
  if (!settings::Read(*RI_, settings::kSaveMemory)) dentaku_->SetMemory(0);
  settings::Write(*RI_, settings::kMemory, FloatToStr(dentaku_->Memory(), dentaku_->Locale()));
  if (history_) {
    SaveKeptHistory();
    history_->WriteVisible();
  } else {
    settings::Write(*RI_, settings::kHistoryVisible, false);
  }
  TCalcHexForm::WriteVisible(*RI_);
  // Whatever failed to reach the file during the run is told once, here.
  if (RI_->UpdateFile()) return;
  // Started for one tool alone, the calculator itself never showed: it stays hidden.
  if (!toolAlone_) show();
  QMessageBox box(QMessageBox::Critical, AppTitle(), WriteFailedText(), QMessageBox::Ok,
                  toolAlone_ ? nullptr : this);
  box.setInformativeText(QString::fromStdString(RI_->FileName()));
  box.setDetailedText(QString::fromLocal8Bit(RI_->Failure().c_str()));
  box.exec();
  RI_->UpdateFile();
}

void TKobarinMainForm::closeEvent(QCloseEvent* e) {
  // Resident: the close box only puts the calculator away; Quit really ends it.
  if (tray_ && tray_->isVisible() && !quitting_) {
    e->ignore();
    hide();
    return;
  }
  SaveOnClose();
  e->accept();
  // The calculator never showed, or lived in the tray as a tool window: either way its
  // closing is no "last window closed" to Qt, and the program would stay without a window.
  if (toolAlone_ || tray_)
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QMenu* TKobarinMainForm::ContextMenu() {
  if (menu_) return menu_;
  menu_ = new QMenu(this);
  auto add = [&](const char* name, const QString& text, ShortCut sc,
                 void (TKobarinMainForm::*fn)()) {
    QAction* a = menu_->addAction(text, this, fn);
    a->setObjectName(QString::fromLatin1(name));
    if (sc) {
      // Shown in the menu only; the key itself is dispatched by the window.
      a->setShortcut(QKeySequence(QString::fromStdString(ShortCutToText(sc, false))));
      a->setShortcutContext(Qt::WidgetShortcut);
    }
    return a;
  };
  mnuCut = add("mnuCut", tr("切り取り(&T)"), 0x4058, &TKobarinMainForm::Cut);
  TisuCopy = add("TisuCopy", tr("コピー(&C)"), 0x4043, &TKobarinMainForm::Copy);
  TisuPaste = add("TisuPaste", tr("貼り付け(&P)"), 0x4056, &TKobarinMainForm::Paste);
  mnuSelectAll = add("mnuSelectAll", tr("すべて選択(&L)"), 0x4041, &TKobarinMainForm::SelectAll);
  menu_->addSeparator();
  auto open = [&](const char* name, const QString& text, std::function<void()> fn) {
    menu_->addAction(text, this, std::move(fn))->setObjectName(QString::fromLatin1(name));
  };
  open("DateTimeCalc", tr("日付・時間計算(&D)..."), [this] { OpenDateTime(); });
  open("CalcRec", tr("計算履歴(&R)..."), [this] { BringToFront(History()); });
  open("mnuTape", tr("計算テープ(&E)..."), [this] { OpenTape(); });
  open("CalcLoan", tr("ローン返済額計算(&L)..."), [this] { TLoanForm::Open(ctx_); });
  open("CalcHex", tr("16進数演算(&H)..."), [this] { OpenHex(); });
  open("mnuConversion", tr("単位変換(&U)..."), [this] { TConversionForm::ShowWindow(ctx_); });
  open("mnuTrigonometric", tr("三角計算(&T)..."), [this] { TTrigonometricForm::ShowWindow(ctx_); });
  mnuCutOptimizer = menu_->addAction(tr("板取計算フリー版(&I)..."), this, [] {
    // Only ever the companion beside our own executable, and only if it is still there.
    const QString path = QString::fromStdString(ExecutableDir()) + QStringLiteral("/Lumivane");
    if (QFileInfo(path).isExecutable()) QProcess::startDetached(path, {});
  });
  mnuCutOptimizer->setObjectName(QStringLiteral("mnuCutOptimizer"));
  mnuCutOptimizer->setVisible(
      QFileInfo(QString::fromStdString(ExecutableDir()) + QStringLiteral("/Lumivane"))
          .isExecutable());
  menu_->addSeparator();
  open("Option", tr("オプション(&O)..."), [this] { OpenOptions(); });
  menu_->addSeparator();
  open("mnuKeyList", tr("キー一覧(&K)..."), [this] { OpenKeyList(); });
  QAction* helpItem = menu_->addAction(tr("ヘルプ(&H)"), this, [this] { ShowHelp(kHelpMain); });
  helpItem->setObjectName(QStringLiteral("mnuHelp"));
  helpItem->setShortcut(QKeySequence(Qt::Key_F1));
  helpItem->setShortcutContext(Qt::WidgetShortcut);
  open("About", tr("バージョン情報(&A)..."), [this] { OpenAbout(); });
  QMenu* language = menu_->addMenu(QStringLiteral("&Language"));
  language->menuAction()->setObjectName(QStringLiteral("mnuLanguage"));
  auto* group = new QActionGroup(language);
  mnuEnglish = language->addAction(QStringLiteral("&English"));
  mnuJapanese = language->addAction(QStringLiteral("&Japanese"));
  mnuEnglish->setObjectName(QStringLiteral("mnuEnglish"));
  mnuJapanese->setObjectName(QStringLiteral("mnuJapanese"));
  for (QAction* a : {mnuEnglish, mnuJapanese}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  const bool japanese = IsJapaneseOverride(GetLocaleOverrideL(ExecutablePath()));
  (japanese ? mnuJapanese : mnuEnglish)->setChecked(true);
  connect(mnuEnglish, &QAction::triggered, this, [this] { ChooseLanguage(true); });
  connect(mnuJapanese, &QAction::triggered, this, [this] { ChooseLanguage(false); });
  QAction* quit = menu_->addAction(tr("終了(&X)"), this, [this] {
    quitting_ = true;
    if (tray_) tray_->hide();
    close();
  });
  quit->setObjectName(QStringLiteral("Quite"));
  quit->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
  quit->setShortcutContext(Qt::WidgetShortcut);
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    bool formula = dentaku_->CalcOrder == TCalcOrder::clFormula;
    const FormulaLine& f = dentaku_->Formula();
    TisuPaste->setEnabled(HasClipboardText());
    mnuCut->setEnabled(f.selLength >= 1);
    mnuSelectAll->setEnabled(!f.text.empty());
    mnuCut->setVisible(formula);
    mnuSelectAll->setVisible(formula);
  });
  return menu_;
}

void TKobarinMainForm::contextMenuEvent(QContextMenuEvent* e) {
  ShowPointer();
  ContextMenu()->exec(e->globalPos());
}

void TKobarinMainForm::ChooseLanguage(bool english) {
  if (!SetLocaleOverrideL(ExecutablePath(), english ? "ENU" : "JA")) {
    // Promising a language for the next start that it will not have would mislead.
    QMessageBox box(QMessageBox::Critical, AppTitle(),
                    QStringLiteral("The language could not be saved.\n"
                                   "言語の設定を保存できませんでした。"),
                    QMessageBox::Ok, this);
    box.setInformativeText(QString::fromStdString(LocaleOverridePath()));
    box.exec();
    const bool japanese = IsJapaneseOverride(GetLocaleOverrideL(ExecutablePath()));
    (japanese ? mnuJapanese : mnuEnglish)->setChecked(true);
    return;
  }
  QMessageBox::information(this, AppTitle(),
                           QStringLiteral("This option is valid after reboot.\n"
                                          "このオプションは再起動後に有効です。"));
}

void TKobarinMainForm::ToggleTitleBar() {
  bool noTitle = !settings::Read(*RI_, settings::kNoTitleBar);
  settings::Write(*RI_, settings::kNoTitleBar, noTitle);
  settings::Write(*RI_, settings::kMainWidth, width());
  if (!RI_->UpdateFile()) QMessageBox::critical(this, AppTitle(), WriteFailedText());
  WindowSizeSet();
}

void TKobarinMainForm::RaiseFromOutside() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TKobarinMainForm::UpdateCaptionIndicator() {
  Value m = dentaku_->Memory();
  int p = dentaku_->ParenCount();
  Value gt = dentaku_->valGT();
  if (p == 0 && m == 0 && gt == 0) {
    if (SkinInUse()) skinView_->SetMemoryText({});
    setWindowTitle(AppTitle());
    return;
  }
  QFont captionFont = font();
  captionFont.setBold(true);
  QFontMetrics fm(captionFont);
  int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  int avail = width() - 3 * captionHeight - captionHeight - 1;
  QString indicator = p > 0 ? QStringLiteral("(=") + QString::number(p) : QString();
  if (!indicator.isEmpty()) indicator += ' ';
  if (gt != 0) indicator += QStringLiteral("GT ");
  if (m != 0) {
    auto measure = [&](const std::string& t) {
      return fm.horizontalAdvance(QString::fromStdString(t));
    };
    indicator += QString::fromStdString(FitForWidth(m, dentaku_->Precision(), dentaku_->SmallValue,
                                                    dentaku_->Locale(), measure,
                                                    avail - fm.horizontalAdvance(indicator), "M"));
  }
  QString full = AppTitle() + ' ' + indicator;
  setWindowTitle(fm.horizontalAdvance(full) <= avail ? full : indicator);
  if (SkinInUse()) {
    if (m != 0) {
      QFontMetrics lm(skinView_->MemoryLabelFont());
      auto measure = [&](const std::string& t) {
        return lm.horizontalAdvance(QString::fromStdString(t));
      };
      skinView_->SetMemoryText(QString::fromStdString(
          FitForWidth(m, dentaku_->Precision(), dentaku_->SmallValue, dentaku_->Locale(), measure,
                      skinView_->MemoryLabelRect().width(), "M")));
    } else {
      skinView_->SetMemoryText(windowTitle());
    }
  }
}

// The engine's events.
void TKobarinMainForm::Beep() {
  QApplication::beep();
}
void TKobarinMainForm::ErrorBeep() {
  QApplication::beep();
}
void TKobarinMainForm::OnChange() {
  if (display_) RefreshDisplay();
}
void TKobarinMainForm::OnMemoryChange(Value) {
  UpdateCaptionIndicator();
}
void TKobarinMainForm::OnParenCountChange(int) {
  UpdateCaptionIndicator();
}
void TKobarinMainForm::OnAddModeChange(bool on) {
  settings::Write(*RI_, settings::kAddMode, on);
  if (display_) RefreshDisplay();
}
void TKobarinMainForm::OnFormulaChange() {
  if (display_) RefreshDisplay();
}
bool TKobarinMainForm::HasClipboardText() {
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  return d && d->hasText();
}
std::string TKobarinMainForm::ClipboardText() {
  // Only what the calculator takes is converted (a character is at most two units).
  return QGuiApplication::clipboard()->text().left(2 * (kobarin::kPasteLimit + 1)).toStdString();
}
void TKobarinMainForm::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}
bool TKobarinMainForm::ExponentTextFits(const std::string& text, TSeparator separator,
                                        const NumberLocale& locale) {
  TValuePanel* vp = display_ ? display_->ValuePanel() : nullptr;
  if (!vp || vp->width() <= 0) return DentakuHost::ExponentTextFits(text, separator, locale);
  QFontMetrics fm(vp->font());
  return fm.horizontalAdvance(QString::fromStdString(text)) < vp->width() - 6;
}

QString TKobarinMainForm::AppTitle() {
  return tr("Kobarin電卓");
}

void TKobarinMainForm::RefreshDisplay() {
  display_->refresh();
  TTapeForm::Refresh();
  if (skinView_ && style_ == kSkinStyle) {
    skinView_->SetValueText(display_->ValuePanel()->text());
    skinView_->SetValueMarks(display_->ValuePanel()->indicator(), display_->ValuePanel()->note());
  }
}

bool TKobarinMainForm::StyleColoursRule() const {
  const QString chosen = QString::fromStdString(settings::Read(*RI_, settings::kVCLStyle));
  return !chosen.isEmpty() && chosen.compare(QStringLiteral("Windows"), Qt::CaseInsensitive) != 0 &&
         QApplication::style()->name().compare(chosen, Qt::CaseInsensitive) == 0;
}

QColor TKobarinMainForm::DisplayBackground(const settings::IntSetting& stored) const {
  return StyleColoursRule() ? palette().color(QPalette::Base)
                            : ColorFromInt(settings::Read(*RI_, stored), palette());
}

}  // namespace kobarin
