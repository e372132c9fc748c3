// Skins: reading a skin folder, and the skin view's picture buttons.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "Skin.h"
#include "SkinCore.h"
#include "SkinGuard.h"

using namespace kobarin;

Q_DECLARE_METATYPE(kobarin::TButtonLine)

namespace {

const QColor kGreen(0, 200, 0), kBlue(0, 0, 220), kRed(220, 0, 0), kYellow(230, 230, 0);
const QColor kMagenta(255, 0, 255);

// A skin folder inside a scratch folder, so that files can also lie just outside it.
struct Fixture {
  QTemporaryDir root;
  QString dir;
  Fixture() {
    dir = root.path() + "/skin";
    QDir().mkpath(dir);
  }
  QString Path(const QString& name) const { return dir + '/' + name; }
  void Write(const QString& name, const QByteArray& bytes) const {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void Picture(const QString& name, QColor fill, QSize size = {100, 80},
               QColor corner = QColor()) const {
    QImage img(size, QImage::Format_RGB32);
    img.fill(fill);
    if (corner.isValid()) {
      // The four corner pixels take the see-through colour, as round windows do.
      for (QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                       QPoint(size.width() - 1, size.height() - 1)})
        img.setPixelColor(p, corner);
    }
    QDir().mkpath(QFileInfo(Path(name)).path());
    QVERIFY(img.save(Path(name), "BMP"));
  }
  TSkinData Load() const {
    TSkinData s;
    QString error;
    if (!LoadSkin(dir, s, &error)) qWarning() << "load failed:" << error;
    return s;
  }
};

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint p) {
  Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void Move(QWidget* w, QPoint p, Qt::MouseButtons held = Qt::NoButton) {
  Send(w, QEvent::MouseMove, p, Qt::NoButton, held);
}
void Release(QWidget* w, QPoint p) {
  Send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

QColor PixelAt(TSkinView& view, QPoint p) {
  return view.grab().toImage().pixelColor(p);
}

}  // namespace

class SkinTest : public QObject {
  Q_OBJECT
 private slots:
  void iniValues_data();
  void iniValues();
  void buttonLine_data();
  void buttonLine();
  void buttonsKeepFileOrder();
  void defaults();
  void loadFailures_data();
  void loadFailures();
  void filePaths_data();
  void filePaths();
  void transparentColour_data();
  void transparentColour();
  void sounds();
  void pressMoveRelease();
  void facesComeFromTheirPictures_data();
  void facesComeFromTheirPictures();
  void labelsRightAligned();
  void sampleSkins_data();
  void sampleSkins();
  void hostilePictures_data();
  void hostilePictures();
  void crashWhileLoadingIsRemembered_data();
  void crashWhileLoadingIsRemembered();
};

void SkinTest::iniValues_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("text");  // ReadString with the default "def"
  QTest::addColumn<int>("number");    // ReadInteger with the default -1

  const QByteArray plain =
      "; a comment\r\n[General]\r\nCopyright =  Made by hand  \r\n"
      "[DISPLAY]\r\nprecision= 12 \r\nLeft=$1A\r\nTop=12abc\r\nWidth=-7\r\n"
      "[graphics]\r\nDefault=\"my face.bmp\"\r\n"
      "[Display]\r\nHeight=30\r\nPrecision=99\r\n";
  QTest::newRow("section any case") << plain << "display"
                                    << "PRECISION"
                                    << "12" << 12;
  QTest::newRow("blanks around") << plain << "General"
                                 << "copyright"
                                 << "Made by hand" << -1;
  QTest::newRow("quotes removed") << plain << "Graphics"
                                  << "default"
                                  << "my face.bmp" << -1;
  QTest::newRow("hexadecimal") << plain << "Display"
                               << "Left"
                               << "$1A" << 26;
  QTest::newRow("not a number") << plain << "Display"
                                << "Top"
                                << "12abc" << -1;
  QTest::newRow("negative") << plain << "Display"
                            << "Width"
                            << "-7" << -7;
  QTest::newRow("section again") << plain << "Display"
                                 << "Height"
                                 << "30" << 30;
  QTest::newRow("absent key") << plain << "Display"
                              << "Nothing"
                              << "def" << -1;
  QTest::newRow("absent section") << plain << "Sound"
                                  << "DK_Add"
                                  << "def" << -1;

  const QString japanese = QStringLiteral("[General]\nCopyright=作者 小林\n[Display]\nTop=5\n");
  QTest::newRow("utf-8") << japanese.toUtf8() << "General"
                         << "Copyright"
                         << "作者 小林" << -1;
  QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + japanese.toUtf8() << "Display"
                             << "Top"
                             << "5" << 5;
  QStringEncoder utf16(QStringConverter::Utf16LE);
  QTest::newRow("utf-16 bom") << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(japanese))
                              << "General"
                              << "Copyright"
                              << "作者 小林" << -1;
  QStringEncoder sjis("windows-31j");
  QTest::newRow("shift_jis") << QByteArray(sjis.encode(japanese)) << "General"
                             << "Copyright"
                             << "作者 小林" << -1;
  QTest::newRow("latin-1") << QByteArray("[General]\nCopyright=Caf\xE9\n") << "General"
                           << "Copyright" << QStringLiteral("Café") << -1;
}

