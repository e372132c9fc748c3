// A stand-in for the desktop's GlobalShortcuts portal on a private session bus: it opens
// sessions, records what is bound, and sends Activated when asked through /test
// (org.kobarin.StandIn.Trigger). With STANDIN_DENY=1 it refuses every binding, as a user
// who says no.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QTimer>

#include "PortalShortcuts.h"

using namespace kobarin;

namespace {

QString Sender(const QDBusMessage& msg) {
  QString s = msg.service();
  return s.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

void Respond(const QString& requestPath, uint response, const QVariantMap& results) {
  QTimer::singleShot(10, [=] {
    QDBusMessage signal = QDBusMessage::createSignal(
        requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << response << results;
    QDBusConnection::sessionBus().send(signal);
  });
}

class Portal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
  Q_PROPERTY(uint version READ version)

 public:
  uint version() const { return 1; }
  QString session;
  QStringList bound;

 public slots:
  Q_SCRIPTABLE QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& msg) {
    const QString sender = Sender(msg);
    const QString request =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                  .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
    Respond(request, 0, {{QStringLiteral("session_handle"), session}});
    return QDBusObjectPath(request);
  }
  Q_SCRIPTABLE QDBusObjectPath BindShortcuts(const QDBusObjectPath& handle,
                                             const kobarin::PortalShortcutList& shortcuts,
                                             const QString&, const QVariantMap& options,
                                             const QDBusMessage& msg) {
    const QString request =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(Sender(msg), options.value(QStringLiteral("handle_token")).toString());
    const bool deny = qEnvironmentVariableIntValue("STANDIN_DENY") == 1;
    if (!deny && handle.path() == session) {
      for (const PortalShortcut& s : shortcuts)
        bound << s.id + QLatin1Char('=') +
                     s.properties.value(QStringLiteral("preferred_trigger")).toString();
    }
    Respond(request, deny ? 1 : 0, {});
    return QDBusObjectPath(request);
  }
};

class Control : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kobarin.StandIn")

 public:
  explicit Control(Portal* portal) : portal_(portal) {}

 public slots:
  Q_SCRIPTABLE QString Bound() { return portal_->bound.join(QLatin1Char(';')); }
  Q_SCRIPTABLE void Trigger(const QString& id) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
    signal << QVariant::fromValue(QDBusObjectPath(portal_->session)) << id << qulonglong(1)
           << QVariantMap();
    QDBusConnection::sessionBus().send(signal);
  }

 private:
  Portal* portal_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  RegisterPortalTypes();
  QDBusConnection bus = QDBusConnection::sessionBus();
  Portal portal;
  Control control(&portal);
  if (!bus.registerObject(
          QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties) ||
      !bus.registerObject(QStringLiteral("/test"), &control,
                          QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
    return 1;
  return app.exec();
}

#include "StandInPortal.moc"
