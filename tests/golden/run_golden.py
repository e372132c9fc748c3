#!/usr/bin/env python3
"""Runs kobarin-calc over a golden file.

A golden file holds cases of two lines: the command-line arguments (split like a
shell would) and the expected output. Lines starting with '#' and blank lines
between cases are ignored. An expected line "exit N: TEXT" expects that exit
status and TEXT inside the error message. Several lines of output are joined
with " | " in the expected line. Arguments after "<<<" are the lines of standard
input. Otherwise the exit status must be 1 when the output shows an error on the
display ("Error.", "Syntax Error.") and 0 when it does not.
"""
import json
import shlex
import subprocess
import sys


def cases(path):
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8")]
    pending = None
    for number, line in enumerate(lines, 1):
        if pending is None:
            if not line.strip() or line.startswith("#"):
                continue
            pending = (number, line)
        else:
            yield pending[0], pending[1], line
            pending = None
    if pending is not None:
        sys.exit(f"{path}:{pending[0]}: case without an expected line")


ERRORS = ("Error.", "Syntax Error.")


def shows_error(line):
    if line.startswith("{"):
        return json.loads(line).get("display") in ERRORS
    return line in ERRORS


def main():
    binary, path = sys.argv[1], sys.argv[2]
    failures = 0
    total = 0
    for number, args, expected in cases(path):
        total += 1
        words = shlex.split(args)
        stdin = None
        if "<<<" in words:
            at = words.index("<<<")
            stdin = "".join(line + "\n" for line in words[at + 1:])
            words = words[:at]
        proc = subprocess.run([binary] + words, capture_output=True, text=True, input=stdin)
        if expected.startswith("exit "):
            status, _, text = expected[5:].partition(":")
            ok = proc.returncode == int(status) and text.strip() in proc.stderr
            got = f"exit {proc.returncode}: {proc.stderr.strip()}"
        else:
            lines = proc.stdout.rstrip("\n").split("\n")
            got = " | ".join(lines)
            status = 1 if any(shows_error(l) for l in expected.split(" | ")) else 0
            ok = proc.returncode == status and got == expected
            if proc.returncode != status:
                got += f" (exit {proc.returncode}, expected {status})"
        if not ok:
            failures += 1
            print(f"{path}:{number}: {args}\n  expected: {expected}\n  got:      {got}")
    print(f"{total - failures}/{total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
