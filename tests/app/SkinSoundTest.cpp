// Skin sounds: the sound system stays out of the program until a skin plays a sound, and
// the first sound brings it in. On the offscreen platform, usually without an audio
// device, where a sound must not hold the caller up.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "IniStore.h"
#include "KobarinMain.h"
#include "SkinSound.h"

using namespace kobarin;

class SkinSoundTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  static bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
  }

  // A short wave file of silence: 8 kHz, mono, 8 bits.
  QString WriteWave(const QString& name, int samples) {
    auto le32 = [](quint32 v) {
      QByteArray b(4, '\0');
      qToLittleEndian(v, b.data());
      return b;
    };
    QByteArray fmt = le32(16);
    fmt += QByteArray::fromHex(
               "0100"
               "0100") +
           le32(8000) + le32(8000) +
           QByteArray::fromHex(
               "0100"
               "0800");
    QByteArray data = QByteArray("data") + le32(quint32(samples)) + QByteArray(samples, '\x80');
    QByteArray body = QByteArray("WAVE") + "fmt " + fmt + data;
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QByteArray("RIFF") + le32(quint32(body.size())) + body);
    return path;
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    // Built in, the module would be in memory from the start.
    QVERIFY(!Mapped("libQt6Multimedia"));
  }

  // The calculator comes up, lays itself out and takes keys without the sound system.
  void startsWithoutSoundSystem() {
    TKobarinMainForm form(std::make_unique<IniStore>(dir_.filePath("kobarin.ini").toStdString()),
                          QStringList{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(&form, "12+3=");
    QVERIFY(!Mapped("libkobarin_sound"));
    QVERIFY(!Mapped("libQt6Multimedia"));
  }

  // A key without a sound, or whose file has gone, plays nothing and loads nothing.
  void nothingToPlayLoadsNothing() {
    TSkinData skin;
    skin.Folder = dir_.path();
    skin.Sounds[dk::Add] = dir_.filePath("gone.wav");
    PlaySkinSound(skin, dk::Add, false);
    PlaySkinSound(skin, dk::Subtract, false);
    QVERIFY(!Mapped("libkobarin_sound"));
  }

  // The first sound loads the module; waiting and not waiting both come back, and a
  // second skin of other files plays as well.
  void firstSoundLoadsTheModule() {
    TSkinData skin;
    skin.Folder = dir_.path();
    skin.Sounds[dk::Add] = WriteWave(QStringLiteral("add.wav"), 400);
    skin.Sounds[dk::Equal] = WriteWave(QStringLiteral("equal.wav"), 800);
    skin.Sounds[dk::Subtract] = skin.Sounds[dk::Add];
    QVERIFY(!skin.Sounds[dk::Add].isEmpty());
    PlaySkinSound(skin, dk::Add, false);
    QVERIFY(Mapped("libkobarin_sound"));
    QVERIFY(Mapped("libQt6Multimedia"));
    PlaySkinSound(skin, dk::Equal, true);
    PlaySkinSound(skin, dk::Subtract, false);

    TSkinData other;
    other.Folder = dir_.filePath(QStringLiteral("other"));
    other.Sounds[dk::Start] = WriteWave(QStringLiteral("start.wav"), 400);
    PlaySkinSound(other, dk::Start, false);
    QTest::qWait(50);
  }
};

QTEST_MAIN(SkinSoundTest)
#include "SkinSoundTest.moc"
