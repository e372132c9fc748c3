#!/usr/bin/env python3
"""kobarin under a private Xvfb when its settings cannot be saved, and when it is killed
while it saves.

  run_robust.py KOBARIN conditions [--shots DIR]
      A read-only settings folder, a full disk, a home folder that cannot be created:
      for the store beside the program (written at close) and the per-user store of an
      installed program (written at every change). Each time the program starts,
      calculates, tells once that it could not save when it closes, ends normally, and
      leaves the old settings file exactly as it was.
  run_robust.py KOBARIN files
      The store as users and other programs leave it, for both stores: too large to read
      whole, read-only, UTF-16 without a byte-order mark, a symbolic link, a pipe,
      temporary files of killed saves beside it, and a second instance saving into it.
      A file that cannot be read whole or written is left exactly as it was and the user
      is told once; every other file keeps its form and takes the new values.
  run_robust.py KOBARIN kill [--rounds N]
      Closes the program and kills it at a random moment while it saves, N times for
      each store: the file is always whole, holding the old or the new settings.

As root the run moves into a mount namespace of its own (tmpfs for the full disk, a
read-only bind mount, a private /opt for the installed layout); without that, the
cases that need it are skipped. Exit status 77 when every case was skipped.
"""
import argparse
import ctypes
import ctypes.util
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import time

INSIDE = "KOBARIN_ROBUST_NAMESPACE"
INSTALLED_BIN = "/opt/kobarin/bin"
TITLES = ("Kobarin電卓", "Kobarin Calculator")
OLD_STORE = (b"; the user's own notes\r\n[Option]\r\nSeparator=0\r\n\r\n"
             b"[Memory]\r\nMemory=7\r\n\r\n[Position]\r\nLeft=0\r\nTop=0\r\n\r\n")


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=20, **kw)


