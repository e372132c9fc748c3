// The desktop services the calculator reaches beyond its own windows: global hot keys,
// synthesised keystrokes, the NumLock state, the start-up entry, the language override
// and the restart hand-over. On X11 they are real; where the desktop lacks a service
// (a Wayland-only session, no display) each call is a harmless no-op.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VirtualKey.h"

class QWidget;

namespace kobarin {

// System-wide hot keys. A combination the desktop refuses (taken by another program)
// is silently unavailable.
class GlobalHotKeys : public QObject {
  Q_OBJECT
 public:
  explicit GlobalHotKeys(QObject* parent = nullptr);
  ~GlobalHotKeys() override;
  // Grabs the 16-bit shortcut `sc` under `id`; false when refused, unsupported or 0.
  bool Register(int id, ShortCut sc);
  void UnregisterAll();

 signals:
  void activated(int id);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Synthesised keystrokes, as a user would type them into the window that has the focus.
bool CanSynthesizeKeys();
// Whether the desktop is a Wayland session, where neither global key grabs nor
// synthesised keys reach the other programs (even through its X server).
bool WaylandSession();
// Presses and releases virtual key `vk` with the modifiers of `mods` (0x2000 Shift,
// 0x4000 Ctrl, 0x8000 Alt) held; `keypad` picks the keypad twin of digits and signs.
void TapVirtualKey(std::uint8_t vk, ShortCut mods = 0, bool keypad = false);
// The X keysym of the key that virtual key `vk` names on the layout (0 when none): the
// unshifted symbol, so a shortcut means the same physical key as in the key map.
std::uint32_t VirtualKeyToKeySym(std::uint8_t vk, bool keypad, bool jpLayout);

// NumLock: its state, and a press and release of the key.
bool NumLockIsOn();
void PressNumLock();

// The frame the window manager puts around the not yet mapped X window `window` (left, top,
// right, bottom), asked of a window manager that answers such requests; false when none
// does, or without X.
bool WindowManagerFrame(unsigned long window, int& left, int& top, int& right, int& bottom);

// Gives unused heap memory back to the system (the working set trim on deactivation).
void TrimWorkingSet();

// Takes the first touch of `bytes` of new heap on the calling thread and leaves the memory
// free in the heap: the next allocations of any thread find their pages mapped. A page's
// first touch costs tens of microseconds on a virtual machine, and a window's first frame
// takes a few hundred new pages. TrimWorkingSet() gives back what is still unused. Ends
// early, with what it has warmed, once `stop` turns true.
void WarmHeap(std::size_t bytes, const std::atomic<bool>* stop = nullptr);

// Makes the image the shown top-level `w` is first drawn into, at the window's size, and maps
// its pages in one call: the paint then finds them mapped instead of taking a first touch
// for each page. Without a backing store (not shown, a GL window), or on a platform other
// than X11 (and the offscreen one), it does nothing.
void PrepareFirstFrame(QWidget& w);

// Sends what the program has asked of the display server so far (a painted frame among it)
// at once, rather than when the event loop next waits.
void FlushToDisplay();

// The start-up entry: $XDG_CONFIG_HOME/autostart/<title>.desktop. It starts the program
// minimised, without taking the focus, through this switch.
inline constexpr char kStartMinimizedSwitch[] = "-Minimized";
std::string AutostartPath(const std::string& title);
bool AutostartExists(const std::string& title);
// Written whole or not at all; the command is the executable's own path, quoted as
// desktop entries require. False on failure.
bool WriteAutostartEntry(const std::string& title, const std::string& exePath);
// True when the entry is gone afterwards (a missing entry is no error).
bool RemoveAutostartEntry(const std::string& title);
// The value of an Exec line that runs `path` with no arguments.
std::string QuoteDesktopExec(const std::string& path);

// The language override of an executable: $XDG_CONFIG_HOME/Kobarin/locales.ini,
// section [Locales], key = the executable's full path (quoted where a bare path would
// not read back). "" when none.
std::string GetLocaleOverrideL(const std::string& exePath);
std::string LocaleOverridePath();
// False when the override could not be saved (the file is then left as it was).
bool SetLocaleOverrideL(const std::string& exePath, const std::string& value);
// "JA" on a Japanese system locale, "ENU" otherwise.
std::string DefaultLocaleOverride();
// "JA" and "ja-JP" (any case) are Japanese.
bool IsJapaneseOverride(const std::string& value);

// Restart hand-over: starts `exe` with `args` and waits up to `timeoutMs` for the new
// instance to report that it is ready (over a socket only this user can reach).
// Returns false when it could not be started or did not report in time.
bool StartAndWaitReady(const std::string& exe, const std::vector<std::string>& args, int timeoutMs);
// Called by a new instance once its window is up: tells the instance that restarted it.
void ReportReadyToParent();

}  // namespace kobarin