void SkinTest::iniValues() {
  QFETCH(QByteArray, file);
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, text);
  QFETCH(int, number);
  const TSkinIni ini(file);
  QCOMPARE(ini.ReadString(section, key, "def"), text);
  QCOMPARE(ini.ReadInteger(section, key, -1), number);
}

void SkinTest::buttonLine_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::addColumn<TButtonLine>("outcome");
  QTest::addColumn<int>("code");
  QTest::addColumn<QRect>("rect");

  const auto made = TButtonLine::Made, none = TButtonLine::NoButton, bad = TButtonLine::BadNumber;
  QTest::newRow("commas") << "DK_Back"
                          << "10, 20, 30, 40" << made << 0x30 << QRect(10, 20, 30, 40);
  QTest::newRow("blanks separate") << "DK_Back"
                                   << "10 20, 30,40" << made << 0x30 << QRect(10, 20, 30, 40);
  QTest::newRow("quoted items") << "DK_Back"
                                << "\"1\",2 , 3 ,4" << made << 0x30 << QRect(1, 2, 3, 4);
  QTest::newRow("name any case") << "dk_back"
                                 << "1,2,3,4" << made << 0x30 << QRect(1, 2, 3, 4);
  QTest::newRow("label name") << QStringLiteral("DK_税込") << "1,2,3,4" << made << 0x60
                              << QRect(1, 2, 3, 4);
  QTest::newRow("token name") << "DK_+"
                              << "1,2,3,4" << made << 0x05 << QRect(1, 2, 3, 4);
  QTest::newRow("skin key") << "DK_close"
                            << "1,2,3,4" << made << 0xC0 << QRect(1, 2, 3, 4);
  QTest::newRow("negative size") << "DK_Back"
                                 << "5,5,-3,4" << made << 0x30 << QRect(5, 5, -3, 4);
  QTest::newRow("no key name") << "DK_Nonsense"
                               << "1,2,3,4" << none << 0 << QRect();
  QTest::newRow("no DK_ prefix") << "Back"
                                 << "1,2,3,4" << none << 0 << QRect();
  QTest::newRow("three items") << "DK_Back"
                               << "1,2,3" << none << 0 << QRect();
  QTest::newRow("five items") << "DK_Back"
                              << "1,2,3,4,5" << none << 0 << QRect();
  QTest::newRow("trailing comma") << "DK_Back"
                                  << "1,2,3,4," << none << 0 << QRect();
  QTest::newRow("empty item") << "DK_Back"
                              << "1,,3,4" << bad << 0 << QRect();
  QTest::newRow("letter") << "DK_Back"
                          << "10, 20, x, 40" << bad << 0 << QRect();
  QTest::newRow("fraction") << "DK_Back"
                            << "10, 20, 3.5, 40" << bad << 0 << QRect();
  QTest::newRow("too large") << "DK_Back"
                             << "1, 2, 3, 99999999999" << bad << 0 << QRect();
  // The rectangle's last column and row must be integers too.
  QTest::newRow("edge at the limit")
      << "DK_Back"
      << "2147483637, 0, 10, 10" << made << 0x30 << QRect(2147483637, 0, 10, 10);
  QTest::newRow("edge past the limit") << "DK_Back"
                                       << "2147483647, 0, 10, 10" << bad << 0 << QRect();
  QTest::newRow("edge below the limit") << "DK_Back"
                                        << "0, -2147483648, 5, -1" << bad << 0 << QRect();
  QTest::newRow("bad name, bad number") << "DK_Nonsense"
                                        << "a,b,c,d" << none << 0 << QRect();
}

void SkinTest::buttonLine() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  QFETCH(TButtonLine, outcome);
  QFETCH(int, code);
  QFETCH(QRect, rect);
  TSkinButton b;
  QCOMPARE(ParseButtonLine(key, value, KeyNameList(), b), outcome);
  QCOMPARE(int(b.Key), code);
  if (outcome == TButtonLine::Made) {
    QCOMPARE(b.Rect, rect);
    // Right and bottom edges are outside; a negative size covers nothing.
    const bool sized = rect.width() > 0 && rect.height() > 0;
    QCOMPARE(SkinButtonContains(b, rect.topLeft()), sized);
    QCOMPARE(SkinButtonContains(b, rect.topLeft() + QPoint(rect.width() - 1, rect.height() - 1)),
             sized);
    QVERIFY(!SkinButtonContains(b, rect.topLeft() + QPoint(rect.width(), 0)));
    QVERIFY(!SkinButtonContains(b, rect.topLeft() + QPoint(0, rect.height())));
    QVERIFY(!SkinButtonContains(b, rect.topLeft() - QPoint(1, 0)));
  }
}

