#include "KobarinMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>

#include "CalculationsRecordForm.h"
#include "Colors.h"
#include "ConversionForm.h"
#include "DateTimeCalcForm.h"
#include "DecToHexForm.h"
#include "DentakuWidget.h"
#include "DesktopServices.h"
#include "Faults.h"
#include "FormSnap.h"
#include "Help.h"
#include "IniStore.h"
#include "KeyCustom.h"
#include "KeyList.h"
#include "KobarinAbout.h"
#include "KobarinLayout.h"
#include "LoanForm.h"
#include "NumberPicture.h"
#include "Option.h"
#include "Paths.h"
#include "SendKeys.h"
#include "Skin.h"
#include "SkinSound.h"
#include "TrigonometricForm.h"

#ifndef KOBARIN_VERSION
#define KOBARIN_VERSION "0.0.0.0"
#endif

namespace kobarin {

namespace {

// The start-up entry keeps one name whatever the interface language.
const char kEntryTitle[] = "Kobarin電卓";

QString WriteFailedText() {
  return QCoreApplication::translate("TKobarinMainForm", "レジストリの書き込みに失敗しました。");
}

// A calculator button: its key code now (`tag`) and the one it was designed with.
class TDKButton : public QPushButton {
 public:
  TDKButton(const QString& caption, DKCode code, QWidget* parent)
      : QPushButton(caption, parent), tag(code), design(code) {
    setFocusPolicy(Qt::NoFocus);
  }
  DKCode tag;
  DKCode design;
};

// Inv and Hyp fill their cells, and the whole cell takes the click.
class TCellCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Captions go through the translation when the buttons are made.
struct ButtonDef {
  const char* caption;
  DKCode code;
  int row, col, rowSpan = 1;
};

constexpr ButtonDef kBasic[] = {
    {"BS", 0x30, 0, 0},   {"MRC", 0x25, 0, 1},  {"M-", 0x24, 0, 2},   {"M+", 0x23, 0, 3},
    {"CE/C", 0x03, 0, 4}, {"7", 0x17, 1, 0},    {"8", 0x18, 1, 1},    {"9", 0x19, 1, 2},
    {"%", 0x22, 1, 3},    {"Sqrt", 0x40, 1, 4}, {"4", 0x14, 2, 0},    {"5", 0x15, 2, 1},
    {"6", 0x16, 2, 2},    {"*", 0x07, 2, 3},    {"/", 0x08, 2, 4},    {"1", 0x11, 3, 0},
    {"2", 0x12, 3, 1},    {"3", 0x13, 3, 2},    {"+", 0x05, 3, 3, 2}, {"-", 0x06, 3, 4},
    {"0", 0x10, 4, 0},    {".", 0x21, 4, 1},    {"+/-", 0x32, 4, 2},  {"=", 0x04, 4, 4},
};
constexpr ButtonDef kTax[] = {
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税込"), 0x60, 0, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税込2"), 0x66, 0, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税抜"), 0x61, 1, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税抜2"), 0x67, 1, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税"), 0x62, 2, 0},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "税2"), 0x68, 2, 1},
    {QT_TRANSLATE_NOOP("TKobarinMainForm", "粗利"), 0x0B, 3, 0},
    {"000", 0x1B, 4, 0},
    {"00", 0x1A, 4, 1},
};
constexpr ButtonDef kFunction[] = {
    {"(", 0x1D, 0, 0},   {")", 0x1E, 0, 1},   {"E", 0x71, 0, 2},   {"Pi", 0x54, 1, 0},
    {"n!", 0x56, 1, 1},  {"F-E", 0xF2, 1, 2}, {"Int", 0x50, 2, 0}, {"nPr", 0x0C, 2, 1},
    {"Ans", 0x72, 2, 2}, {"Sin", 0x41, 2, 3}, {"x^y", 0x09, 3, 0}, {"nCr", 0x0D, 3, 1},
    {"1/x", 0x58, 3, 2}, {"Cos", 0x42, 3, 3}, {"Log", 0x4E, 4, 0}, {"Ln", 0x4D, 4, 1},
    {"DMS", 0x5B, 4, 2}, {"Tan", 0x43, 4, 3},
};

// Clamp of a stored integer to its range; out of range gives the default.
int ReadRange(const IniStore& s, const char* sec, const char* key, int def, int lo, int hi) {
  int v = s.ReadInteger(sec, key, def);
  return (v < lo || v > hi) ? def : v;
}

QFont FontFromStore(const IniStore& s, const char* prefix, const QString& defName, int defSize,
                    bool withSize) {
  std::string p = prefix;
  QFont f(QString::fromStdString(s.ReadString("Font", p + "_FontName", defName.toStdString())));
  if (withSize) {
    int size = s.ReadInteger("Font", p + "_FontSize", defSize);
    f.setPointSize(size >= 1 && size <= 200 ? size : defSize);
  }
  int style = s.ReadInteger("Font", p + "_FontStyle", 0);
  f.setBold(style & 1);
  f.setItalic(style & 2);
  return f;
}

// The Japanese UI fonts of Windows come first: a store shared with that desktop
// keeps its look where they are installed. Of the Linux ones, the IPA fonts are
// lighter to load than the large CJK collections. The English interface has no use for
// them (a few megabytes of font resident): it takes the Latin default, and the odd
// Japanese character falls back to a font that has it.
QString UiFontFamily(bool english) {
  static const char* const windows[] = {"Yu Gothic UI", "Meiryo UI", "MS UI Gothic"};
  static const char* const others[] = {"IPAPGothic",       "IPAexGothic",        "IPAGothic",
                                       "Noto Sans CJK JP", "Noto Sans JP",       "TakaoPGothic",
                                       "VL PGothic",       "Droid Sans Japanese"};
  // One look at the list: asking for each name costs a font substitution per missing name.
  const QStringList installed = QFontDatabase::families();
  const auto has = [&](const char* name) {
    return installed.contains(QLatin1String(name), Qt::CaseInsensitive);
  };
  for (const char* name : windows)
    if (has(name)) return QString::fromLatin1(name);
  if (!english)
    for (const char* name : others)
      if (has(name)) return QString::fromLatin1(name);
  return QStringLiteral("Tahoma");
}

