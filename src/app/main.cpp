// kobarin: the calculator window.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QStyleFactory>

#include "IniStore.h"
#include "KobarinMain.h"
#include "Paths.h"
#include "SingleInstance.h"
#include "StartupOptions.h"

using namespace kobarin;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string exe = ExecutablePath();
  std::string socketPath;
  {
    // Only the single-instance rule is read here; the window opens the store anew.
    auto store = OpenSettingsStore(exe);
    socketPath = InstanceSocketPath();
    if (RefuseSecondInstance(*store, args) && RaiseRunningInstance(socketPath)) return 0;
  }

  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Kobarin"));
  app.setQuitOnLastWindowClosed(true);

  auto store = OpenSettingsStore(exe);
  // A style that cannot be had falls back to the plain one.
  QString styleName = QString::fromStdString(store->ReadString("Option", "VCLStyle", ""));
  if (styleName.isEmpty() || !QApplication::setStyle(styleName))
    QApplication::setStyle(QStringLiteral("Windows"));

  QStringList qargs;
  for (const auto& a : args) qargs << QString::fromStdString(a);
  TKobarinMainForm form(std::move(store), qargs);
  if (const std::string tool = ToolSwitch(args); !tool.empty()) {
    form.OpenToolAlone(tool);
  } else {
    form.show();
  }

  // Listen for later starts once the window is up, so the first frame is not delayed.
  int listenFd = -1;
  QSocketNotifier* notifier = nullptr;
  QMetaObject::invokeMethod(
      &form,
      [&] {
        listenFd = ListenForInstances(socketPath);
        if (listenFd < 0) return;
        notifier = new QSocketNotifier(listenFd, QSocketNotifier::Read, &form);
        QObject::connect(notifier, &QSocketNotifier::activated, &form, [&] {
          if (AcceptRaiseRequest(listenFd)) form.RaiseFromOutside();
        });
      },
      Qt::QueuedConnection);

  int rc = app.exec();
  if (listenFd >= 0) {
    close(listenFd);
    unlink(socketPath.c_str());
  }
  return rc;
}