void SkinTest::buttonsKeepFileOrder() {
  Fixture f;
  f.Picture("default.bmp", kGreen);
  f.Write("skin.ini",
          "[BUTTONS]\n"
          "DK_Equal=50, 50, 20, 20\n"
          "DK_Nonsense=1,2,3,4\n"
          "DK_Back=10 20, 30,40\n"
          "DK_Add=1,2,3\n"
          "DK_0=0,0,100,80\n"
          "DK_Add=15,25,5,5\n");
  const TSkinData s = f.Load();
  const std::vector<int> codes = {0x04, 0, 0x30, 0, 0x10, 0x05};
  QCOMPARE(int(s.Buttons.size()), int(codes.size()));
  for (size_t i = 0; i < codes.size(); ++i) QCOMPARE(int(s.Buttons[i].Key), codes[i]);
  QCOMPARE(s.Buttons[2].Rect, QRect(10, 20, 30, 40));
  // Overlapping buttons: the first line wins.
  QCOMPARE(HitSkinButton(s.Buttons, QPoint(16, 26)), 2);
  QCOMPARE(HitSkinButton(s.Buttons, QPoint(39, 59)), 2);
  QCOMPARE(HitSkinButton(s.Buttons, QPoint(40, 59)), 4);
  QCOMPARE(HitSkinButton(s.Buttons, QPoint(55, 55)), 0);
  QCOMPARE(HitSkinButton(s.Buttons, QPoint(100, 5)), -1);
}

void SkinTest::defaults() {
  Fixture f;
  f.Picture("default.bmp", kGreen, {60, 40});
  QImage corner(f.Path("default.bmp"));
  corner.setPixelColor(0, 39, kMagenta);
  corner.save(f.Path("default.bmp"), "BMP");
  f.Write("skin.ini", "[General]\n");
  const TSkinData s = f.Load();
  QVERIFY(s.IsLoaded());
  QCOMPARE(s.Copyright, QString());
  QCOMPARE(s.Precision, 15);
  QCOMPARE(s.ValueRect, QRect(0, 10, 140, 26));
  QCOMPARE(s.MemoryRect, QRect(0, 0, 140, 26));
  for (const TSkinFontInfo* font : {&s.ValueFont, &s.MemoryFont}) {
    QCOMPARE(font->Name, QString("Arial"));
    QCOMPARE(font->Color, QColor(Qt::black));
    QCOMPARE(font->Size, 0);
    QCOMPARE(font->Height, 18);
    QVERIFY(!font->Italic && !font->Underline && !font->Bold);
  }
  QCOMPARE(s.TransparentColor, kMagenta);
  QVERIFY(s.Icon.isNull());
  QVERIFY(s.Buttons.empty());
  QVERIFY(s.Sounds.empty());
  // Missing disable, hover and select pictures are the normal one.
  QCOMPARE(s.Inactive, s.Normal);
  QCOMPARE(s.Hover, s.Normal);
  QCOMPARE(s.Pressed, s.Normal);

  // Every key read, in the case the skin author felt like.
  Fixture g;
  g.Picture("face.bmp", kGreen);
  g.Picture("dim.bmp", kYellow);
  g.Picture("over.bmp", kBlue);
  g.Picture("down.bmp", kRed);
  g.Write("skin.ini",
          "[general]\ncopyright=Me\n"
          "[GRAPHICS]\nDEFAULT=face.bmp\ndisable=dim.bmp\nhover=over.bmp\nselect=down.bmp\n"
          "transparentcolor=clRed\n"
          "[display]\nprecision=9\nleft=1\ntop=2\nwidth=3\nheight=4\n"
          "[memory]\nleft=5\ntop=6\nwidth=7\nheight=8\n"
          "[displayfont]\nname=Serif\ncolor=clBlue\nsize=11\nheight=20\nitalic=1\nunderline=1\n"
          "bold=1\n"
          "[memoryfont]\nname=Mono\ncolor=$000080\nheight=-9\nbold=1\n");
  const TSkinData t = g.Load();
  QCOMPARE(t.Copyright, QString("Me"));
  QCOMPARE(t.Precision, 9);
  QCOMPARE(t.ValueRect, QRect(1, 2, 3, 4));
  QCOMPARE(t.MemoryRect, QRect(5, 6, 7, 8));
  QCOMPARE(t.TransparentColor, QColor(255, 0, 0));
  QCOMPARE(t.Inactive.pixelColor(5, 5), kYellow);
  QCOMPARE(t.Hover.pixelColor(5, 5), kBlue);
  QCOMPARE(t.Pressed.pixelColor(5, 5), kRed);
  QCOMPARE(t.ValueFont.Name, QString("Serif"));
  QCOMPARE(t.ValueFont.Color, QColor(0, 0, 255));
  QCOMPARE(t.ValueFont.Size, 11);
  QVERIFY(t.ValueFont.Italic && t.ValueFont.Underline && t.ValueFont.Bold);
  QCOMPARE(t.MemoryFont.Color, QColor(128, 0, 0));
  QCOMPARE(t.MemoryFont.Height, -9);
  QVERIFY(!t.MemoryFont.Italic && t.MemoryFont.Bold);
  QCOMPARE(SkinQFont(t.ValueFont).pointSize(), 11);
  QCOMPARE(SkinQFont(t.MemoryFont).pixelSize(), 9);

  // A label rectangle whose edge is past the integer range keeps the default.
  Fixture h;
  h.Picture("default.bmp", kGreen);
  h.Write("skin.ini", "[Display]\nLeft=2147483647\nWidth=1\n[Memory]\nTop=5\n");
  const TSkinData u = h.Load();
  QCOMPARE(u.ValueRect, QRect(0, 10, 140, 26));
  QCOMPARE(u.MemoryRect, QRect(0, 5, 140, 26));
}

