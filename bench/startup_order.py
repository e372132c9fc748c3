#!/usr/bin/env python3
"""startup_order.py -- write src/app/startup-order.ld: the functions the window program runs
while it starts, to be laid out side by side at the head of its code.

The kernel reads a program's code in 64 KiB blocks around each page it touches. Spread over
the whole program, the few hundred functions of the start pull in most of its code; side by
side they fill two or three blocks. The linker script only orders sections (built with
-ffunction-sections): a function missing from it, or a name that no longer exists, costs
memory, never correctness. Run again after larger changes to the start:

    bench/startup_order.py [-b BUILD] [-o FILE]

Each start runs under callgrind on a private Xvfb (English and Japanese, a first start and
a start with settings), until a second after the first frame: what the memory figure of
bench/startup.sh sees. Needs valgrind, Xvfb and binutils' nm.
"""
import argparse
import bisect
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def free_display():
    for n in range(120, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("no free X display number")


def symbols(exe):
    """(start, size, name) of every function, sorted by address."""
    out = subprocess.run(["nm", "-S", "--defined-only", exe], check=True, text=True,
                         capture_output=True).stdout
    syms = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            syms.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
    syms.sort()
    return syms


def run_once(exe, display, lang, home, keep_settings, work):
    """Runs one start under callgrind; returns the instruction addresses run in exe."""
    out = os.path.join(work, f"cg.{lang}.{int(keep_settings)}.out")
    ready = os.path.join(work, "ready.sock")
    if os.path.exists(ready):
        os.unlink(ready)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(ready)
    listener.listen(1)
    listener.settimeout(300)
    env = dict(os.environ, DISPLAY=f":{display}", LANG=lang, LC_ALL=lang, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"),
               DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent",
               KOBARIN_READY_SOCKET=ready)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    os.makedirs(os.path.join(home, "run"), mode=0o700, exist_ok=True)
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--dump-instr=yes",
                             "--compress-strings=no", "--compress-pos=no",
                             f"--callgrind-out-file={out}", exe],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = None
    try:
        conn, _ = listener.accept()
        conn.close()
        time.sleep(1.0)
        # Where the program lies in the process: callgrind gives addresses of an object
        # it could not name (a code layout its reader does not take) as they are in memory.
        with open(f"/proc/{proc.pid}/maps") as maps:
            for line in maps:
                fields = line.split()
                if len(fields) >= 6 and fields[5] == exe and int(fields[2], 16) == 0:
                    base = int(fields[0].split("-")[0], 16)
                    break
    except socket.timeout:
        print(f"{lang}: no first frame within 300 s", file=sys.stderr)
    finally:
        listener.close()
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=120)
    addrs = []
    current = None
    with open(out) as f:
        for line in f:
            if line.startswith("ob="):
                current = line[3:].strip()
            elif line.startswith("0x") and current:
                a = int(line.split(None, 1)[0], 16)
                if os.path.realpath(current) == exe:
                    addrs.append(a)
                elif current == "???" and base is not None and a >= base:
                    addrs.append(a - base)
    return addrs


def section_of(name):
    if name.endswith(".cold"):
        return ".text.unlikely." + name[:-5]
    if name.startswith("_GLOBAL__sub_I_") or name == "main":
        return ".text.startup." + name
    return ".text." + name


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-b", "--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("-o", "--output", default=os.path.join(ROOT, "src/app/startup-order.ld"))
    args = ap.parse_args()
    exe = os.path.realpath(os.path.join(args.build, "src/app/kobarin"))
    syms = symbols(exe)
    starts = [s[0] for s in syms]
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="kobarin-order-")
    portable = os.path.join(os.path.dirname(exe), "kobarin.ini")
    if os.path.exists(portable):
        sys.exit(f"{portable} exists: the runs would change it")
    order, seen = [], set()
    try:
        time.sleep(1.0)
        for lang in ("en_US.UTF-8", "ja_JP.UTF-8"):
            home = os.path.join(work, "home-" + lang)
            for keep in (False, True):  # a first start, then one with its settings
                for a in run_once(exe, display, lang, home, keep, work):
                    i = bisect.bisect_right(starts, a) - 1
                    if i >= 0 and a < syms[i][0] + syms[i][1] and syms[i][2] not in seen:
                        seen.add(syms[i][2])
                        order.append(syms[i][2])
            if os.path.exists(portable):
                os.unlink(portable)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
        if os.path.exists(portable):
            os.unlink(portable)
    size = sum(s[1] for s in syms if s[2] in seen)
    with open(args.output, "w") as f:
        f.write("/* Written by bench/startup_order.py: the functions the window program runs while\n"
                "   it starts, side by side at the head of its code (the kernel reads code in\n"
                f"   blocks around each page touched). {len(order)} functions, {size} bytes. */\n")
        f.write("SECTIONS\n{\n  .text.start :\n  {\n")
        for name in order:
            if name != "_start":
                f.write(f"    *({section_of(name)})\n")
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print(f"{args.output}: {len(order)} functions, {size} bytes")


if __name__ == "__main__":
    main()