bool Flush(IniStore& store) {
  try {
    store.UpdateFile();
    return true;
  } catch (const StoreWriteError&) {
    return false;
  }
}

}  // namespace

// Lays out cells by column fractions and equal rows, as the designer's grid panels do.
class TGridPanel : public QWidget {
 public:
  TGridPanel(QWidget* parent, std::vector<double> columns, int rows)
      : QWidget(parent), columns_(std::move(columns)), rows_(rows) {}
  void add(QWidget* w, int row, int col, int rowSpan = 1) {
    cells_.push_back({w, row, col, rowSpan});
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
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

 private:
  struct Cell {
    QWidget* w;
    int row, col, rowSpan;
  };
  std::vector<double> columns_;
  int rows_;
  std::vector<Cell> cells_;
};

// The three button panels side by side: the basic one takes what the others leave.
class TButtonArea : public QWidget {
 public:
  using QWidget::QWidget;
  void setPanels(QWidget* basic, QWidget* tax, QWidget* function) {
    basic_ = basic;
    tax_ = tax;
    function_ = function;
  }
  void setColumns(int tax, int function) {
    taxWidth_ = tax;
    functionWidth_ = function;
    arrange();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { arrange(); }

 private:
  void arrange() {
    int tax = tax_ && tax_->isVisibleTo(this) ? taxWidth_ : 0;
    int fn = function_ && function_->isVisibleTo(this) ? functionWidth_ : 0;
    int basic = std::max(0, width() - tax - fn);
    if (basic_) basic_->setGeometry(0, 0, basic, height());
    if (tax_) tax_->setGeometry(basic, 0, tax, height());
    if (function_) function_->setGeometry(basic + tax, 0, fn, height());
  }
  QWidget *basic_ = nullptr, *tax_ = nullptr, *function_ = nullptr;
  int taxWidth_ = 0, functionWidth_ = 0;
};

std::string GetVersionInfo(const std::string& keyWord) {
  if (keyWord == "FileVersion" || keyWord == "ProductVersion") return KOBARIN_VERSION;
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
  ui.setFamily(UiFontFamily(english_));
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

  dentaku_->SetSeparator(static_cast<TSeparator>(ReadRange(*RI_, "Option", "Separator", 1, 0, 2)));
  dentaku_->CalcOrder = static_cast<TCalcOrder>(ReadRange(*RI_, "Option", "CalcOrder", 0, 0, 2));
  dentaku_->VariableClear();
  dentaku_->SetMemory(ReadValueText("Memory", "Memory", "0", 0));
  Flush(*RI_);
  // Clears the flag a restart leaves behind. On a first start this creates the store on
  // disk, so it waits until the window is up; it still comes before main() reports this
  // instance ready to the one that restarted it, which was queued after it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        try {
          RI_->WriteBool("Option", "notDeterrenceDoubleAP", false);
        } catch (const StoreWriteError&) {
        }
        Flush(*RI_);
      },
      Qt::QueuedConnection);
  ctx_.calc = dentaku_.get();
  ctx_.store = RI_.get();
  ctx_.owner = this;
  ctx_.afterValueSent = [this] {
    RefreshDisplay();
    TCalcHexForm::Refresh();
  };
  ctx_.readWindowPosition = [this](QWidget* w, const QString& id) { ReadWindowPosition(w, id); };
  ctx_.writeWindowPosition = [this](QWidget* w, const QString& id) { WriteWindowPosition(w, id); };
  ctx_.beep = [this] { Beep(); };
  ctx_.snap = [this](QWidget* w) { FormSnap(w, this); };
  screenSnap_ = RI_->ReadBool("Option", "ScreenSnap", false);
  alphaBlendValue_ = ReadRange(*RI_, "Option", "AlphaBlendValue", 128, 0, 255);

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
    ShowHelp(ctx.isValid() ? ctx.toInt() : 10000);
  });
  addAction(help);
  if (RI_->ReadBool("Option", "TaskTray", false)) SetupTray();
  // Window snapping, help topics and the hidden pointer watch the whole program's events.
  qApp->installEventFilter(this);

  WindowSizeSet();
  RefreshDisplay();
}

TKobarinMainForm::~TKobarinMainForm() {
  DestroyHotKey();
  if (pointerHidden_) QApplication::restoreOverrideCursor();
  dentaku_->SetHost(nullptr);
  Flush(*RI_);
}

Value TKobarinMainForm::ReadValueText(const char* section, const char* key, const char* def,
                                      Value fallback) {
  Value v;
  std::string text = RI_->ReadString(section, key, def);
  if (TryStrToFloat(text, v, dentaku_->Locale()) && std::isfinite(v)) return v;
  return fallback;
}

QAbstractButton* TKobarinMainForm::Button(DKCode designCode) const {
  for (QPushButton* b : buttons_)
    if (static_cast<TDKButton*>(b)->design == designCode) return b;
  return nullptr;
}

