#!/usr/bin/env python3
"""kobarin under a private Xvfb with openbox, measured from outside as a window manager
sees it.

  run_desktop.py KOBARIN placement [--shots DIR]
      Started and closed again and again, the main window, the history and the
      hexadecimal window come back exactly where they were (their frames at the stored
      Left and Top, nothing creeping by a title bar per start); the hexadecimal window
      lies below the main window's frame; stored places far off the screen come back on
      it with the title bar reachable; tool windows opened with no stored place, alone or
      from the menu, show their title bar and keep their place over restarts.
  run_desktop.py KOBARIN system [--shots DIR]
      With a tray: Quit ends the program; closing puts it away. A global hot key refused
      because another instance holds it is taken over once that instance has ended, as
      after a restart. Dragging by the display moves the window only while the button is
      held. The start-up entry's switch starts the window minimised, without the focus.
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_robust import Session, close_window, run, start_openbox, wait_for  # noqa: E402

SCREEN = (1024, 768)
MAIN_TITLE = "Kobarin電卓"


# ---- the store, read as the program writes it

def read_store(path):
    out, section = {}, ""
    if not os.path.exists(path):
        return out
    with open(path, "rb") as f:
        text = f.read().decode("utf-8-sig", errors="replace")
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].lower()
        elif "=" in line:
            k, v = line.split("=", 1)
            out[(section, k.strip().lower())] = v.strip()
    return out


def write_store(path, sections):
    with open(path, "w", encoding="utf-8") as f:
        for name, values in sections.items():
            f.write(f"[{name}]\n")
            for k, v in values.items():
                f.write(f"{k}={v}\n")
            f.write("\n")


def stored_place(store, ident):
    g = lambda part: int(store[("position", (ident + part).lower())])  # noqa: E731
    return g("Left"), g("Top")


# ---- windows from outside

def frame_of(session, win):
    """The frame's rectangle: the client's place less the extents the window manager set."""
    info = run("xwininfo", "-id", win, env=session.env).stdout
    num = lambda label: int(info.split(label)[1].split()[0])  # noqa: E731
    x, y = num("Absolute upper-left X:"), num("Absolute upper-left Y:")
    w, h = num("Width:"), num("Height:")
    ext = run("xprop", "-id", win, "_NET_FRAME_EXTENTS", env=session.env).stdout
    if "=" not in ext:
        return None
    left, right, top, bottom = (int(v) for v in ext.split("=")[1].split(","))
    return (x - left, y - top, w + left + right, h + top + bottom)


def windows_by_title(session, proc):
    return {session.title(w): w for w in session.windows(proc)}


def find(titles, part):
    return next((w for t, w in titles.items() if part in t), None)


def settled_frames(session, proc, parts):
    """The frames of the windows whose titles hold `parts`, once they are mapped, framed and
    still."""
    def frames():
        titles = windows_by_title(session, proc)
        wins = [find(titles, p) for p in parts]
        if None in wins:
            return None
        fs = [frame_of(session, w) for w in wins]
        return None if None in fs else (wins, fs)
    last = [None]

    def still():
        now = frames()
        same = now is not None and now == last[0]
        last[0] = now
        if not same:
            time.sleep(0.3)
        return same
    wait_for(still, timeout=60.0, what=lambda: f"windows {parts}: {windows_by_title(session, proc)}")
    return last[0]


def on_screen(frame):
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


class Program:
    def __init__(self, session, exe, folder):
        os.makedirs(folder, exist_ok=True)
        self.app = os.path.join(folder, "kobarin")
        shutil.copy(exe, self.app)
        self.store = os.path.join(folder, "kobarin.ini")
        self.session = session
        home = os.path.join(folder, "home")
        self.env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config")}

    def start(self, *args):
        return self.session.start(self.app, self.env, args)

    def close(self, proc, win, name):
        close_window(self.session.display, win)
        self.session.ended(proc, name)

    def read(self):
        return read_store(self.store)


# ---- placement

def placement(exe, session, tmp):
    prog = Program(session, exe, os.path.join(tmp, "app"))
    base = {"Option": {"DentakuStyle": 2, "CalcHexFormVisible": 1},
            "CalcLogOption": {"Visible": 1}}

    # The same places over and over: what is stored is what comes back.
    write_store(prog.store, dict(base, Position={
        "Left": 300, "Top": 200, "RecordFormLeft": 700, "RecordFormTop": 100,
        "RecordFormWidth": 300, "RecordFormHeight": 250}))
    seen = None
    for round_ in range(4):
        proc, _ = prog.start()
        wins, (main, hist, hexa) = settled_frames(session, proc, [MAIN_TITLE, "計算履歴", "16進"])
        session.shot(f"placement-{round_}")
        assert main[:2] == (300, 200), f"round {round_}: main frame at {main[:2]}"
        assert hist[:2] == (700, 100), f"round {round_}: history frame at {hist[:2]}"
        # Below the main window's frame, left edges in line.
        assert hexa[:2] == (main[0], main[1] + main[3]), f"hex {hexa} under main {main}"
        prog.close(proc, wins[0], f"placement round {round_}")
        store = prog.read()
        places = (stored_place(store, ""), stored_place(store, "RecordForm"))
        assert places == ((300, 200), (700, 100)), f"round {round_}: stored {places}"
        seen = seen or (main, hist, hexa)
        assert (main, hist, hexa) == seen, f"round {round_}: {main, hist, hexa} != {seen}"
    print("placement: main, history and hexadecimal windows stay put", flush=True)

    # Places of a monitor that is gone: back on this screen, title bars reachable.
    write_store(prog.store, dict(base, Position={
        "Left": 5000, "Top": -300, "RecordFormLeft": -900, "RecordFormTop": 4000,
        "RecordFormWidth": 300, "RecordFormHeight": 250}))
    proc, _ = prog.start()
    wins, frames = settled_frames(session, proc, [MAIN_TITLE, "計算履歴"])
    session.shot("placement-offscreen")
    for f in frames:
        assert on_screen(f), f"off the screen: {f}"
    assert frames[0][:2] == (SCREEN[0] - frames[0][2], 0), frames[0]
    assert frames[1][:2] == (0, SCREEN[1] - frames[1][3]), frames[1]
    prog.close(proc, wins[0], "off-screen places")
    print("placement: places off the screen come back on it", flush=True)

    # Tool windows with no stored place, alone: title bar on the screen, and the place kept.
    for switch, title, ident in [("-DateTime", "日付", "DateTimeCalcForm"),
                                 ("-Trigonometric", "三角", "TrigonometricForm"),
                                 ("-Loan", "ローン", "LoanForm"),
                                 ("-Conversion", "単位", "ConversionForm")]:
        write_store(prog.store, {"Option": {"DentakuStyle": 2}})
        first = None
        for round_ in range(3):
            proc, _ = prog.start(switch)
            wins, (tool,) = settled_frames(session, proc, [title])
            session.shot(f"placement{switch}-{round_}")
            assert on_screen(tool), f"{switch} round {round_}: {tool}"
            prog.close(proc, wins[0], f"{switch} round {round_}")
            stored = stored_place(prog.read(), ident)
            assert stored == tool[:2], f"{switch}: stored {stored}, frame {tool}"
            first = first or tool
            assert tool == first, f"{switch} round {round_}: {tool} != {first}"
    print("placement: tool windows alone show their title bars and stay put", flush=True)

    # The same from the menu of the calculator.
    write_store(prog.store, {"Option": {"DentakuStyle": 2}, "Position": {"Left": 40, "Top": 40}})
    proc, win = prog.start()
    for key, title in [("d", "日付"), ("t", "三角")]:
        run("xdotool", "mousemove", "--window", win, "60", "20", "click", "3", env=session.env)
        time.sleep(0.5)
        session.key(key)
        _, (tool,) = settled_frames(session, proc, [title])
        session.shot(f"placement-menu-{key}")
        assert on_screen(tool), f"{title} from the menu: {tool}"
    prog.close(proc, win, "tools from the menu")
    print("placement: tool windows from the menu show their title bars", flush=True)


# ---- the desktop around the program

class Tray:
    """The owner of the tray selection: enough for a program to see that a tray exists."""

    def __init__(self, display):
        x = self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_ulong]
        x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(display.encode())
        assert self.d, "cannot open the display"
        root = x.XDefaultRootWindow(self.d)
        win = x.XCreateSimpleWindow(self.d, root, 0, 0, 1, 1, 0, 0, 0)
        x.XSetSelectionOwner(self.d, x.XInternAtom(self.d, b"_NET_SYSTEM_TRAY_S0", 0), win, 0)
        x.XFlush(self.d)

    def close(self):
        self.x.XCloseDisplay(self.d)


def wm_state(session, win):
    return run("xprop", "-id", win, "_NET_WM_STATE", env=session.env).stdout


def active_window(session):
    return run("xdotool", "getactivewindow", env=session.env).stdout.strip()


def context_menu(session, win, key):
    """Opens the calculator's menu over its display and chooses the entry of `key`."""
    run("xdotool", "mousemove", "--window", win, "60", "20", "click", "3", env=session.env)
    time.sleep(0.6)
    session.key(key)