def wait_for(pred, timeout=20.0, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(display, win):
    """What a window manager's close button does: WM_DELETE_WINDOW to the window."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    assert d, "cannot open the display"
    ev = XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = int(win)
    ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(d, int(win), 0, 0, ctypes.byref(ev))
    x.XFlush(d)
    x.XCloseDisplay(d)


def start_openbox(session):
    """openbox on the session's display; started again should it end before it is up."""
    log = open(os.path.join(session.tmp, "openbox.txt"), "w+")
    for _ in range(3):
        proc = subprocess.Popen(["openbox", "--sm-disable"], env=session.env,
                                stdout=subprocess.DEVNULL, stderr=log)
        session.procs.append(proc)
        try:
            # A loaded machine can take its time to start a window manager.
            wait_for(lambda: proc.poll() is not None or "window id #" in run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", env=session.env).stdout,
                timeout=90.0, what="openbox")
        except AssertionError:
            log.seek(0)
            raise AssertionError(f"openbox did not start: {log.read()}")
        if proc.poll() is None:
            return
    log.seek(0)
    raise AssertionError(f"openbox ended at every start: {log.read()}")


class Session:
    """A private X server and the programs started on it."""

    def __init__(self, tmp, shots):
        self.tmp = tmp
        self.shots = shots
        self.xvfb = self.start_xvfb()
        runtime = os.path.join(tmp, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="xcb", KOBARIN_KEYBOARD="us", LANG="ja_JP.UTF-8")
        self.env.pop("LC_ALL", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.procs = []

    def start_xvfb(self):
        # A display number of its own, away from the low ones other tests take.
        rng = random.Random()
        for _ in range(20):
            n = rng.randrange(200, 900)
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            self.xlog = open(os.path.join(self.tmp, "xvfb.txt"), "w+")
            xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten",
                                     "tcp"], stdout=subprocess.DEVNULL, stderr=self.xlog)
            end = time.time() + 10
            while time.time() < end and xvfb.poll() is None:
                if run("xdotool", "getdisplaygeometry",
                       env=dict(os.environ, DISPLAY=f":{n}")).returncode == 0:
                    self.display = f":{n}"
                    return xvfb
                time.sleep(0.1)
            if xvfb.poll() is None:
                xvfb.kill()
            xvfb.wait()
        raise AssertionError("no X server could be started")

    def stop(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.xvfb.terminate()  # lets it remove its lock and socket
        self.xvfb.wait()

    def windows(self, proc):
        r = run("xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), env=self.env)
        return r.stdout.split()

    def start(self, exe, env, args=()):
        for attempt in range(3):
            log = open(os.path.join(self.tmp, f"log{len(self.procs)}.txt"), "w+")
            proc = subprocess.Popen([exe, *args], env=dict(self.env, **env),
                                    stdout=subprocess.DEVNULL, stderr=log)
            proc.log = log
            self.procs.append(proc)
            win = wait_for(lambda: (self.windows(proc) or [None])[-1] or proc.poll() is not None,
                           what=lambda: f"the window of {exe} {args}: {self.log(proc)}")
            # Now and then the X server turns a connection away right after a client was
            # killed; that is the server's doing, so such a start is tried again.
            if win is not True or "could not connect to display" not in self.log(proc):
                break
        assert win is not True, f"{exe} {args} did not start: {self.log(proc)}"
        run("xdotool", "windowfocus", "--sync", win, env=self.env)
        return proc, win

    def title(self, win):
        return run("xdotool", "getwindowname", win, env=self.env).stdout.strip()

    def key(self, *keys):
        run("xdotool", "key", "--delay", "30", *keys, env=self.env)

    def clipboard(self):
        return run("xclip", "-o", "-selection", "clipboard", env=self.env).stdout

    def shot(self, name):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            run("import", "-window", "root", os.path.join(self.shots, name + ".png"), env=self.env)

    def close_expecting_message(self, proc, win, name):
        """Closes the window; the program shows one message, and ends once it is answered."""
        close_window(self.display, win)
        # The message box bears the program's title (a tool window, its own caption).
        box = wait_for(lambda: [w for w in self.windows(proc)
                                if w != win and self.title(w) in TITLES],
                       what=lambda: f"{name}: the message that the settings were not saved; "
                       f"windows: {[(w, self.title(w)) for w in self.windows(proc)]}")[0]
        self.shot(name)
        run("xdotool", "windowfocus", "--sync", box, env=self.env)
        self.key("Return")
        self.ended(proc, name)

    def log(self, proc):
        proc.log.seek(0)
        self.xlog.seek(0)
        return (f"exit status {proc.poll()}, output:\n{proc.log.read()}\n"
                f"X server: {self.xvfb.poll()}\n{self.xlog.read()}")

    def ended(self, proc, name):
        rc = proc.wait(timeout=10)
        assert rc == 0, f"{name}: ended with {self.log(proc)}"

    def close_quietly(self, proc, win, name):
        close_window(self.display, win)
        self.ended(proc, name)


def can_mount():
    return os.environ.get(INSIDE) == "1"


MOUNTED = []


def mount(*args):
    subprocess.run(["mount", *args], check=True)
    if not any("remount" in a for a in args):
        MOUNTED.append(args[-1])


def unmount_all():
    while MOUNTED:
        subprocess.run(["umount", "-l", MOUNTED.pop()], capture_output=True)


def copy_program(exe, folder):
    """Copies the program into `folder` with its modules (printing, sound) as installed:
    <folder>/../lib/kobarin."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(exe, os.path.join(folder, "kobarin"))
    up = os.path.dirname(os.path.abspath(exe))
    while up != "/" and not os.path.isdir(os.path.join(up, "lib", "kobarin")):
        up = os.path.dirname(up)
    modules = os.path.join(up, "lib", "kobarin")
    if os.path.isdir(modules):
        shutil.copytree(modules, os.path.join(folder, "..", "lib", "kobarin"), dirs_exist_ok=True)
    return os.path.join(folder, "kobarin")


def place_program(exe, tmp, installed):
    """The program beside its own store, or installed in a prefix with per-user settings."""
    return copy_program(exe, INSTALLED_BIN if installed else os.path.join(tmp, "app"))


def user_env(home):
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config")}


def store_folder(tmp, installed, env):
    return os.path.join(env["XDG_CONFIG_HOME"], "Kobarin") if installed else os.path.join(tmp, "app")


def read_only(folder):
    mount("--bind", folder, folder)
    mount("-o", "remount,bind,ro", folder)


def full_disk(folder):
    """A tmpfs over `folder` (its files copied over) filled to the last byte."""
    keep = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}
    size = sum(len(b) for b in keep.values()) + (1 << 20)
    mount("-t", "tmpfs", "-o", f"size={size}", "none", folder)
    for n, b in keep.items():
        with open(os.path.join(folder, n), "wb") as f:
            f.write(b)
    if "kobarin" in keep:
        os.chmod(os.path.join(folder, "kobarin"), 0o755)
    try:
        with open(os.path.join(folder, "fill"), "wb") as f:
            while True:
                f.write(b"\0" * 4096)
                f.flush()
    except OSError:
        pass


def conditions(exe, session, tmp):
    ran = 0
    cases = [
        # name, installed layout, condition
        ("beside-read-only", False, "read-only"),
        ("beside-full-disk", False, "full"),
        ("installed-full-disk", True, "full"),
        ("installed-no-home", True, "no-home"),
        ("beside-no-home", False, "no-home"),
        ("installed-read-only", True, "read-only"),
    ]
    for name, installed, condition in cases:
        if (installed or condition != "no-home") and not can_mount():
            print(f"{name}: skipped (mounting is not permitted)", flush=True)
            continue
        case = os.path.join(tmp, name)
        os.makedirs(case)
        if installed:
            mount("-t", "tmpfs", "none", "/opt")
        app = place_program(exe, case, installed)
        if condition == "no-home":
            # A home that cannot be made, whatever the user's rights: its parent is a file.
            open(os.path.join(case, "file"), "w").close()
            env = user_env(os.path.join(case, "file", "home"))
            folder = None
        else:
            env = user_env(os.path.join(case, "home"))
            folder = store_folder(case, installed, env)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "kobarin.ini"), "wb") as f:
                f.write(OLD_STORE)
            if condition == "read-only":
                read_only(folder)
            else:
                full_disk(folder)

        proc, win = session.start(app, env)
        session.key("1", "2", "plus", "3", "Return", "ctrl+c")
        wait_for(lambda: session.clipboard() == "15", what=f"{name}: 15 on the clipboard")
        session.key("ctrl+p")  # M+: the memory now differs from the stored one
        if condition == "no-home" and not installed:
            # The store lives beside the program: nothing to report, and it is saved.
            session.close_quietly(proc, win, name)
            text = open(os.path.join(case, "app", "kobarin.ini"), "rb").read()
            assert b"Memory=15" in text, text
        else:
            session.close_expecting_message(proc, win, name)
        if folder:
            assert open(os.path.join(folder, "kobarin.ini"), "rb").read() == OLD_STORE, \
                f"{name}: the old settings file was changed"
            left = [n for n in os.listdir(folder) if n not in ("kobarin.ini", "fill", "kobarin")]
            assert not left, f"{name}: files left behind: {left}"
        if installed and condition == "read-only":
            # A tool started alone saves its window as it closes, and the program ends.
            for tool in ("Loan", "DateTime", "Conversion", "Trigonometric"):
                proc, win = session.start(app, env, ["-" + tool])
                session.close_expecting_message(proc, win, f"{name}-{tool}")
            assert open(os.path.join(folder, "kobarin.ini"), "rb").read() == OLD_STORE
        unmount_all()
        print(f"{name}: ok", flush=True)
        ran += 1
    return ran


def utf16(text):
    return text.decode().encode("utf-16-le")


def files(exe, session, tmp):
    layouts = [("beside", False)]
    if can_mount():
        mount("-t", "tmpfs", "none", "/opt")
        layouts.append(("installed", True))
    else:
        print("installed: skipped (mounting is not permitted)")
    huge = OLD_STORE + b"[Junk]\r\n" + b"".join(
        b"Line%d=%s\r\n" % (i, b"x" * 100) for i in range(170000)) + b"[Tail]\r\nLast=1\r\n"
    assert len(huge) > 16 << 20
    # name, what the store is made, whether the file must stay exactly as it was
    cases = [
        ("huge", lambda p: open(p, "wb").write(huge), True),
        ("read-only", lambda p: (open(p, "wb").write(OLD_STORE), os.chmod(p, 0o444)), True),
        ("pipe", lambda p: os.mkfifo(p), True),
        ("utf16", lambda p: open(p, "wb").write(utf16(OLD_STORE)), False),
        ("link", lambda p: (os.makedirs(os.path.dirname(p) + "/../dots", exist_ok=True),
                            open(os.path.dirname(p) + "/../dots/real.ini", "wb").write(OLD_STORE),
                            os.symlink("../dots/real.ini", p)), False),
        ("leftovers", lambda p: [open(p, "wb").write(OLD_STORE)] + [
            open(p + suffix, "wb").write(b"x" * (6 << 20))
            for suffix in (".save-AbC123", ".save-zz9ZZ9", ".save-000000")], False),
    ]
    for layout, installed in layouts:
        for name, make, kept in cases:
            case = os.path.join(tmp, f"files-{layout}-{name}")
            os.makedirs(case)
            app = place_program(exe, case, installed)
            env = user_env(os.path.join(case, "home"))
            folder = store_folder(case, installed, env)
            os.makedirs(folder, exist_ok=True)
            store = os.path.join(folder, "kobarin.ini")
            make(store)
            open(os.path.join(folder, "kobarin.ini.backup"), "wb").write(b"mine")
            before = None if name == "pipe" else open(store, "rb").read()
            proc, win = session.start(app, env)
            session.key("1", "2", "plus", "3", "Return", "ctrl+c")
            wait_for(lambda: session.clipboard() == "15", what=f"{layout}-{name}: 15 copied")
            session.key("ctrl+p")  # M+: 15 onto the 7 stored
            label = f"{layout}-{name}"
            if kept:
                session.close_expecting_message(proc, win, label)
                if name == "pipe":
                    assert stat.S_ISFIFO(os.lstat(store).st_mode), f"{label}: the pipe was replaced"
                else:
                    assert open(store, "rb").read() == before, f"{label}: the file was changed"
                if name == "read-only":
                    assert os.stat(store).st_mode & 0o777 == 0o444, f"{label}: mode changed"
            else:
                session.close_quietly(proc, win, label)
                raw = open(store, "rb").read()
                text = raw.decode("utf-16-le") if name == "utf16" else raw.decode()
                assert "Memory=22\r\n" in text and "; the user's own notes" in text \
                    and "Separator=0" in text, f"{label}: {text!r}"
                if name == "link":
                    assert os.path.islink(store), f"{label}: the link became a file"
            left = sorted(n for n in os.listdir(folder)
                          if n not in ("kobarin.ini", "kobarin.ini.backup", "kobarin",
                                       "locales.ini"))
            assert not left, f"{label}: files left behind: {left}"
            print(f"{label}: ok", flush=True)

        # Two instances: the one that never touched the memory leaves the other's alone.
        case = os.path.join(tmp, f"files-{layout}-two")
        os.makedirs(case)
        app = place_program(exe, case, installed)
        env = user_env(os.path.join(case, "home"))
        folder = store_folder(case, installed, env)
        os.makedirs(folder, exist_ok=True)
        store = os.path.join(folder, "kobarin.ini")
        open(store, "wb").write(OLD_STORE)
        first, first_win = session.start(app, env)
        second, second_win = session.start(app, env)
        session.key("8", "ctrl+p")  # M+ in the second window, which has the focus: 7 + 8
        session.close_quietly(second, second_win, f"{layout}-two: second")
        session.close_quietly(first, first_win, f"{layout}-two: first")
        got = parse(open(store, "rb").read())
        assert got and got.get(b"memory", {}).get(b"memory") == b"15", \
            f"{layout}-two: {open(store, 'rb').read()!r}"
        assert got[b"option"][b"separator"] == b"0", f"{layout}-two: {got}"
        print(f"{layout}-two: ok", flush=True)
    return len(layouts)


def parse(text):
    """Sections of Key=Value lines; None when a line is neither."""
    sections, current = {}, None
    if text and not text.endswith(b"\r\n"):
        return None
    for line in text.split(b"\r\n"):
        if not line or line.startswith(b";"):
            continue
        if line.startswith(b"[") and line.endswith(b"]"):
            current = sections.setdefault(line[1:-1].lower(), {})
        elif b"=" in line and current is not None:
            k, v = line.split(b"=", 1)
            current[k.lower()] = v
        else:
            return None
    return sections


def kill(exe, session, tmp, rounds):
    layouts = [("beside", False)]
    if can_mount():
        mount("-t", "tmpfs", "none", "/opt")
        layouts.append(("installed", True))
    else:
        print("installed: skipped (mounting is not permitted)")
    rng = random.Random(20240611)
    for name, installed in layouts:
        case = os.path.join(tmp, "kill-" + name)
        os.makedirs(case)
        app = place_program(exe, case, installed)
        env = user_env(os.path.join(case, "home"))
        folder = store_folder(case, installed, env)
        store = os.path.join(folder, "kobarin.ini")

        def saving():
            return any(n.startswith("kobarin.ini.") for n in os.listdir(folder))

        def session_run(kill_after=None, at_save=False):
            """One start, M+ 7 (the memory changes on every run) and a close; killed
            `kill_after` seconds into the close, or as soon as a save has begun."""
            proc, win = session.start(app, env)
            session.key("7", "ctrl+p")
            time.sleep(0.2)
            start = time.monotonic()
            close_window(session.display, win)
            if kill_after is None:
                session.ended(proc, name)
                return time.monotonic() - start
            if at_save:
                end = start + 2
                while not saving() and proc.poll() is None and time.monotonic() < end:
                    pass
            time.sleep(kill_after)
            proc.kill()
            proc.wait()

        session_run()
        old = open(store, "rb").read()
        span = session_run()
        new = open(store, "rb").read()
        old_s, new_s = parse(old), parse(new)
        assert old_s and new_s and old != new, (old, new)
        found = {"old": 0, "new": 0, "between": 0, "killed mid-save": 0}
        for r in range(rounds):
            for n in os.listdir(folder):
                if n.startswith("kobarin.ini."):
                    os.remove(os.path.join(folder, n))  # left by the last kill
            with open(store, "wb") as f:
                f.write(old)
            # Half the kills at any moment of the close, half once a save has begun.
            at_save = r % 2 == 1
            session_run(kill_after=rng.uniform(0.0, 0.002 if at_save else span), at_save=at_save)
            text = open(store, "rb").read()
            found["killed mid-save"] += saving()
            if text in (old, new):
                found["old" if text == old else "new"] += 1
                continue
            # A store written at every change passes through whole files on the way.
            got = parse(text)
            assert installed and got is not None, f"{name} round {r}: damaged store:\n{text!r}"
            for sec, keys in got.items():
                for k, v in keys.items():
                    allowed = {old_s.get(sec, {}).get(k), new_s.get(sec, {}).get(k)}
                    assert v in allowed, f"{name} round {r}: [{sec}] {k}={v} is from no version"
            for sec, keys in old_s.items():
                assert set(keys) <= set(got.get(sec, {})), f"{name} round {r}: [{sec}] lost keys"
            found["between"] += 1
        print(f"{name}: {rounds} kills while closing, store found {found}", flush=True)
    return len(layouts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("what", choices=["conditions", "kill", "files"])
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--shots")
    a = ap.parse_args()
    exe = os.path.abspath(a.exe)
    if os.geteuid() == 0 and os.environ.get(INSIDE) is None:
        # Mounts made in a namespace of our own vanish with it, whatever happens.
        r = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True)
        inside = "1" if r.returncode == 0 else "0"
        cmd = [sys.executable, *sys.argv]
        if inside == "1":
            cmd = ["unshare", "--mount", "--propagation", "private", *cmd]
        return subprocess.run(cmd, env=dict(os.environ, **{INSIDE: inside})).returncode

    tmp = tempfile.mkdtemp(prefix="kobarin-robust-")
    session = Session(tmp, a.shots and os.path.abspath(a.shots))
    try:
        if a.what == "conditions":
            ran = conditions(exe, session, tmp)
        elif a.what == "files":
            ran = files(exe, session, tmp)
        else:
            ran = kill(exe, session, tmp, a.rounds)
        print(f"robust {a.what}: ok")
        return 0 if ran else 77
    finally:
        session.stop()
        unmount_all()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