void TKobarinMainForm::BuildButtons(bool withFunctions) {
  if (!BaseBtnGridPanel) {
    BaseBtnGridPanel = new TButtonArea(this);
    BaseBtnGridPanel->setObjectName(QStringLiteral("BaseBtnGridPanel"));
    BtnGridPanel = new TGridPanel(BaseBtnGridPanel, {0.2, 0.2, 0.2, 0.2, 0.2}, 5);
    BtnGridPanel->setObjectName(QStringLiteral("BtnGridPanel"));
    TaxGridPanel = new TGridPanel(BaseBtnGridPanel, {0.45, 0.55}, 5);
    TaxGridPanel->setObjectName(QStringLiteral("TaxGridPanel"));
    auto make = [&](TGridPanel* panel, const ButtonDef& d) {
      auto* b =
          new TDKButton(QCoreApplication::translate("TKobarinMainForm", d.caption), d.code, panel);
      b->setObjectName(QString::asprintf("SpeedButton_%02XDK_", d.code) +
                       QString::fromStdString(dentaku_->DKCodeToStr(d.code, 0)));
      connect(b, &QPushButton::clicked, this, &TKobarinMainForm::ButtonClick);
      panel->add(b, d.row, d.col, d.rowSpan);
      buttons_.push_back(b);
    };
    for (const auto& d : kBasic) make(BtnGridPanel, d);
    for (const auto& d : kTax) make(TaxGridPanel, d);
    BaseBtnGridPanel->setPanels(BtnGridPanel, TaxGridPanel, nullptr);
  }
  if (withFunctions && !FBtnGridPanel) {
    FBtnGridPanel = new TGridPanel(BaseBtnGridPanel, {0.23, 0.23, 0.23, 0.31}, 5);
    FBtnGridPanel->setObjectName(QStringLiteral("FBtnGridPanel"));
    for (const auto& d : kFunction) {
      auto* b = new TDKButton(QString::fromUtf8(d.caption), d.code, FBtnGridPanel);
      b->setObjectName(QString::asprintf("SpeedButton_%02XDK_", d.code) +
                       QString::fromStdString(dentaku_->DKCodeToStr(d.code, 0)));
      connect(b, &QPushButton::clicked, this, &TKobarinMainForm::ButtonClick);
      FBtnGridPanel->add(b, d.row, d.col);
      buttons_.push_back(b);
    }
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

void TKobarinMainForm::WindowSizeSet() {
  layingOut_ = true;
  style_ = DentakuStyleFromStore(*RI_);
  if (style_ == 4 && !LoadSkinStyle()) {
    style_ = 2;
    try {
      // On disk at once: a crash later on must not bring the failed skin back.
      RI_->WriteInteger("Option", "DentakuStyle", 2);
      RI_->UpdateFile();
    } catch (const StoreWriteError&) {
    }
  }
  if (style_ == 4) {
    LayoutSkin();
    layingOut_ = false;
    return;
  }
  if (skinView_ && skinView_->HasSkin()) {
    skinView_->Clear();
    skinView_->hide();
    clearMask();
  }
  display_->show();
  // Each change of the icon sends every size of it to the X server: only when it differs.
  const QIcon appIcon = QApplication::windowIcon();
  if (windowIcon().cacheKey() != appIcon.cacheKey()) setWindowIcon(appIcon);
  if (tray_ && tray_->icon().cacheKey() != appIcon.cacheKey()) tray_->setIcon(appIcon);
  const IniStore& s = *RI_;
  const bool formula = dentaku_->CalcOrder == TCalcOrder::clFormula;

  QFont valueFont = FontFromStore(s, "Font", QStringLiteral("Tahoma"), 12, true);
  TValuePanel* vp = display_->ValuePanel();
  vp->setFont(valueFont);
  QColor textColor =
      ColorFromText(s.ReadString("Font", "Font_FontColor", "clWindowText"), palette());
  vp->setTextColor(textColor.isValid() ? textColor : palette().color(QPalette::Text));
  vp->setBackground(
      ColorFromInt(s.ReadInteger("Option", "DentakuDisplayColor", clWindow), palette()));
  dentaku_->SetPrecision(style_ == 0 ? 9 : 15);

  QFontMetrics fm(valueFont);
  QString templ = QString::fromStdString(
      NumberTemplate(style_ == 0 ? 9 : 15, dentaku_->Separator(), dentaku_->Locale()));
  LayoutInput in;
  in.style = style_;
  in.showTax = s.ReadBool("Option", "ShowTaxButton", true);
  in.formulaMode = formula;
  in.fontSize = valueFont.pointSize();
  in.templateWidth = fm.horizontalAdvance(templ);
  in.templateHeight = fm.height();

  QFont formulaFont = FontFromStore(s, "FormulaFont", QStringLiteral("Arial"), 9, true);
  formulaFont.setBold(false);
  formulaFont.setItalic(false);
  in.formulaFontPixels =
      static_cast<int>(std::lround(formulaFont.pointSizeF() * logicalDpiY() / 72.0));
  LayoutSizes L = ComputeLayout(in);

  if (formula) {
    display_->setFormulaVisible(true, L.valuePanelHeight);
    TFormulaEdit* fe = display_->FormulaEdit();
    fe->setFont(formulaFont);
    FormulaStyle fs;
    fs.value =
        ColorFromInt(s.ReadInteger("Font", "FormulaFont_ValueColor", clWindowText), palette());
    fs.function =
        ColorFromInt(s.ReadInteger("Font", "FormulaFont_FunctionColor", 16711680), palette());
    fs.calc = ColorFromInt(s.ReadInteger("Font", "FormulaFont_CalcColor", 255), palette());
    fs.valueStyle = s.ReadInteger("Font", "FormulaFont_ValueStyle", 0);
    fs.functionStyle = s.ReadInteger("Font", "FormulaFont_FunctionStyle", 0);
    fs.calcStyle = s.ReadInteger("Font", "FormulaFont_CalcStyle", 1);
    fs.background =
        ColorFromInt(s.ReadInteger("Option", "FormulaDisplayColor", clWindow), palette());
    fe->setFormulaStyle(fs);
  } else {
    display_->setFormulaVisible(false, L.componentHeight);
  }

  int clientWidth = L.clientWidth;
  if (style_ <= 1) {
    if (BaseBtnGridPanel) BaseBtnGridPanel->hide();
    FMinWidth = clientWidth;
    if (formula) {
      int w = s.ReadInteger("Position", "Width", clientWidth);
      clientWidth = std::clamp(w, FMinWidth, 16384);
    }
  }

  QFont btnFont(QString::fromStdString(
      s.ReadString("Font", "BtnFont_FontName", font().family().toStdString())));
  btnFont.setPointSize(std::max(1, L.buttonFontSize));
  int btnStyle = s.ReadInteger("Font", "BtnFont_FontStyle", 0);
  btnFont.setBold(btnStyle & 1);
  btnFont.setItalic(btnStyle & 2);

  if (style_ >= 2) {
    BuildButtons(style_ == 3);
    TaxGridPanel->setVisible(in.showTax);
    if (FBtnGridPanel) FBtnGridPanel->setVisible(style_ == 3);
    BaseBtnGridPanel->setColumns(L.taxColumn, L.functionColumn);
    QColor btnColor =
        ColorFromText(s.ReadString("Font", "BtnFont_FontColor", "clWindowText"), palette());
    if (!btnColor.isValid()) btnColor = palette().color(QPalette::ButtonText);
    for (QPushButton* b : buttons_) {
      b->setFont(btnFont);
      DKCode code = static_cast<TDKButton*>(b)->tag;
      QColor c = btnColor;
      if (code >= 0x04 && code <= 0x08)
        c = Qt::red;
      else if ((code >= 0x10 && code <= 0x19) || code == 0x21 || code == 0x32)
        c = Qt::blue;
      QPalette pal = b->palette();
      pal.setColor(QPalette::ButtonText, c);
      b->setPalette(pal);
    }
    if (inv_) {
      inv_->setFont(btnFont);
      hyp_->setFont(btnFont);
    }
    if (style_ == 3)
      for (DKCode paren : {DKCode{0x1D}, DKCode{0x1E}})
        if (QAbstractButton* b = Button(paren))
          b->setEnabled(dentaku_->CalcOrder != TCalcOrder::Common);
    BaseBtnGridPanel->setGeometry(0, L.componentHeight, clientWidth,
                                  L.clientHeight - L.componentHeight);
    BaseBtnGridPanel->show();
    InvHypClick();
  }
  display_->setGeometry(0, 0, clientWidth, L.componentHeight);

  // Title bar: a frameless window cannot be dragged or resized by the user.
  bool noTitle = s.ReadBool("Option", "NoTitleBar", false);
  Qt::WindowFlags flags = windowFlags();
  Qt::WindowFlags wanted =
      noTitle ? (flags | Qt::FramelessWindowHint) : (flags & ~Qt::FramelessWindowHint);
  wanted.setFlag(Qt::WindowStaysOnTopHint, s.ReadBool("Option", "AlwaysOnTop", false));
  if (wanted != flags) {
    bool wasVisible = isVisible();
    QPoint pos = this->pos();
    setWindowFlags(wanted);
    move(pos);
    if (wasVisible) show();
  }
  // Only the formula line of the display-only styles may be widened, and only with a frame.
  if (style_ <= 1 && formula && !noTitle) {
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

void TKobarinMainForm::ReadWindowPosition(QWidget* form, const QString& ident) {
  const std::string id = ident.toStdString();
  QRect g = form->geometry();
  int left = RI_->ReadInteger("Position", id + "Left", form->x());
  int top = RI_->ReadInteger("Position", id + "Top", form->y());
  int width = RI_->ReadInteger("Position", id + "Width", g.width());
  int height = RI_->ReadInteger("Position", id + "Height", g.height());
  form->resize(width, height);
  width = form->width();  // after the window's own size limits
  height = form->height();
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
  ClampToDesktop(left, top, width, height, desktop.right() + 1, desktop.bottom() + 1);
  form->move(left, top);
}

void TKobarinMainForm::WriteWindowPosition(QWidget* form, const QString& ident) {
  const std::string id = ident.toStdString();
  try {
    RI_->WriteInteger("Position", id + "Left", form->x());
    RI_->WriteInteger("Position", id + "Top", form->y());
    RI_->WriteInteger("Position", id + "Width", form->width());
    RI_->WriteInteger("Position", id + "Height", form->height());
  } catch (const StoreWriteError&) {
    // Called as windows close; a store that cannot be written is reported once, at the
    // main window's close.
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
      {0x40, 0x57, 0x40, 0x57}, {0x54, 0x55, 0x54, 0x55}, {0x50, 0x51, 0x50, 0x51},
      {0x09, 0x0A, 0x09, 0x0A}, {0x4D, 0x52, 0x4D, 0x52}, {0x4E, 0x53, 0x4E, 0x53},
      {0x5B, 0x5C, 0x5B, 0x5C}, {0x41, 0x44, 0x47, 0x4A}, {0x42, 0x45, 0x48, 0x4B},
      {0x43, 0x46, 0x49, 0x4C},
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
    if (code == 0x60 || code == 0x61 || code == 0x62) hint += rate1;
    if (code == 0x66 || code == 0x67 || code == 0x68) hint += rate2;
    b->setToolTip(QString::fromStdString(hint));
  }
}

void TKobarinMainForm::ReadCustomKey() {
  if (!keyboardKnown_) {
    jpLayout_ = IsJapaneseKeyboard();
    keyboardKnown_ = true;
  }
  try {
    keyList_ =
        kobarin::ReadCustomKey(*RI_, GetVersionInfo("FileVersion"), jpLayout_, dentaku_->Locale());
  } catch (const StoreWriteError&) {
    // The upgraded map is in use; the store is written again at close.
  }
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
  auto fault = [&](const std::string& text) { dentaku_->ShowCaughtFault(text); };
  bool faulted = false;
  try {
    f();
  } catch (const MathFault&) {
    fault(texts.errorText);
    faulted = true;
  } catch (const SyntaxFault&) {
    fault(texts.syntaxErrorText);
    faulted = true;
  } catch (const SilentAbort&) {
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
  Guarded([&] { dentaku_->InpDentakuKey(code); });
}

void TKobarinMainForm::Copy() {
  bool asShown = RI_->ReadBool("Option", "CopyFormatVisible", false);
  std::string format = asShown ? std::string("NoFormat")
                               : RI_->ReadString("Option", "CopyFormat", "0.###############");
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
      ShowHelp(10000);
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

void TKobarinMainForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    int left = RI_->ReadInteger("Position", "Left", x());
    int top = RI_->ReadInteger("Position", "Top", y());
    move(left, top);
    WindowSizeSet();
  }
  QWidget::showEvent(e);
  AfterShowOrHide();
}

void TKobarinMainForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) AfterShowOrHide();
}

void TKobarinMainForm::ApplyEngineSettings() {
  const IniStore& s = *RI_;
  dentaku_->AngleUnit = static_cast<TAngleUnit>(ReadRange(s, "Option", "AngleUnit", 1, 0, 3));
  dentaku_->RoundMode = static_cast<TRoundMode>(ReadRange(s, "Option", "RoundMode", 3, 0, 3));
  dentaku_->RoundToRange = ReadRange(s, "Option", "RoundToRange", 2, -14, 14);
  dentaku_->RoundF = s.ReadBool("Option", "RoundF", true);
}

void TKobarinMainForm::AfterShowOrHide() {
  ApplyEngineSettings();
  ReadCustomKey();
  dentaku_->TaxRates = ReadValueText("Option", "TaxRates", "0.08", 0.08L);
  dentaku_->TaxRates2 = ReadValueText("Option", "TaxRates2", "0.10", 0.1L);
  dentaku_->SmallValue = RI_->ReadBool("Option", "SmallValue", false);
  NewBtnHints();
  if (firstShow_ && isVisible()) {
    firstShow_ = false;
    // The windows that were open at the last exit come back.
    if (TCalculationsRecordForm::WasVisible(*RI_)) History()->show();
    TCalcHexForm::OpenIfWasOpen(ctx_, HexHost());
  }
}

void TKobarinMainForm::SaveOnClose() {
  bool formula = dentaku_->CalcOrder == TCalcOrder::clFormula;
  try {
    hide();
    RestoreNumLock();
    NumLockState = 2;
    // The tool windows save their own settings as they close.
    if (auto* w = TLoanForm::Instance()) w->close();
    if (auto* w = TConversionForm::Instance()) w->close();
    if (auto* w = TTrigonometricForm::Instance()) w->close();
    if (dateTime_ && dateTime_->isVisible()) dateTime_->close();
    if (auto* w = TKeyListForm::Instance()) w->close();
    RI_->WriteString("", "ExeName", ExecutablePath());
    RI_->WriteString("", "Version", GetVersionInfo("FileVersion"));
    if (!toolAlone_) {
      RI_->WriteInteger("Position", "Left", x());
      RI_->WriteInteger("Position", "Top", y());
      if (style_ <= 1 && formula) RI_->WriteInteger("Position", "Width", width());
    }
    if (!RI_->ReadBool("Option", "SaveMemory", true)) dentaku_->SetMemory(0);
    RI_->WriteString("Memory", "Memory", FloatToStr(dentaku_->Memory(), dentaku_->Locale()));
    if (history_) {
      history_->WriteVisible();
    } else {
      RI_->WriteBool("CalcLogOption", "Visible", false);
    }
    TCalcHexForm::WriteVisible(*RI_);
    RI_->UpdateFile();
  } catch (const StoreWriteError& error) {
    // Started for one tool alone, the calculator itself never showed: it stays hidden.
    if (!toolAlone_) show();
    QMessageBox box(QMessageBox::Critical, AppTitle(), WriteFailedText(), QMessageBox::Ok,
                    toolAlone_ ? nullptr : this);
    box.setInformativeText(QString::fromStdString(RI_->FileName()));
    box.setDetailedText(QString::fromLocal8Bit(error.what()));
    box.exec();
    Flush(*RI_);
  }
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
  // The calculator never showed, so its closing is no "last window closed" to Qt.
  if (toolAlone_) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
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
  open("CalcRec", tr("計算履歴(&R)..."), [this] {
    History()->show();
    history_->raise();
    history_->activateWindow();
  });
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
  QAction* helpItem = menu_->addAction(tr("ヘルプ(&H)"), this, [this] { ShowHelp(10000); });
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

void TKobarinMainForm::ToggleTitleBar() {
  bool noTitle = !RI_->ReadBool("Option", "NoTitleBar", false);
  try {
    RI_->WriteBool("Option", "NoTitleBar", noTitle);
    RI_->WriteInteger("Position", "Width", width());
    RI_->UpdateFile();
  } catch (const StoreWriteError&) {
    QMessageBox::critical(this, AppTitle(), WriteFailedText());
  }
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
void TKobarinMainForm::OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                                         TOutSign outSign) {
  History()->CalculationsRecordADD(tisu, enza, hienza, code, outSign);
  dentaku_->CalcList = history_->ListView();
}
void TKobarinMainForm::OnInfixCalculate(Value tisu, const TokenList& expression) {
  History()->CalculationsRecordADD(tisu, expression);
  dentaku_->CalcList = history_->ListView();
}

TCalculationsRecordForm* TKobarinMainForm::History() {
  if (!history_) history_ = new TCalculationsRecordForm(ctx_);
  return history_;
}

void TKobarinMainForm::OpenDateTime() {
  if (!dateTime_) dateTime_ = new TDateTimeCalcForm(ctx_);
  dateTime_->ShowWindow();
}

THexFormHost TKobarinMainForm::HexHost() {
  THexFormHost host;
  host.keyDown = [this](ShortCut sc) { MKeyDown(sc); };
  host.displayFont = [this] { return display_->ValuePanel()->font(); };
  host.displayHeight = [this] { return display_->ValuePanel()->height(); };
  host.keyFont = [this] {
    QAbstractButton* back = Button(dk::Back);
    return back ? back->font() : font();
  };
  return host;
}

void TKobarinMainForm::OpenHex() {
  TCalcHexForm::Open(ctx_, HexHost());
}

void TKobarinMainForm::OpenToolAlone(const std::string& toolSwitch) {
  toolAlone_ = true;
  // Kept out of sight at its stored place, so that closing saves nothing wrong.
  move(RI_->ReadInteger("Position", "Left", x()), RI_->ReadInteger("Position", "Top", y()));
  AfterShowOrHide();
  QWidget* tool = nullptr;
  if (toolSwitch == "DateTime") {
    OpenDateTime();
    tool = dateTime_;
  } else if (toolSwitch == "Loan") {
    tool = TLoanForm::Open(ctx_);
  } else if (toolSwitch == "Conversion") {
    tool = TConversionForm::ShowWindow(ctx_);
  } else if (toolSwitch == "Trigonometric") {
    tool = TTrigonometricForm::ShowWindow(ctx_);
  }
  if (tool) setWindowTitle(tool->windowTitle());
  // A window of no size is how the tools know they stand alone.
  setFixedSize(0, 0);
  // The triangle and conversion windows say when they close; the others look at that size.
  auto endWithTool = [this] {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  };
  if (auto* t = qobject_cast<TTrigonometricForm*>(tool))
    connect(t, &TTrigonometricForm::windowClosed, this, endWithTool);
  if (auto* c = qobject_cast<TConversionForm*>(tool))
    connect(c, &TConversionForm::windowClosed, this, endWithTool);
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

}  // namespace kobarin

namespace kobarin {

void TKobarinMainForm::CreateHotKey() {
  hotKeys_->UnregisterAll();
  if (auto sc = static_cast<ShortCut>(RI_->ReadInteger("Option", "BringShortCut", 0)))
    hotKeys_->Register(456, sc);
  if (auto sc = static_cast<ShortCut>(RI_->ReadInteger("Option", "SendKeyShortCut", 0)))
    hotKeys_->Register(457, sc);
}

void TKobarinMainForm::DestroyHotKey() {
  if (hotKeys_) hotKeys_->UnregisterAll();
}

void TKobarinMainForm::HotKeyActivated(int id) {
  if (id == 456) {
    if (QApplication::applicationState() == Qt::ApplicationActive && isVisible() &&
        !isMinimized()) {
      if (tray_ && tray_->isVisible())
        hide();
      else
        showMinimized();
    } else {
      RaiseFromOutside();
    }
  } else if (id == 457) {
    if (isActiveWindow()) return;  // typing into ourselves would only echo the value
    QTimer::singleShot(500, this, &TKobarinMainForm::SendKeyToForeground);
  }
}

void TKobarinMainForm::SendKeyToForeground() {
  if (RI_->ReadBool("Option", "ViaClipoard", true)) {
    Copy();
    TapVirtualKey('V', scCtrl);
    return;
  }
  std::string text;
  if (RI_->ReadBool("Option", "CopyFormatVisible", true)) {
    text = dentaku_->Caption();
  } else {
    std::string format = RI_->ReadString("Option", "CopyFormat", "");
    text = format.empty() ? FloatToStr(dentaku_->ValueExt(), dentaku_->Locale())
                          : FormatFloatPicture(format, dentaku_->ValueExt(), dentaku_->Locale());
  }
  for (const KeyStroke& k : SendKeyStrokes(text, jpLayout_)) TapVirtualKey(k.vk, 0, k.keypad);
}

std::vector<QWidget*> TKobarinMainForm::AuxiliaryWindows() const {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup &&
        w->windowType() != Qt::ToolTip)
      out.push_back(w);
  return out;
}

void TKobarinMainForm::FormSnap(QWidget* src, QWidget* dst) {
  if (!src || !dst || !dst->isVisible() || !screenSnap_ || snapping_) return;
  const QRect s = src->frameGeometry(), d = dst->frameGeometry();
  SnapRect r = SnapTo({s.x(), s.y(), s.width(), s.height()}, {d.x(), d.y(), d.width(), d.height()});
  if (r.left == s.x() && r.top == s.y()) return;
  snapping_ = true;
  src->move(r.left, r.top);
  snapping_ = false;
}

void TKobarinMainForm::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (!screenSnap_ || snapping_ || layingOut_ || !isVisible()) return;
  for (QWidget* w : AuxiliaryWindows()) FormSnap(this, w);
}

void TKobarinMainForm::ApplicationActivated() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow()) w->setWindowOpacity(1.0);
  display_->ValuePanel()->setBackground(
      ColorFromInt(RI_->ReadInteger("Option", "DentakuDisplayColor", clWindow), palette()));
  if (SkinInUse()) skinView_->SetActive(true);
  if (NumLockState != 2) {
    NumLockState = NumLockIsOn() ? 1 : 0;
    if (RI_->ReadBool("Option", "NumLockOn", false) && NumLockState == 0) PressNumLock();
  }
  if (isVisible() && !toolAlone_) {
    const bool top = RI_->ReadBool("Option", "AlwaysOnTop", false);
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != top) WindowSizeSet();
  }
  InvHypClick();
}