void SkinTest::loadFailures_data() {
  QTest::addColumn<QByteArray>("ini");       // empty: no skin.ini at all
  QTest::addColumn<QStringList>("inside");   // pictures made in the skin folder
  QTest::addColumn<QStringList>("garbage");  // files that are no pictures
  QTest::addColumn<bool>("loads");

  const QStringList none;
  QTest::newRow("all there") << QByteArray("[General]\n") << QStringList{"default.bmp"} << none
                             << true;
  QTest::newRow("no skin.ini") << QByteArray() << QStringList{"default.bmp"} << none << false;
  QTest::newRow("no normal picture")
      << QByteArray("[General]\n") << QStringList{"hover.bmp"} << none << false;
  QTest::newRow("normal picture named in another case")
      << QByteArray("[Graphics]\ndefault=Face.BMP\n") << QStringList{"face.bmp"} << none << true;
  QTest::newRow("normal picture in a subfolder")
      << QByteArray("[Graphics]\ndefault=pics\\face.bmp\n") << QStringList{"pics/face.bmp"} << none
      << true;
  QTest::newRow("normal picture outside")
      << QByteArray("[Graphics]\ndefault=../outside.bmp\n") << none << none << false;
  QTest::newRow("normal picture unreadable")
      << QByteArray("[General]\n") << none << QStringList{"default.bmp"} << false;
  QTest::newRow("hover picture unreadable")
      << QByteArray("[General]\n") << QStringList{"default.bmp"} << QStringList{"hover.bmp"}
      << false;
  QTest::newRow("icon unreadable") << QByteArray("[Graphics]\nIcon=icon.ico\n")
                                   << QStringList{"default.bmp"} << QStringList{"icon.ico"} << true;
  QTest::newRow("letter in a button") << QByteArray("[Buttons]\nDK_Back=10, 20, x, 40\n")
                                      << QStringList{"default.bmp"} << none << false;
  QTest::newRow("unknown button and three numbers")
      << QByteArray("[Buttons]\nDK_Nonsense=1,2,3,4\nDK_Back=1,2,3\n") << QStringList{"default.bmp"}
      << none << true;
}

void SkinTest::loadFailures() {
  QFETCH(QByteArray, ini);
  QFETCH(QStringList, inside);
  QFETCH(QStringList, garbage);
  QFETCH(bool, loads);
  Fixture f;
  QImage outside(10, 10, QImage::Format_RGB32);
  outside.fill(kGreen);
  outside.save(f.root.path() + "/outside.bmp", "BMP");
  if (!ini.isEmpty()) f.Write("skin.ini", ini);
  for (const QString& name : inside) f.Picture(name, kGreen);
  for (const QString& name : garbage) f.Write(name, "not a picture at all");
  TSkinData s;
  s.Precision = 3;
  s.Buttons.push_back({0x30, QRect(1, 1, 1, 1)});
  QString error;
  QCOMPARE(LoadSkin(f.dir, s, &error), loads);
  QCOMPARE(error.isEmpty(), loads);
  QCOMPARE(s.IsLoaded(), loads);
  if (!loads) {
    // Nothing of a failed skin is left behind.
    QVERIFY(s.Buttons.empty());
    QCOMPARE(s.Precision, 15);
  }
}

void SkinTest::filePaths_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("found");  // relative to the skin folder; empty: rejected

  QTest::newRow("plain") << "default.bmp"
                         << "default.bmp";
  QTest::newRow("other case") << "DEFAULT.Bmp"
                              << "default.bmp";
  QTest::newRow("backslash") << "sub\\pic.bmp"
                             << "sub/pic.bmp";
  QTest::newRow("dot") << "./sub/./pic.bmp"
                       << "sub/pic.bmp";
  QTest::newRow("link inside") << "inner.bmp"
                               << "default.bmp";
  QTest::newRow("missing") << "nothing.bmp"
                           << "";
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("folder") << "sub"
                          << "";
  QTest::newRow("parent") << "../outside.bmp"
                          << "";
  QTest::newRow("parent and back") << "sub/../default.bmp"
                                   << "";
  QTest::newRow("backslash parent") << "..\\outside.bmp"
                                    << "";
  QTest::newRow("absolute") << "@ROOT@/outside.bmp"
                            << "";
  QTest::newRow("drive") << "C:\\outside.bmp"
                         << "";
  QTest::newRow("link out") << "escape.bmp"
                            << "";
  QTest::newRow("folder link out") << "away/outside.bmp"
                                   << "";
}

