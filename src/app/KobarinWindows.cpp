// The main window's secondary windows: each opened once and closed with it, a tool started
// alone, the help topics, the options and key windows, and windows snapping to each other.
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include "CalculationsRecordForm.h"
#include "ConversionForm.h"
#include "DateTimeCalcForm.h"
#include "DecToHexForm.h"
#include "DentakuWidget.h"
#include "DesktopServices.h"
#include "FormSnap.h"
#include "Help.h"
#include "IniStore.h"
#include "KeyCustom.h"
#include "KeyList.h"
#include "KobarinAbout.h"
#include "KobarinLayout.h"
#include "KobarinMain.h"
#include "KobarinMainInternal.h"
#include "LoanForm.h"
#include "Paths.h"
#include "ShowOnce.h"
#include "TapeForm.h"
#include "TrigonometricForm.h"

namespace kobarin {

namespace {

// The help topic of each of the program's windows, by class.
int HelpContextOf(const QWidget* w) {
  static const struct {
    const char* className;
    int context;
  } kTopics[] = {
      {"kobarin::TCalculationsRecordForm", kHelpHistory},
      {"kobarin::TLoanForm", kHelpLoan},
      {"kobarin::TConversionForm", kHelpConversion},
      {"kobarin::TCalcHexForm", kHelpHex},
      {"kobarin::TDateTimeCalcForm", kHelpDateTime},
      {"kobarin::TTrigonometricForm", kHelpTriangle},
      {"kobarin::TOptionForm", kHelpOptions},
      {"kobarin::TKeyCustomForm", kHelpOptionsOther},  // its button is on that page
      {"kobarin::TKeyListForm", kHelpKeyList},
      {"kobarin::TTapeForm", kHelpTape},
  };
  for (const auto& t : kTopics)
    if (w->inherits(t.className)) return t.context;
  return 0;
}

}  // namespace

TCalculationsRecordForm* TKobarinMainForm::History() {
  return MakeOnce(history_, [this] { return new TCalculationsRecordForm(ctx_); });
}

// Every calculation goes into the history window, made hidden by the first one.
void TKobarinMainForm::OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                                         TOutSign outSign) {
  History()->CalculationsRecordADD(tisu, enza, hienza, code, outSign);
  dentaku_->CalcList = history_->ListView();
  KeptHistoryChanged();
}
void TKobarinMainForm::OnInfixCalculate(Value tisu, const TokenList& expression) {
  History()->CalculationsRecordADD(tisu, expression);
  dentaku_->CalcList = history_->ListView();
  KeptHistoryChanged();
}

// A kept history written only at the close would lose the day's rows to a crash or a power
// cut; written at every row it would cost a long session a write a key.
void TKobarinMainForm::KeptHistoryChanged() {
  if (keptHistoryBlocked_ || !settings::Read(*RI_, settings::kKeepHistory)) return;
  if (!keptHistorySave_) {
    keptHistorySave_ = new QTimer(this);
    keptHistorySave_->setSingleShot(true);
    keptHistorySave_->setInterval(kKeptHistorySaveDelayMs);
    connect(keptHistorySave_, &QTimer::timeout, this, [this] { SaveKeptHistory(); });
  }
  keptHistorySave_->start();
}

void TKobarinMainForm::OpenDateTime() {
  // Its own way to the front: a minimised date window is restored too.
  MakeOnce(dateTime_, [this] { return new TDateTimeCalcForm(ctx_); })->ShowWindow();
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

void TKobarinMainForm::OpenTape() {
  TTapeForm::ShowWindow(ctx_);
}

void TKobarinMainForm::CloseSecondaryWindows() {
  // The tool windows save their own settings as they close.
  if (auto* w = TLoanForm::Instance()) w->close();
  if (auto* w = TConversionForm::Instance()) w->close();
  if (auto* w = TTrigonometricForm::Instance()) w->close();
  if (dateTime_ && dateTime_->isVisible()) dateTime_->close();
  if (auto* w = TKeyListForm::Instance()) w->close();
  if (auto* w = TTapeForm::Instance(); w && w->isVisible()) w->close();
}

void TKobarinMainForm::OpenToolAlone(const std::string& toolSwitch) {
  toolAlone_ = true;
  // Kept out of sight at its stored place, so that closing saves nothing wrong.
  PlaceAsStored();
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
