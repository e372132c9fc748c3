// What the start leaves until the window is up must still happen: the window takes the
// program icon set after it is shown, and the flag a restart leaves behind is cleared on
// disk once the event loop runs.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "IniStore.h"
#include "KobarinMain.h"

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
  void initTestCase() { qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8()); }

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
    QTRY_VERIFY(!IniStore(path).ReadBool("Option", "notDeterrenceDoubleAP", true));
    QVERIFY(IniStore(path).ReadBool("Option", "DeterrenceDoubleAP", false));
  }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