void SkinTest::filePaths() {
  QFETCH(QString, name);
  QFETCH(QString, found);
  Fixture f;
  f.Picture("default.bmp", kGreen);
  f.Picture("sub/pic.bmp", kGreen);
  QImage(4, 4, QImage::Format_RGB32).save(f.root.path() + "/outside.bmp", "BMP");
  QVERIFY(QFile::link(f.Path("default.bmp"), f.Path("inner.bmp")));
  QVERIFY(QFile::link(f.root.path() + "/outside.bmp", f.Path("escape.bmp")));
  QVERIFY(QFile::link(f.root.path(), f.Path("away")));
  name.replace("@ROOT@", f.root.path());
  const QString path = SkinFilePath(f.dir, name);
  const QString expected =
      found.isEmpty() ? QString() : QFileInfo(f.Path(found)).canonicalFilePath();
  QCOMPARE(path, expected);
}

void SkinTest::transparentColour_data() {
  QTest::addColumn<QString>("setting");  // empty: the key is absent
  QTest::addColumn<QColor>("colour");

  QTest::newRow("absent") << "" << kMagenta;
  QTest::newRow("clNone") << "TransparentColor=clNone" << kMagenta;
  QTest::newRow("clnone") << "TransparentColor= clnone " << kMagenta;
  QTest::newRow("name with blanks") << "TransparentColor= clWhite " << QColor(Qt::white);
  QTest::newRow("hexadecimal") << "TransparentColor=$0000FF00" << QColor(0, 255, 0);
  QTest::newRow("decimal") << "TransparentColor=16711680" << QColor(0, 0, 255);
}

void SkinTest::transparentColour() {
  QFETCH(QString, setting);
  QFETCH(QColor, colour);
  Fixture f;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(kGreen);
  // Corners and a stripe in the middle in the colour under test, and magenta at the
  // bottom left, the corner clNone reads.
  for (int x = 0; x < 40; ++x) img.setPixelColor(x, 15, colour);
  for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(39, 29), QPoint(1, 29)})
    img.setPixelColor(p, colour);
  img.setPixelColor(0, 29, kMagenta);
  QVERIFY(img.save(f.Path("default.bmp"), "BMP"));
  f.Write("skin.ini", ("[Graphics]\n" + setting + "\n").toUtf8());
  const TSkinData s = f.Load();
  QCOMPARE(s.TransparentColor, colour);

  TSkinView view;
  view.SetSkin(s);
  QCOMPARE(view.size(), QSize(40, 30));
  const QRegion mask = view.Mask();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      QVERIFY2(mask.contains(QPoint(x, y)) != (s.Normal.pixelColor(x, y) == colour),
               qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
}

void SkinTest::sounds() {
  Fixture f;
  f.Picture("default.bmp", kGreen);
  f.Write("eq.wav", "RIFF");
  f.Write("plus.wav", "RIFF");
  f.Write("add.wav", "RIFF");
  f.Write("start.wav", "RIFF");
  QFile::copy(f.Path("eq.wav"), f.root.path() + "/out.wav");
  // Sounds kept in a folder of their own, as older skins did.
  const QString shared = f.root.path() + "/shared";
  QDir().mkpath(shared);
  QFile::copy(f.Path("eq.wav"), shared + "/sqrt.wav");
  QFile::copy(f.Path("eq.wav"), shared + "/add.wav");
  f.Write("skin.ini",
          "[sound]\n"
          "DK_Equal=eq.wav\n"
          "DK_+=plus.wav\n"
          "DK_Add=add.wav\n"
          "dk_start=START.WAV\n"
          "DK_Back=../out.wav\n"
          "DK_Sqrt=sqrt.wav\n"
          "DK_Percent=missing.wav\n"
          "DK_MRC=../out.wav\n"
          "DK_Nonsense=eq.wav\n");
  TSkinData s;
  QVERIFY(LoadSkin(f.dir, s, nullptr, nullptr, shared));
  const std::map<DKCode, QString> expected = {
      {dk::Equal, QFileInfo(f.Path("eq.wav")).canonicalFilePath()},
      {dk::Add, QFileInfo(f.Path("add.wav")).canonicalFilePath()},
      {dk::Start, QFileInfo(f.Path("start.wav")).canonicalFilePath()},
      {DKCode(0x40), QFileInfo(shared + "/sqrt.wav").canonicalFilePath()},
  };
  QCOMPARE(s.Sounds, expected);
}

