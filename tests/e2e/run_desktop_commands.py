#!/usr/bin/env python3
"""The commands a desktop binds to its own keys (kobarin --toggle, --type-value,
--show=WINDOW) against a running kobarin under a private Xvfb with openbox, and the
history kept between runs: written at close, read at the next start, a damaged file
set aside with one message."""
import os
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
    tmp = tempfile.mkdtemp(prefix="kobarin-commands-")
    procs = []
    try:
        appdir = os.path.join(tmp, "app")
        os.makedirs(appdir)
        kobarin = os.path.join(appdir, "kobarin")
        shutil.copy(exe, kobarin)
        home = os.path.join(tmp, "home")
        runtime = os.path.join(tmp, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(xvfb)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        env = dict(os.environ, LANG="en_US.UTF-8", DISPLAY=display, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb")
        for name in ("LC_ALL", "KOBARIN_KEYBOARD", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"):
            env.pop(name, None)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        procs.append(wm)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK" in run("xprop", "-root", env=env).stdout,
                 what="the window manager")
        # English interface, and the history kept between runs.
        os.makedirs(os.path.join(home, ".config", "Kobarin"))
        with open(os.path.join(home, ".config", "Kobarin", "locales.ini"), "w") as f:
            f.write(f"[Locales]\n{kobarin}=ENU\n")
        with open(os.path.join(appdir, "kobarin.ini"), "w") as f:
            f.write("[CalcLogOption]\nKeepHistory=1\nKeepHistoryRows=3\n")
        history = os.path.join(appdir, "kobarin-history.txt")

        def command(*args, extra_env=None):
            return run(kobarin, *args, env=dict(env, **(extra_env or {})))

        def windows(pid, name=None):
            args = ["xdotool", "search", "--onlyvisible", "--pid", str(pid)]
            if name:
                args += ["--name", name]
            return run(*args, env=env).stdout.split()

        def start(extra_env=None):
            proc = subprocess.Popen([kobarin], env=dict(env, **(extra_env or {})),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            procs.append(proc)
            win = wait_for(lambda: windows(proc.pid, "^Kobarin Calculator"), what="the window")[0]
            run("xdotool", "windowactivate", "--sync", win, env=env)
            return proc, win

        def key(*keys):
            run("xdotool", "key", "--delay", "60", *keys, env=env)

        def clipboard():
            return run("xclip", "-o", "-selection", "clipboard", env=env).stdout

        def mapped(win):
            return "IsViewable" in run("xwininfo", "-id", win, env=env).stdout

        # Nothing runs: typing a value has nothing to type, a bad window name is refused.
        r = command("--type-value")
        assert r.returncode == 1 and "no calculator is running" in r.stderr, r
        r = command("--show=nothing")
        assert r.returncode == 2 and "unknown window" in r.stderr, r
        assert not os.path.exists(history)

        app, win = start()
        key("1", "2", "plus", "3", "Return", "4", "asterisk", "5", "Return")
        key("ctrl+c")
        wait_for(lambda: clipboard() == "20", what="20 on the clipboard")
        # New rows reach the file a moment after the last one, with no close: a crash or a
        # power cut keeps them.
        wait_for(lambda: os.path.exists(history) and
                 open(history, encoding="utf-8").read().splitlines()[-1:] == ["end"],
                 what="the rows written while the calculator runs")

        # Each window by name, and the command returns at once.
        for name, title in [("history", "History"), ("loan", "Loan"), ("hex", "Hexadecimal"),
                            ("datetime", "Date"), ("conversion", "Conversion"),
                            ("triangle", "Triangle")]:
            r = command(f"--show={name}")
            assert r.returncode == 0, (name, r)
            wait_for(lambda: windows(app.pid, title), what=f"the {name} window")

        # --toggle: from the front it goes away, from behind it comes back.
        run("xdotool", "windowactivate", "--sync", win, env=env)
        assert command("--toggle").returncode == 0
        wait_for(lambda: not mapped(win), what="the window minimized")
        assert command("--toggle").returncode == 0
        wait_for(lambda: mapped(win), what="the window back")

        # --type-value: the value goes through the clipboard into the window in front (not
        # the calculator itself).
        run("xdotool", "windowactivate", "--sync", windows(app.pid, "History")[0], env=env)
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="-", text=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        assert command("--type-value").returncode == 0
        wait_for(lambda: clipboard() == "20", what="the value typed via the clipboard")

        # Closing keeps the last three rows; the next start reads them back.
        run("xdotool", "windowactivate", "--sync", win, env=env)
        key("Escape", "7", "plus", "1", "Return", "9", "plus", "9", "Return")
        key("alt+F4")
        assert app.wait(timeout=15) == 0, app.stderr.read()
        kept = open(history, encoding="utf-8").read().splitlines()
        assert kept[:3] == ["Kobarin history 1", "common", "3"], kept
        assert kept[-1] == "end" and len(kept) == 7, kept

        # The windows open at exit would come back in front: the calculator alone this time.
        ini = os.path.join(appdir, "kobarin.ini")
        text = open(ini, encoding="utf-8").read().replace("Visible=1", "Visible=0")
        open(ini, "w", encoding="utf-8").write(text)
        app, win = start()
        # The kept rows are browsed from the calculator: the first and the last result.
        key("ctrl+Up", "ctrl+c")
        wait_for(lambda: clipboard() == "20", what="the first kept result")
        key("ctrl+Down", "ctrl+c")
        wait_for(lambda: clipboard() == "18", what="the last kept result")
        run("xdotool", "windowactivate", "--sync", win, env=env)
        key("alt+F4")
        assert app.wait(timeout=15) == 0

        # A damaged file: one message, the file set aside, an empty history.
        with open(history, "w") as f:
            f.write("Kobarin history 1\ncommon\n2\nbroken\n")
        app = subprocess.Popen([kobarin], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        procs.append(app)
        wait_for(lambda: windows(app.pid, "^Kobarin Calculator$"), what="the window")
        wait_for(lambda: len(windows(app.pid)) >= 2, what="the message")
        assert os.path.exists(history + ".damaged"), os.listdir(appdir)
        assert not os.path.exists(history)
        if len(sys.argv) > 2:
            run("import", "-window", "root", sys.argv[2], env=env)
        key("Return")
        wait_for(lambda: len(windows(app.pid)) == 1, what="the message closed")
        win = windows(app.pid)[0]
        run("xdotool", "windowactivate", "--sync", win, env=env)
        key("alt+F4")
        assert app.wait(timeout=15) == 0
        # A Wayland session: nothing can be typed into another program, so the value goes to
        # the clipboard, and the user is told the first time only.
        app, win = start({"XDG_SESSION_TYPE": "wayland"})
        key("4", "2")
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="-", text=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        assert command("--type-value").returncode == 0
        wait_for(lambda: clipboard() == "42", what="the value on the clipboard")
        wait_for(lambda: len(windows(app.pid)) == 2, what="the message")
        key("Return")
        wait_for(lambda: len(windows(app.pid)) == 1, what="the message closed")
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="-", text=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        assert command("--type-value").returncode == 0
        wait_for(lambda: clipboard() == "42", what="the value on the clipboard again")
        time.sleep(1)
        assert len(windows(app.pid)) == 1, "told twice"
        run("xdotool", "windowactivate", "--sync", win, env=env)
        key("alt+F4")
        assert app.wait(timeout=15) == 0
        print("desktop commands: ok")
        return 0
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.kill()
                p.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
