// Global shortcuts through the desktop's GlobalShortcuts portal (org.freedesktop.portal),
// for a Wayland session, where no program can grab keys of the whole desktop itself.
#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace kobarin {

// One shortcut as the portal takes it: an id and its properties ("description",
// "preferred_trigger").
struct PortalShortcut {
  QString id;
  QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;
QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s);
const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s);
void RegisterPortalTypes();

// A 16-bit shortcut (virtual key and 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) as the
// portal's trigger text ("CTRL+ALT+K"); "" for none.
QString PortalTrigger(unsigned shortCut);

class PortalShortcuts : public QObject {
  Q_OBJECT
 public:
  explicit PortalShortcuts(QObject* parent = nullptr);
  // Whether the session bus has a portal with the GlobalShortcuts interface.
  static bool Available();
  // Opens a session (once) and binds the shortcuts; the desktop may ask the user first.
  void Bind(const PortalShortcutList& shortcuts);

 signals:
  void activated(const QString& id);
  // The portal refused or failed; the desktop's own key settings remain.
  void failed();

 private slots:
  void SessionCreated(uint response, const QVariantMap& results);
  void Bound(uint response, const QVariantMap& results);
  void Activated(const QDBusMessage& signal);

 private:
  QString RequestPath(const QString& token) const;
  void CallWithRequest(const QString& method, const QList<QVariant>& args, const QString& token,
                       const char* slot);

  QString session_;
  PortalShortcutList pending_;
  bool creating_ = false;
  int serial_ = 0;
};

}  // namespace kobarin

Q_DECLARE_METATYPE(kobarin::PortalShortcut)
Q_DECLARE_METATYPE(kobarin::PortalShortcutList)
