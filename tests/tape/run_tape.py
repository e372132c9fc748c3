#!/usr/bin/env python3
"""The calculation tape under a private Xvfb with openbox.

  run_tape.py qtest TEST_BINARY
      Runs the tape window's Qt Test on that display, under the window manager.
  run_tape.py user KOBARIN --calc KOBARIN_CALC [--shots DIR]
      As a user: a column of 20 figures keyed with one wrong entry; reviewed back to that
      entry on the display, corrected, and the total is the true sum. The column keyed again
      under a re-check with another figure wrong: the tape window marks that step. The tape
      copied from the window is what kobarin-calc --tape prints for the same keys, and a
      print to PDF through the print dialog holds the date and the lines.
"""
import argparse
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "robust"))
from run_robust import Session, copy_program, run, wait_for  # noqa: E402
from run_hostile import start_openbox  # noqa: E402

TRUE = [1234, 567, 89, 4321, 250, 9999, 3141, 5678, 42, 700,
        1001, 86, 2718, 333, 4000, 15, 808, 1200, 64, 9090]
FIRST_WRONG = 8      # keyed 8765 instead of 5678
SECOND_WRONG = 13    # keyed 2781 instead of 2718 in the re-check


def keys_of(figures):
    """xdotool keys of a column: each figure, + between, = at the end."""
    out = []
    for i, f in enumerate(figures):
        out += list(str(f))
        out.append("Return" if i == len(figures) - 1 else "KP_Add")
    return out


def cli_words(figures):
    out = []
    for i, f in enumerate(figures):
        out += [str(f), "=" if i == len(figures) - 1 else "+"]
    return out


def qtest(binary, session):
    r = subprocess.run([binary], env=dict(session.env, HOME=session.tmp), capture_output=True,
                       text=True, timeout=180)
    sys.stdout.write(r.stdout[-4000:])
    sys.stderr.write(r.stderr[-4000:])
    return r.returncode


def user(exe, calc, session):
    appdir = os.path.join(session.tmp, "app")
    home = os.path.join(session.tmp, "home")
    os.makedirs(home)
    copy_program(exe, appdir)
    env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    log = open(os.path.join(session.tmp, "kobarin.txt"), "w+")
    proc = subprocess.Popen([os.path.join(appdir, "kobarin")], env=env, cwd=home,
                            stdout=subprocess.DEVNULL, stderr=log)
    session.procs.append(proc)
    main = wait_for(lambda: (session.windows(proc) or [None])[-1], what="the window")
    run("xdotool", "windowactivate", "--sync", main, env=env)

    def key(*names):
        run("xdotool", "key", "--delay", "30", *names, env=env)

    def clipboard():
        return run("xclip", "-o", "-selection", "clipboard", env=env).stdout

    def copied_value(expected):
        key("ctrl+c")
        return wait_for(lambda: clipboard() == expected, what=lambda: f"{expected}, not {clipboard()}")

    first = list(TRUE)
    first[FIRST_WRONG - 1] = 8765
    key(*keys_of(first))
    copied_value(str(sum(first)))

    # Back through the tape to the wrong figure: the result is step 21, the figure step 8.
    key(*["shift+Prior"] * (21 - FIRST_WRONG + 1))
    session.shot("review")
    key(*list(str(TRUE[FIRST_WRONG - 1])), "Return")
    copied_value(str(sum(TRUE)))
    session.shot("corrected")

    # The re-check: the same column again, one figure keyed otherwise.
    second = list(TRUE)
    second[SECOND_WRONG - 1] = 2781
    key("shift+F8", *keys_of(second))
    copied_value(str(sum(second)))
    session.shot("checked")

    key("ctrl+t")
    tape = wait_for(lambda: [w for w in session.windows(proc) if w != main], what="the tape window")[-1]
    run("xdotool", "windowactivate", "--sync", tape, env=env)
    key("ctrl+c")
    text = wait_for(lambda: clipboard() if "\u2260" in clipboard() else None,
                    what="the tape on the clipboard")
    lines = text.rstrip("\n").split("\n")
    marked = [l.split()[0] for l in lines if "\u2260" in l]
    assert marked == [str(SECOND_WRONG)], (marked, text)
    expected = subprocess.run(
        [calc, "--tape", *cli_words(first), f"--correct={FIRST_WRONG}:{TRUE[FIRST_WRONG - 1]}",
         "TapeCheck", *cli_words(second)], capture_output=True, text=True).stdout
    assert text == "\n".join(expected.rstrip("\n").split("\n")[:-1]) + "\n", (text, expected)
    session.shot("tape")

    # Print through the print dialog: its PDF printer writes into the home folder.
    before = datetime.datetime.now().replace(microsecond=0)
    key("ctrl+p")
    dialog = wait_for(lambda: [w for w in session.windows(proc) if w not in (main, tape)],
                      what="the print dialog")[-1]
    session.shot("print-dialog")
    run("xdotool", "windowactivate", "--sync", dialog, env=env)
    key("Return")
    pdf = wait_for(lambda: glob.glob(os.path.join(home, "**", "*.pdf"), recursive=True),
                   what="the printed PDF")[0]
    wait_for(lambda: os.path.getsize(pdf) > 0 and
             run("pdftotext", "-layout", pdf, "-").returncode == 0, what="a whole PDF")
    printed = run("pdftotext", "-layout", pdf, "-").stdout
    stamp = [l for l in printed.splitlines() if "計算テープ" in l]
    assert stamp, printed
    when = datetime.datetime.strptime(stamp[0].split("計算テープ")[1].strip(), "%Y-%m-%d %H:%M:%S")
    assert before <= when <= datetime.datetime.now() + datetime.timedelta(seconds=1), (when, before)
    total = f"{sum(second):,}."
    assert any(l.split()[:3] == ["21", total, "*"] for l in printed.splitlines()), printed
    assert any(str(SECOND_WRONG) == l.split()[0] and "\u2260" in l
               for l in printed.splitlines() if l.split()), printed
    if session.shots:
        subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", pdf,
                        os.path.join(session.shots, "printed")], check=False)
    key("Escape")
    run("xdotool", "windowactivate", "--sync", main, env=env)
    key("alt+F4")
    assert proc.wait(timeout=20) == 0
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["qtest", "user"])
    ap.add_argument("exe")
    ap.add_argument("--calc")
    ap.add_argument("--shots")
    a = ap.parse_args()
    for tool in ("openbox", "Xvfb", "xdotool", "xclip", "pdftotext"):
        if not shutil.which(tool):
            print(f"{tool} is not installed")
            return 77
    tmp = tempfile.mkdtemp(prefix="kobarin-tape-")
    session = Session(tmp, a.shots and os.path.abspath(a.shots))
    try:
        start_openbox(session)
        if a.what == "qtest":
            return qtest(os.path.abspath(a.exe), session)
        status = user(os.path.abspath(a.exe), os.path.abspath(a.calc), session)
        print("tape user column: ok")
        return status
    finally:
        session.stop()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
