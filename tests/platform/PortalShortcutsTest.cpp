// Global shortcuts through the GlobalShortcuts portal, against a stand-in portal on a
// private session bus the test starts itself.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "PortalShortcuts.h"

using namespace kobarin;

class PortalShortcutsTest : public QObject {
  Q_OBJECT

 private:
  QProcess bus_, portal_;

  bool StartPortal(bool deny) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("STANDIN_DENY"), deny ? QStringLiteral("1") : QStringLiteral("0"));
    portal_.setProcessEnvironment(env);
    portal_.start(QStringLiteral(STANDIN_PORTAL), {});
    if (!portal_.waitForStarted()) return false;
    for (int i = 0; i < 100 && !PortalShortcuts::Available(); ++i) QTest::qWait(50);
    return PortalShortcuts::Available();
  }
  void StopPortal() {
    portal_.kill();
    portal_.waitForFinished();
    for (int i = 0; i < 100 && PortalShortcuts::Available(); ++i) QTest::qWait(50);
  }
  QString Call(const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/test"),
        QStringLiteral("org.kobarin.StandIn"), method);
    m.setArguments(args);
    const QDBusMessage r = QDBusConnection::sessionBus().call(m);
    return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
  }

 private slots:
  void initTestCase() {
    // A bus of our own: the address must be set before the first use of the session bus.
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    QVERIFY(bus_.waitForStarted());
    QVERIFY(bus_.waitForReadyRead(5000));
    const QByteArray address = bus_.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  }
  void cleanup() {
    if (portal_.state() != QProcess::NotRunning) StopPortal();
  }
  void cleanupTestCase() {
    portal_.kill();
    portal_.waitForFinished();
    bus_.kill();
    bus_.waitForFinished();
  }

  void triggerTexts_data() {
    QTest::addColumn<uint>("shortCut");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("ctrl alt K") << 0xC04Bu << "CTRL+ALT+K";
    QTest::newRow("shift F9") << 0x2078u << "SHIFT+F9";
    QTest::newRow("alt keypad 5") << 0x8065u << "ALT+KP_5";
    QTest::newRow("ctrl home") << 0x4024u << "CTRL+Home";
    QTest::newRow("none") << 0u << "";
    QTest::newRow("a key without a name") << 0x40BAu << "";
  }
  void triggerTexts() {
    QFETCH(uint, shortCut);
    QFETCH(QString, trigger);
    QCOMPARE(PortalTrigger(shortCut), trigger);
  }

  void noPortalNoShortcuts() { QVERIFY(!PortalShortcuts::Available()); }

  void boundShortcutsFire() {
    QVERIFY(StartPortal(false));
    PortalShortcuts shortcuts;
    QSignalSpy activated(&shortcuts, &PortalShortcuts::activated);
    QSignalSpy failed(&shortcuts, &PortalShortcuts::failed);
    shortcuts.Bind({{QStringLiteral("toggle"),
                     {{QStringLiteral("description"), QStringLiteral("Bring up")},
                      {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+K")}}},
                    {QStringLiteral("type-value"),
                     {{QStringLiteral("description"), QStringLiteral("Type the value")},
                      {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+V")}}}});
    QTRY_COMPARE(Call(QStringLiteral("Bound")),
                 QStringLiteral("toggle=CTRL+ALT+K;type-value=CTRL+ALT+V"));
    Call(QStringLiteral("Trigger"), {QStringLiteral("type-value")});
    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("type-value"));
    Call(QStringLiteral("Trigger"), {QStringLiteral("toggle")});
    QTRY_COMPARE(activated.count(), 2);
    QCOMPARE(activated.last().first().toString(), QStringLiteral("toggle"));
    QCOMPARE(failed.count(), 0);
    StopPortal();
  }

  void refusedBindingFails() {
    QVERIFY(StartPortal(true));
    PortalShortcuts shortcuts;
    QSignalSpy failed(&shortcuts, &PortalShortcuts::failed);
    shortcuts.Bind({{QStringLiteral("toggle"), {}}});
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(Call(QStringLiteral("Bound")), QString());
    StopPortal();
  }
};

QTEST_GUILESS_MAIN(PortalShortcutsTest)
#include "PortalShortcutsTest.moc"
