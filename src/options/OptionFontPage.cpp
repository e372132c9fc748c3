// The "フォントとVCLStyle" page: the display's, the buttons' and the formula line's
// fonts and colours, and the visual style.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Colors.h"
#include "FontNames.h"
#include "IniStore.h"
#include "Option.h"
#include "OptionCore.h"
#include "OptionPageKit.h"

namespace kobarin {

namespace {

QComboBox* FontNameBox(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumContentsLength(18);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMaxVisibleItems(20);
  return box;
}

// Shows the face that draws the stored family: a name of another desktop (Tahoma, MS UI
// Gothic) is not in the list, nor is an installed face under another language's name.
void SelectFontName(QComboBox* box, const std::string& stored) {
  QString name = ToQString(stored);
  if (name.isEmpty()) name = QFontInfo(box->font()).family();  // what an empty name draws with
  // The list may add the foundry to a name that several foundries share: "Nimbus Sans [UKWN]".
  const auto find = [box](const QString& face) {
    for (int i = 0; i < box->count(); ++i) {
      const QString item = box->itemText(i);
      if (item.compare(face, Qt::CaseInsensitive) == 0 ||
          (item.startsWith(face + QStringLiteral(" ["), Qt::CaseInsensitive) &&
           item.endsWith(QLatin1Char(']'))))
        return i;
    }
    return -1;
  };
  int index = find(name);
  for (const QString& face : InstalledFaceNames(name)) {
    if (index >= 0) break;
    index = find(face);
  }
  if (index < 0 && !name.isEmpty()) {
    box->addItem(name);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
  box->setProperty("storedName", name);
  box->setProperty("shownIndex", index);
}

// The stored name stays as it was unless another face was chosen, and is never emptied.
std::string FontNameOf(const QComboBox* box) {
  const QString stored = box->property("storedName").toString();
  if (box->currentIndex() < 0 || box->currentText().isEmpty() ||
      (box->currentIndex() == box->property("shownIndex").toInt() && !stored.isEmpty()))
    return ToStdString(stored);
  return ToStdString(box->currentText());
}

}  // namespace

QWidget* TOptionForm::BuildFontPage() {
  auto* page = new QWidget;
  auto boldBox = [this](const char* name) { return MakeCheckBox(tr("太字"), name); };
  auto italicBox = [this](const char* name) { return MakeCheckBox(tr("傾体"), name); };
  auto colorBox = [](const char* name) {
    auto* b = new TColorBox;
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };

  // "数値"
  auto* valuePage = new QWidget;
  ValueFontNameComboBox = FontNameBox("ValueFontNameComboBox");
  ValueFontSizeEdit = ValueFontSizeUpDown = MakeSpinBox(4, 100, 64);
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
  FormulaFontSizeEdit = FormulaFontSizeUpDown = MakeSpinBox(0, 100, 64);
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

void TOptionForm::LoadFontPage(IniStore& s) {
  QStringList families = QFontDatabase::families();
  std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  families.removeDuplicates();
  for (QComboBox* box : {ValueFontNameComboBox, ButtonFontNameComboBox, FormulaFontNameComboBox}) {
    box->clear();
    box->addItems(families);
  }
  SelectFontName(ValueFontNameComboBox, settings::Read(s, settings::kFontName));
  ValueFontSizeEdit->setValue(settings::Read(s, settings::kFontSize));
  std::int32_t textColor = clWindowText;
  if (!ColorValueFromText(settings::Read(s, settings::kFontColor), textColor))
    textColor = clWindowText;
  ValueFontColorBox->SetSelected(textColor);
  ValueBackColorBox->SetSelected(settings::Read(s, settings::kDentakuDisplayColor));
  const int valueStyle = settings::Read(s, settings::kFontStyle);
  ValueFontBoldCheckBox->setChecked(FontStyleBold(valueStyle));
  ValueFontItalicCheckBox->setChecked(FontStyleItalic(valueStyle));
  const QString ownFont = host_.ctx->owner ? host_.ctx->owner->font().family() : font().family();
  SelectFontName(ButtonFontNameComboBox,
                 settings::Read(s, settings::kBtnFontName, ToStdString(ownFont)));
  const int buttonStyle = settings::Read(s, settings::kBtnFontStyle);
  ButtonFontBoldCheckBox->setChecked(FontStyleBold(buttonStyle));
  ButtonFontItalicCheckBox->setChecked(FontStyleItalic(buttonStyle));
  SelectFontName(FormulaFontNameComboBox, settings::Read(s, settings::kFormulaFontName));
  FormulaFontSizeEdit->setValue(settings::Read(s, settings::kFormulaFontSize));
  const struct {
    TColorBox* color;
    QCheckBox* bold;
    QCheckBox* italic;
    const settings::IntSetting& colorKey;
    const settings::IntSetting& styleKey;
  } formulaRows[] = {
      {FormulaFont_ValueColorBox, FormulaFont_ValueBoldCheckBox, FormulaFont_ValueItalicCheckBox,
       settings::kFormulaValueColor, settings::kFormulaValueStyle},
      {FormulaFont_FunctionColorBox, FormulaFont_FunctionBoldCheckBox,
       FormulaFont_FunctionItalicCheckBox, settings::kFormulaFunctionColor,
       settings::kFormulaFunctionStyle},
      // Operators are drawn bold when nothing is stored; the box says so.
      {FormulaFont_CalcColorBox, FormulaFont_CalcBoldCheckBox, FormulaFont_CalcItalicCheckBox,
       settings::kFormulaCalcColor, settings::kFormulaCalcStyle},
  };
  for (const auto& row : formulaRows) {
    row.color->SetSelected(settings::Read(s, row.colorKey));
    const int bits = settings::Read(s, row.styleKey);
    row.bold->setChecked(FontStyleBold(bits));
    row.italic->setChecked(FontStyleItalic(bits));
  }
  FormulaBackColorBox->SetSelected(settings::Read(s, settings::kFormulaDisplayColor));

  QStringList names = host_.styleNames ? host_.styleNames() : QStyleFactory::keys();
  names.removeAll(QStringLiteral("Windows"));
  names.prepend(QStringLiteral("Windows"));
  VCLStyleListBox->clear();
  VCLStyleListBox->addItems(names);
  const QString stored = ToQString(settings::Read(s, settings::kVCLStyle));
  int row = 0;
  for (int i = 0; i < names.size(); ++i)
    if (!stored.isEmpty() && names[i].compare(stored, Qt::CaseInsensitive) == 0) row = i;
  VCLStyleListBox->setCurrentRow(row);
  shownStyleName_ = names[row];
  VCLStyleListBoxClick();
}

void TOptionForm::StoreFontPage() {
  settings::Write(*store_, settings::kFontName, FontNameOf(ValueFontNameComboBox));
  settings::Write(*store_, settings::kFontSize, ValueFontSizeEdit->value());
  settings::Write(*store_, settings::kFontColor, ColorToText(ValueFontColorBox->Selected()));
  settings::Write(
      *store_, settings::kFontStyle,
      FontStyleBits(ValueFontBoldCheckBox->isChecked(), ValueFontItalicCheckBox->isChecked()));
  settings::Write(*store_, settings::kDentakuDisplayColor, ValueBackColorBox->Selected());
  settings::Write(*store_, settings::kBtnFontName, FontNameOf(ButtonFontNameComboBox));
  settings::Write(*store_, settings::kBtnFontColor, "clBtnText");
  settings::Write(
      *store_, settings::kBtnFontStyle,
      FontStyleBits(ButtonFontBoldCheckBox->isChecked(), ButtonFontItalicCheckBox->isChecked()));
  settings::Write(*store_, settings::kFormulaFontName, FontNameOf(FormulaFontNameComboBox));
  settings::Write(*store_, settings::kFormulaFontSize, FormulaFontSizeEdit->value());
  settings::Write(*store_, settings::kFormulaFontColor, clWindowText);
  settings::Write(*store_, settings::kFormulaValueColor, FormulaFont_ValueColorBox->Selected());
  settings::Write(*store_, settings::kFormulaFunctionColor,
                  FormulaFont_FunctionColorBox->Selected());
  settings::Write(*store_, settings::kFormulaCalcColor, FormulaFont_CalcColorBox->Selected());
  settings::Write(*store_, settings::kFormulaValueStyle,
                  FontStyleBits(FormulaFont_ValueBoldCheckBox->isChecked(),
                                FormulaFont_ValueItalicCheckBox->isChecked()));
  settings::Write(*store_, settings::kFormulaFunctionStyle,
                  FontStyleBits(FormulaFont_FunctionBoldCheckBox->isChecked(),
                                FormulaFont_FunctionItalicCheckBox->isChecked()));
  settings::Write(*store_, settings::kFormulaCalcStyle,
                  FontStyleBits(FormulaFont_CalcBoldCheckBox->isChecked(),
                                FormulaFont_CalcItalicCheckBox->isChecked()));
  settings::Write(*store_, settings::kFormulaDisplayColor, FormulaBackColorBox->Selected());
  // For other readers of the file: every font uses the default character set.
  for (const settings::IntSetting& charset : settings::kFontCharsets)
    settings::Write(*store_, charset, charset.def);
}

void TOptionForm::VCLStyleListBoxClick() {
  const QString name = SelectedStyleName();
  const bool plain = name.isEmpty() || name == QStringLiteral("Windows");
  for (TColorBox* b : {ValueFontColorBox, ValueBackColorBox, FormulaBackColorBox})
    b->setEnabled(plain);
}

QString TOptionForm::SelectedStyleName() const {
  const QListWidgetItem* item = VCLStyleListBox->currentItem();
  return item ? item->text() : QString();
}

}  // namespace kobarin
