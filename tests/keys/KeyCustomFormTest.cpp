// The key customization dialog on the offscreen platform: its rows, capturing keys,
// the field menu, refusing maps on OK and on saving, writing the store, key files,
// restoring the defaults and wheel scrolling.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "DentakuDisplay.h"
#include "IniStore.h"
#include "KeyCustom.h"

using namespace kobarin;

namespace {

// Answers the dialog's questions and file dialogs without a user and records messages.
class TTestKeyCustomForm : public TKeyCustomForm {
 public:
  using TKeyCustomForm::TKeyCustomForm;
  QStringList errors;
  bool answer = true;
  QString openName, saveName;

 protected:
  void ShowError(const QString& text) override { errors << text; }
  bool Confirm(const QString&) override { return answer; }
  QString OpenFileName() override { return openName; }
  QString SaveFileName() override { return saveName; }
};

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ListBytes(const TKobarinKeyList& list) {
  const auto b = KeyListToBytes(list);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

}  // namespace

class KeyCustomFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<TDentakuDisplay> calc_;
  std::unique_ptr<IniStore> store_;
  TToolContext ctx_;
  TKobarinKeyList active_{};
  int reloads_ = 0;
  QString storePath_;
  int stores_ = 0;

  QString Path(const QString& name) const { return dir_.filePath(name); }

  TKeyWindowHost Host(const QString& storePath) {
    store_ = std::make_unique<IniStore>(storePath.toStdString());
    calc_ = std::make_unique<TDentakuDisplay>();
    active_ = DefaultKeyList(false);
    reloads_ = 0;
    ctx_ = {};
    ctx_.calc = calc_.get();
    ctx_.store = store_.get();
    // A stored place that the window must take; its width is stored only by the window.
    store_->WriteInteger("Position", "KeyCustomFormLeft", 37);
    store_->WriteInteger("Position", "KeyCustomFormTop", 29);
    TKeyWindowHost host;
    host.ctx = &ctx_;
    host.activeKeys = [this]() -> const TKobarinKeyList& { return active_; };
    host.reloadKeys = [this] { ++reloads_; };
    return host;
  }

  // Each test its own store file.
  std::unique_ptr<TTestKeyCustomForm> Form(const QString& folder = {}) {
    storePath_ = Path(folder + QString("k%1.ini").arg(++stores_));
    auto f = std::make_unique<TTestKeyCustomForm>(Host(storePath_));
    f->show();
    return f;
  }

  static void Type(THotKeyEdit* field, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    field->setFocus();
    QTest::keyClick(field, key, mods);
  }

  // A field holding `sc` for each binding, every other field empty.
  static void Fill(TKeyCustomForm& f, const std::vector<std::pair<DKCode, ShortCut>>& bindings) {
    f.ClearHotKeyObjects();
    for (auto [code, sc] : bindings) {
      THotKeyEdit* one = f.HotKeyField(code, 1);
      (one->HotKey() == 0 ? one : f.HotKeyField(code, 2))->SetHotKey(sc);
    }
  }

 private slots:
  void rowsAndTheMapInUse() {
    auto f = Form();
    QCOMPARE(f->findChildren<QLabel*>(QRegularExpression("^Panel_")).size(), kKeyCustomRowCount);
    QCOMPARE(f->findChildren<THotKeyEdit*>().size(), 2 * kKeyCustomRowCount);
    // Every tax row reads as its key does everywhere else.
    for (auto [name, code] : {std::pair{"Panel_TaxInc", 0x60},
                              {"Panel_TaxDed", 0x61},
                              {"Panel_TaxIncTax", 0x62},
                              {"Panel_TaxInc2", 0x66},
                              {"Panel_TaxDed2", 0x67},
                              {"Panel_TaxIncTax2", 0x68}}) {
      auto* panel = f->findChild<QLabel*>(name);
      QVERIFY2(panel, name);
      QCOMPARE(panel->text().toStdString(), calc_->DKCodeToStr(static_cast<DKCode>(code), 1));
    }
    QCOMPARE(f->findChild<QLabel*>("Panel_TaxInc")->text(), QString("税込"));
    QCOMPARE(f->findChild<QLabel*>("Panel_MRC")->text(), QString("MR/MC"));
    QCOMPARE(f->findChild<QLabel*>("Panel_Equal")->toolTip().toStdString(),
             calc_->DKCodeToHint(0x04));
    auto* clear = f->findChild<THotKeyEdit*>("HotKey1_01DK_Clear");
    QVERIFY(clear);
    QCOMPARE(clear->Code(), DKCode(0x01));
    // The map in use, keypad digits told apart from the main row's.
    QCOMPARE(f->HotKeyField(0x04, 1)->text(), QString("Enter"));
    QCOMPARE(f->HotKeyField(0x04, 2)->text(), QString("="));
    QCOMPARE(f->HotKeyField(0x15, 1)->text(), QString("5"));
    QCOMPARE(f->HotKeyField(0x15, 2)->text(), QString("Num 5"));
    QCOMPARE(f->GetKobarinKeyList(), DefaultKeyList(false));
    QCOMPARE(f->pos(), QPoint(37, 29));
  }