void SkinTest::pressMoveRelease() {
  Fixture f;
  f.Picture("default.bmp", kGreen, {200, 100});
  f.Write("skin.ini",
          "[Buttons]\nDK_Back=10, 20, 30, 40\nDK_Close=100,10,20,20\nDK_Equal=30,30,40,40\n");
  TSkinView view;
  view.SetSkin(f.Load());
  view.show();
  QSignalSpy keys(&view, &TSkinView::keyClicked);
  const QPoint inside(15, 25), other(110, 15), outside(150, 80), overlap(35, 35);

  // Released over the same button: fed once.
  Press(&view, inside);
  QCOMPARE(view.DownBtn(), 0);
  QCOMPARE(view.Face(0), TSkinView::TFace::Pressed);
  Release(&view, inside);
  QCOMPARE(keys.count(), 1);
  QCOMPARE(int(keys.takeFirst().at(0).value<DKCode>()), 0x30);
  QCOMPARE(view.DownBtn(), -1);
  QCOMPARE(view.Face(0), TSkinView::TFace::Normal);

  // Pressed, dragged off and released elsewhere: nothing fed.
  Press(&view, inside);
  Move(&view, outside, Qt::LeftButton);
  QCOMPARE(view.Face(0), TSkinView::TFace::Normal);
  Move(&view, inside, Qt::LeftButton);
  QCOMPARE(view.Face(0), TSkinView::TFace::Pressed);
  Move(&view, other, Qt::LeftButton);
  QCOMPARE(view.Face(1), TSkinView::TFace::Normal);  // only the pressed button changes
  Release(&view, other);
  QCOMPARE(keys.count(), 0);
  QCOMPARE(view.DownBtn(), -1);

  // Pressed outside every button, released over one: nothing fed.
  Press(&view, outside);
  QCOMPARE(view.DownBtn(), -1);
  Release(&view, inside);
  QCOMPARE(keys.count(), 0);

  // Other mouse buttons do nothing.
  Send(&view, QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
  QCOMPARE(view.DownBtn(), -1);
  Send(&view, QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
  QCOMPARE(keys.count(), 0);

  // Where buttons overlap the first line counts.
  Press(&view, overlap);
  Release(&view, overlap);
  QCOMPARE(int(keys.takeFirst().at(0).value<DKCode>()), 0x30);

  // The skin's own keys come out like every other.
  Press(&view, other);
  Release(&view, other);
  QCOMPARE(int(keys.takeFirst().at(0).value<DKCode>()), int(dk::Close));

  // Hover follows the pointer while the program is active, and leaving clears it.
  Move(&view, overlap);
  QCOMPARE(view.Face(0), TSkinView::TFace::Hover);
  QCOMPARE(view.Face(2), TSkinView::TFace::Hover);
  Move(&view, other);
  QCOMPARE(view.Face(0), TSkinView::TFace::Normal);
  QCOMPARE(view.Face(1), TSkinView::TFace::Hover);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  QCOMPARE(view.Face(1), TSkinView::TFace::Normal);
  view.SetActive(false);
  Move(&view, other);
  QCOMPARE(view.Face(1), TSkinView::TFace::Normal);
}

void SkinTest::facesComeFromTheirPictures_data() {
  QTest::addColumn<bool>("allPictures");
  QTest::newRow("four pictures") << true;
  QTest::newRow("normal picture only") << false;
}

void SkinTest::facesComeFromTheirPictures() {
  QFETCH(bool, allPictures);
  Fixture f;
  f.Picture("default.bmp", kGreen, {120, 80});
  if (allPictures) {
    f.Picture("hover.bmp", kBlue, {120, 80});
    f.Picture("select.bmp", kRed, {120, 80});
    f.Picture("disable.bmp", kYellow, {120, 80});
  }
  f.Write("skin.ini", "[Buttons]\nDK_5=10,10,30,30\nDK_6=60,10,30,30\n");
  TSkinView view;
  view.SetSkin(f.Load());
  view.show();
  const QPoint five(25, 25), six(75, 25), body(100, 70);
  auto expect = [&](QColor c, QColor fallback) { return allPictures ? c : fallback; };

  Move(&view, five);
  QCOMPARE(PixelAt(view, five), expect(kBlue, kGreen));
  QCOMPARE(PixelAt(view, six), kGreen);
  Press(&view, five);
  QCOMPARE(PixelAt(view, five), expect(kRed, kGreen));
  QCOMPARE(PixelAt(view, body), kGreen);
  Release(&view, five);
  QCOMPARE(PixelAt(view, five), kGreen);

  // Pressed, then released off the button: the picture is as before the press.
  Press(&view, six);
  Move(&view, body, Qt::LeftButton);
  const QImage before = view.grab().toImage();
  Release(&view, body);
  QCOMPARE(view.grab().toImage(), before);
  QCOMPARE(PixelAt(view, six), kGreen);

  view.SetActive(false);
  QCOMPARE(PixelAt(view, body), expect(kYellow, kGreen));
  QCOMPARE(PixelAt(view, five), expect(kYellow, kGreen));
  view.SetActive(true);
  QCOMPARE(PixelAt(view, body), kGreen);
}

void SkinTest::labelsRightAligned() {
  Fixture f;
  f.Picture("default.bmp", Qt::white, {300, 100});
  f.Write("skin.ini",
          "[Display]\nLeft=20\nTop=40\nWidth=200\nHeight=40\n"
          "[Memory]\nLeft=20\nTop=5\nWidth=100\nHeight=20\n"
          "[DisplayFont]\nName=DejaVu Sans\nColor=clBlack\nHeight=-24\n"
          "[MemoryFont]\nColor=clRed\nHeight=-12\n");
  TSkinView view;
  view.SetSkin(f.Load());
  view.show();
  view.SetValueText("1,234");
  view.SetMemoryText("M 12345678901234567890");
  const QImage img = view.grab().toImage();
  // Ink of each label stays inside its rectangle and hugs its right edge.
  auto inkBox = [&](bool (*pick)(QRgb)) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (pick(img.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect black = inkBox([](QRgb c) { return qRed(c) < 100 && qGreen(c) < 100; });
  const QRect red = inkBox([](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100; });
  QVERIFY(QRect(20, 40, 200, 40).contains(black));
  QVERIFY2(black.right() >= 210, qPrintable(QString::number(black.right())));
  QVERIFY(black.left() > 120);
  // The long memory text is cut at the label's left edge.
  QVERIFY(QRect(20, 5, 100, 20).contains(red));
  QVERIFY(red.right() >= 110);
}

void SkinTest::sampleSkins_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("complete");
  QTest::newRow("Standard") << "Standard" << true;
  QTest::newRow("Simple") << "Simple" << false;
}

void SkinTest::sampleSkins() {
  QFETCH(QString, name);
  QFETCH(bool, complete);
  const QString folder = QStringLiteral(KOBARIN_SAMPLE_SKINS) + '/' + name;
  if (!QFileInfo::exists(folder)) QSKIP("the sample skins have not been made");
  TSkinData s;
  QString error;
  QVERIFY2(LoadSkin(folder, s, &error), qPrintable(error));
  QVERIFY(!s.Copyright.isEmpty());
  QCOMPARE(s.Hover != s.Normal, complete);
  QCOMPARE(s.Inactive != s.Normal, complete);
  QCOMPARE(!s.Icon.isNull(), complete);
  QCOMPARE(s.Sounds.count(dk::Start) == 1, complete);
  // The corners are see-through, the middle is not.
  const QRegion mask = SkinMaskRegion(s);
  QVERIFY(!mask.contains(QPoint(0, 0)));
  QVERIFY(!mask.contains(QPoint(0, s.Normal.height() - 1)));
  QVERIFY(mask.contains(QPoint(s.Normal.width() / 2, s.Normal.height() / 2)));

  TSkinView view;
  view.SetSkin(s);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // With no memory the memory label shows the title and "GT", uncut, in either language.
  const QFontMetrics memory(view.MemoryLabelFont());
  for (const char* title : {"Kobarin電卓 GT", "Kobarin Calculator GT"})
    QVERIFY2(memory.horizontalAdvance(QString::fromUtf8(title)) <= view.MemoryLabelRect().width(),
             title);
  QSignalSpy keys(&view, &TSkinView::keyClicked);
  std::vector<DKCode> wanted = {dk::Equal,   dk::Add, DKCode(dk::Digit0 + 7),
                                dk::Decimal, dk::CEC, dk::Close};
  if (complete) {
    for (DKCode c : {dk::TaxInc, dk::TaxDed, dk::GT, dk::MemPlus, dk::MemMinus, dk::MRC, dk::Back,
                     dk::DoubleZero, dk::PlusMinus, DKCode(0x40), dk::Percent, dk::Minimize})
      wanted.push_back(c);
  }
  for (DKCode code : wanted) {
    auto it = std::find_if(s.Buttons.begin(), s.Buttons.end(),
                           [&](const TSkinButton& b) { return b.Key == code; });
    QVERIFY2(it != s.Buttons.end(), qPrintable(QString::number(code, 16)));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, it->Rect.center());
    QCOMPARE(keys.count(), 1);
    QCOMPARE(int(keys.takeFirst().at(0).value<DKCode>()), int(code));
  }
}

namespace {

QByteArray Encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, format);
  return bytes;
}

// n x m, every other pixel magenta: each row of the shape differs from the one above.
QImage Checkerboard(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.setPixelColor(x, y, (x + y) % 2 ? kMagenta : kGreen);
  return img;
}

}  // namespace

