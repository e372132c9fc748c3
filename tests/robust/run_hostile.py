#!/usr/bin/env python3
"""kobarin under a private Xvfb with openbox, given hostile skins and hostile clients of its
single-instance socket.

  run_hostile.py KOBARIN skins [--shots DIR]
      Skins whose pictures are huge, cut short, no pictures at all, or shaped by a
      checkerboard of see-through pixels too fine for any window: the program comes up in
      the button style, has stored that style on disk, and comes up again the same way.
      A skin with holes and a fine checkerboard the display can take shows its shape.
  run_hostile.py KOBARIN socket [--shots DIR]
      Two starts at the same moment make one window. With single instance on and the
      window minimised, clients that connect and say nothing, send garbage or an endless
      line, and requests written a byte at a time or in two parts: the requests are
      answered, a second start hands over and raises the window, and nothing is left open.
"""
import argparse
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_robust import Session, close_window, run, start_openbox, wait_for  # noqa: E402

MAGENTA, GREEN, YELLOW = (255, 0, 255), (0, 160, 0), (230, 230, 0)


# ---- pictures

def bmp(w, h, pixel):
    """A 24-bit BMP; `pixel(x, y)` gives (r, g, b), rows made once per distinct row."""
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = b"".join(bytes(pixel(x, y)[::-1]) for x in range(w))
        rows.append(row + b"\0" * (stride - w * 3))
    data = b"".join(rows)
    return (b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)


