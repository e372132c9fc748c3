// What the start leaves until the window is up must still happen: the window takes the
// program icon set after it is shown, and the flag a restart leaves behind is cleared on
// disk once the event loop runs. A start that died putting up its skin is not repeated.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "DesktopServices.h"
#include "FirstFrame.h"
#include "IniStore.h"
#include "KobarinMain.h"
#include "Skin.h"
#include "SkinGuard.h"

using namespace kobarin;

class StartupTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  std::string StoreWith(const QString& name, const QByteArray& text) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path.toStdString();
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    QDir().mkpath(dir_.filePath("run"));
    qputenv("XDG_RUNTIME_DIR", dir_.filePath("run").toUtf8());
  }

  void windowTakesTheIconSetAfterIt() {
    QApplication::setWindowIcon(QIcon());
    TKobarinMainForm form(std::make_unique<IniStore>(StoreWith("icon.ini", {})), QStringList{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    const QIcon icon(pixmap);
    QApplication::setWindowIcon(icon);
    QCOMPARE(form.windowIcon().cacheKey(), icon.cacheKey());
    QVERIFY(form.windowHandle());
    QCOMPARE(form.windowHandle()->icon().cacheKey(), icon.cacheKey());
    QApplication::setWindowIcon(QIcon());
  }

  void restartFlagClearedOnDisk() {
    const std::string path =
        StoreWith("restart.ini", "[Option]\r\nDeterrenceDoubleAP=1\r\nnotDeterrenceDoubleAP=1\r\n");
    TKobarinMainForm form(std::make_unique<IniStore>(path), QStringList{});
    form.ClearRestartFlag();
    QVERIFY(!IniStore(path).ReadBool("Option", "notDeterrenceDoubleAP", true));
    QVERIFY(IniStore(path).ReadBool("Option", "DeterrenceDoubleAP", false));
  }

  // A first start writes nothing until main() says the window is up: the disk must not
  // hold up the first frame.
  void firstStartWritesNoStoreBeforeTheFrame() {
    const QString path = dir_.filePath("first/kobarin.ini");
    TKobarinMainForm form(std::make_unique<IniStore>(path.toStdString()), QStringList{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);
    QVERIFY(!QFile::exists(path));
    form.ClearRestartFlag();
    QVERIFY(QFile::exists(path));
    QVERIFY(!IniStore(path.toStdString()).ReadBool("Option", "notDeterrenceDoubleAP", true));
  }

  // A map brings several exposes; the work after the first frame (the store's sync to disk)
  // waits until they have stopped, so that it holds none of them up.
  void afterFirstFrameWaitsForTheExposesToStop() {
    QWidget w;
    w.resize(120, 80);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QElapsedTimer clock;
    qint64 ranAt = -1;
    AfterFirstFrame(w, [&] { ranAt = clock.elapsed(); });
    clock.start();
    qint64 lastExpose = 0;
    for (int i = 0; i < 8; ++i) {  // an expose every 10 ms
      QExposeEvent expose(QRegion(0, 0, 120, 80));
      QCoreApplication::sendEvent(w.windowHandle(), &expose);
      lastExpose = clock.elapsed();
      QCOMPARE(ranAt, qint64(-1));
      QTest::qWait(10);
    }
    QTRY_VERIFY(ranAt >= 0);
    QVERIFY2(ranAt >= lastExpose + 25, qPrintable(QString::number(ranAt - lastExpose)));
  }

  // The image of the first frame is made and mapped before the paint, and the paint still
  // draws the whole window into it.
  void firstFrameImageMadeAndMappedBeforeThePaint() {
    TKobarinMainForm form(std::make_unique<IniStore>(StoreWith("frame.ini", {})), QStringList{});
    form.show();
    QBackingStore* store = form.backingStore();
    QVERIFY(store);
    QVERIFY(store->size() != form.size());  // Qt would make it at the first paint
    PrepareFirstFrame(form);
    QCOMPARE(store->size(), form.size());
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    QVERIFY(image && !image->isNull());
    const long page = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(image->constBits()) + image->sizeInBytes();
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    QCOMPARE(mincore(reinterpret_cast<void*>(first), end - first, resident.data()), 0);
    for (unsigned char r : resident) QVERIFY(r & 1);

    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(image->convertToFormat(QImage::Format_RGB32),
                 form.grab().toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(dynamic_cast<const QImage*>(store->paintDevice()), image);  // drawn into that one
  }

  void skinThatKilledTheLastStartIsNotRetried() {
    const QString skin = dir_.filePath("skin");
    QVERIFY(QDir().mkpath(skin));
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(skin + "/default.bmp", "BMP"));
    QFile ini(skin + "/skin.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Graphics]\nTransparentColor=clFuchsia\n");
    ini.close();
    const QByteArray settings =
        "[Option]\r\nDentakuStyle=4\r\nSkinDirectory=" + skin.toUtf8() + "\r\n";
    const std::string path = StoreWith("crashed.ini", settings);

    // A start that died while it put the skin up.
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
      TSkinLoadGuard guard;
      guard.Begin(skin);
      _exit(1);
    }
    QCOMPARE(waitpid(pid, nullptr, 0), pid);

    {
      TKobarinMainForm form(std::make_unique<IniStore>(path), QStringList{});
      const auto* view = form.findChild<TSkinView*>("SkinImage");
      QVERIFY(!view || !view->HasSkin());
      // On disk at once, before anything else can go wrong.
      QCOMPARE(IniStore(path).ReadInteger("Option", "DentakuStyle", -1), 2);
    }
    // Chosen again, the skin is put up, and a start that showed it leaves nothing behind.
    StoreWith("crashed.ini", settings);
    for (int start = 0; start < 2; ++start) {
      TKobarinMainForm form(std::make_unique<IniStore>(path), QStringList{});
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      const auto* view = form.findChild<TSkinView*>("SkinImage");
      QVERIFY(view && view->HasSkin());
      QTRY_VERIFY(QDir(dir_.filePath("run/kobarin")).entryList(QDir::Files).isEmpty());
    }
    QCOMPARE(IniStore(path).ReadInteger("Option", "DentakuStyle", -1), 4);
  }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