void TKobarinMainForm::ApplicationDeactivated() {
  const bool alpha = RI_->ReadBool("Option", "AlphaBlend", false);
  const double opacity =
      alpha ? ReadRange(*RI_, "Option", "AlphaBlendValue", 128, 0, 255) / 255.0 : 1.0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow() && w->isVisible()) w->setWindowOpacity(opacity);
  if (RI_->ReadBool("Option", "NoTitleBar", false) && !alpha)
    display_->ValuePanel()->setBackground(palette().color(QPalette::Button));
  if (SkinInUse()) skinView_->SetActive(false);
  RestoreNumLock();
  TrimWorkingSet();
}

void TKobarinMainForm::RestoreNumLock() {
  if (RI_->ReadBool("Option", "NumLockOn", false) && NumLockState == 0 && NumLockIsOn())
    PressNumLock();
}

void TKobarinMainForm::HidePointerAfterKey() {
  if (pointerHidden_ || !RI_->ReadBool("Option", "NoMouseCursor", false)) return;
  const QPoint p = mapFromGlobal(QCursor::pos());
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  bool over = false;
  if (SkinInUse()) {
    const QRect r = skinView_->ValueLabelRect();
    over = p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
  } else {
    over = p.x() > 0 && p.x() < display_->width() && p.y() > -caption && p.y() < display_->height();
  }
  if (over) {
    mPoint_ = QCursor::pos();
    QApplication::setOverrideCursor(Qt::BlankCursor);
    pointerHidden_ = true;
  }
}

