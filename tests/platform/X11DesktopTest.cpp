// Hot keys, synthesised keys and NumLock on a private X server. Another client on the same
// server plays the program that has the focus and the program that holds a grab.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <string>
#include <vector>

#include "DesktopServices.h"

#ifdef KOBARIN_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

extern char** environ;

using namespace kobarin;

namespace {

struct Tap {
  std::uint8_t vk;
  ShortCut mods = 0;
  bool keypad = false;
};

#ifdef KOBARIN_HAVE_X11
bool gPeerError = false;
int NoteError(Display*, XErrorEvent*) {
  gPeerError = true;
  return 0;
}
#endif

}  // namespace

Q_DECLARE_METATYPE(std::vector<Tap>)

class X11DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void hotKeyFiresWhateverTheLockState_data();
  void hotKeyFiresWhateverTheLockState();
  void refusedHotKeysLeaveNothingBehind();
  void tappedKeysReachTheFocusedWindow_data();
  void tappedKeysReachTheFocusedWindow();
  void numLockToggles();

 private:
#ifdef KOBARIN_HAVE_X11
  // Tries the grab as another program would; true when the server allowed it.
  bool PeerCanGrab(ShortCut sc);
  bool CapsLockIsOn();
  void SetLocks(bool num, bool caps);
  std::string TypedText();

  pid_t xvfb_ = 0;
  Display* peer_ = nullptr;
  Window window_ = 0;
#endif
};

#ifdef KOBARIN_HAVE_X11

void X11DesktopTest::initTestCase() {
  QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) QSKIP("Xvfb is not installed");
  int fds[2];
  QVERIFY(pipe(fds) == 0);
  // Xvfb picks a free display and writes its number to the pipe.
  std::string path = xvfb.toStdString(), fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd", fd,          "-screen",
                                "0",    "640x480x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(&xvfb_, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  QVERIFY(rc == 0);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  QVERIFY2(!number.empty(), "Xvfb did not start");
  setenv("DISPLAY", (":" + number).c_str(), 1);

  peer_ = XOpenDisplay(nullptr);
  QVERIFY(peer_);
  window_ = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 200, 100, 0, 0, 0);
  XSelectInput(peer_, window_, StructureNotifyMask | KeyPressMask);
  XMapWindow(peer_, window_);
  for (XEvent e; XNextEvent(peer_, &e), e.type != MapNotify;) {
  }
  QVERIFY(CanSynthesizeKeys());
  SetLocks(false, false);
}

void X11DesktopTest::cleanupTestCase() {
  if (peer_) XCloseDisplay(peer_);
  if (xvfb_ > 0) {
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
  }
}

bool X11DesktopTest::PeerCanGrab(ShortCut sc) {
  KeySym sym = VirtualKeyToKeySym(sc & 0xFF, false, false);
  unsigned mods = ((sc & scShift) ? ShiftMask : 0) | ((sc & scCtrl) ? ControlMask : 0) |
                  ((sc & scAlt) ? Mod1Mask : 0);
  Window root = DefaultRootWindow(peer_);
  int min = 0, max = 0;
  XDisplayKeycodes(peer_, &min, &max);
  bool ok = true;
  XErrorHandler old = XSetErrorHandler(NoteError);
  // Every key that carries the symbol, unshifted or shifted.
  for (int code = min; code <= max; ++code) {
    auto kc = static_cast<KeyCode>(code);
    if (XkbKeycodeToKeysym(peer_, kc, 0, 0) != sym && XkbKeycodeToKeysym(peer_, kc, 0, 1) != sym)
      continue;
    gPeerError = false;
    XGrabKey(peer_, kc, mods, root, False, GrabModeAsync, GrabModeAsync);
    XSync(peer_, False);
    ok = ok && !gPeerError;
    XUngrabKey(peer_, kc, mods, root);
    XSync(peer_, False);
  }
  XSetErrorHandler(old);
  return ok;
}

