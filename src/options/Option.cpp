#include "Option.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "DentakuDisplay.h"
#include "Faults.h"
#include "IniStore.h"
#include "OptionCore.h"
#include "OptionPageKit.h"
#include "WindowPlacement.h"

namespace kobarin {

namespace {

// The input method's buttons follow TCalcOrder.
constexpr std::string_view kPlaceName = "OptionForm";
constexpr int kCommonOrder = static_cast<int>(TCalcOrder::Common);
constexpr int kFormulaOrder = static_cast<int>(TCalcOrder::clFormula);

}  // namespace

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

// ---------------------------------------------------------------------------------

void TOptionForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FormShow();
  QDialog::showEvent(e);
}

void TOptionForm::FormShow() {
  if (!host_.ctx || !host_.ctx->calc || !store_) return;
  IniStore& s = *store_;
  placing_ = true;

  // In the order OK stores them (see ConfirmSettings).
  LoadViewPage(s);
  LoadFontPage(s);
  LoadSkinPage(s);
  LoadOtherPage(s);
  LoadCalcPage(s);
  // The style's rule spans pages: it needs the input method shown.
  CalculatorStyleRadioGroupClick();

  // The style found from the older flags is kept as a style.
  s.UpdateFile();

  RestoreWindowPlace(s, *this, kPlaceName);
  resize(designSize_);
  placing_ = false;
}

// ---------------------------------------------------------------------------------

void TOptionForm::CalculatorStyleRadioGroupClick() {
  const int style = CalculatorStyleRadioGroup->ItemIndex();
  if (style == kSkinStyle && CalcOrderRadioGroup->ItemIndex() == kFormulaOrder) {
    if (Ask(tr("スキンを使うときは[計算方式]の[数式表示]を使用できません。\n"
               "[普通電卓]に変更してよろしいですか？")) != QMessageBox::Yes) {
      CalculatorStyleRadioGroup->SetItemIndex(
          store_ ? settings::Read(*store_, settings::kDentakuStyle) : -1);
      // The pages follow the style that is selected again.
      ApplyStylePages(CalculatorStyleRadioGroup->ItemIndex());
      return;
    }
    CalcOrderRadioGroup->SetItemIndex(kCommonOrder);
  }
  ApplyStylePages(style);
}

void TOptionForm::ApplyStylePages(int style) {
  const bool skin = style == kSkinStyle;
  if (skin) {
    NoTitleBarCheckBox->setChecked(false);
    NoTitleBarCheckBox->setEnabled(false);
  } else {
    NoTitleBarCheckBox->setChecked(store_ && settings::Read(*store_, settings::kNoTitleBar));
    NoTitleBarCheckBox->setEnabled(true);
  }
  PageControl->setTabVisible(PageControl->indexOf(SkinTabSheet), skin);
  PageControl->setTabVisible(PageControl->indexOf(FontTabSheet), !skin);
  CalcOrderRadioGroup->Button(kFormulaOrder)->setEnabled(!skin);
}

// ---------------------------------------------------------------------------------

void TOptionForm::Flush() {
  if (!store_->UpdateFile()) saveFailed_ = true;
}

void TOptionForm::OKButtonClick() {
  if (!host_.ctx || !host_.ctx->calc || !store_) return;
  if (HotKeysClash(SendKeyHotKey->HotKey(), ActivateHotKey->HotKey())) {
    ShowError(tr("\"%1\"と\"%2\"が重複しています。")
                  .arg(ToQString(StripAccelerator(ToStdString(SendKeyGroupBox->title()))),
                       ToQString(StripAccelerator(ToStdString(TaskTrayLabel->text())))));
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
  } catch (const EngineFault&) {
    // A value the new settings cannot show is an error like any other.
    calc->ShowCaughtFault(calc->Texts().errorText);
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
      styleName != shownStyleName_ || tray != settings::Read(*store_, settings::kTaskTray);
  int answer = QMessageBox::No;
  // A restart cannot take up settings that did not reach the file.
  if (restartMatters && !saveFailed_)
    answer = Ask(tr("VCLStyleと常駐の変更は再起動が必要です。\n再起動しますか？"));
  settings::Write(*store_, settings::kVCLStyle, ToStdString(styleName));
  settings::Write(*store_, settings::kTaskTray, tray);
  restartAnswer_ = answer == QMessageBox::Yes ? kRestartYes : kRestartNo;
  Flush();
  if (saveFailed_)
    ShowError(tr("設定をファイルに保存できませんでした。\n%1\n"
                 "変更した設定はこのまま使えますが、次回の起動には引き継がれないことがあります。")
                  .arg(ToQString(store_->FileName())));
  if (host_.layout) host_.layout();
}

void TOptionForm::ConfirmSettings() {
  StoreViewPage();
  StoreFontPage();
  StoreSkinPage();
  // The calculation page goes last: it ends by showing the history window again,
  // which should see everything else applied.
  StoreOtherPage();
  StoreCalcPage();
}

// ---------------------------------------------------------------------------------

void TOptionForm::done(int result) {
  if (store_) SaveWindowPlace(*store_, *this, kPlaceName);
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