void TKobarinMainForm::ShowPointer() {
  if (!pointerHidden_) return;
  pointerHidden_ = false;
  QApplication::restoreOverrideCursor();
}

// The help topic of each of the program's windows, by class.
static int HelpContextOf(const QWidget* w) {
  static const struct {
    const char* className;
    int context;
  } kTopics[] = {
      {"kobarin::TCalculationsRecordForm", 10004},
      {"kobarin::TLoanForm", 10005},
      {"kobarin::TConversionForm", 10006},
      {"kobarin::TCalcHexForm", 10007},
      {"kobarin::TDateTimeCalcForm", 10008},
      {"kobarin::TTrigonometricForm", 10009},
      {"kobarin::TOptionForm", 10002},
      {"kobarin::TKeyCustomForm", 10013},
      {"kobarin::TKeyListForm", 10003},
  };
  for (const auto& t : kTopics)
    if (w->inherits(t.className)) return t.context;
  return 0;
}

bool TKobarinMainForm::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseMove:
      if (pointerHidden_ && QCursor::pos() != mPoint_) ShowPointer();
      break;
    case QEvent::Move:
      // Every other window of the program snaps to this one when it has moved.
      if (screenSnap_ && !snapping_ && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isVisible() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
          FormSnap(w, this);
      }
      break;
    case QEvent::Show:
      if (watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && !w->property("helpContext").isValid())
          if (int topic = HelpContextOf(w)) w->setProperty("helpContext", topic);
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

