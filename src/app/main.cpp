// kobarin: the calculator window.
#include <malloc.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "DesktopServices.h"
#include "FirstFrame.h"
#include "FontNames.h"
#include "IniStore.h"
#include "KobarinAbout.h"
#include "KobarinLayout.h"
#include "KobarinMain.h"
#include "Paths.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "StartupOptions.h"
#include "StartupThread.h"
#include "Translation.h"

using namespace kobarin;

int main(int argc, char** argv) {
  // One heap for every thread: the few threads here (the X events, the font configuration
  // read at start, Qt's painting helpers) would each get a heap of their own, mostly empty.
#ifdef M_ARENA_MAX
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string commandError;
  const std::string command = InstanceCommand(args, commandError);
  if (!commandError.empty()) {
    std::fprintf(stderr, "kobarin: %s\n", commandError.c_str());
    return 2;
  }
  const std::string exe = ExecutablePath();
  // Read once: for the single-instance rule, then by the window.
  auto store = OpenSettingsStore(exe);
  // The place is taken before anything else, so that of two starts at the same moment one
  // runs and the other hands over to it. Later starts wait until the window is up.
  TInstanceServer instance;
  const std::string socketPath = InstanceSocketPath();
  // A command goes to the calculator that runs; without one, a new start carries it out,
  // but for typing a value, which only a running calculator has.
  bool claimed = instance.Claim(socketPath);
  if (!claimed && !command.empty() && SendInstanceRequest(socketPath, command)) return 0;
  if (command == "type-value") {
    std::fprintf(stderr, "kobarin: no calculator is running to type its value\n");
    return 1;
  }
  if (!claimed && command.empty() && RefuseSecondInstance(*store, args) &&
      RaiseRunningInstance(socketPath))
    return 0;
  // On a Wayland desktop the X11 server of the session keeps window positions, snapping,
  // skin shapes and staying on top working.
  if (std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "xcb", 0);

  // The interface language: the override of this executable, set on the first start
  // (written once the window is up: the disk need not hold up the first frame).
  std::string language = GetLocaleOverrideL(exe);
  const bool firstStart = language.empty();
  if (firstStart) language = DefaultLocaleOverride();
  const bool english = !IsJapaneseOverride(language) &&
                       (language.size() >= 2 && (language[0] == 'E' || language[0] == 'e') &&
                        (language[1] == 'N' || language[1] == 'n'));

  // While the application and the style are made, another thread reads the font
  // configuration and finds the faces the window will ask for, then maps the heap pages the
  // window and its first frame will take, until the window is made.
  StartupThread startup({
      [ui = UiFontCandidates(english), families = StoredFontFamilies(*store)](
          const std::atomic<bool>&) { PreloadFontConfig(ui, families); },
      [](const std::atomic<bool>& stop) { WarmHeap(std::size_t{1} << 20, &stop); },
  });
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Kobarin"));
  app.setQuitOnLastWindowClosed(true);
  // Every size of the icon goes to the X server as each window is made, a good part of the
  // start: the calculator's window is mapped first and takes the icon a moment later. The
  // tray icon cannot wait, nor a skin, which gives the window the icon it finds.
  const bool iconFirst =
      settings::Read(*store, settings::kTaskTray) || settings::DentakuStyle(*store) == kSkinStyle;
  if (iconFirst) app.setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kobarin_calc.kobarin"));

  InstallTranslation(app, english);

  // "Windows", the default, is the plain system look: the desktop's own style, the one Qt
  // picks for the platform theme, with the desktop's palette. Qt's own style of that name
  // would draw a look of another system. A style that cannot be had falls back to it.
  const QString styleName = QString::fromStdString(settings::Read(*store, settings::kVCLStyle));
  const bool plain =
      styleName.isEmpty() || styleName.compare(QStringLiteral("Windows"), Qt::CaseInsensitive) == 0;
  if (plain || !QApplication::setStyle(styleName)) {
    if (QApplication::style()->name().compare(QStringLiteral("Windows"), Qt::CaseInsensitive) == 0)
      QApplication::setStyle(QStringLiteral("Fusion"));  // the theme names no style of its own
  }

  QStringList qargs;
  for (const auto& a : args) qargs << QString::fromStdString(a);
  startup.Finish();
  TKobarinMainForm form(std::move(store), qargs, english);
  if (const std::string tool = ToolSwitch(args); !tool.empty()) {
    form.OpenToolAlone(tool);
  } else if (form.StartsHiddenInTray()) {
    form.StartInTray();
  } else if (StartsMinimized(args)) {
    form.StartMinimized();
  } else {
    form.show();
    PrepareFirstFrame(form);
  }
  if (command.rfind("show ", 0) == 0) form.InstanceRequest(QString::fromStdString(command));

  QObject::connect(&instance, &TInstanceServer::raiseRequested, &form,
                   &TKobarinMainForm::RaiseFromOutside);
  QObject::connect(&instance, &TInstanceServer::requestReceived, &form,
                   &TKobarinMainForm::InstanceRequest);
  // After a restart the old instance still holds the place for a moment: try again.
  QTimer claimRetry;
  QObject::connect(&claimRetry, &QTimer::timeout, &form, [&] {
    if (!instance.Claim(socketPath)) return;
    claimRetry.stop();
    instance.Serve();
  });
  // The icon and the first start's writes wait for the first frame.
  AfterFirstFrame(form, [&] {
    if (!iconFirst) QApplication::setWindowIcon(ProgramIcon());
    if (firstStart) SetLocaleOverrideL(exe, language);
    // Before this instance reports ready to one that restarted it. On a first start this
    // creates the store on disk: it waits for the frame like the other writes.
    form.ClearRestartFlag();
    if (instance.Claimed())
      instance.Serve();
    else
      claimRetry.start(1000);
    ReportReadyToParent();
    // The pages of what the start used and let go (font lists, texts of the settings) go
    // back to the system instead of staying in the program's memory all day.
    TrimWorkingSet();
  });

  int rc = app.exec();
  // At once: a restarted instance may already be waiting to take the place.
  instance.Release();
  return rc;
}
