#!/usr/bin/env python3
"""One start of kobarin in a Wayland session: weston's headless back end with Xwayland.
The calculator must take the session's X server (its window appears there), compute,
and, since nothing can type into another program on Wayland, put the value on the
clipboard for --type-value and say so once. A screenshot of the compositor's output is
written to the path given as second argument (for looking at it), or dropped.

    run_weston.py KOBARIN [SCREENSHOT.png]

Skipped (exit 0 with a note) where weston or Xwayland is not installed.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=30, **kw)


def wait_for(pred, timeout=30.0, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def main():
    exe = os.path.abspath(sys.argv[1])
    shot = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    if not shutil.which("weston") or not shutil.which("Xwayland"):
        print("weston or Xwayland not installed: skipped")
        return 0
    tmp = tempfile.mkdtemp(prefix="kobarin-weston-")
    procs = []
    try:
        runtime = os.path.join(tmp, "run")
        home = os.path.join(tmp, "home")
        appdir = os.path.join(tmp, "app")
        for d in (home, appdir):
            os.makedirs(d)
        os.makedirs(runtime, mode=0o700)
        kobarin = os.path.join(appdir, "kobarin")
        shutil.copy(exe, kobarin)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL",
                             "KOBARIN_KEYBOARD", "XDG_SESSION_TYPE")}
        base.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    LANG="ja_JP.UTF-8")
        log = open(os.path.join(tmp, "weston.log"), "w+")
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", "--debug",
             "--socket=wayland-kobarin", "--width=900", "--height=600", "--idle-time=0"],
            env=base, cwd=tmp, stdout=log, stderr=subprocess.STDOUT)
        procs.append(weston)

        def x_display():
            log.seek(0)
            m = re.search(r"xserver listening on display (:\d+)", log.read())
            return m.group(1) if m else None
        display = wait_for(x_display, what="Xwayland")
        # A Wayland session with its X server, as a desktop hands it to its programs.
        env = dict(base, WAYLAND_DISPLAY="wayland-kobarin", DISPLAY=display,
                   XDG_SESSION_TYPE="wayland")
        app = subprocess.Popen([kobarin], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        procs.append(app)

        def windows():
            r = run("xdotool", "search", "--onlyvisible", "--pid", str(app.pid), env=env)
            return r.stdout.split()
        # Found on the X server: the calculator chose Xwayland.
        win = wait_for(windows, timeout=60, what="the window on Xwayland")[0]
        run("xdotool", "windowactivate", "--sync", win, env=env)
        run("xdotool", "windowfocus", "--sync", win, env=env)
        run("xdotool", "key", "--delay", "80", "1", "2", "plus", "3", "0", "Return", env=env)
        run("xdotool", "key", "ctrl+c", env=env)
        clip = lambda: run("xclip", "-o", "-selection", "clipboard", env=env).stdout
        wait_for(lambda: clip() == "42", what="42 on the clipboard")

        # Nothing types into other programs here: the value goes to the clipboard, once told.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="-", text=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        assert run(kobarin, "--show=history", env=env).returncode == 0
        wait_for(lambda: len(windows()) >= 2, what="the history window")
        history = [w for w in windows() if w != win][0]
        run("xdotool", "windowactivate", "--sync", history, env=env)
        assert run(kobarin, "--type-value", env=env).returncode == 0
        wait_for(lambda: clip() == "42", what="the value on the clipboard")
        wait_for(lambda: len(windows()) >= 3, what="the message")
        if shot:
            time.sleep(1)
            before = set(glob.glob(os.path.join(tmp, "wayland-screenshot*.png")))
            run("weston-screenshooter", env=env, cwd=tmp)
            made = wait_for(lambda: set(glob.glob(os.path.join(tmp, "wayland-screenshot*.png")))
                            - before, what="the screenshot")
            shutil.copy(made.pop(), shot)
        # Told once: a second time copies without another message.
        run("xdotool", "key", "Return", env=env)
        wait_for(lambda: len(windows()) == 2, what="the message closed")
        run("xdotool", "windowactivate", "--sync", history, env=env)
        assert run(kobarin, "--type-value", env=env).returncode == 0
        time.sleep(1.5)
        assert len(windows()) == 2, windows()
        run("xdotool", "windowactivate", "--sync", win, env=env)
        run("xdotool", "key", "alt+F4", env=env)
        assert app.wait(timeout=15) == 0, app.stderr.read()
        print("weston: ok")
        return 0
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.kill()
                p.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
