// Global hot keys, synthesised keys and NumLock through X11 connections of our own, so
// that grabs and fake key events never disturb the toolkit's connection.
#include <unistd.h>

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <functional>

#include "DesktopServices.h"

#ifdef KOBARIN_HAVE_X11
// After every Qt header: the X headers define macros such as None and KeyPress.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#endif

namespace kobarin {

#ifdef KOBARIN_HAVE_X11

namespace {

// Code point of the first character of UTF-8 text, 0 for none.
char32_t FirstChar(const std::string& s) {
  if (s.empty()) return 0;
  auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return b;
  int n = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || static_cast<int>(s.size()) < n) return 0;
  char32_t c = b & (0x7F >> n);
  for (int i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

KeySym CharToKeySym(char32_t c) {
  if (c == 0) return NoSymbol;
  // Latin-1 keysyms are the characters themselves; the rest have the Unicode form.
  return c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x1000000 | c);
}

bool IsOemKey(std::uint8_t vk) {
  return (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xE2);
}

// X errors are fatal by default; ours (a grab another client holds, most of all) are answers.
Display* gTrapDisplay = nullptr;
bool gTrapped = false;
XErrorHandler gPreviousHandler = nullptr;

int TrapErrors(Display* display, XErrorEvent* error) {
  if (display == gTrapDisplay) {
    gTrapped = true;
    return 0;
  }
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

// Runs `f` on `display` and waits for the server; false when it answered with an error.
template <class F>
bool WithoutErrors(Display* display, F&& f) {
  gTrapDisplay = display;
  gTrapped = false;
  gPreviousHandler = XSetErrorHandler(TrapErrors);
  f();
  XSync(display, False);
  XSetErrorHandler(gPreviousHandler);
  gTrapDisplay = nullptr;
  return !gTrapped;
}

unsigned ModifierMaskOf(Display* display, KeySym sym) {
  KeyCode code = XKeysymToKeycode(display, sym);
  if (code == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) return 0;
  unsigned mask = 0;
  for (int m = 0; m < 8 && mask == 0; ++m)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (map->modifiermap[m * map->max_keypermod + k] == code) {
        mask = 1u << m;
        break;
      }
  XFreeModifiermap(map);
  return mask;
}

struct KeyPlace {
  KeyCode code;
  int level;  // 0 unshifted, 1 shifted or with NumLock
};

// The keys that carry `sym`, those that carry it unshifted first. A punctuation key must
// carry it unshifted, and on the Japanese layout two keys carry the backslash: the shifted
// symbol tells them apart.
std::vector<KeyPlace> KeysFor(Display* display, KeySym sym, std::uint8_t vk, bool jp) {
  std::vector<KeyPlace> places;
  if (sym == NoSymbol) return places;
  bool oem = IsOemKey(vk);
  int min = 0, max = 0;
  XDisplayKeycodes(display, &min, &max);
  for (int level = 0; level <= (oem ? 0 : 1); ++level)
    for (int code = min; code <= max; ++code)
      if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, level) == sym)
        places.push_back({static_cast<KeyCode>(code), level});
  KeySym shifted = NoSymbol;
  if (jp && vk == 0xDC) shifted = XK_bar;
  if (jp && vk == 0xE2) shifted = XK_underscore;
  if (shifted != NoSymbol) {
    auto it = std::find_if(places.begin(), places.end(), [&](const KeyPlace& p) {
      return XkbKeycodeToKeysym(display, p.code, 0, 1) == shifted;
    });
    if (it != places.end()) std::iter_swap(places.begin(), it);
  }
  if (oem && places.size() > 1) places.erase(places.begin() + 1, places.end());
  return places;
}

unsigned XModifiers(ShortCut sc) {
  unsigned mods = 0;
  if (sc & scShift) mods |= ShiftMask;
  if (sc & scCtrl) mods |= ControlMask;
  if (sc & scAlt) mods |= Mod1Mask;
  return mods;
}

void DrainEvents(Display* display) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
  }
}

// The connection for fake keys and the NumLock state, opened on first use.
Display* KeyDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  if (display) DrainEvents(display);
  return display;
}

