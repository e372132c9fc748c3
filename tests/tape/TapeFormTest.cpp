// The tape window under a real window manager: its lines are the engine's tape, a line is
// corrected from the window and the calculation follows, the copy is what the window shows,
// and a print to a PDF file holds the date, the time and the lines.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "TapeForm.h"

namespace kobarin {

class TapeFormTest : public QObject {
  Q_OBJECT

 private:
  TDentakuDisplay calc_;
  QTemporaryDir storeDir_;
  IniStore store_{storeDir_.filePath(QStringLiteral("kobarin.ini")).toStdString()};
  int afterSent_ = 0;

  TToolContext Context() {
    TToolContext ctx;
    ctx.calc = &calc_;
    ctx.store = &store_;
    ctx.afterValueSent = [this] { ++afterSent_; };
    return ctx;
  }

  void Keys(std::initializer_list<DKCode> keys) {
    for (DKCode k : keys) RunCalculatorAction(calc_, [&] { calc_.InpDentakuKey(k); });
  }
  void Figure(int n, DKCode after) {
    for (char c : std::to_string(n)) Keys({static_cast<DKCode>(dk::Digit0 + (c - '0'))});
    Keys({after});
  }

  // The window's text of a row: the cells joined as the copy joins them.
  static QStringList Rows(const TTapeForm& form) {
    QStringList rows;
    const TapeModel* m = form.Model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < TapeModel::kColumns; ++c) {
        const QString t = m->data(m->index(r, c), Qt::DisplayRole).toString();
        if (!t.isEmpty()) cells << t;
      }
      rows << cells.join(u' ');
    }
    return rows;
  }

  // Answers the next modal dialog: types `text` into its line edit and accepts it.
  static void AnswerDialog(const QString& text) {
    QTimer::singleShot(0, [text] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) {
        AnswerDialog(text);
        return;
      }
      if (auto* edit = modal->findChild<QLineEdit*>()) edit->setText(text);
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->accept();
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
    });
  }

 private slots:
  void init() {
    calc_.CalcOrder = TCalcOrder::Common;
    calc_.VariableClear();
    afterSent_ = 0;
  }

  void linesAreTheTapeAndTheCopy() {
    for (int i = 1; i <= 20; ++i) Figure(i * 100, i == 20 ? dk::Equal : dk::Add);
    TTapeForm* form = TTapeForm::ShowWindow(Context());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->Model()->rowCount(), 21);
    // Each row reads as the line of the copy, the number and the spaces of alignment apart.
    const QStringList copied = form->TapeText().split(u'\n', Qt::SkipEmptyParts);
    const QStringList rows = Rows(*form);
    QCOMPARE(rows.size(), copied.size());
    for (int i = 0; i < rows.size(); ++i) QCOMPARE(copied[i].simplified(), rows[i].simplified());
    QCOMPARE(rows.last(), QStringLiteral("21 21,000. *"));
    form->CopyTape();
    QCOMPARE(QApplication::clipboard()->text(), form->TapeText());
    // A key later, the new line is there.
    Keys({dk::Digit5, dk::Add});
    TTapeForm::Refresh();
    QCOMPARE(form->Model()->rowCount(), 22);
  }

  void enterOnALineCorrectsIt() {
    for (int i = 1; i <= 20; ++i) Figure(i == 7 ? 799 : i * 100, i == 20 ? dk::Equal : dk::Add);
    QCOMPARE(calc_.ValueExt(), 21099);
    TTapeForm* form = TTapeForm::ShowWindow(Context());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->View()->setCurrentIndex(form->Model()->index(6, TapeModel::kValue));
    form->View()->setFocus();
    AnswerDialog(QStringLiteral("700"));
    QTest::keyClick(form->View(), Qt::Key_Return);
    QCOMPARE(calc_.ValueExt(), 21000);
    QCOMPARE(calc_.valGT(), 21000);
    QCOMPARE(afterSent_, 1);
    QCOMPARE(Rows(*form)[6], QStringLiteral("7 700. +"));
    // A result is no entry: the window says so and nothing changes.
    form->View()->setCurrentIndex(form->Model()->index(20, TapeModel::kValue));
    AnswerDialog({});
    form->CorrectCurrent();
    QCOMPARE(calc_.ValueExt(), 21000);
    // Grouping as the display writes it is taken; a word is refused.
    QVERIFY(form->CorrectStep(1, QStringLiteral("1,100")));
    QCOMPARE(calc_.ValueExt(), 22000);
    AnswerDialog({});
    QVERIFY(!form->CorrectStep(1, QStringLiteral("abc")));
    QCOMPARE(calc_.ValueExt(), 22000);
  }

  void printsToPdfWithDateAndLines() {
    for (int i = 1; i <= 3; ++i) Figure(i * 1000, i == 3 ? dk::Equal : dk::Add);
    TTapeForm* form = TTapeForm::ShowWindow(Context());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tape.pdf"));
    {
      QPdfWriter printer(pdf);
      QVERIFY(form->PrintTo(printer, QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5))));
    }
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("2026-12-14 09:30:05")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("計算テープ")), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("4\\s+6,000\\.\\s+\\*"))),
             qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("2\\s+2,000\\.\\s+\\+"))),
             qPrintable(out));
  }
};

}  // namespace kobarin

QTEST_MAIN(kobarin::TapeFormTest)
#include "TapeFormTest.moc"