  void typedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("extended");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0x4043 << "Ctrl+C"
                            << false;
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << 0x8073 << "Alt+F4"
                            << false;
    QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 0x2031 << "Shift+1"
                             << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 0x0024 << "Home" << true;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 0x0065 << "Num 5"
                              << false;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << int(Qt::KeypadModifier) << 0x006F << "Num /"
                              << true;
    // The dialog's own keys belong to the field while it has the focus.
    QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << 0x8044 << "Alt+D" << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 0x001B << "Esc" << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 0x000D << "Enter" << false;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 0x4009
                              << "Ctrl+Tab" << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0x0070 << "F1" << false;
  }
  void typedKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, shortCut);
    QFETCH(QString, text);
    QFETCH(bool, extended);
    auto f = Form();
    f->HotKeyField(0x04, 1)->SetHotKey(0);         // "標準へ" would bring Enter back
    THotKeyEdit* field = f->HotKeyField(0x33, 2);  // GT, empty
    Type(field, Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(int(field->HotKey()), shortCut);
    QCOMPARE(field->text(), text);
    QCOMPARE(field->IsExtended(), extended);
    QVERIFY(f->isVisible());
    QCOMPARE(f->HotKeyField(0x04, 1)->HotKey(), ShortCut(0));
    QVERIFY(f->errors.isEmpty());
  }

  void tabMovesOnAndModifiersAloneDoNothing() {
    auto f = Form();
    THotKeyEdit* field = f->HotKeyField(0x33, 1);
    field->SetHotKey(0x0047);
    Type(field, Qt::Key_Shift, Qt::ShiftModifier);
    Type(field, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(field->HotKey(), ShortCut(0x0047));
    QApplication::setActiveWindow(f.get());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->HotKey(), ShortCut(0x0047));
    QVERIFY(!field->hasFocus());
  }

  void fieldMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("text");
    QTest::newRow("なし") << "mnuNone" << 0 << "";
    QTest::newRow("Shift+Tab") << "mnuShiftTab" << 0x2009 << "Shift+Tab";
    QTest::newRow("Break") << "mnuBreak" << 0x0003 << "Break";
    QTest::newRow("Alt+S") << "mnuAltS" << 0x8053 << "Alt+S";
    QTest::newRow("Del") << "mnuDel" << 0x002E << "Del";
    QTest::newRow("Space") << "mnuSpace" << 0x0020 << "Space";
  }
  void fieldMenu() {
    QFETCH(QString, item);
    QFETCH(int, shortCut);
    QFETCH(QString, text);
    auto f = Form();
    THotKeyEdit* field = f->HotKeyField(0x04, 1);  // holds Enter
    emit field->customContextMenuRequested(QPoint(2, 2));
    QMenu* menu = f->HotKeyPopupMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* a = menu->findChild<QAction*>(item);
    QVERIFY(a);
    a->trigger();
    menu->close();
    QCOMPARE(int(field->HotKey()), shortCut);
    QCOMPARE(field->text(), text);
    QCOMPARE(f->HotKeyField(0x04, 2)->HotKey(), ShortCut(0xBB));  // the other field stays
  }

  void refusedMaps_data() {
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("message");
    // Fields filled in order; the message names the key, or both keys of a doubled one.
    QTest::newRow("Ctrl+C on =") << QList<int>{0x04, 0x04} << QList<int>{0x0D, 0x4043}
                                 << "[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4], "
                                    "[NumLock]は使えません。\n[ = ]";
    QTest::newRow("Alt+F4 largest")
        << QList<int>{0x04, 0x66, 0x01} << QList<int>{0x0D, 0x2074, 0x8073}
        << "[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4], [NumLock]は使えません。\n[ C ]";
    QTest::newRow("NumLock on 1") << QList<int>{0x11} << QList<int>{0x90}
                                  << "[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4], "
                                     "[NumLock]は使えません。\n[ 1 ]";
    QTest::newRow("F5 on 税抜 too") << QList<int>{0x60, 0x61, 0x61} << QList<int>{0x74, 0x75, 0x74}
                                    << "キーが重複しています\n[ 税抜 ], [ 税込 ]";
  }
  void refusedMaps() {
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, keys);
    QFETCH(QString, message);
    auto f = Form();
    std::vector<std::pair<DKCode, ShortCut>> bindings;
    for (qsizetype i = 0; i < codes.size(); ++i)
      bindings.emplace_back(static_cast<DKCode>(codes[i]), static_cast<ShortCut>(keys[i]));
    Fill(*f, bindings);
    f->OKButtonClick();
    QCOMPARE(f->errors, QStringList{message});
    QVERIFY(f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QCOMPARE(reloads_, 0);
    QVERIFY(!store_->ValueExists("", "CustomKey"));
    QVERIFY(!QFile::exists(storePath_));
    // Nor can it go to a file.
    f->errors.clear();
    f->saveName = Path("refused.kbk");
    f->SaveButtonClick();
    QCOMPARE(f->errors, QStringList{message});
    QVERIFY(!QFile::exists(Path("refused.kbk")));
  }

  void theF5DuplicateTypedByTheUser() {
    auto f = Form();
    Type(f->HotKeyField(0x61, 2), Qt::Key_F5);
    f->OKButtonClick();
    QCOMPARE(f->errors.size(), 1);
    QVERIFY(f->errors[0].contains("[ 税抜 ], [ 税込 ]"));
  }

  void moreThan128FieldsAreRefused() {
    auto f = Form();
    f->ClearHotKeyObjects();
    int n = 0;
    for (THotKeyEdit* field : f->findChildren<THotKeyEdit*>())
      if (n < 130) field->SetHotKey(static_cast<ShortCut>(0x6000 | (0x30 + n++)));
    f->OKButtonClick();
    QCOMPARE(f->errors.size(), 1);
    QVERIFY2(f->errors[0].contains("128") && f->errors[0].contains("130"),
             qPrintable(f->errors[0]));
    QVERIFY(f->isVisible());
    QVERIFY(!store_->ValueExists("", "CustomKey"));
    QVERIFY(!f->SaveToFile(Path("many.kbk")));
    QVERIFY(!QFile::exists(Path("many.kbk")));
  }

  void okWritesTheStoreAndReloads() {
    auto f = Form();
    Type(f->HotKeyField(0x33, 2), Qt::Key_F9, Qt::ShiftModifier);
    const TKobarinKeyList list = f->GetKobarinKeyList();
    QCOMPARE(FindShortCut(list, 0x2078), DKCode(0x33));
    f->OKButtonClick();
    QVERIFY(f->errors.isEmpty());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(!f->isVisible());
    QCOMPARE(reloads_, 1);
    QCOMPARE(store_->ReadBinaryStream("", "CustomKey"), KeyListToBytes(list));
    IniStore fromDisk(storePath_.toStdString());
    QCOMPARE(fromDisk.ReadBinaryStream("", "CustomKey"), KeyListToBytes(list));
    QVERIFY(store_->ValueExists("Position", "KeyCustomFormWidth"));
  }

  void aStoreThatCannotBeWrittenKeepsTheDialogOpen() {
    // A file stands where the store's folder would be made.
    WriteBytes(Path("not-a-folder"), "x");
    auto f = Form("not-a-folder/");
    Type(f->HotKeyField(0x33, 2), Qt::Key_F9, Qt::ShiftModifier);
    f->OKButtonClick();
    QCOMPARE(f->errors.size(), 1);
    QVERIFY(f->errors[0].contains(QFileInfo(storePath_).fileName()));
    QVERIFY(f->isVisible());
    QCOMPARE(reloads_, 0);
    QVERIFY(store_->ReadBinaryStream("", "CustomKey").empty());
    // The fields still hold what the user made.
    QCOMPARE(f->HotKeyField(0x33, 2)->HotKey(), ShortCut(0x2078));
  }

  void keyFilesRoundTripWhateverTheFillOrder() {
    const std::vector<std::pair<DKCode, ShortCut>> bindings = {
        {0x04, 0x000D}, {0x04, 0x00BB}, {0x15, 0x0065}, {0x15, 0x0035},
        {0x60, 0x2074}, {0xF0, 0x4053}, {0x01, 0x001B}, {0x41, 0x0053}};
    auto f = Form();
    Fill(*f, bindings);
    f->saveName = Path("forward.kbk");
    f->SaveButtonClick();
    Fill(*f, {bindings.rbegin(), bindings.rend()});
    f->saveName = Path("backward.kbk");
    f->SaveButtonClick();
    QVERIFY(f->errors.isEmpty());
    QFile forward(Path("forward.kbk")), backward(Path("backward.kbk"));
    QVERIFY(forward.open(QIODevice::ReadOnly) && backward.open(QIODevice::ReadOnly));
    const QByteArray bytes = forward.readAll();
    QCOMPARE(bytes.size(), 384);
    QCOMPARE(backward.readAll(), bytes);

    const TKobarinKeyList saved = f->GetKobarinKeyList();
    f->SetKobarinKeyList(DefaultKeyList(false));
    f->openName = Path("forward.kbk");
    f->LoadButtonClick();
    QCOMPARE(f->GetKobarinKeyList(), saved);
    QCOMPARE(FilledFieldCount(f->Fields()), int(bindings.size()));
    QCOMPARE(f->HotKeyField(0x15, 1)->HotKey(), ShortCut(0x0035));
    QCOMPARE(f->HotKeyField(0x15, 2)->HotKey(), ShortCut(0x0065));
    QCOMPARE(reloads_, 0);  // nothing is saved until OK
    QVERIFY(!store_->ValueExists("", "CustomKey"));
  }

  void loadedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty: no such file
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("message");
    TKobarinKeyList three{};
    three[0] = {0x20BD, 0x04};
    three[1] = {0x000D, 0x04};
    three[2] = {0x00BB, 0x04};
    const QByteArray map = ListBytes(three);
    QTest::newRow("three shortcuts") << "three.kbk" << map << true << false;
    QTest::newRow("upper-case extension") << "THREE.KBK" << map << true << false;
    QTest::newRow("longer file") << "long.kbk" << map + QByteArray(16, '\x7f') << true << false;
    QTest::newRow("short file") << "short.kbk" << map.left(383) << false << true;
    QTest::newRow("empty file") << "empty.kbk" << QByteArray("") << false << true;
    QTest::newRow("missing file") << "missing.kbk" << QByteArray() << false << true;
    QTest::newRow("other extension") << "three.txt" << map << false << false;
  }
  void loadedFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(bool, message);
    auto f = Form();
    if (!bytes.isNull()) WriteBytes(Path(name), bytes);
    const THotKeyFields before = f->Fields();
    f->openName = Path(name);
    f->LoadButtonClick();
    QCOMPARE(f->errors.size(), message ? 1 : 0);
    if (message) QVERIFY(f->errors[0].contains(name));
    if (!loads) {
      QCOMPARE(f->Fields(), before);
      return;
    }
    // The first two shortcuts of the file's order; the third is left out.
    QCOMPARE(f->HotKeyField(0x04, 1)->HotKey(), ShortCut(0x20BD));
    QCOMPARE(f->HotKeyField(0x04, 2)->HotKey(), ShortCut(0x000D));
    QCOMPARE(FilledFieldCount(f->Fields()), 2);
  }

  void aFileThatCannotBeWritten() {
    auto f = Form();
    QVERIFY(!f->SaveToFile(Path("no-such-folder/keys.kbk")));
    QCOMPARE(f->errors.size(), 1);
    QVERIFY(f->errors[0].contains("keys.kbk"));
  }

  void defaultsOnlyWhenConfirmed() {
    auto f = Form();
    f->ClearHotKeyObjects();
    f->answer = false;
    f->DefaultButtonClick();
    QCOMPARE(FilledFieldCount(f->Fields()), 0);
    f->answer = true;
    f->DefaultButtonClick();
    QCOMPARE(f->GetKobarinKeyList(), DefaultKeyList(false));
    QVERIFY(!store_->ValueExists("", "CustomKey"));
  }

  void wheelMovesOneFieldPerNotch() {
    auto f = Form();
    QScrollBar* bar = f->ScrollBox()->verticalScrollBar();
    QVERIFY(bar->maximum() > 3 * f->RowHeight());
    QWidget* viewport = f->ScrollBox()->viewport();
    auto wheel = [&](int delta) {
      QWheelEvent e(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &e);
    };
    wheel(-120);
    QCOMPARE(bar->value(), f->RowHeight());
    wheel(-240);
    QCOMPARE(bar->value(), 3 * f->RowHeight());
    wheel(60);
    wheel(60);
    QCOMPARE(bar->value(), 2 * f->RowHeight());
  }

  void executeIsModalAndCancelSavesNothing() {
    TKeyWindowHost host = Host(Path("modal.ini"));
    QTimer::singleShot(0, [] {
      auto* form = qobject_cast<TKeyCustomForm*>(QApplication::activeModalWidget());
      QVERIFY(form);
      form->HotKeyField(0x33, 2)->SetHotKey(0x2078);
      form->findChild<QPushButton*>("CancelButton")->click();
    });
    QVERIFY(!TKeyCustomForm::Execute(host));
    QCOMPARE(reloads_, 0);
    QVERIFY(!store_->ValueExists("", "CustomKey"));
    QVERIFY(store_->ValueExists("Position", "KeyCustomFormWidth"));
  }
};

QTEST_MAIN(KeyCustomFormTest)
#include "KeyCustomFormTest.moc"