void SkinTest::hostilePictures_data() {
  QTest::addColumn<QString>("name");  // the picture given
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("loads");

  QImage plain(100, 80, QImage::Format_RGB32);
  plain.fill(kGreen);
  const QByteArray bmp = Encoded(plain, "BMP");
  // The bottom-left pixel is magenta, the colour the shape leaves out.
  QTest::newRow("shape past the limit")
      << "default.bmp" << Encoded(Checkerboard(256, 256), "BMP") << false;
  QTest::newRow("shape at the limit")
      << "default.bmp" << Encoded(Checkerboard(254, 256), "BMP") << true;
  QTest::newRow("cut short") << "default.bmp" << bmp.left(bmp.size() / 2) << false;
  QTest::newRow("header only") << "default.bmp" << bmp.left(54) << false;
  QTest::newRow("one row short") << "default.bmp" << bmp.left(bmp.size() - 1) << false;
  QTest::newRow("hover cut short") << "hover.bmp" << bmp.left(bmp.size() / 2) << false;
  QImage wide(kMaxSkinSide + 1, 1, QImage::Format_Mono);
  wide.fill(1);
  QTest::newRow("too wide") << "default.bmp" << Encoded(wide, "PNG") << false;
  QImage many(4097, 4096, QImage::Format_Mono);
  many.fill(1);
  QTest::newRow("too many pixels") << "default.bmp" << Encoded(many, "PNG") << false;
  QTest::newRow("too many pixels for hover") << "hover.bmp" << Encoded(many, "PNG") << false;
  QImage largest(4096, 4096, QImage::Format_Mono);
  largest.fill(1);
  QTest::newRow("largest") << "default.bmp" << Encoded(largest, "PNG") << true;
}