bool X11DesktopTest::CapsLockIsOn() {
  XkbStateRec state;
  XkbGetState(peer_, XkbUseCoreKbd, &state);
  return (state.locked_mods & LockMask) != 0;
}

void X11DesktopTest::SetLocks(bool num, bool caps) {
  if (NumLockIsOn() != num) PressNumLock();
  if (CapsLockIsOn() != caps) TapVirtualKey(0x14);
  QCOMPARE(NumLockIsOn(), num);
  QCOMPARE(CapsLockIsOn(), caps);
}

std::string X11DesktopTest::TypedText() {
  XSync(peer_, False);
  std::string text;
  while (XPending(peer_) > 0) {
    XEvent e;
    XNextEvent(peer_, &e);
    if (e.type != KeyPress) continue;
    char buf[16];
    KeySym sym;
    int n = XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
    text.append(buf, n);
  }
  return text;
}

void X11DesktopTest::hotKeyFiresWhateverTheLockState_data() {
  QTest::addColumn<int>("shortcut");
  QTest::newRow("Ctrl+Alt+K") << int(scCtrl | scAlt | 'K');
  QTest::newRow("Shift+F12") << int(scShift | 0x7B);
  QTest::newRow("keypad plus") << 0x6B;
  QTest::newRow("keypad point") << 0x6E;
  QTest::newRow("Ctrl+semicolon") << int(scCtrl | 0xBA);
  QTest::newRow("Alt+Home") << int(scAlt | 0x24);
  QTest::newRow("Ctrl+Shift+Alt+5") << int(scCtrl | scShift | scAlt | '5');
  QTest::newRow("Ctrl+backslash") << int(scCtrl | 0xDC);
}

void X11DesktopTest::hotKeyFiresWhateverTheLockState() {
  QFETCH(int, shortcut);
  auto sc = static_cast<ShortCut>(shortcut);
  GlobalHotKeys keys;
  QSignalSpy spy(&keys, &GlobalHotKeys::activated);
  QVERIFY(keys.Register(456, sc));
  for (int locks = 0; locks < 4; ++locks) {
    SetLocks(locks & 1, locks & 2);
    TapVirtualKey(sc & 0xFF, sc & 0xE000);
    QVERIFY2(spy.count() == 1 || spy.wait(5000), qPrintable(QString::number(locks)));
    QCOMPARE(spy.takeFirst().at(0).toInt(), 456);
  }
  SetLocks(false, false);
  QVERIFY(!PeerCanGrab(sc));  // held until released
  keys.UnregisterAll();
  QVERIFY(PeerCanGrab(sc));
  TypedText();
}

