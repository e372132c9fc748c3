#include "VirtualKey.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
#include <Qt>
#include <cstdlib>
#include <cstring>

#ifdef KOBARIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kobarin {

namespace {

struct OemKey {
  char32_t base, shifted;
  std::uint8_t vk;
};

// The keys whose character depends on the layout; digits appear with their shifted
// characters only.
constexpr OemKey kUsKeys[] = {
    {';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},  {'.', '>', 0xBE},
    {'/', '?', 0xBF},  {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD},
    {'\'', '"', 0xDE}, {'1', '!', '1'},  {'2', '@', '2'},  {'3', '#', '3'},   {'4', '$', '4'},
    {'5', '%', '5'},   {'6', '^', '6'},  {'7', '&', '7'},  {'8', '*', '8'},   {'9', '(', '9'},
    {'0', ')', '0'},
};
constexpr OemKey kJpKeys[] = {
    {':', '*', 0xBA}, {';', '+', 0xBB}, {',', '<', 0xBC},  {'-', '=', 0xBD},  {'.', '>', 0xBE},
    {'/', '?', 0xBF}, {'@', '`', 0xC0}, {'[', '{', 0xDB},  {'\\', '|', 0xDC}, {U'¥', '|', 0xDC},
    {']', '}', 0xDD}, {'^', '~', 0xDE}, {'\\', '_', 0xE2}, {'1', '!', '1'},   {'2', '"', '2'},
    {'3', '#', '3'},  {'4', '$', '4'},  {'5', '%', '5'},   {'6', '&', '6'},   {'7', '\'', '7'},
    {'8', '(', '8'},  {'9', ')', '9'},
};

std::uint8_t CharToVk(char32_t c, bool jp) {
  const OemKey* begin = jp ? std::begin(kJpKeys) : std::begin(kUsKeys);
  const OemKey* end = jp ? std::end(kJpKeys) : std::end(kUsKeys);
  for (const OemKey* k = begin; k != end; ++k)
    if (k->base == c) return k->vk;
  for (const OemKey* k = begin; k != end; ++k)
    if (k->shifted == c) return k->vk;
  return 0;
}

}  // namespace

std::uint8_t QtKeyToVirtualKey(int key, bool keypad, bool jp) {
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
      return static_cast<std::uint8_t>(0x60 + key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk:
        return 0x6A;
      case Qt::Key_Plus:
        return 0x6B;
      case Qt::Key_Minus:
        return 0x6D;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return 0x6E;
      case Qt::Key_Slash:
        return 0x6F;
      default:
        break;  // navigation keys of the keypad: as the main keys
    }
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint8_t>(key);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint8_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<std::uint8_t>(0x70 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Clear:
      return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    case Qt::Key_yen:
      return 0xDC;
    default:
      break;
  }
  if (key > 0x20 && key < 0x3000) return CharToVk(static_cast<char32_t>(key), jp);
  return 0;
}

ShortCut KeyEventToShortCut(int key, KeyModifiers mods, bool jp) {
  std::uint8_t vk = QtKeyToVirtualKey(key, mods.keypad, jp);
  if (vk == 0) return 0;
  ShortCut sc = vk;
  if (mods.shift) sc |= scShift;
  if (mods.ctrl) sc |= scCtrl;
  if (mods.alt) sc |= scAlt;
  return sc;
}

std::string OemKeyText(std::uint8_t vk, bool jp) {
  if (vk < 0xBA) return {};
  const OemKey* begin = jp ? std::begin(kJpKeys) : std::begin(kUsKeys);
  const OemKey* end = jp ? std::end(kJpKeys) : std::end(kUsKeys);
  for (const OemKey* k = begin; k != end; ++k)
    if (k->vk == vk) {
      if (k->base == U'¥') return "¥";
      return std::string(1, static_cast<char>(k->base));
    }
  return {};
}

bool IsJapaneseKeyboard() {
  static const bool jp = [] {
    if (const char* env = std::getenv("KOBARIN_KEYBOARD"); env && *env)
      return std::strcmp(env, "jp") == 0;
#ifdef KOBARIN_HAVE_XCB
    // The X server's _XKB_RULES_NAMES: rules, model, layout, variant, options.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const char name[] = "_XKB_RULES_NAMES";
    auto atomReply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atomReply) return false;
    xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    if (atom == XCB_ATOM_NONE) return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (!reply) return false;
    const char* p = static_cast<const char*>(xcb_get_property_value(reply));
    int len = xcb_get_property_value_length(reply);
    std::string fields(p, static_cast<std::size_t>(len));
    std::free(reply);
    // The third NUL-separated field lists the layouts; the first one is the main one.
    std::size_t a = fields.find('\0');
    std::size_t b = a == std::string::npos ? a : fields.find('\0', a + 1);
    if (b == std::string::npos) return false;
    std::string layouts = fields.substr(b + 1);
    layouts = layouts.substr(0, layouts.find('\0'));
    return layouts.substr(0, layouts.find(',')) == "jp";
#else
    return false;
#endif
  }();
  return jp;
}

}  // namespace kobarin
