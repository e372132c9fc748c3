#!/usr/bin/env python3
"""kobarin under a private Xvfb, driven as a user would: keys typed with xdotool, the
value copied with Ctrl+C and read with xclip, Alt+F4 saving the store, and the memory
surviving a restart."""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=20, **kw)


def wait_for(pred, timeout=30.0, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def main():
    exe = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="kobarin-e2e-")
    xvfb = None
    app = None
    try:
        # A fresh user: the program beside its own (absent) store, empty home.
        appdir = os.path.join(tmp, "app")
        os.makedirs(appdir)
        shutil.copy(exe, os.path.join(appdir, "kobarin"))
        home = os.path.join(tmp, "home")
        runtime = os.path.join(tmp, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        env = dict(os.environ, LANG="ja_JP.UTF-8", DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        env.pop("LC_ALL", None)
        env.pop("KOBARIN_KEYBOARD", None)
        env.pop("WAYLAND_DISPLAY", None)

        def start():
            proc = subprocess.Popen([os.path.join(appdir, "kobarin")], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def window():
                r = run("xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), env=env)
                ids = r.stdout.split()
                return ids[-1] if ids else None
            win = wait_for(window, what="the window")
            run("xdotool", "windowfocus", "--sync", win, env=env)
            return proc, win

        def key(*keys):
            run("xdotool", "key", "--delay", "40", *keys, env=env)

        def clipboard():
            return run("xclip", "-o", "-selection", "clipboard", env=env).stdout

        app, win = start()
        key("1", "2", "plus", "3", "Return")
        key("ctrl+c")
        assert wait_for(lambda: clipboard() == "15", what="15 on the clipboard"), clipboard()
        # Ctrl+P is M+ in the default map; an unbound key (q) changes nothing.
        key("ctrl+p", "q", "Escape", "7", "KP_Multiply", "6", "KP_Enter", "ctrl+c")
        assert wait_for(lambda: clipboard() == "42", what="42 on the clipboard"), clipboard()
        key("alt+F4")
        assert app.wait(timeout=10) == 0
        ini = open(os.path.join(appdir, "kobarin.ini"), encoding="utf-8").read()
        assert "Memory=15" in ini, ini
        assert not [n for n in os.listdir(appdir) if n.startswith("kobarin.ini.")], os.listdir(appdir)

        app, win = start()
        title = wait_for(lambda: run("xdotool", "getwindowname", win, env=env).stdout.strip(),
                         what="the title")
        assert title == "Kobarin電卓 15", title
        key("alt+F4")
        assert app.wait(timeout=10) == 0
        print("e2e: ok")
        return 0
    finally:
        for p in (app, xvfb):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