def checkerboard(n):
    """n x n, every other pixel see-through: no two rows of the shape alike."""
    stride = (n * 3 + 3) & ~3
    pair = bytes(MAGENTA[::-1]) + bytes(GREEN[::-1])
    even = (pair * (n // 2 + 1))[:n * 3] + b"\0" * (stride - n * 3)
    odd = (pair[3:] + pair[:3]) * (n // 2 + 1)
    odd = odd[:n * 3] + b"\0" * (stride - n * 3)
    data = b"".join(even if y % 2 == 0 else odd for y in range(n))
    return (b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, n, n, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)


def png(w, h):
    """A plain green PNG of any size: tiny on disk, huge once decoded."""
    z = zlib.compressobj(9)
    row = b"\0" + bytes(GREEN) * w
    idat = b"".join(z.compress(row) for _ in range(h)) + z.flush()

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def holes(x, y):
    """300 x 300: a see-through square at 20..59, a fine checkerboard at 100..279."""
    if 20 <= x < 60 and 20 <= y < 60:
        return MAGENTA
    if 100 <= x < 280 and 100 <= y < 280:
        return MAGENTA if (x + y) % 2 else YELLOW
    return GREEN


def skin_cases():
    whole = bmp(300, 300, holes)
    header_only = whole[:54]
    header_only = header_only[:18] + struct.pack("<ii", 30000, 30000) + header_only[26:]
    return [
        # name, picture, the skin is shown
        ("checkerboard 2100", checkerboard(2100), False),
        ("checkerboard 2000", checkerboard(2000), False),
        ("huge", png(20000, 20000), False),
        ("header of a huge picture", header_only, False),
        ("cut short", whole[:len(whole) // 2], False),
        ("not a picture", b"BM this is not a picture at all\n" * 40, False),
        ("holes", whole, True),
    ]


# ---- the display from outside

def screenshot(session, name):
    path = os.path.join(session.tmp, name + ".ppm")
    run("import", "-window", "root", "-depth", "8", "ppm:" + path, env=session.env)
    data = open(path, "rb").read()
    # P6, width, height, maxval, one blank, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    session.shot(name)
    return lambda x, y: tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3])


def client_origin(session, win):
    out = run("xwininfo", "-id", win, env=session.env).stdout
    x = int(out.split("Absolute upper-left X:")[1].split()[0])
    y = int(out.split("Absolute upper-left Y:")[1].split()[0])
    return x, y


def place(exe, folder, store):
    os.makedirs(folder)
    shutil.copy(exe, os.path.join(folder, "kobarin"))
    with open(os.path.join(folder, "kobarin.ini"), "wb") as f:
        f.write(store)
    return os.path.join(folder, "kobarin")


def stored(folder, key):
    text = open(os.path.join(folder, "kobarin.ini"), "rb").read().decode("utf-8", "replace")
    for line in text.splitlines():
        if line.lower().startswith(key.lower() + "="):
            return line.split("=", 1)[1]
    return None


# ---- skins

def skins(exe, session):
    for name, picture, shown in skin_cases():
        case = os.path.join(session.tmp, name.replace(" ", "-"))
        skin = os.path.join(case, "skin")
        os.makedirs(skin)
        with open(os.path.join(skin, "default.bmp"), "wb") as f:
            f.write(picture)
        with open(os.path.join(skin, "skin.ini"), "w") as f:
            f.write("[Graphics]\nTransparentColor=clFuchsia\n[Buttons]\nDK_Close=0,0,10,10\n")
        folder = os.path.join(case, "app")
        app = place(exe, folder, b"[Option]\r\nDentakuStyle=4\r\nNoTitleBar=1\r\n"
                    b"SkinDirectory=" + skin.encode() + b"\r\n")
        env = {"HOME": os.path.join(case, "home")}
        for attempt in ("first start", "next start"):
            proc, win = session.start(app, env)
            assert proc.poll() is None, f"{name}, {attempt}: ended: {session.log(proc)}"
            style = stored(folder, "DentakuStyle")
            size = run("xdotool", "getwindowgeometry", win, env=session.env).stdout
            if shown:
                assert style == "4", f"{name}: the skin style was given up: {session.log(proc)}"
                assert "300x300" in size, f"{name}: {size}"
                ox, oy = client_origin(session, win)
                # Under load the first frame may come late: wait for the picture itself.
                def painted():
                    shot = screenshot(session, f"skin-{name}-{attempt}")
                    return shot if shot(ox + 5, oy + 150) == GREEN else None
                pixel = wait_for(painted, what=f"{name}: the picture shown")
                # The shape holds exactly: the root shows through every see-through pixel.
                for x, y in [(25, 25), (58, 58), (101, 100), (150, 151), (278, 279)]:
                    assert pixel(ox + x, oy + y) != MAGENTA, f"{name}: {x},{y} shows"
                assert pixel(ox + 5, oy + 150) == GREEN, f"{name}: the picture is not shown"
                assert pixel(ox + 100, oy + 100) == YELLOW, f"{name}: the fine shape is lost"
            else:
                assert style == "2", f"{name}, {attempt}: style {style} on disk while it runs"
                assert "300x300" not in size and "2100x2100" not in size, f"{name}: {size}"
                screenshot(session, f"skin-{name}-{attempt}")
            close_window(session.display, win)
            session.ended(proc, f"{name}, {attempt}")
        print(f"skin {name}: ok", flush=True)


# ---- the single-instance socket

def connect(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(10)  # a queue that is never taken from blocks a connect
    s.connect(path)
    s.settimeout(None)
    return s


def answer(s, timeout=15):
    """What the instance sends back before it closes the connection."""
    s.settimeout(timeout)
    got = b""
    try:
        while True:
            chunk = s.recv(64)
            if not chunk:
                return got
            got += chunk
    except socket.timeout:
        return got + b"<timeout>"
    except OSError:
        return got


def open_fds(proc):
    return len(os.listdir(f"/proc/{proc.pid}/fd"))


def single_instance(exe, session):
    store = b"[Option]\r\nDeterrenceDoubleAP=1\r\n"
    # Two starts at the same moment, a few times: one window, the other start hands over.
    for r in range(3):
        case = os.path.join(session.tmp, f"twice-{r}")
        app = place(exe, os.path.join(case, "app"), store)
        env = dict(session.env, HOME=os.path.join(case, "home"),
                   XDG_RUNTIME_DIR=os.path.join(case, "run"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        procs = [subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL) for _ in range(2)]
        session.procs.extend(procs)
        wait_for(lambda: any(session.windows(p) for p in procs), what="a window")
        ended = wait_for(lambda: [p for p in procs if p.poll() is not None], what="a start ends")
        assert len(ended) == 1 and ended[0].returncode == 0, [p.poll() for p in procs]
        runner = next(p for p in procs if p.poll() is None)
        assert len(session.windows(runner)) == 1
        close_window(session.display, session.windows(runner)[0])
        session.ended(runner, "two starts")
    print("two starts at once: one window", flush=True)

    case = os.path.join(session.tmp, "clients")
    app = place(exe, os.path.join(case, "app"), store)
    env = {"HOME": os.path.join(case, "home")}
    first, win = session.start(app, env)
    path = os.path.join(session.env["XDG_RUNTIME_DIR"], "kobarin", "instance")
    assert oct(os.stat(path).st_mode & 0o777) == "0o600"
    time.sleep(0.5)  # the program has settled: what it opens from here on is a leak
    fds = open_fds(first)
    run("xdotool", "windowminimize", "--sync", win, env=session.env)

    idle = [connect(path) for _ in range(50)]
    results = {}

    def client(name, parts, pause):
        s = connect(path)
        try:
            for p in parts:
                s.sendall(p)
                time.sleep(pause)
        except OSError:
            pass  # closed on us: what an endless line deserves
        results[name] = answer(s)
        s.close()

    garbage = [("garbage %d" % i, [os.urandom(40) + b"\n"], 0) for i in range(10)]
    talkers = garbage + [
        ("wrong word", [b"lower\n"], 0),
        ("endless line", [b"r" * 4096] * 32, 0),
        ("split", [b"rai", b"se\n"], 0.3),
        ("byte by byte", [bytes([c]) for c in b"raise\n"], 0.1),
    ]
    threads = [threading.Thread(target=client, args=t) for t in talkers]
    for t in threads:
        t.start()
    # A second start meanwhile hands over and brings the minimised window back.
    second = subprocess.Popen([app], env=dict(session.env, **env), stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    session.procs.append(second)
    assert second.wait(timeout=30) == 0, second.stderr.read()
    assert not session.windows(second)
    for t in threads:
        t.join()
    for name, parts, _ in talkers:
        want = b"1" if b"".join(parts) == b"raise\n" else b""
        assert results[name] == want, f"{name}: answered {results[name]!r}"
    wait_for(lambda: win in session.windows(first), what="the window raised")
    active = run("xdotool", "getactivewindow", env=session.env).stdout.strip()
    assert active == win, f"active window {active}, ours {win}"
    screenshot(session, "socket-raised")
    assert first.poll() is None
    for s in idle:
        s.close()
    wait_for(lambda: open_fds(first) <= fds, what=lambda: f"{open_fds(first)} descriptors, "
             f"{fds} before the clients came")
    # Still serves: one more start hands over.
    third = subprocess.Popen([app], env=dict(session.env, **env), stdout=subprocess.DEVNULL)
    session.procs.append(third)
    assert third.wait(timeout=30) == 0
    close_window(session.display, win)
    session.ended(first, "clients")
    assert not os.path.exists(path), "the socket was left behind"
    print("hostile clients: answered, raised, nothing left open", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("what", choices=["skins", "socket"])
    ap.add_argument("--shots")
    a = ap.parse_args()
    if not shutil.which("openbox"):
        print("openbox is not installed")
        return 77
    tmp = tempfile.mkdtemp(prefix="kobarin-hostile-")
    session = Session(tmp, a.shots and os.path.abspath(a.shots))
    try:
        start_openbox(session)
        (skins if a.what == "skins" else single_instance)(os.path.abspath(a.exe), session)
        print(f"hostile {a.what}: ok")
        return 0
    finally:
        session.stop()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