// The XTest library (and the X extension library under it) is loaded with the first
// synthesised key, not mapped at every start: most sessions never type into another window.
struct XTestLibrary {
  decltype(&XTestQueryExtension) query = nullptr;
  decltype(&XTestFakeKeyEvent) fakeKey = nullptr;
};

const XTestLibrary& XTest() {
  static const XTestLibrary library = [] {
    XTestLibrary l;
    void* handle = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return l;
    l.query = reinterpret_cast<decltype(l.query)>(dlsym(handle, "XTestQueryExtension"));
    l.fakeKey = reinterpret_cast<decltype(l.fakeKey)>(dlsym(handle, "XTestFakeKeyEvent"));
    if (!l.query || !l.fakeKey) l = {};
    return l;
  }();
  return library;
}

bool HasXTest(Display* display) {
  static const bool has = [display] {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTest().query && XTest().query(display, &event, &error, &major, &minor) == True;
  }();
  return has;
}

void FakeKey(Display* display, KeyCode code, bool press) {
  XTest().fakeKey(display, code, press ? True : False, CurrentTime);
}

void TapKey(Display* display, KeyCode code) {
  FakeKey(display, code, true);
  FakeKey(display, code, false);
}

bool NumLockOn(Display* display) {
  XkbStateRec state;
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & ModifierMaskOf(display, XK_Num_Lock)) != 0;
}

bool IsKeypadSym(KeySym sym) {
  return sym >= XK_KP_Space && sym <= XK_KP_Equal;
}

}  // namespace

std::uint32_t VirtualKeyToKeySym(std::uint8_t vk, bool keypad, bool jp) {
  if (keypad) {
    if (vk >= '0' && vk <= '9') return static_cast<std::uint32_t>(XK_KP_0 + (vk - '0'));
    switch (vk) {
      case 0x0D:
        return XK_KP_Enter;
      case 0xBB:
        return XK_KP_Add;
      case 0xBD:
        return XK_KP_Subtract;
      case 0xBE:
        return XK_KP_Decimal;
      case 0xBF:
        return XK_KP_Divide;
      default:
        break;
    }
  }
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= 0x60 && vk <= 0x69) return static_cast<std::uint32_t>(XK_KP_0 + (vk - 0x60));
  if (vk >= 0x70 && vk <= 0x87) return static_cast<std::uint32_t>(XK_F1 + (vk - 0x70));
  if (IsOemKey(vk)) {
    if (KeySym sym = CharToKeySym(FirstChar(OemKeyText(vk, jp))))
      return static_cast<std::uint32_t>(sym);
    // The extra key of 102-key boards, which the US layout leaves unnamed.
    return vk == 0xE2 ? XK_less : 0;
  }
  switch (vk) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0C:
      return XK_Clear;
    case 0x0D:
      return XK_Return;
    case 0x10:
      return XK_Shift_L;
    case 0x11:
      return XK_Control_L;
    case 0x12:
      return XK_Alt_L;
    case 0x13:
      return XK_Pause;
    case 0x14:
      return XK_Caps_Lock;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x21:
      return XK_Prior;
    case 0x22:
      return XK_Next;
    case 0x23:
      return XK_End;
    case 0x24:
      return XK_Home;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    case 0x2C:
      return XK_Print;
    case 0x2D:
      return XK_Insert;
    case 0x2E:
      return XK_Delete;
    case 0x5B:
      return XK_Super_L;
    case 0x5C:
      return XK_Super_R;
    case 0x5D:
      return XK_Menu;
    case 0x6A:
      return XK_KP_Multiply;
    case 0x6B:
      return XK_KP_Add;
    case 0x6C:
      return XK_KP_Separator;
    case 0x6D:
      return XK_KP_Subtract;
    case 0x6E:
      return XK_KP_Decimal;
    case 0x6F:
      return XK_KP_Divide;
    case 0x90:
      return XK_Num_Lock;
    case 0x91:
      return XK_Scroll_Lock;
    default:
      return 0;
  }
}

struct GlobalHotKeys::Impl {
  struct Grab {
    int id;
    std::vector<KeyCode> codes;  // every key that carries the symbol
    unsigned mods;
    std::vector<unsigned> locks;  // as grabbed, should the modifier map change meanwhile
  };