def system(exe, session, tmp):
    prog = Program(session, exe, os.path.join(tmp, "app"))
    hot_key = 0x4000 | 0x8000 | 0x4B  # Ctrl+Alt+K
    tray = Tray(session.display)
    try:
        write_store(prog.store, {"Option": {"DentakuStyle": 2, "TaskTray": 1,
                                            "BringShortCut": hot_key}})
        proc, win = prog.start()
        session.shot("system-tray")
        # The close box puts it away; it is still there to be brought back.
        close_window(session.display, win)
        time.sleep(1.0)
        assert proc.poll() is None, "closing in tray mode ended the program"
        session.key("ctrl+alt+k")
        wait_for(lambda: win in session.windows(proc), what="the hot key to bring it back")
        context_menu(session, win, "x")
        session.ended(proc, "Quit in tray mode")
        print("system: Quit in tray mode ends the program", flush=True)

        # Two instances, one hot key: the second takes it once the first has ended.
        for mode in ("tray", "window"):
            write_store(prog.store, {"Option": {"DentakuStyle": 2, "BringShortCut": hot_key,
                                                "TaskTray": int(mode == "tray")}})
            first, first_win = prog.start()
            second, second_win = prog.start()
            run("xdotool", "windowminimize", "--sync", second_win, env=session.env)
            wait_for(lambda: second_win not in session.windows(second) or
                     "_NET_WM_STATE_HIDDEN" in wm_state(session, second_win),
                     what="the second window to go away")
            if mode == "tray":
                context_menu(session, first_win, "x")
                session.ended(first, "the first instance")
            else:
                prog.close(first, first_win, "the first instance")
            time.sleep(1.5)
            session.key("ctrl+alt+k")
            wait_for(lambda: second_win in session.windows(second) and
                     "_NET_WM_STATE_HIDDEN" not in wm_state(session, second_win),
                     what=f"{mode}: the hot key in the second instance")
            session.shot(f"system-hotkey-{mode}")
            if mode == "tray":
                context_menu(session, second_win, "x")
                session.ended(second, "the second instance")
            else:
                prog.close(second, second_win, "the second instance")
        print("system: a hot key held by an instance that ended is taken over", flush=True)
    finally:
        tray.close()

    # Dragging by the display: only while the button is held.
    write_store(prog.store, {"Option": {"DentakuStyle": 2}, "Position": {"Left": 100, "Top": 100}})
    proc, win = prog.start()
    (before,) = settled_frames(session, proc, [MAIN_TITLE])[1]
    x = lambda *a: run("xdotool", *a, env=session.env)  # noqa: E731
    x("mousemove", "--window", win, "80", "20")
    x("mousedown", "1")
    for step in range(1, 6):
        x("mousemove", "--window", win, str(80 + 10 * step), str(20 + 6 * step))
        time.sleep(0.1)
    x("mouseup", "1")
    time.sleep(0.5)
    (dragged,) = settled_frames(session, proc, [MAIN_TITLE])[1]
    assert dragged[:2] != before[:2], f"the drag did not move the window: {before} {dragged}"
    for step in range(1, 6):
        x("mousemove", "--window", win, str(60 + 15 * step), str(15 + 3 * step))
        time.sleep(0.1)
    time.sleep(0.5)
    (after,) = settled_frames(session, proc, [MAIN_TITLE])[1]
    assert after == dragged, f"hovering moved the window: {dragged} -> {after}"
    prog.close(proc, win, "dragging")
    print("system: the display drags the window only while the button is held", flush=True)

    # The start-up entry's switch: minimised, and the focus stays where it was.
    other, other_win = prog.start("-Loan")
    run("xdotool", "windowactivate", "--sync", other_win, env=session.env)
    proc = subprocess.Popen([prog.app, "-Minimized"], env=dict(session.env, **prog.env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.procs.append(proc)
    win = wait_for(lambda: (run("xdotool", "search", "--pid", str(proc.pid), "--name",
                                MAIN_TITLE, env=session.env).stdout.split() or [None])[0],
                   what="the minimised window")
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" in wm_state(session, win),
             what=lambda: f"minimised: {wm_state(session, win)}")
    time.sleep(0.5)
    assert active_window(session) == other_win, "the minimised start took the focus"
    session.shot("system-minimised")
    close_window(session.display, win)
    session.ended(proc, "minimised start")
    prog.close(other, other_win, "loan window")
    print("system: the start-up entry starts minimised without the focus", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("what", choices=["placement", "system"])
    ap.add_argument("--shots")
    a = ap.parse_args()
    if not shutil.which("openbox"):
        print("openbox is not installed")
        return 77
    tmp = tempfile.mkdtemp(prefix="kobarin-desktop-")
    session = Session(tmp, a.shots and os.path.abspath(a.shots))
    try:
        start_openbox(session)
        {"placement": placement, "system": system}[a.what](os.path.abspath(a.exe), session, tmp)
        print(f"desktop {a.what}: ok")
        return 0
    finally:
        session.stop()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
