// The settings store's file format and the key map, without a display.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "IniStore.h"
#include "KeyCodes.h"
#include "KeyMap.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "SingleInstance.h"
#include "StartupOptions.h"
#include "TestFiles.h"
#include "VirtualKey.h"

using namespace kobarin;
using kobarin::test_support::ReadAll;
using kobarin::test_support::WriteAll;

namespace {

int BoundEntries(const TKobarinKeyList& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(),
                                        [](const TKobarinKey& k) { return k.ShortCut != 0; }));
}

}  // namespace

class StoreKeysTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::string path(const char* name) { return dir_.filePath(name).toStdString(); }

 private slots:
  void storeFormat() {
    const std::string p = path("format.ini");
    {
      IniStore s(p);
      s.WriteString("", "Version", "5.8.2.2490");
      s.WriteBool("Option", "ShowTaxButton", false);
      s.WriteInteger("Option", "DentakuStyle", 3);
      s.WriteBinaryStream("", "CustomKey", {0x0D, 0x00, 0x04, 0xAB});
      s.WriteString("Memory", "Memory", "12.5");
      s.UpdateFile();
    }
    const std::string text = ReadAll(p);
    QVERIFY(text.find("[]\r\nVersion=5.8.2.2490\r\nCustomKey=0D0004AB\r\n") != std::string::npos);
    QVERIFY(text.find("ShowTaxButton=0") != std::string::npos);
    QVERIFY(text.compare(0, 3, "\xEF\xBB\xBF") != 0);  // a new file has no byte-order mark

    IniStore r(p);
    // Names without regard to case: the options dialog and the window spell them differently.
    QCOMPARE(r.ReadBool("option", "ShowtaxButton", true), false);
    QCOMPARE(r.ReadInteger("OPTION", "dentakustyle", -1), 3);
    QCOMPARE(r.ReadString("", "version", "0"), std::string("5.8.2.2490"));
    QCOMPARE(r.ReadBinaryStream("", "customkey"), (std::vector<std::uint8_t>{0x0D, 0, 4, 0xAB}));
    QCOMPARE(r.ReadString("Memory", "Missing", "d"), std::string("d"));
  }

  void storeKeepsUtf16_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("mark");  // a byte-order mark leads the file
    QTest::addColumn<int>("encoding");
    QTest::newRow("little-endian") << false << true << int(IniStore::Encoding::Utf16LE);
    QTest::newRow("big-endian") << true << true << int(IniStore::Encoding::Utf16BE);
    QTest::newRow("little-endian, no mark")
        << false << false << int(IniStore::Encoding::Utf16LENoBom);
    QTest::newRow("big-endian, no mark") << true << false << int(IniStore::Encoding::Utf16BENoBom);
  }
  void storeKeepsUtf16() {
    QFETCH(bool, bigEndian);
    QFETCH(bool, mark);
    QFETCH(int, encoding);
    auto encode = [&](std::u16string_view text) {
      std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
      for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
      }
      return out;
    };
    const std::string p = path("utf16.ini");
    WriteAll(p, encode(u"[Option]\r\nVCLStyle=和\r\n"));
    IniStore s(p);
    QCOMPARE(int(s.FileEncoding()), encoding);
    QCOMPARE(s.ReadString("Option", "VCLStyle", ""), std::string("和"));
    s.WriteString("Option", "Added", "値");
    s.UpdateFile();
    // Every byte in the encoding the file came in: a line in another would unsettle the rest.
    QCOMPARE(ReadAll(p), encode(u"[Option]\r\nVCLStyle=和\r\nAdded=値\r\n\r\n"));
    IniStore again(p);
    QCOMPARE(int(again.FileEncoding()), encoding);
    QCOMPARE(again.ReadString("Option", "Added", ""), std::string("値"));
    QCOMPARE(again.ReadString("Option", "VCLStyle", ""), std::string("和"));
  }

  void damagedFileKeepsWhatCanBeRead() {
    const std::string p = path("damaged.ini");
    std::string junk("\x01\x02garbage\0\xFF\xFE no equals\n", 23);
    junk += std::string("[Option]\nSeparator=2\nCalcOrder=abc\nRoundToRange=99999999999\n");
    junk += "[option]\nSeparator=0\n";        // a duplicate section: the first one wins
    junk += "[Memory]\nMemory=12.5\n[Posit";  // a truncated last line
    WriteAll(p, junk);
    IniStore s(p);
    QCOMPARE(s.ReadInteger("Option", "Separator", 1), 2);
    QCOMPARE(s.ReadInteger("Option", "CalcOrder", 0), 0);
    QCOMPARE(s.ReadInteger("Option", "RoundToRange", 2), 2);
    QCOMPARE(s.ReadString("Memory", "Memory", "0"), std::string("12.5"));
    s.WriteInteger("Option", "AngleUnit", 3);
    s.UpdateFile();
    IniStore again(p);
    QCOMPARE(again.ReadInteger("Option", "AngleUnit", 1), 3);
    QCOMPARE(again.ReadString("Memory", "Memory", "0"), std::string("12.5"));
    QVERIFY(ReadAll(p).find("garbage") != std::string::npos);  // nothing is thrown away
  }

  void integerTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");  // -7: the default, the text is no number
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("signs") << "-12" << -12;
    QTest::newRow("plus") << "+12" << 12;
    QTest::newRow("hexadecimal") << "$1F" << 31;
    QTest::newRow("0x") << "0x1f" << 31;
    QTest::newRow("bit pattern") << "$FF000005" << int(0xFF000005);
    QTest::newRow("two signs") << "--5" << -7;
    QTest::newRow("two signs, no negation") << "--9223372036854775808" << -7;
    QTest::newRow("sign after $") << "$-5" << -7;
    QTest::newRow("beyond 32 bits") << "2147483648" << -7;
    QTest::newRow("blank") << "" << -7;
  }
  void integerTexts() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::string p = path("integers.ini");
    WriteAll(p, "[Option]\nN=" + text.toStdString() + "\n");
    QCOMPARE(IniStore(p).ReadInteger("Option", "N", -7), value);
  }

  void junkFirstLineSurvivesSaving() {
    // Blank lines are dropped on reading, so junk bytes that look like a byte-order mark
    // would start the saved file; the store must still read it back as it was.
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
      const std::string p = path("mark.ini");
      WriteAll(p, std::string("\r\n\r\n") + mark + "junk\r\n[Option]\r\nSeparator=2\r\n");
      {
        IniStore s(p);
        QCOMPARE(s.FileEncoding(), IniStore::Encoding::Utf8);
        s.WriteInteger("Option", "AngleUnit", 3);
        s.UpdateFile();
      }
      IniStore again(p);
      QCOMPARE(again.FileEncoding(), IniStore::Encoding::Utf8);
      QCOMPARE(again.ReadInteger("Option", "Separator", 1), 2);
      QCOMPARE(again.ReadInteger("Option", "AngleUnit", 1), 3);
      QVERIFY(ReadAll(p).find(std::string(mark) + "junk") != std::string::npos);
    }
  }

  void hugeFile() {
    const std::string p = path("huge.ini");
    std::string text = "[Option]\nSeparator=2\n[Junk]\n";
    text += std::string(IniStore::kMaxFileSize + 1000, 'x');
    WriteAll(p, text);
    IniStore s(p);
    QCOMPARE(s.ReadInteger("Option", "Separator", 1), 2);
  }

  void valuesCannotBreakTheFile() {
    const std::string p = path("inject.ini");
    IniStore s(p);
    s.WriteString("Option", "CopyFormat", "0.00\r\n[Option]\r\nDentakuStyle=0");
    s.UpdateFile();
    IniStore r(p);
    QCOMPARE(r.ReadInteger("Option", "DentakuStyle", -1), -1);
  }

  void readingCreatesNothing() {
    const std::string p = path("sub/none.ini");
    IniStore s(p, true);
    QCOMPARE(s.ReadInteger("Option", "X", 7), 7);
    s.UpdateFile();
    QVERIFY(!QFile::exists(QString::fromStdString(p)));
  }

  void unwritableStoreFails() {
    // A folder that is a file cannot take the store, whatever the rights of the user.
    const std::string blocker = path("blocker");
    WriteAll(blocker, "x");
    IniStore s(blocker + "/kobarin.ini");
    s.WriteInteger("Option", "Separator", 0);
    QVERIFY(!s.UpdateFile());
    QVERIFY(!s.Failure().empty());
    QVERIFY(!s.UpdateFile());  // the change is still waiting
    IniStore autoFlush(blocker + "/kobarin.ini", true);
    autoFlush.WriteInteger("Option", "Separator", 0);
    QVERIFY(!autoFlush.Failure().empty());
    QCOMPARE(autoFlush.ReadInteger("Option", "Separator", 1), 0);  // kept in memory
  }

  void failedWriteKeepsTheOldFile() {
    QTemporaryDir ro;
    const std::string p = ro.filePath("kobarin.ini").toStdString();
    WriteAll(p, "[Option]\r\nSeparator=2\r\n");
    chmod(ro.path().toLocal8Bit().constData(), 0500);
    if (access(ro.path().toLocal8Bit().constData(), W_OK) == 0) {
      chmod(ro.path().toLocal8Bit().constData(), 0700);
      QSKIP("running with rights that ignore folder permissions");
    }
    IniStore s(p);
    s.WriteInteger("Option", "Separator", 0);
    QVERIFY(!s.UpdateFile());
    IniStore auto_(p, true);
    auto_.WriteInteger("Option", "Separator", 0);
    QVERIFY(!auto_.Failure().empty());
    chmod(ro.path().toLocal8Bit().constData(), 0700);
    QCOMPARE(ReadAll(p), std::string("[Option]\r\nSeparator=2\r\n"));
    QCOMPARE(QDir(ro.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
  }

  void storeLocation() {
    QVERIFY(IsInstalledPath("/usr/bin/kobarin"));
    QVERIFY(IsInstalledPath("/opt/kobarin/bin/kobarin"));
    QVERIFY(!IsInstalledPath("/home/u/src/kobarin/build/kobarin"));
    QVERIFY(!IsInstalledPath("/usrlocal/kobarin"));
    qputenv("XDG_CONFIG_HOME", dir_.filePath("cfg").toLocal8Bit());
    QCOMPARE(OpenSettingsStore("/usr/bin/kobarin")->FileName(),
             dir_.filePath("cfg").toStdString() + "/Kobarin/kobarin.ini");
    QVERIFY(OpenSettingsStore("/usr/bin/kobarin")->AutoFlush());
    QCOMPARE(OpenSettingsStore("/home/u/b/kobarin")->FileName(),
             std::string("/home/u/b/kobarin.ini"));
    // The kept history lies where the settings of the same program do.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toLocal8Bit());
    QCOMPARE(HistoryFilePath("/usr/bin/kobarin"),
             dir_.filePath("data").toStdString() + "/Kobarin/history.txt");
    QCOMPARE(HistoryFilePath("/home/u/b/kobarin"), std::string("/home/u/b/kobarin-history.txt"));
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", "relative/ignored");
    qputenv("HOME", dir_.filePath("home").toLocal8Bit());
    QCOMPARE(HistoryFilePath("/usr/bin/kobarin"),
             dir_.filePath("home").toStdString() + "/.local/share/Kobarin/history.txt");
    qputenv("HOME", home);
    qunsetenv("XDG_DATA_HOME");
  }

  void secondInstanceRule_data() {
    QTest::addColumn<bool>("deterrence");
    QTest::addColumn<bool>("restarting");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<bool>("refused");
    QTest::newRow("allowed") << false << false << "" << false;
    QTest::newRow("refused") << true << false << "" << true;
    QTest::newRow("restart") << true << true << "" << false;
    QTest::newRow("/loan") << true << false << "/loan" << false;
    QTest::newRow("-LOAN") << true << false << "-LOAN" << false;
    QTest::newRow("other") << true << false << "-x" << true;
  }
  void secondInstanceRule() {
    QFETCH(bool, deterrence);
    QFETCH(bool, restarting);
    QFETCH(QString, arg);
    QFETCH(bool, refused);
    IniStore s(path("none"));
    s.WriteBool("Option", "DeterrenceDoubleAP", deterrence);
    s.WriteBool("Option", "notDeterrenceDoubleAP", restarting);
    std::vector<std::string> args;
    if (!arg.isEmpty()) args.push_back(arg.toStdString());
    QCOMPARE(RefuseSecondInstance(s, args), refused);
  }

  void instanceCommands_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("error");
    QTest::newRow("none") << QStringList{} << "" << false;
    QTest::newRow("tool switch") << QStringList{"-Loan"} << "" << false;
    QTest::newRow("toggle") << QStringList{"--toggle"} << "toggle" << false;
    QTest::newRow("type") << QStringList{"--type-value"} << "type-value" << false;
    QTest::newRow("history") << QStringList{"--show=history"} << "show history" << false;
    QTest::newRow("triangle") << QStringList{"-x", "--show=triangle"} << "show triangle" << false;
    QTest::newRow("no window") << QStringList{"--show=nothing"} << "" << true;
    QTest::newRow("empty window") << QStringList{"--show="} << "" << true;
    QTest::newRow("case") << QStringList{"--show=Loan"} << "" << true;
    QTest::newRow("two") << QStringList{"--toggle", "--show=hex"} << "" << true;
    QTest::newRow("qt's own") << QStringList{"--platform", "xcb"} << "" << false;
  }
  void instanceCommands() {
    QFETCH(QStringList, args);
    QFETCH(QString, command);
    QFETCH(bool, error);
    std::vector<std::string> a;
    for (const QString& s : args) a.push_back(s.toStdString());
    std::string why;
    QCOMPARE(QString::fromStdString(InstanceCommand(a, why)), command);
    QCOMPARE(!why.empty(), error);
    // What the running calculator takes is exactly what a start can send.
    if (!command.isEmpty()) QVERIFY(IsInstanceRequest(command.toStdString()));
  }

  void defaultMaps() {
    const TKobarinKeyList& jp = DefaultKeyList(true);
    const TKobarinKeyList& us = DefaultKeyList(false);
    QCOMPARE(BoundEntries(jp), 102);
    QCOMPARE(BoundEntries(us), 101);
    QCOMPARE(FindShortCut(us, 0x2021), dk::TapeBack);    // Shift+PgUp
    QCOMPARE(FindShortCut(jp, 0x4054), dk::TapeWindow);  // Ctrl+T
    QVERIFY(std::is_sorted(jp.begin(), jp.end(),
                           [](auto& a, auto& b) { return a.ShortCut < b.ShortCut; }));
    QCOMPARE(KeyListToBytes(jp).size(), std::size_t(384));
    QCOMPARE(FindShortCut(jp, 0x2038), DKCode(0x1D));  // Shift+8: "(" on a Japanese keyboard
    QCOMPARE(FindShortCut(us, 0x2038), DKCode(0x07));  // and "*" on a US one
    QCOMPARE(FindShortCut(us, 0x0051), DKCode(0));     // Q is unbound
    QCOMPARE(FindShortCut(us, 0xFFFF), DKCode(0));
  }

  void lookupInAFullMap() {
    TKobarinKeyList full;
    for (int i = 0; i < kKeyListSize; ++i)
      full[static_cast<std::size_t>(i)] = {static_cast<ShortCut>(0x100 + i), DKCode(i + 1)};
    QCOMPARE(FindShortCut(full, 0x0041), DKCode(0));
    QCOMPARE(FindShortCut(full, 0x0100), DKCode(1));
    QCOMPARE(FindShortCut(full, 0x017F), DKCode(128));
    QCOMPARE(FindShortCut(full, 0x0180), DKCode(0));
  }

  void readCustomKey_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("upgraded");
    QTest::newRow("earlier") << "0.0.9.1" << true;
    QTest::newRow("same") << "0.1.0.1" << false;
    QTest::newRow("not a number") << "abc" << true;
  }
  void readCustomKey() {
    QFETCH(QString, version);
    QFETCH(bool, upgraded);
    IniStore s(path("keys.ini"));
    TKobarinKeyList user{};
    user[126] = {0x000D, 0x30};  // Enter → Back: the user's own binding
    user[127] = {0x0075, 0x04};  // F6 → Equal
    s.WriteBinaryStream("", "CustomKey", KeyListToBytes(user));
    s.WriteString("", "Version", version.toStdString());
    TKobarinKeyList list = ReadCustomKey(s, "0.1.0.1", false, {});
    QCOMPARE(FindShortCut(list, 0x000D), DKCode(0x30));
    QCOMPARE(FindShortCut(list, 0x0075), DKCode(0x04));
    // Equal already has a binding, so "=" (0xBB on US) is not given to it.
    QCOMPARE(FindShortCut(list, 0x00BB), DKCode(0));
    QCOMPARE(FindShortCut(list, 0x0031), DKCode(upgraded ? 0x11 : 0));
    QCOMPARE(BoundEntries(list) > 2, upgraded);
    TKobarinKeyList stored;
    QVERIFY(BytesToKeyList(s.ReadBinaryStream("", "CustomKey"), stored));
    QCOMPARE(stored, list);  // an upgrade is written back at once
  }

  void damagedStoredMaps() {
    IniStore s(path("badkeys.ini"));
    s.WriteString("", "CustomKey", "0D0004");  // the wrong length
    QCOMPARE(ReadCustomKey(s, "0.1.0.1", true, {}), DefaultKeyList(true));
    TKobarinKeyList unsorted{};
    unsorted[0] = {0x0031, 0x11};
    unsorted[1] = {0x000D, 0x04};
    s.WriteBinaryStream("", "CustomKey", KeyListToBytes(unsorted));
    s.WriteString("", "Version", "0.1.0.1");
    TKobarinKeyList list = ReadCustomKey(s, "0.1.0.1", true, {});
    QCOMPARE(FindShortCut(list, 0x0031), DKCode(0x11));
    QCOMPARE(FindShortCut(list, 0x000D), DKCode(0x04));
  }

  void hints() {
    TKobarinKeyList list{};
    list[0] = {0x20BD, 0x04};
    list[1] = {0x000D, 0x04};
    list[2] = {0x0030, 0x10};
    list[3] = {0x0060, 0x10};
    SortKeyList(list);
    QCOMPARE(KeyHint(list, 0x04, true), std::string("[Enter], [Shift+-]"));
    QCOMPARE(KeyHint(list, 0x10, true), std::string("[0]"));  // main row and keypad read the same
    QCOMPARE(KeyHint(list, 0x33, true), std::string());
    QCOMPARE(KeyHint(DefaultKeyList(false), 0x4C, false), std::string("[Shift+Alt+T]"));
    QCOMPARE(ShortCutToText(0x6074, false), std::string("Shift+Ctrl+F5"));
    QCOMPARE(ShortCutToText(0x00BA, true), std::string(":"));
    QCOMPARE(ShortCutToText(0x00BA, false), std::string(";"));
  }

  void keyFiles() {
    const std::string p = path("my.kbk");
    QVERIFY(SaveKeyFile(p, DefaultKeyList(true)));
    QCOMPARE(ReadAll(p).size(), std::size_t(384));
    TKobarinKeyList back;
    QVERIFY(LoadKeyFile(p, back));
    QCOMPARE(back, DefaultKeyList(true));
    WriteAll(p, std::string(385, '\0'));
    QVERIFY(!LoadKeyFile(p, back));
    QVERIFY(!LoadKeyFile(path("missing.kbk"), back));
  }

  void virtualKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");  // 1 shift, 2 ctrl, 4 alt, 8 keypad
    QTest::addColumn<bool>("jp");
    QTest::addColumn<int>("shortcut");
    QTest::newRow("digit") << int(Qt::Key_7) << 0 << false << 0x0037;
    QTest::newRow("letter") << int(Qt::Key_S) << 5 << false << 0xA053;
    QTest::newRow("keypad 7") << int(Qt::Key_7) << 8 << false << 0x0067;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << 8 << false << 0x006A;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 8 << false << 0x000D;
    QTest::newRow("shift+8 us") << int(Qt::Key_Asterisk) << 1 << false << 0x2038;
    QTest::newRow("shift+8 jp") << int(Qt::Key_ParenLeft) << 1 << true << 0x2038;
    QTest::newRow("plus us") << int(Qt::Key_Plus) << 1 << false << 0x20BB;
    QTest::newRow("plus jp") << int(Qt::Key_Plus) << 1 << true << 0x20BB;
    QTest::newRow("colon jp") << int(Qt::Key_Colon) << 0 << true << 0x00BA;
    QTest::newRow("star jp") << int(Qt::Key_Asterisk) << 1 << true << 0x20BA;
    QTest::newRow("equal jp") << int(Qt::Key_Equal) << 1 << true << 0x20BD;
    QTest::newRow("at jp") << int(Qt::Key_At) << 0 << true << 0x00C0;
    QTest::newRow("quote us") << int(Qt::Key_Apostrophe) << 0 << false << 0x00DE;
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << 1 << false << 0x2009;
    QTest::newRow("F24") << int(Qt::Key_F24) << 2 << false << 0x4087;
    QTest::newRow("alt+F4") << int(Qt::Key_F4) << 4 << false << 0x8073;
    QTest::newRow("none") << int(Qt::Key_unknown) << 0 << false << 0;
  }
  void virtualKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, jp);
    QFETCH(int, shortcut);
    KeyModifiers m{bool(mods & 1), bool(mods & 2), bool(mods & 4), bool(mods & 8)};
    QCOMPARE(int(KeyEventToShortCut(key, m, jp)), shortcut);
  }
};

QTEST_APPLESS_MAIN(StoreKeysTest)
#include "StoreKeysTest.moc"