  Display* display = nullptr;
  bool opened = false;  // the connection is tried once, with the first hot key
  Window root = 0;
  QSocketNotifier* notifier = nullptr;
  std::function<void()> readEvents;
  std::vector<Grab> grabs;

  // Most users set no hot key: the connection and its notifier wait for the first one.
  bool Open(GlobalHotKeys* owner) {
    if (opened) return display != nullptr;
    opened = true;
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    root = DefaultRootWindow(display);
    notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, owner);
    readEvents = [this, owner] {
      // Collect first: a receiver may change the registrations or delete us.
      std::vector<int> fired;
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
          XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
          unsigned mods = event.xkey.state & (ShiftMask | ControlMask | Mod1Mask);
          for (const auto& g : grabs)
            if (g.mods == mods && std::count(g.codes.begin(), g.codes.end(), event.xkey.keycode))
              fired.push_back(g.id);
        }
      }
      QPointer<GlobalHotKeys> self(owner);
      for (int id : fired) {
        if (!self) return;
        emit self->activated(id);
      }
    };
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [this] { readEvents(); });
    return true;
  }

  // A hot key must fire whatever the state of CapsLock and NumLock.
  std::vector<unsigned> LockVariants() const {
    unsigned num = ModifierMaskOf(display, XK_Num_Lock);
    std::vector<unsigned> v{0, LockMask};
    if (num != 0 && num != LockMask) v.insert(v.end(), {num, num | LockMask});
    return v;
  }

  void Ungrab(const Grab& g) {
    for (KeyCode code : g.codes)
      for (unsigned lock : g.locks) XUngrabKey(display, code, g.mods | lock, root);
  }
};

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

GlobalHotKeys::~GlobalHotKeys() {
  if (!d_->display) return;
  UnregisterAll();
  delete d_->notifier;
  XCloseDisplay(d_->display);
}

bool GlobalHotKeys::Register(int id, ShortCut sc) {
  if ((sc & 0xFF) == 0 || !d_->Open(this)) return false;
  for (auto it = d_->grabs.begin(); it != d_->grabs.end(); ++it)
    if (it->id == id) {
      WithoutErrors(d_->display, [&] { d_->Ungrab(*it); });
      d_->grabs.erase(it);
      break;
    }
  bool jp = IsJapaneseKeyboard();
  auto vk = static_cast<std::uint8_t>(sc & 0xFF);
  Impl::Grab grab{id, {}, XModifiers(sc), d_->LockVariants()};
  for (const auto& p : KeysFor(d_->display, VirtualKeyToKeySym(vk, false, jp), vk, jp))
    if (!std::count(grab.codes.begin(), grab.codes.end(), p.code)) grab.codes.push_back(p.code);
  if (grab.codes.empty()) return false;
  for (const auto& g : d_->grabs)
    for (KeyCode code : g.codes)
      if (g.mods == grab.mods && std::count(grab.codes.begin(), grab.codes.end(), code))
        return false;
  bool ok = WithoutErrors(d_->display, [&] {
    for (KeyCode code : grab.codes)
      for (unsigned lock : grab.locks)
        XGrabKey(d_->display, code, grab.mods | lock, d_->root, False, GrabModeAsync,
                 GrabModeAsync);
  });
  if (!ok) {
    // Another client holds the combination (or a lock variant of it): give back the rest.
    WithoutErrors(d_->display, [&] { d_->Ungrab(grab); });
    return false;
  }
  d_->grabs.push_back(grab);
  // Waiting for the server may have queued events that the notifier will not announce.
  QMetaObject::invokeMethod(
      this, [this] { d_->readEvents(); }, Qt::QueuedConnection);
  return true;
}

void GlobalHotKeys::UnregisterAll() {
  if (!d_->display || d_->grabs.empty()) return;
  WithoutErrors(d_->display, [&] {
    for (const auto& g : d_->grabs) d_->Ungrab(g);
  });
  d_->grabs.clear();
}

bool CanSynthesizeKeys() {
  Display* display = KeyDisplay();
  return display && HasXTest(display);
}

