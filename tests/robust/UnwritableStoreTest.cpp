// Settings that cannot be written: every window still opens, works and closes, nothing
// is thrown past a window, and the user is told in plain words, once at the close and
// wherever a save was asked for explicitly.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DentakuWidget.h"
#include "IniStore.h"
#include "KobarinMain.h"

using namespace kobarin;

class UnwritableStoreTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QStringList messages_;  // the first line of every message box, in order
  QTimer watcher_;

  QWidget* NewTopLevel(const QWidgetList& before) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w)) return w;
    return nullptr;
  }
  static QWidgetList VisibleTopLevels() {
    QWidgetList out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out << w;
    return out;
  }
  static void Click(QWidget* dialog, const char* name) {
    auto* b = dialog ? dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    QVERIFY2(b, name);
    b->click();
  }

 private slots:
  void initTestCase() {
    qputenv("KOBARIN_KEYBOARD", "us");
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    // Message boxes are answered as soon as they are up, and remembered.
    watcher_.setInterval(10);
    connect(&watcher_, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messages_ << box->text().section(QLatin1Char('\n'), 0, 0);
        box->accept();
      }
    });
    watcher_.start();
  }

  void everyWindowCopes_data() {
    QTest::addColumn<bool>("writeThrough");
    QTest::newRow("written at every change") << true;
    QTest::newRow("written at close") << false;
  }
  void everyWindowCopes() {
    QFETCH(bool, writeThrough);
    messages_.clear();
    // A folder that is a file: no user, however privileged, can write the store there.
    const QString blocker = dir_.filePath(writeThrough ? "through" : "atclose");
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const std::string path = (blocker + "/kobarin.ini").toStdString();
    TKobarinMainForm form(std::make_unique<IniStore>(path, writeThrough), QStringList{});
    form.show();
    auto activate = [&] {
      QApplication::setActiveWindow(&form);
      form.activateWindow();
      return QTest::qWaitForWindowActive(&form);
    };
    QVERIFY(activate());
    // Digits, then an operator as a US keyboard gives it, then Enter for "=".
    auto calc = [&](const char* digits, Qt::Key op, const char* more) {
      for (const char* k = digits; *k; ++k) QTest::keyClick(&form, *k);
      QTest::keyClick(&form, op, Qt::ShiftModifier);
      for (const char* k = more; *k; ++k) QTest::keyClick(&form, *k);
      QTest::keyClick(&form, Qt::Key_Return);
    };
    auto display = [&] { return form.DentakuDisplay()->ValuePanel()->text(); };
    calc("12", Qt::Key_Plus, "3");
    QCOMPARE(display(), QStringLiteral("15."));

    QMenu* menu = form.ContextMenu();
    for (const char* name : {"CalcRec", "DateTimeCalc", "CalcLoan", "CalcHex", "mnuConversion",
                             "mnuTrigonometric", "mnuKeyList"}) {
      const QWidgetList before = VisibleTopLevels();
      menu->findChild<QAction*>(QString::fromLatin1(name))->trigger();
      QWidget* window = NewTopLevel(before);
      QVERIFY2(window, name);
      window->close();
      QVERIFY2(!window->isVisible(), name);
    }

    // Saves the user asks for say so at once; the dialogs stay usable.
    QTimer::singleShot(0, this, [this] {
      QWidget* options = QApplication::activeModalWidget();
      QTimer::singleShot(0, this, [] {
        QWidget* keyDialog = QApplication::activeModalWidget();
        Click(keyDialog, "OKButton");
        QVERIFY(keyDialog->isVisible());
        Click(keyDialog, "CancelButton");
      });
      Click(options, "KeyCustomBitButton");
      Click(options, "OKButton");
    });
    menu->findChild<QAction*>(QStringLiteral("Option"))->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());

    activate();
    calc("", Qt::Key_Asterisk, "2");
    QCOMPARE(display(), QStringLiteral("30."));
    QCOMPARE(messages_, (QStringList{QStringLiteral("キー設定を保存できませんでした。"),
                                     QStringLiteral("設定をファイルに保存できませんでした。")}));
    messages_.clear();

    form.close();
    QCOMPARE(messages_, QStringList{QStringLiteral("レジストリの書き込みに失敗しました。")});
    QVERIFY(!form.isVisible());
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
  }
};

QTEST_MAIN(UnwritableStoreTest)
#include "UnwritableStoreTest.moc"