void X11DesktopTest::refusedHotKeysLeaveNothingBehind() {
  const ShortCut j = scCtrl | scAlt | 'J', k = scCtrl | scAlt | 'K', l = scCtrl | scAlt | 'L';
  Window root = DefaultRootWindow(peer_);
  KeyCode code = XKeysymToKeycode(peer_, VirtualKeyToKeySym('J', false, false));
  // Another program holds Ctrl+Alt+J, though only with no lock key on.
  XGrabKey(peer_, code, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(peer_, False);

  GlobalHotKeys keys;
  QVERIFY(!keys.Register(457, j));
  XUngrabKey(peer_, code, ControlMask | Mod1Mask, root);
  XSync(peer_, False);
  gPeerError = false;
  XErrorHandler old = XSetErrorHandler(NoteError);
  XGrabKey(peer_, code, ControlMask | Mod1Mask | LockMask, root, False, GrabModeAsync,
           GrabModeAsync);
  XSync(peer_, False);
  XSetErrorHandler(old);
  QVERIFY2(!gPeerError, "the refused hot key kept a grab with CapsLock");
  XUngrabKey(peer_, code, AnyModifier, root);
  XSync(peer_, False);

  QVERIFY(!keys.Register(456, 0));
  QVERIFY(!keys.Register(456, scCtrl | 0x07));  // no key carries it
  QVERIFY(keys.Register(456, k));
  QVERIFY(!keys.Register(457, k));  // one combination, one hot key
  QVERIFY(keys.Register(456, l));   // the same id again moves the hot key
  QVERIFY(PeerCanGrab(k));
  QVERIFY(!PeerCanGrab(l));

  QSignalSpy spy(&keys, &GlobalHotKeys::activated);
  TapVirtualKey('L', scCtrl | scAlt);
  QVERIFY(spy.count() == 1 || spy.wait(5000));
  QCOMPARE(spy.takeFirst().at(0).toInt(), 456);
  keys.UnregisterAll();
  QVERIFY(PeerCanGrab(l));
  TypedText();
}

void X11DesktopTest::tappedKeysReachTheFocusedWindow_data() {
  QTest::addColumn<std::vector<Tap>>("taps");
  QTest::addColumn<QString>("text");
  // The value as the send-key hot key types it: signs and the point from the keypad.
  QTest::newRow("-1,234.5") << std::vector<Tap>{{0x6D}, {'1'}, {0xBC}, {'2'},
                                                {'3'},  {'4'}, {0x6E}, {'5'}}
                            << "-1,234.5";
  QTest::newRow("keypad twins")
      << std::vector<Tap>{{'5', 0, true}, {0xBB, 0, true}, {0xBE, 0, true}, {0x6A}, {0x6F}}
      << "5+.*/";
  QTest::newRow("letters") << std::vector<Tap>{{'A'}, {'A', scShift}, {'Z'}} << "aAz";
  QTest::newRow("shifted digit") << std::vector<Tap>{{'7', scShift}} << "&";
  QTest::newRow("punctuation")
      << std::vector<Tap>{{0xBA}, {0xBA, scShift}, {0xDE, scShift}, {0xC0}, {0xDC}} << ";:\"`\\";
  QTest::newRow("Ctrl+V, Enter, space")
      << std::vector<Tap>{{'V', scCtrl}, {0x0D}, {0x20}} << "\x16\r ";
}

void X11DesktopTest::tappedKeysReachTheFocusedWindow() {
  QFETCH(std::vector<Tap>, taps);
  QFETCH(QString, text);
  for (bool numLock : {false, true}) {
    SetLocks(numLock, false);
    XSetInputFocus(peer_, window_, RevertToPointerRoot, CurrentTime);
    TypedText();
    for (const Tap& t : taps) TapVirtualKey(t.vk, t.mods, t.keypad);
    QString typed = QString::fromStdString(TypedText());
    QVERIFY2(typed == text,
             qPrintable(QString("NumLock %1: typed \"%2\"").arg(numLock).arg(typed)));
    QCOMPARE(NumLockIsOn(), numLock);  // typing leaves the lock state alone
  }
  SetLocks(false, false);
}

void X11DesktopTest::numLockToggles() {
  bool before = NumLockIsOn();
  PressNumLock();
  QCOMPARE(NumLockIsOn(), !before);
  XkbStateRec state;
  XkbGetState(peer_, XkbUseCoreKbd, &state);
  QCOMPARE((state.locked_mods & Mod2Mask) != 0, !before);  // what other programs see
  PressNumLock();
  QCOMPARE(NumLockIsOn(), before);
}

#else  // built without the X11 client libraries

void X11DesktopTest::initTestCase() {
  QSKIP("built without X11");
}
void X11DesktopTest::cleanupTestCase() {}
void X11DesktopTest::hotKeyFiresWhateverTheLockState_data() {}
void X11DesktopTest::hotKeyFiresWhateverTheLockState() {}
void X11DesktopTest::refusedHotKeysLeaveNothingBehind() {}
void X11DesktopTest::tappedKeysReachTheFocusedWindow_data() {}
void X11DesktopTest::tappedKeysReachTheFocusedWindow() {}
void X11DesktopTest::numLockToggles() {}

#endif

QTEST_GUILESS_MAIN(X11DesktopTest)
#include "X11DesktopTest.moc"