void SkinTest::hostilePictures() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, loads);
  Fixture f;
  f.Picture("default.bmp", kGreen);
  f.Write(name, bytes);
  f.Write("skin.ini", "[Graphics]\nTransparentColor=clFuchsia\n");
  TSkinData s;
  QString error;
  QCOMPARE(LoadSkin(f.dir, s, &error), loads);
  QCOMPARE(s.IsLoaded(), loads);
  if (!loads) return;
  // Every see-through pixel of the shape, and only those, are left out.
  const QRegion& mask = s.Mask;
  for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(253, 255),
                   QPoint(252, 255), QPoint(100, 101), QPoint(101, 101)}) {
    if (!s.Normal.rect().contains(p)) continue;
    QCOMPARE(mask.contains(p), s.Normal.pixelColor(p) != kMagenta);
  }
}

void SkinTest::crashWhileLoadingIsRemembered_data() {
  QTest::addColumn<QString>("end");   // how the process that put up skin A ended
  QTest::addColumn<QString>("next");  // the skin the next start puts up
  QTest::addColumn<bool>("tried");    // whether it may

  QTest::newRow("finished") << "finished"
                            << "A" << true;
  QTest::newRow("exited halfway") << "exited"
                                  << "A" << false;
  QTest::newRow("aborted") << "aborted"
                           << "A" << false;
  QTest::newRow("killed") << "killed"
                          << "A" << false;
  QTest::newRow("killed, other skin") << "killed"
                                      << "B" << true;
  QTest::newRow("still loading") << "alive"
                                 << "A" << true;
}

void SkinTest::crashWhileLoadingIsRemembered() {
  QFETCH(QString, end);
  QFETCH(QString, next);
  QFETCH(bool, tried);
  QTemporaryDir marks, skins;
  QVERIFY(QDir(skins.path()).mkpath("A") && QDir(skins.path()).mkpath("B"));
  const QString a = skins.filePath("A");
  int ready[2], hold[2];
  QVERIFY(pipe(ready) == 0 && pipe(hold) == 0);
  const pid_t pid = fork();
  QVERIFY(pid >= 0);
  if (pid == 0) {
    // A process of its own, ended the real way.
    close(hold[1]);
    TSkinLoadGuard guard(marks.path().toStdString());
    guard.Begin(a);
    if (end == "finished") guard.End();
    (void)!write(ready[1], "x", 1);
    if (end == "aborted") {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      signal(SIGABRT, SIG_DFL);
      abort();
    }
    if (end == "killed" || end == "alive") {
      char c;
      (void)!read(hold[0], &c, 1);
    }
    _exit(0);
  }
  close(hold[0]);
  close(ready[1]);
  char c;
  QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
  close(ready[0]);
  if (end == "killed") kill(pid, SIGKILL);
  if (end != "alive") waitpid(pid, nullptr, 0);

  TSkinLoadGuard guard(marks.path().toStdString());
  QCOMPARE(guard.Begin(skins.filePath(next)), tried);
  guard.End();
  // Said once: chosen again, the skin is tried again.
  QVERIFY(guard.Begin(skins.filePath(next)));
  guard.End();
  close(hold[1]);
  if (end == "alive") waitpid(pid, nullptr, 0);
}

QTEST_MAIN(SkinTest)
#include "SkinTest.moc"
