#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "CalcLogOptionForm.h"
#include "CalcLogTemplate.h"
#include "CalculationsRecordForm.h"
#include "HistoryFile.h"
#include "IniStore.h"

using namespace kobarin;

namespace {

// The main window in miniature: the first calculation creates the history window
// hidden, every calculation goes into it and the engine browses its list.
struct Host : DentakuHost {
  TDentakuDisplay engine{this};
  std::unique_ptr<IniStore> store;
  std::unique_ptr<TCalculationsRecordForm> form;
  int beeps = 0;
  int sent = 0;
  int cleared = 0;

  explicit Host(const QString& iniPath) : store(new IniStore(iniPath.toStdString())) {}
  TToolContext Context() {
    TToolContext c;
    c.calc = &engine;
    c.store = store.get();
    c.beep = [this] { ++beeps; };
    c.afterValueSent = [this] { ++sent; };
    c.historyCleared = [this] { ++cleared; };
    return c;
  }
  TCalculationsRecordForm& Form() {
    if (!form) form = std::make_unique<TCalculationsRecordForm>(Context());
    return *form;
  }
  void OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                         TOutSign outSign) override {
    Form().CalculationsRecordADD(tisu, enza, hienza, code, outSign);
    engine.CalcList = form->ListView();
  }
  void OnInfixCalculate(Value tisu, const TokenList& expression) override {
    Form().CalculationsRecordADD(tisu, expression);
    engine.CalcList = form->ListView();
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) engine.InpDentakuKey(engine.StrToDKCode(name));
  }
};

QString Clip() {
  return QApplication::clipboard()->text();
}

QStringList PanelTexts(TCalculationsRecordForm& f) {
  QStringList texts;
  for (QLabel* p : f.ValuePanels) texts << p->text();
  return texts;
}

