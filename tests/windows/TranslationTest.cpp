// The interface languages on the offscreen platform: with the English translation
// installed no window shows Japanese text but the fixed names, without it every
// window keeps its Japanese texts, and the English texts keep the placeholders of
// their sources.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

#include "CalcLogOptionForm.h"
#include "CalcLogTemplate.h"
#include "CalculationsRecordForm.h"
#include "ConversionForm.h"
#include "CopyFormatDTForm.h"
#include "DateTimeCalcForm.h"
#include "DecToHexForm.h"
#include "DentakuDisplay.h"
#include "IniStore.h"
#include "LoanForm.h"
#include "Translation.h"
#include "TrigonometricForm.h"

using namespace kobarin;

namespace {

const QRegularExpression kJapanese(
    QStringLiteral("[\\x{3040}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// Names that read the same in every language: the traditional units of the conversion
// lists and the era names. The grouping characters of numbers may appear anywhere.
bool FixedText(const QString& text) {
  static const QStringList fixedUnits =
      QStringLiteral("丈 間 里 町 尺 寸 分 反 畝 坪 石 斗 升 合 貫 匁 斥").split(QLatin1Char(' '));
  if (fixedUnits.contains(text)) return true;
  for (const TNengo& era : LoadNengoList()) {
    const QString name = QString::fromStdString(era.Nengo);
    if (!name.isEmpty() && text.startsWith(name) &&
        QRegularExpression(QStringLiteral("^[0-9]*$")).match(text.mid(name.size())).hasMatch())
      return true;
  }
  return false;
}

bool ShowsJapanese(const QString& text) {
  QString t = text;
  t.remove(QRegularExpression(QStringLiteral("[万億兆]")));
  return t.contains(kJapanese) && !FixedText(text);
}

struct ShownText {
  QString where;
  QString text;
};

void AddText(QList<ShownText>& out, const QObject* o, const char* what, const QString& text) {
  if (!text.isEmpty()) out.push_back({o->objectName() + QLatin1Char('/') + what, text});
}

void AddActions(QList<ShownText>& out, const QList<QAction*>& actions) {
  for (QAction* a : actions) {
    AddText(out, a, "action", a->text());
    AddText(out, a, "action tip", a->toolTip());
    if (QMenu* sub = a->menu()) AddActions(out, sub->actions());
  }
}

// What a user can read in the window as it stands: captions, items, headers, hints,
// results, and the menus it can open.
QList<ShownText> WindowTexts(QWidget* top) {
  QList<ShownText> out;
  AddText(out, top, "title", top->windowTitle());
  AddActions(out, top->actions());
  for (QMenu* menu : top->findChildren<QMenu*>()) AddActions(out, menu->actions());
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  widgets.prepend(top);
  for (QWidget* w : widgets) {
    if (w != top && !w->isVisibleTo(top)) continue;
    AddText(out, w, "tip", w->toolTip());
    AddActions(out, w->actions());
    if (auto* l = qobject_cast<QLabel*>(w)) AddText(out, w, "label", l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) AddText(out, w, "button", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) AddText(out, w, "group", g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) AddText(out, w, "edit", e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) AddText(out, w, "memo", p->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) AddText(out, w, "item", c->itemText(i));
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) AddText(out, w, "tab", t->tabText(i));
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      const QAbstractItemModel* m = v->model();
      for (int c = 0; c < m->columnCount(); ++c)
        AddText(out, w, "header", m->headerData(c, Qt::Horizontal).toString());
      for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
          AddText(out, w, "cell", m->index(r, c).data().toString());
    }
  }
  return out;
}

// The window's texts on every page of its tab widgets.
QList<ShownText> AllPagesTexts(QWidget* top) {
  QList<ShownText> out;
  const auto tabs = top->findChildren<QTabWidget*>();
  if (tabs.isEmpty()) return WindowTexts(top);
  for (QTabWidget* tab : tabs)
    for (int i = 0; i < tab->count(); ++i) {
      tab->setCurrentIndex(i);
      out += WindowTexts(top);
    }
  return out;
}

QStringList Texts(const QList<ShownText>& shown) {
  QStringList out;
  for (const ShownText& s : shown) out << s.text;
  return out;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  int n_ = 0;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<IniStore> store_;

  TToolContext Context() {
    store_ = std::make_unique<IniStore>(dir_.filePath(QString("t%1.ini").arg(++n_)).toStdString());
    calc_ = std::make_unique<TDentakuDisplay>();
    TToolContext ctx;
    ctx.calc = calc_.get();
    ctx.store = store_.get();
    ctx.beep = [] {};
    return ctx;
  }

  // Every window of the tools and the history, each with what it shows besides its
  // first state: all unit families, the hexadecimal modes, a solved triangle, history
  // rows with a tax key and the history options.
  struct Window {
    const char* name;
    std::function<QList<ShownText>()> texts;
  };
  std::vector<Window> Windows() {
    return {
        {"conversion",
         [this] {
           TConversionForm w(Context());
           w.show();
           QList<ShownText> out;
           auto* families = w.findChild<QComboBox*>("ConvFamiliesComboBox");
           for (int i = 0; i < families->count(); ++i) {
             families->setCurrentIndex(i);
             out += AllPagesTexts(&w);
           }
           return out;
         }},
        {"date",
         [this] {
           TDateTimeCalcForm w(Context());
           w.show();
           QList<ShownText> out = AllPagesTexts(&w);
           // A failed calculation and a difference of dates with its words.
           w.findChild<TNumberEdit*>("EditDTYear")->setText(QStringLiteral("99999"));
           w.findChild<QDateEdit*>("DateTimePickerDDdate1")->setDate(QDate(2001, 3, 28));
           w.findChild<QDateEdit*>("DateTimePickerDDdate2")->setDate(QDate(2000, 2, 29));
           w.findChild<TNumberEdit*>("EditTTsecond1")->setText(QStringLiteral("90000"));
           return out + AllPagesTexts(&w);
         }},
        {"date format",
         [this] {
           TCopyFormatDTForm w(Context(), [](std::string_view f, TDateTime t) {
             return FormatDateTimeEx(f, t, LoadNengoList(), FormatSettingsFromLocale(""));
           });
           w.show();
           return WindowTexts(&w);
         }},
        {"loan",
         [this] {
           TLoanForm w(Context());
           w.show();
           return WindowTexts(&w);
         }},
        {"hexadecimal",
         [this] {
           TCalcHexForm w(Context());
           w.show();
           QList<ShownText> out;
           for (THexMode m : {THexMode::Byte, THexMode::Qword, THexMode::Decimal}) {
             w.SetMode(m);
             out += WindowTexts(&w);
           }
           return out;
         }},
        {"triangle",
         [this] {
           TTrigonometricForm w(Context());
           w.show();
           for (const char* name :
                {"RightValueEdit1", "RightValueEdit2", "ValueEdit1", "ValueEdit2", "ValueEdit3"})
             w.findChild<QLineEdit*>(name)->setText(QStringLiteral("30"));
           return AllPagesTexts(&w);
         }},
        {"history",
         [this] {
           const TToolContext ctx = Context();
           calc_->SetTexts(english_ ? &EnglishKeyTexts() : nullptr);
           TCalculationsRecordForm w(ctx);
           w.CalculationsRecordADD(3, 2, 1, dk::Add, TOutSign::Equal);
           w.CalculationsRecordADD(1080, NaNValue(), NaNValue(), dk::TaxInc, TOutSign::Other);
           w.show();
           QList<ShownText> out = WindowTexts(&w);
           TCalcLogOptionForm options(ctx, &w);
           options.show();
           return out + WindowTexts(&options);
         }},
    };
  }

  // The main window gives the calculator the key texts of the interface language.
  bool english_ = false;
  void Install(bool english) {
    QVERIFY(InstallTranslation(*QCoreApplication::instance(), english));
    english_ = english;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void englishWindowsShowNoJapanese() {
    Install(true);
    for (const Window& window : Windows()) {
      const QList<ShownText> shown = window.texts();
      QVERIFY2(!shown.isEmpty(), window.name);
      QStringList japanese;
      for (const ShownText& s : shown)
        if (ShowsJapanese(s.text)) japanese << s.where + QStringLiteral(": ") + s.text;
      japanese.removeDuplicates();
      QVERIFY2(japanese.isEmpty(),
               qPrintable(QString::fromLatin1(window.name) + QStringLiteral(": ") +
                          japanese.join(QStringLiteral(" | "))));
    }
  }

  // Spot checks that the English texts are the right ones, where the arithmetic's
  // Japanese names meet the window.
  void englishTextsReachTheWindows() {
    Install(true);
    {
      TConversionForm w(Context());
      auto* families = w.findChild<QComboBox*>("ConvFamiliesComboBox");
      QCOMPARE(families->itemText(0), QStringLiteral("Length"));
      families->setCurrentIndex(7);  // pressure, which starts at its base unit
      QCOMPARE(w.findChild<QLineEdit*>("ResultPanel")->text(), QStringLiteral("0 Pascals"));
      // The lists sort the names they show.
      auto* to = w.findChild<QListWidget*>("ToListBox");
      QStringList shown;
      for (int i = 0; i < to->count(); ++i) shown << to->item(i)->text();
      QCOMPARE(shown.first(), QStringLiteral("Atmospheres"));
      w.findChild<QLineEdit*>("ConvValueMemoEdit")->setText(QStringLiteral("1"));
      to->setCurrentRow(shown.indexOf(QStringLiteral("Hectopascals")));
      QCOMPARE(w.findChild<QLineEdit*>("ResultPanel")->text(), QStringLiteral("0.01 Hectopascals"));
    }
    {
      TCalcHexForm w(Context());
      w.SetMode(THexMode::Decimal);
      QCOMPARE(w.windowTitle(), QStringLiteral("Hexadecimal  with fraction"));
    }
    {
      TDateTimeCalcForm w(Context());
      w.findChild<QDateEdit*>("DateTimePickerDDdate1")->setDate(QDate(2001, 3, 28));
      w.findChild<QDateEdit*>("DateTimePickerDDdate2")->setDate(QDate(2000, 2, 29));
      // The time of day follows the regional settings.
      QVERIFY(w.findChild<QLabel*>("ResultPanelDDformat")->text().startsWith("1y 1mo 0d 0"));
      w.findChild<TNumberEdit*>("EditTTsecond1")->setText(QStringLiteral("90000"));
      QVERIFY(w.findChild<QLabel*>("ResultPanelTTformat")->text().startsWith("1d 0"));
    }
    {
      const TToolContext ctx = Context();
      TCalcLogOptionForm w(ctx, nullptr);
      QCOMPARE(w.FormatComboBox->currentText(), QStringLiteral("Default|%V=%H%C%E"));
      QCOMPARE(w.SumplePanel->text(), QStringLiteral("3=1+2"));
    }
  }

  // Without a translation every window keeps the Japanese source texts.
  void japaneseWindowsKeepTheirTexts() {
    Install(false);
    const std::pair<const char*, QStringList> expected[] = {
        {"conversion", {"単位変換", "長さ", "メートル", "度量衡", "[数値1] = [数値2] * NAN"}},
        {"date", {"日付・時間計算", "日付-日付", "計算不可能な値です。", "1年1ヶ月0日 0:00:00"}},
        {"date format", {"書式設定", "c (ddd) (gge年)", "初期値へ"}},
        {"loan", {"ローン返済額計算", "元利均等返済", "※結果は概算です。"}},
        {"hexadecimal", {"16進数演算  小数付", "小数あり(&D)"}},
        {"triangle", {"三角計算", "辺a", "辺b：", "面積："}},
        {"history", {"計算履歴", "被演算値", "税込", "標準偏差", "初期値|%V=%H%C%E", "%V → 値数"}},
    };
    const std::vector<Window> windows = Windows();
    for (const auto& [name, texts] : expected) {
      const auto w = std::find_if(windows.begin(), windows.end(),
                                  [&](const Window& x) { return QLatin1String(x.name) == name; });
      QVERIFY(w != windows.end());
      QStringList shown;
      for (const QString& text : Texts(w->texts())) shown << text << text.split(QLatin1Char('\n'));
      for (const QString& t : texts)
        QVERIFY2(shown.contains(t), qPrintable(QString::fromLatin1(name) + ": " + t));
    }
  }

  // Every entry of the English file is translated and keeps what the program fills
  // in or parses: argument markers, number slots, template placeholders, the mnemonic,
  // line breaks and trailing blanks.
  void englishFileKeepsPlaceholders() {
    QFile file(QStringLiteral(KOBARIN_TS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    int messages = 0;
    const auto count = [](const QString& s, const QString& pattern) {
      return static_cast<int>(s.count(QRegularExpression(pattern)));
    };
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("name")) context = xml.readElementText();
      if (xml.name() == QLatin1String("source")) source = xml.readElementText();
      if (xml.name() != QLatin1String("translation")) continue;
      ++messages;
      const QString where = context + QStringLiteral(": ") + source;
      QVERIFY2(xml.attributes().value(QLatin1String("type")).isEmpty(), qPrintable(where));
      const QString en = xml.readElementText();
      QVERIFY2(!en.isEmpty() && !ShowsJapanese(en), qPrintable(where));
      for (const QString& p : {QStringLiteral("%[1-9]"), QStringLiteral("%d"), QStringLiteral("\n"),
                               QStringLiteral("&[^&\\s]")}) {
        QVERIFY2(count(en, p) == count(source, p), qPrintable(where + " / " + p));
      }
      QVERIFY2(en.endsWith(QLatin1Char(' ')) == source.endsWith(QLatin1Char(' ')),
               qPrintable(where));
      if (context == QLatin1String("CalcLogTemplate") &&
          source.contains(QRegularExpression(QStringLiteral("\\|.*%"))))
        QCOMPARE(QString::fromStdString(std::string(CalcLogPattern(en.toStdString()))),
                 QString::fromStdString(std::string(CalcLogPattern(source.toStdString()))));
    }
    QVERIFY(!xml.hasError());
    QVERIFY(messages > 0);
  }
};

int main(int argc, char** argv) {
  // Day and month names come from the system's regional settings, not the interface
  // language: the test fixes them.
  qputenv("LC_ALL", "C");
  QApplication app(argc, argv);
  TranslationTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "TranslationTest.moc"
