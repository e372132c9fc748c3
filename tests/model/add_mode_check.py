#!/usr/bin/env python3
"""Outside check of the add mode against a small model of its own.

The model keys amounts into a business calculator with the add mode on: amounts keyed
without a point and added or subtracted are hundredths, factors and divisors stay as
keyed, results are rounded half to even to two decimals. It compares the value,
the memory and the display of the last result with kobarin-calc --add-mode --json,
on random key sequences.

    python3 tests/model/add_mode_check.py BINARY [--seed N] [--count M]

Exit status 0 when both agree, 1 on a mismatch.
"""

import argparse
import json
import random
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 60
OPS = ("+", "-", "*", "/")
CENT = Decimal("0.01")


class DivideByZero(Exception):
    pass


def significant(v, digits=18):
    if v == 0:
        return Decimal(0)
    return v.quantize(Decimal(1).scaleb(v.adjusted() - digits + 1), rounding=ROUND_HALF_EVEN)


def operate(op, x, y):
    if op == "+":
        return x + y
    if op == "-":
        return x - y
    if op == "*":
        return x * y
    if y == 0:
        raise DivideByZero()
    q = x / y
    # Rounded once: to 18 decimals or 18 digits, whichever is coarser.
    coarse = max(Decimal(1).scaleb(-18), Decimal(1).scaleb(q.adjusted() - 17) if q else 0)
    return q.quantize(coarse, rounding=ROUND_HALF_EVEN)


class Model:
    def __init__(self):
        self.x = Decimal(0)        # left operand, and the result
        self.y = Decimal(0)        # right operand, and the constant of repeated "="
        self.op = None
        self.second = False        # the display is the right operand
        self.entry = None          # the digits being keyed
        self.shown = Decimal(0)
        self.memory = Decimal(0)
        self.last = None           # the key before
        self.result = False        # the display holds a rounded result

    def store(self):
        if self.second:
            self.y = self.shown
        else:
            self.x = self.shown

    def hundredths(self):
        if self.entry is not None and "." not in self.entry:
            self.shown = Decimal(self.entry) / 100
            self.store()

    def equal(self):
        if self.op == "*" and self.second:
            self.x, self.y = self.y, self.x
        self.second = False
        if self.last in ("+", "-"):
            self.x = Decimal(0)
        elif self.last == "/":
            self.x = Decimal(1)
        if self.op is None:
            return
        self.shown = operate(self.op, self.x, self.y).quantize(CENT, rounding=ROUND_HALF_EVEN)
        self.result = True

    def key(self, k):
        adds = self.op in ("+", "-")
        if k.isdigit() or k == ".":
            if self.entry is None:
                self.entry = ""
            self.entry += k
            text = self.entry if self.entry != "." else "0."
            self.shown = Decimal(text + ("0" if text.endswith(".") else ""))
            self.result = False
        else:
            if k in ("+", "-", "M+", "M-"):
                if not self.second or self.last == "=" or adds:
                    self.hundredths()
            elif k == "=" and adds:
                self.hundredths()
            self.entry = None
            if k in OPS:
                if self.last not in OPS:
                    if self.last == "=":
                        self.second = False
                    if not self.second:
                        self.second = True
                    else:
                        self.x = operate(self.op, self.x, self.y)
                        self.shown = self.x
                        self.result = False
                self.op = k
            elif k == "=":
                self.equal()
            elif k in ("M+", "M-"):
                if self.second:
                    self.equal()
                self.memory += self.shown if k == "M+" else -self.shown
            elif k == "MRC":
                if self.last == "MRC":
                    self.memory = Decimal(0)
                else:
                    self.shown = self.memory
                    self.result = True
        self.store()
        self.last = k


def grouped(v):
    """A result as the display shows it: groups of three, at least two decimals."""
    sign = "-" if v < 0 else ""
    whole, _, frac = f"{abs(v):f}".partition(".")
    frac = frac.rstrip("0")
    frac += "0" * max(0, 2 - len(frac))
    return f"{sign}{int(whole):,}.{frac}"


def amount(rng):
    digits = str(rng.randint(0, 99999))
    if rng.random() < 0.2:
        at = rng.randint(0, len(digits))
        digits = digits[:at] + "." + digits[at:]
    return list(digits)


def sequence(rng):
    keys = amount(rng)
    for _ in range(rng.randint(1, 5)):
        r = rng.random()
        if r < 0.65:
            keys.append(rng.choice(("+", "+", "-", "*", "/")))
            keys += amount(rng)
        elif r < 0.8:
            keys.append(rng.choice(("M+", "M-")))
            if rng.random() < 0.5:
                keys.append("MRC")
            keys += amount(rng)
        else:
            keys.append("=")
            if rng.random() < 0.5:
                keys += amount(rng)
    keys.append("=")
    if rng.random() < 0.3:
        keys.append("=")
    return keys


NAMES = {"+": "Add", "-": "Subtract", "*": "Multiply", "/": "Divide", "=": "=",
         ".": ".", "M+": "M+", "M-": "M-", "MRC": "MRC"}


def check(binary, keys):
    model = Model()
    error = False
    try:
        for k in keys:
            model.key(k)
    except DivideByZero:
        error = True
    if not error and any(abs(v) >= Decimal("1e12") or (v and abs(v) < Decimal("1e-6"))
                         for v in (model.shown, model.memory, model.x, model.y)):
        return None   # beyond what this check speaks for
    args = [binary, "--add-mode", "--json"] + [NAMES.get(k, k) for k in keys]
    got = json.loads(subprocess.run(args, capture_output=True, text=True).stdout)
    if error:
        return None if got["display"] == "Error." else f"expected Error., got {got['display']}"
    problems = []
    if Decimal(got["value"]) != significant(model.shown):
        problems.append(f"value {got['value']} != {model.shown}")
    if Decimal(got["memory"]) != significant(model.memory):
        problems.append(f"memory {got['memory']} != {model.memory}")
    if model.result and got["display"] != grouped(model.shown):
        problems.append(f"display {got['display']} != {grouped(model.shown)}")
    return "; ".join(problems) or None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("--seed", type=int, default=22)
    p.add_argument("--count", type=int, default=600)
    a = p.parse_args()
    rng = random.Random(a.seed)
    failed = 0
    fixed = [list("12345") + ["+"] + list("678") + ["="],
             list("2") + ["*"] + list("3") + ["+"] + list("150") + ["="],
             list("1.5") + ["+"] + list("250") + ["M+", "="]]
    for keys in fixed + [sequence(rng) for _ in range(a.count)]:
        problem = check(a.binary, keys)
        if problem:
            failed += 1
            print(" ".join(keys), "->", problem)
            if failed > 20:
                break
    print(f"{len(fixed) + a.count - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