void TapVirtualKey(std::uint8_t vk, ShortCut mods, bool keypad) {
  Display* display = KeyDisplay();
  if (!display || !HasXTest(display)) return;
  bool jp = IsJapaneseKeyboard();
  KeySym sym = VirtualKeyToKeySym(vk, keypad, jp);
  auto places = KeysFor(display, sym, vk, jp);
  if (places.empty()) return;
  KeyCode code = places.front().code;
  bool shift = (mods & scShift) != 0;
  // A keypad digit or point that only NumLock reaches: NumLock goes on for the tap.
  bool toggleNumLock = false;
  if (places.front().level == 1) {
    if (IsKeypadSym(sym))
      toggleNumLock = !NumLockOn(display);
    else
      shift = true;
  }
  KeyCode numLock = toggleNumLock ? XKeysymToKeycode(display, XK_Num_Lock) : 0;
  std::vector<KeyCode> held;
  auto hold = [&](bool want, KeySym modifier) {
    if (!want) return;
    if (KeyCode kc = XKeysymToKeycode(display, modifier)) held.push_back(kc);
  };
  hold((mods & scCtrl) != 0, XK_Control_L);
  hold((mods & scAlt) != 0, XK_Alt_L);
  hold(shift, XK_Shift_L);
  WithoutErrors(display, [&] {
    if (numLock) TapKey(display, numLock);
    for (KeyCode kc : held) FakeKey(display, kc, true);
    TapKey(display, code);
    for (auto it = held.rbegin(); it != held.rend(); ++it) FakeKey(display, *it, false);
    if (numLock) TapKey(display, numLock);
  });
}

bool NumLockIsOn() {
  Display* display = KeyDisplay();
  return display && NumLockOn(display);
}

void PressNumLock() {
  Display* display = KeyDisplay();
  if (!display || !HasXTest(display)) return;
  KeyCode code = XKeysymToKeycode(display, XK_Num_Lock);
  if (code == 0) return;
  WithoutErrors(display, [&] { TapKey(display, code); });
}

namespace {

bool ReadFrameExtents(Display* d, Window window, Atom atom, long out[4]) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool ok = false;
  WithoutErrors(d, [&] {
    if (XGetWindowProperty(d, window, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
      std::copy_n(reinterpret_cast<long*>(data), 4, out);
      ok = true;
    }
  });
  if (data) XFree(data);
  return ok;
}

bool WindowManagerAnswers(Display* d, Atom request) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  if (supported != None &&
      XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + count, request) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

bool WindowManagerFrame(unsigned long window, int& left, int& top, int& right, int& bottom) {
  Display* d = KeyDisplay();
  if (!d || window == 0) return false;
  const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", True);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  if (request == None || !WindowManagerAnswers(d, request)) return false;
  long e[4] = {};
  bool ok = ReadFrameExtents(d, window, extents, e);
  if (!ok) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = request;
    ev.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
    XFlush(d);
    // The window manager answers at once; a busy one is given a fifth of a second.
    for (int i = 0; i < 40 && !ok; ++i) {
      usleep(5000);
      ok = ReadFrameExtents(d, window, extents, e);
    }
  }
  if (!ok) return false;
  left = static_cast<int>(e[0]);
  right = static_cast<int>(e[1]);
  top = static_cast<int>(e[2]);
  bottom = static_cast<int>(e[3]);
  return true;
}

#else  // no X11 client libraries: every service is absent

bool WindowManagerFrame(unsigned long, int&, int&, int&, int&) {
  return false;
}

std::uint32_t VirtualKeyToKeySym(std::uint8_t, bool, bool) {
  return 0;
}

struct GlobalHotKeys::Impl {};

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}
GlobalHotKeys::~GlobalHotKeys() = default;
bool GlobalHotKeys::Register(int, ShortCut) {
  return false;
}
void GlobalHotKeys::UnregisterAll() {}
bool CanSynthesizeKeys() {
  return false;
}
void TapVirtualKey(std::uint8_t, ShortCut, bool) {}
bool NumLockIsOn() {
  return false;
}
void PressNumLock() {}

#endif

}  // namespace kobarin