void TKobarinMainForm::SetupTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  setWindowFlag(Qt::Tool, true);  // no taskbar button of its own
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  if (tray_->icon().isNull()) tray_->setIcon(QApplication::windowIcon());
  tray_->setToolTip(AppTitle());
  tray_->setContextMenu(ContextMenu());
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger) RaiseFromOutside();
  });
  tray_->show();
}

void TKobarinMainForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Resident: a minimised calculator lives in the tray only.
  if (e->type() == QEvent::WindowStateChange && tray_ && tray_->isVisible() && isMinimized())
    QTimer::singleShot(0, this, [this] { hide(); });
}

bool TKobarinMainForm::StartsHiddenInTray() {
  if (trayChecked_) return false;
  const bool entry = AutostartExists(kEntryTitle);
  if (entry) trayChecked_ = true;
  return entry && tray_ && tray_->isVisible();
}

void TKobarinMainForm::StartInTray() {
  move(RI_->ReadInteger("Position", "Left", x()), RI_->ReadInteger("Position", "Top", y()));
  AfterShowOrHide();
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

void TKobarinMainForm::RestartApplication() {
  try {
    RI_->WriteBool("Option", "notDeterrenceDoubleAP", true);
    RI_->UpdateFile();
  } catch (const StoreWriteError&) {
  }
  quitting_ = true;
  if (tray_) tray_->hide();
  SaveOnClose();
  std::vector<std::string> args;
  for (const QString& a : args_) args.push_back(a.toStdString());
  if (StartAndWaitReady(ExecutablePath(), args, 10000)) {
    QApplication::quit();
    return;
  }
  // This instance has saved and hidden itself; it carries on rather than vanish.
  try {
    RI_->WriteBool("Option", "notDeterrenceDoubleAP", false);
    RI_->UpdateFile();
  } catch (const StoreWriteError&) {
  }
  quitting_ = false;
  if (tray_) tray_->show();
  QMessageBox::critical(nullptr, AppTitle(), QStringLiteral("Failed to restart"));
  show();
}

}  // namespace kobarin

