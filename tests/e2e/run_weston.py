#!/usr/bin/env python3
"""One start of kobarin in a Wayland session: weston's headless back end with Xwayland.
The calculator must take the session's X server (its window appears there) and take
the commands. Xwayland takes no synthesised keys, so the commands are all the input
here; and nothing here touches the clipboard, which brings down weston's headless back
end (it has no seat to hand a selection to). A screenshot of the calculator's window is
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
                    LANG=os.environ.get("KOBARIN_WESTON_LANG", "ja_JP.UTF-8"))
        log = open(os.path.join(tmp, "weston.log"), "w+")
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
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
        wait_for(windows, timeout=60, what="the window on Xwayland")

        def screenshot(path):
            # The calculator's windows as Xwayland holds them, side by side (a rootless
            # X server has no picture of its root window).
            time.sleep(1)
            parts = []
            for n, w in enumerate(windows()):
                part = os.path.join(tmp, f"window{n}.png")
                if run("import", "-window", w, part, env=env).returncode == 0:
                    parts.append(part)
            r = run("convert", *parts, "-background", "gray", "+append", path)
            assert r.returncode == 0, r

        r = run(kobarin, "--show=history", env=env)
        assert r.returncode == 0, r
        wait_for(lambda: len(windows()) >= 2, what="the history window")
        assert run(kobarin, "--show=loan", env=env).returncode == 0
        wait_for(lambda: len(windows()) >= 3, what="the loan window")
        if shot:
            screenshot(shot)
        assert app.poll() is None and weston.poll() is None
        # A calculator that was asked to close goes (the desktop's close button).
        app.terminate()
        app.wait(timeout=15)
        print("weston: ok")
        return 0
    except Exception:
        log.seek(0)
        print(log.read()[-3000:])
        raise
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()  # weston takes its Xwayland down with it
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