void SelectRow(QTableView* view, int row, bool add = false) {
  view->selectionModel()->setCurrentIndex(
      view->model()->index(row, 0),
      (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
          QItemSelectionModel::Rows);
}

void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class CalculationsRecordFormTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Ini() { return dir_.filePath(QStringLiteral("kobarin.ini")); }

 private slots:
  void init() { QFile::remove(Ini()); }

  void emptyWindowDisablesEverythingButTheCount() {
    Host h(Ini());
    TCalculationsRecordForm& f = h.Form();
    QVERIFY(!f.isVisible());
    f.resize(360, 420);
    f.show();
    QCOMPARE(PanelTexts(f), (QStringList{"NAN", "NAN", "NAN", "NAN", "NAN", "0"}));
    for (int i = 0; i < 5; ++i) {
      QVERIFY(!f.CopySpeedButtons[i]->isEnabled());
      QVERIFY(!f.InputSpeedButtons[i]->isEnabled());
    }
    QVERIFY(f.CopySpeedButtons[5]->isEnabled() && f.InputSpeedButtons[5]->isEnabled());
    for (QAction* a : {f.CopyToolButton, f.InputToolButton, f.DeleteToolButton, f.ClearToolButton})
      QVERIFY(!a->isEnabled());
  }

  // Records collect while the window is hidden; showing it shows them with their
  // statistics, and the templates shape the copied lines.
  void commonRowsStatisticsAndCopy() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    h.Keys({"1", "0", "0", "Log"});
    TCalculationsRecordForm& f = *h.form;
    QVERIFY(!f.isVisible());
    f.resize(360, 420);
    f.show();
    QVERIFY(f.CommonListView->isVisible() && !f.InfixListView->isVisible());
    QCOMPARE(f.CommonListView->model()->rowCount(), 2);
    QCOMPARE(f.CommonListView->model()->index(0, 4).data().toString(), QStringLiteral("3"));
    QStringList panels = PanelTexts(f);
    QVERIFY2(panels[2].startsWith("0.7071067"), qPrintable(panels[2]));  // fitted to the panel
    panels.removeAt(2);
    QCOMPARE(panels, (QStringList{"5", "2.5", "3", "2", "2"}));
    QVERIFY(f.CopyToolButton->isEnabled());

    f.mnuSelectAllClick();
    f.EditCopyExecute();
    QCOMPARE(Clip(), QStringLiteral("3=1+2\r\n2=Log(100)"));
    h.store->WriteString("CalcLogOption", "CalcLogCopyFormat", "x|%v;%h");
    f.EditCopyExecute();
    QCOMPARE(Clip(), QStringLiteral("3;1\r\n2=Log(100)"));
    f.EditCopyHienzaExecute();
    QCOMPARE(Clip(), QStringLiteral("1\r\n\r\n"));
    f.EditCopyValueExecute();
    QCOMPARE(Clip(), QStringLiteral("3\r\n2\r\n"));
    f.CommonListView->clearSelection();
    f.EditCopyExecute();
    QCOMPARE(Clip(), QString());

    f.CopySpeedButtons[0]->click();
    QCOMPARE(Clip(), QStringLiteral("5"));
  }

  // The command column shows its commands whole, the widest of them included.
  void commandColumnFitsItsCommands() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    TCalculationsRecordForm& f = *h.form;
    f.resize(360, 420);
    f.show();
    const int before = f.CommonListView->columnWidth(CommonRecordList::SignColumn);
    h.Keys({"1", "0", "0", "税抜-税2"});
    const QAbstractItemModel* m = f.CommonListView->model();
    const QString sign =
        m->index(m->rowCount() - 1, CommonRecordList::SignColumn).data().toString();
    QCOMPARE(sign, QStringLiteral("税抜-税2"));
    QVERIFY(f.CommonListView->columnWidth(CommonRecordList::SignColumn) >
            f.CommonListView->fontMetrics().horizontalAdvance(sign));
    QVERIFY(f.CommonListView->columnWidth(CommonRecordList::SignColumn) > before);
  }

  // Sending values back: the focused row, its operand (refused with a beep on a
  // function row) and a statistic.
  void inputIntoTheCalculator() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    h.Keys({"1", "0", "0", "Log"});
    TCalculationsRecordForm& f = *h.form;
    f.show();
    SelectRow(f.CommonListView, 0);
    f.EditInputHienzaExecute();
    QCOMPARE(h.engine.ValueExt(), Value(1));
    f.EditInputExecute();
    QCOMPARE(h.engine.ValueExt(), Value(3));

    SelectRow(f.CommonListView, 1);
    f.PopupMenu->aboutToShow();
    emit f.CommonListView->customContextMenuRequested(QPoint(1, 1));
    f.PopupMenu->hide();
    QAction* inputHienza = nullptr;
    for (QAction* a : f.PopupMenu->actions())
      if (a->text() == QStringLiteral("被演算値を入力")) inputHienza = a;
    QVERIFY(inputHienza && !inputHienza->isEnabled());
    const int beeps = h.beeps;
    f.EditInputHienzaExecute();
    QCOMPARE(h.beeps, beeps + 1);
    QCOMPARE(h.engine.ValueExt(), Value(3));
    f.EditInputEnzaExecute();
    QCOMPARE(h.engine.ValueExt(), Value(100));

    f.InputSpeedButtons[0]->click();
    QCOMPARE(h.engine.ValueExt(), Value(5));
    QVERIFY(h.sent >= 4);
  }

  // The context menus' shortcuts act while the list has the focus.
  void shortcutsOnTheList() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    h.Keys({"C", "4", "*", "5", "="});
    h.Keys({"C", "7", "Dat"});
    TCalculationsRecordForm& f = *h.form;
    ShowActive(f);
    QTableView* v = f.CommonListView;
    v->setFocus();
    QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.SelectedRows(), (std::vector<int>{0, 1, 2}));
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clip(), QStringLiteral("3=1+2\r\n20=5*4\r\n7=Dat()"));

    SelectRow(v, 1);
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(h.engine.ValueExt(), Value(20));
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(v->model()->rowCount(), 2);
    QCOMPARE(f.ValuePanels[0]->text(), QStringLiteral("10"));
    QCOMPARE(h.cleared, 0);
    f.ClearToolButton->trigger();
    QCOMPARE(v->model()->rowCount(), 0);
    QCOMPARE(f.ValuePanels[0]->text(), QStringLiteral("NAN"));
    QVERIFY(!f.DeleteToolButton->isEnabled());
    // The kept history is told, so that it is emptied too.
    QCOMPARE(h.cleared, 1);
  }

  void keptRowsFillTheWindow() {
    Host earlier(Ini());
    earlier.Keys({"1", "+", "2", "=", "5", "*", "4", "="});
    const std::string text = HistoryFileText(earlier.form->Store(), 100);
    Host h(Ini());
    TCalculationsRecordForm& f = h.Form();
    f.show();
    std::string why;
    QVERIFY(f.LoadKeptRows(text, &why));
    QCOMPARE(f.CommonListView->model()->rowCount(), 2);
    QCOMPARE(f.ValuePanels[0]->text(), QStringLiteral("23"));
    // A damaged text changes nothing.
    QVERIFY(!f.LoadKeptRows(text.substr(0, text.size() / 2), &why));
    QVERIFY(!why.empty());
    QCOMPARE(f.CommonListView->model()->rowCount(), 2);
  }

  void infixListAndSwitchingMethods() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    h.engine.CalcOrder = TCalcOrder::InfixNotation;
    h.Keys({"C", "1", "+", "2", "="});
    TCalculationsRecordForm& f = *h.form;
    f.show();
    QVERIFY(f.InfixListView->isVisible() && !f.CommonListView->isVisible());
    QCOMPARE(f.Store().CommonList.Count(), 0);  // the list of the method left is emptied
    QCOMPARE(f.InfixListView->model()->index(0, 0).data().toString(), QStringLiteral("1+2"));
    f.mnuSelectAllClick();
    f.EditCopyExecute();
    QCOMPARE(Clip(), QStringLiteral("3=1+2\r\n"));
    f.mnuInfixCopyExpressionClick();
    QCOMPARE(Clip(), QStringLiteral("1+2\r\n"));
  }

  // Closing only hides; the box's visibility and the filter come from the settings.
  void lifeCycleAndSettings() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    TCalculationsRecordForm& f = *h.form;
    ShowActive(f);
    f.mnuStatisticsClick();
    QVERIFY(!f.GridPanel->isVisible() && !f.StatisticsToolButton->isChecked());
    h.Keys({"C", "5", "Dat"});
    QVERIFY(f.CopyToolButton->isEnabled());  // toolbar follows the rows with the box hidden
    f.close();
    QVERIFY(!f.isVisible());
    QCOMPARE(h.store->ReadBool("Option", "ViewStatisticsBox", true), false);
    f.WriteVisible();
    QVERIFY(!TCalculationsRecordForm::WasVisible(*h.store));

    h.store->WriteBool("CalcLogOption", "AddEqPerOnly", true);
    h.store->WriteBool("CalcLogOption", "ViewHienza", false);
    f.show();
    QVERIFY(!f.GridPanel->isVisible());
    QCOMPARE(f.CommonListView->model()->rowCount(), 2);
    QVERIFY(f.CommonListView->isColumnHidden(1));
    h.Keys({"C", "1", "+", "2", "+"});
    QCOMPARE(f.CommonListView->model()->rowCount(), 2);
    h.Keys({"3", "="});
    QCOMPARE(f.CommonListView->model()->rowCount(), 3);
    f.WriteVisible();
    QVERIFY(TCalculationsRecordForm::WasVisible(*h.store));
  }

  void optionsDialogOkAndCancel() {
    Host h(Ini());
    h.Keys({"1", "+", "2", "="});
    TCalculationsRecordForm& f = *h.form;
    f.show();
    {
      TCalcLogOptionForm d(h.Context(), &f);
      QCOMPARE(d.SumplePanel->text(), QStringLiteral("3=1+2"));
      QCOMPARE(d.SumpleFPanel->text(), QStringLiteral("2=Log(100)"));
      d.FormatComboBox->setEditText(QStringLiteral("a|b|%V"));
      QCOMPARE(d.SumplePanel->text(), QStringLiteral("b|3"));
      d.SignCheckBox->setChecked(false);
      d.reject();
    }
    QVERIFY(!h.store->ValueExists("CalcLogOption", "CalcLogCopyFormat"));
    {
      TCalcLogOptionForm d(h.Context(), &f);
      d.FormatComboBox->setEditText(QStringLiteral("a|b|%V"));
      d.SignCheckBox->setChecked(false);
      d.OKButtonClick();
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(h.store->ReadString("CalcLogOption", "CalcLogCopyFormat", ""), "a|b|%V");
    QCOMPARE(h.store->ReadBool("CalcLogOption", "ViewSign", true), false);
    IniStore reread(Ini().toStdString());  // flushed to the file
    QCOMPARE(reread.ReadBool("CalcLogOption", "ViewSign", true), false);

    // Through the menu: OK re-runs the window's show step at once.
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TCalcLogOptionForm*>(w)) {
          d->HienzaCheckBox->setChecked(false);
          d->OKButtonClick();
        }
    });
    f.EditOptionExecute();
    QVERIFY(f.CommonListView->isColumnHidden(1) && f.CommonListView->isColumnHidden(2));
    f.mnuSelectAllClick();
    f.EditCopyExecute();
    QCOMPARE(Clip(), QStringLiteral("b|3"));
  }

  // Renders the window and the dialog when KOBARIN_SCREENSHOTS names a folder.
  void screenshots() {
    const QString out = qEnvironmentVariable("KOBARIN_SCREENSHOTS");
    if (out.isEmpty()) QSKIP("KOBARIN_SCREENSHOTS not set");
    Host h(Ini());
    h.Keys({"1",   "2", "3", "4", ".", "5", "+", "2", "=", "C", "1", "0",  "0",
            "Log", "C", "5", "0", "0", "*", "1", "0", "%", "C", "7", "Dat"});
    TCalculationsRecordForm& f = *h.form;
    f.resize(380, 440);
    f.show();
    SelectRow(f.CommonListView, 1);
    QTest::qWait(50);
    QVERIFY(f.grab().save(out + "/history_common.png"));
    h.engine.CalcOrder = TCalcOrder::InfixNotation;
    h.Keys({"C", "1", "+", "2", "*", "3", "=", "C", "2", "Sin", "+", "1", "="});
    f.FormShow();
    QTest::qWait(50);
    QVERIFY(f.grab().save(out + "/history_infix.png"));
    TCalcLogOptionForm d(h.Context(), &f);
    d.show();
    QTest::qWait(50);
    QVERIFY(d.grab().save(out + "/history_options.png"));
  }
};

QTEST_MAIN(CalculationsRecordFormTest)
#include "CalculationsRecordFormTest.moc"