namespace kobarin {
void TKobarinMainForm::ShowHelp(int context) {
  kobarin::ShowHelp(context, english_);
}

void TKobarinMainForm::OpenAbout() {
  TAboutBox box(this);
  box.exec();
}

TKeyWindowHost TKobarinMainForm::KeyHost() {
  TKeyWindowHost host;
  host.ctx = &ctx_;
  host.activeKeys = [this]() -> const TKobarinKeyList& { return keyList_; };
  host.reloadKeys = [this] {
    ReadCustomKey();
    NewBtnHints();
  };
  host.feedKey = [this](DKCode code) { FeedKey(code); };
  host.jpLayout = jpLayout_;
  return host;
}

void TKobarinMainForm::OpenKeyList() {
  if (!keyboardKnown_) ReadCustomKey();
  TKeyListForm::Open(KeyHost());
}
void TKobarinMainForm::OpenOptions() {
  int answer = 0;
  {
    TOptionForm form(OptionHost(), this);
    form.exec();
    answer = form.RestartAnswer();
  }
  if (dentaku_->CalcOrder == TCalcOrder::clFormula) display_->FormulaEdit()->setFocus();
  if (answer == kRestartYes) {
    RestartApplication();
    return;
  }
  WindowSizeSet();
}

TOptionHost TKobarinMainForm::OptionHost() {
  TOptionHost host;
  host.ctx = &ctx_;
  host.numLockState = [this] { return NumLockState; };
  host.destroyHotKey = [this] { DestroyHotKey(); };
  host.createHotKey = [this] { CreateHotKey(); };
  host.newBtnHints = [this] { NewBtnHints(); };
  host.refreshInvHyp = [this] { InvHypClick(); };
  host.layout = [this] {
    WindowSizeSet();
    update();
  };
  host.setSnap = [this](bool on) { screenSnap_ = on; };
  host.historyShowStep = [this] {
    if (history_ && history_->isVisible()) history_->FormShow();
  };
  host.openKeyCustom = [this](QWidget* parent) {
    if (!keyboardKnown_) ReadCustomKey();
    TKeyCustomForm::Execute(KeyHost(), parent);
  };
  host.styleNames = [] {
    QStringList names{QStringLiteral("Windows")};
    for (const QString& k : QStyleFactory::keys())
      if (k.compare(QStringLiteral("Windows"), Qt::CaseInsensitive) != 0) names << k;
    return names;
  };
  const std::string title = kEntryTitle;
  host.autostartExists = [title] { return AutostartExists(title); };
  host.writeAutostart = [title] { return WriteAutostartEntry(title, ExecutablePath()); };
  host.removeAutostart = [title] { return RemoveAutostartEntry(title); };
  host.numLockOn = [] { return NumLockIsOn(); };
  host.pressNumLock = [] { PressNumLock(); };
  return host;
}
}  // namespace kobarin

