#include "PortalShortcuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>

namespace kobarin {

namespace {

constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequest[] = "org.freedesktop.portal.Request";

}  // namespace

QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s) {
  arg.beginStructure();
  arg << s.id << s.properties;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s) {
  arg.beginStructure();
  arg >> s.id >> s.properties;
  arg.endStructure();
  return arg;
}

void RegisterPortalTypes() {
  static const bool done = [] {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    return true;
  }();
  (void)done;
}

QString PortalTrigger(unsigned sc) {
  const unsigned vk = sc & 0xFF;
  if (vk == 0) return {};
  QStringList parts;
  if (sc & 0x4000) parts << QStringLiteral("CTRL");
  if (sc & 0x8000) parts << QStringLiteral("ALT");
  if (sc & 0x2000) parts << QStringLiteral("SHIFT");
  QString key;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    key = QChar(static_cast<char16_t>(vk));
  } else if (vk >= 0x70 && vk <= 0x87) {
    key = QStringLiteral("F%1").arg(vk - 0x6F);
  } else if (vk >= 0x60 && vk <= 0x69) {
    key = QStringLiteral("KP_%1").arg(vk - 0x60);
  } else {
    static const struct {
      unsigned vk;
      const char* name;
    } kNames[] = {{0x08, "BackSpace"}, {0x09, "Tab"},    {0x0D, "Return"}, {0x1B, "Escape"},
                  {0x20, "space"},     {0x21, "Prior"},  {0x22, "Next"},   {0x23, "End"},
                  {0x24, "Home"},      {0x25, "Left"},   {0x26, "Up"},     {0x27, "Right"},
                  {0x28, "Down"},      {0x2D, "Insert"}, {0x2E, "Delete"}};
    for (const auto& n : kNames)
      if (n.vk == vk) key = QString::fromLatin1(n.name);
  }
  if (key.isEmpty()) return {};
  parts << key;
  return parts.join(QLatin1Char('+'));
}

PortalShortcuts::PortalShortcuts(QObject* parent) : QObject(parent) {
  RegisterPortalTypes();
  QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("Activated"),
                                        this, SLOT(Activated(QDBusMessage)));
}

bool PortalShortcuts::Available() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() ||
      !bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value())
    return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QString::fromLatin1(kInterface) << QStringLiteral("version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QString PortalShortcuts::RequestPath(const QString& token) const {
  QString sender = QDBusConnection::sessionBus().baseService();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalShortcuts::CallWithRequest(const QString& method, const QList<QVariant>& args,
                                      const QString& token, const char* slot) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Listening before the call: the answer may come before the call returns.
  bus.connect(kService, RequestPath(token), kRequest, QStringLiteral("Response"), this, slot);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setArguments(args);
  if (!bus.send(call)) emit failed();
}

void PortalShortcuts::Bind(const PortalShortcutList& shortcuts) {
  pending_ = shortcuts;
  if (!session_.isEmpty()) {
    Bound(0, {});  // binds pending_ in the open session
    return;
  }
  if (creating_) return;
  creating_ = true;
  const QString token = QStringLiteral("kobarin%1").arg(++serial_);
  QVariantMap options{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("session_handle_token"), QStringLiteral("kobarin")}};
  CallWithRequest(QStringLiteral("CreateSession"), {options}, token,
                  SLOT(SessionCreated(uint, QVariantMap)));
}

void PortalShortcuts::SessionCreated(uint response, const QVariantMap& results) {
  creating_ = false;
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  session_ = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                  : handle.toString();
  if (response != 0 || session_.isEmpty()) {
    session_.clear();
    emit failed();
    return;
  }
  Bound(0, {});
}

void PortalShortcuts::Bound(uint response, const QVariantMap&) {
  if (response != 0) {
    emit failed();
    return;
  }
  if (pending_.isEmpty() || session_.isEmpty()) return;
  const PortalShortcutList shortcuts = pending_;
  pending_.clear();
  const QString token = QStringLiteral("kobarin%1").arg(++serial_);
  CallWithRequest(QStringLiteral("BindShortcuts"),
                  {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
                   QString(), QVariantMap{{QStringLiteral("handle_token"), token}}},
                  token, SLOT(Bound(uint, QVariantMap)));
}

void PortalShortcuts::Activated(const QDBusMessage& signal) {
  // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
  const QList<QVariant> args = signal.arguments();
  if (args.size() < 2) return;
  if (qvariant_cast<QDBusObjectPath>(args[0]).path() == session_ && !session_.isEmpty())
    emit activated(args[1].toString());
}

}  // namespace kobarin