namespace kobarin {

QString TKobarinMainForm::AppTitle() {
  return tr("Kobarin電卓");
}

void TKobarinMainForm::RefreshDisplay() {
  display_->refresh();
  if (skinView_ && style_ == 4) skinView_->SetValueText(display_->ValuePanel()->text());
}

bool TKobarinMainForm::SkinInUse() const {
  return style_ == 4 && skinView_ && skinView_->HasSkin() &&
         RI_->ReadInteger("Option", "DentakuStyle", -1) == 4;
}

bool TKobarinMainForm::LoadSkinStyle() {
  if (!skinView_) {
    skinView_ = new TSkinView(this);
    skinView_->setObjectName(QStringLiteral("SkinImage"));
    skinView_->hide();
    connect(skinView_, &TSkinView::keyClicked, this, [this](DKCode code) {
      FeedKey(code);
      if (code != dk::Close) PlaySound(code, true);
    });
    connect(skinView_, &TSkinView::pointerMoved, this, &TKobarinMainForm::ShowPointer);
  }
  const QString folder = QString::fromStdString(RI_->ReadString("Option", "SkinDirectory", ""));
  // Sounds may also lie in "Skins/<SkinImage>" beside the program, a folder older skins used.
  const QString soundFolder = QString::fromStdString(ExecutableDir()) + QStringLiteral("/Skins/") +
                              QString::fromStdString(RI_->ReadString("Option", "SkinImage", ""));
  TSkinData data;
  if (folder.isEmpty() || !skinView_->BeginLoad(folder) ||
      !LoadSkin(folder, data, nullptr, nullptr, soundFolder)) {
    skinView_->Clear();
    return false;
  }
  if (RI_->ReadInteger("Option", "DentakuStyle", -1) == 4) PlaySkinSound(data, dk::Start, true);
  skinView_->SetSkin(std::move(data));
  return true;
}

void TKobarinMainForm::LayoutSkin() {
  display_->hide();
  if (BaseBtnGridPanel) BaseBtnGridPanel->hide();
  dentaku_->SetPrecision(skinView_->Precision());
  skinView_->move(0, 0);
  skinView_->show();
  const QIcon icon = skinView_->Icon().isNull() ? QApplication::windowIcon() : skinView_->Icon();
  setWindowIcon(icon);
  if (tray_) tray_->setIcon(icon);
  const bool noTitle = RI_->ReadBool("Option", "NoTitleBar", false);
  Qt::WindowFlags flags = windowFlags();
  Qt::WindowFlags wanted =
      noTitle ? (flags | Qt::FramelessWindowHint) : (flags & ~Qt::FramelessWindowHint);
  wanted.setFlag(Qt::WindowStaysOnTopHint, RI_->ReadBool("Option", "AlwaysOnTop", false));
  if (wanted != flags) {
    bool wasVisible = isVisible();
    QPoint pos = this->pos();
    setWindowFlags(wanted);
    move(pos);
    if (wasVisible) show();
  }
  setFixedSize(skinView_->size());
  setMask(skinView_->Mask());
  skinView_->SetActive(!isVisible() || isActiveWindow());
  RefreshDisplay();
  UpdateCaptionIndicator();
}

void TKobarinMainForm::PlaySound(DKCode code, bool async) {
  if (SkinInUse()) PlaySkinSound(skinView_->Skin(), code, async);
}

}  // namespace kobarin
