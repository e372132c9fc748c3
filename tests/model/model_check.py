#!/usr/bin/env python3
"""Outside check of the calculator engine against an independent model.

The model below re-derives the business (common), infix and formula input methods
with exact decimal arithmetic and compares display, memory and grand total with
what kobarin-calc --json reports for the same keys.

    python3 tests/model/model_check.py BINARY [--seed N] [--count M] [--mode MODE]
    python3 tests/model/model_check.py BINARY --fixed      # short fixed list, for ctest

Exit status 0 when engine and model agree, 1 on any mismatch, 2 on usage errors.
"""

import argparse
import json
import random
import subprocess
import sys
import time
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP, getcontext

getcontext().prec = 80

PREC = 15            # digits that entry accepts and the display shows
KEEP = 18            # significant digits the engine keeps in a value
SMALL = Decimal("1e-14")   # magnitudes below 10^(1-PREC) become 0
TAX1 = Decimal("0.08")

ZERO = Decimal(0)


class Fault(Exception):
    """An arithmetic fault that the host turns into an error text."""

    def __init__(self, text="Error."):
        super().__init__(text)
        self.text = text


class NaNShown(Exception):
    """A NaN reached the display: the key is abandoned."""


# ----------------------------------------------------------------------------
# Number helpers

def sig_round(v, digits=KEEP, rounding=ROUND_HALF_EVEN):
    if v == 0:
        return ZERO
    q = Decimal(1).scaleb(v.adjusted() - digits + 1)
    r = v.quantize(q, rounding=rounding)
    if r.adjusted() != v.adjusted() and r != 0:      # 9.99.. rounded up a decade
        q = Decimal(1).scaleb(r.adjusted() - digits + 1)
        r = v.quantize(q, rounding=rounding)
    return r


def decimals(v):
    """Digits after the separator in the shortest text of v (general 18)."""
    v = v.normalize()
    e = v.as_tuple().exponent
    return max(0, -e)


def general_is_exp(v, digits=KEEP):
    if v == 0:
        return False
    a = abs(v)
    return a < Decimal("0.00001") or sig_round(a, digits).adjusted() >= digits


def num_text(v):
    """Plain text of a decimal without exponent and trailing zeros."""
    v = v.normalize()
    if v == 0:
        return "0"
    s = format(v, "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def general(v, digits):
    """General number format to p digits, with '.' as separator; exponent text like 1.5E20."""
    if v == 0:
        return "0"
    r = sig_round(v, digits, ROUND_HALF_UP)
    if general_is_exp(v, digits):
        sign = "-" if r < 0 else ""
        t = r.copy_abs().as_tuple()
        ds = "".join(map(str, t.digits)).rstrip("0") or "0"
        exp = r.copy_abs().adjusted()
        mant = ds[0] + ("." + ds[1:] if len(ds) > 1 else "")
        return "%s%sE%s%d" % (sign, mant, "-" if exp < 0 else "+", abs(exp))
    return num_text(r)


class Arith:
    """Decimal-exact arithmetic as the engine does it, noting where the
    engine's 80-bit binary steps may differ from exact decimals."""

    def __init__(self):
        self.inexact = False
        self.scale = Decimal(1)

    def see(self, *vals):
        for v in vals:
            if v is not None and abs(v) > self.scale:
                self.scale = abs(v)

    def keep(self, exact):
        """A plain binary result written with 18 significant digits."""
        r = sig_round(exact)
        if r != exact:
            self.inexact = True
        self.see(r)
        return r

    def dcalc(self, op, x, y):
        self.see(x, y)
        if op == "/" and y == 0:
            raise Fault()
        if op == "+":
            exact = x + y
        elif op == "-":
            exact = x - y
        elif op == "*":
            exact = x * y
        else:
            exact = x / y
        if general_is_exp(x) or general_is_exp(y):
            return self.keep(exact)
        e, f = decimals(x), decimals(y)
        h = {"+": max(e, f), "-": max(e, f), "*": min(e + f, 18), "/": 18}[op]
        r = exact.quantize(Decimal(1).scaleb(-h), rounding=ROUND_HALF_EVEN)
        r18 = sig_round(r)
        if r18 != exact:
            self.inexact = True
        self.see(r18)
        return r18

    def div(self, x, y):
        """Plain extended division."""
        if y == 0:
            raise Fault()
        return self.keep(x / y)

    def mul(self, x, y):
        return self.keep(x * y)


def canonical(v):
    """The value after SetValueExt: at most 18 significant digits and 18 decimals."""
    if abs(v) < SMALL:
        return ZERO
    q = max(v.adjusted() - KEEP + 1, -18)
    r = v.quantize(Decimal(1).scaleb(q), rounding=ROUND_HALF_EVEN)
    if r.adjusted() != v.adjusted():
        r = sig_round(r)
    return r


def stored(v):
    """Memory and grand total: 18 significant digits, tiny magnitudes dropped."""
    v = sig_round(v)
    if abs(v) <= SMALL:
        return ZERO
    return v


def group3(digits):
    out = []
    while len(digits) > 3:
        out.insert(0, digits[-3:])
        digits = digits[:-3]
    out.insert(0, digits)
    return ",".join(out)


def display_of_value(v, rounding=ROUND_HALF_UP):
    if abs(v) < SMALL:
        v = ZERO
    if v == 0:
        return "0."
    neg = v < 0
    a = abs(v)
    if a >= Decimal(10) ** PREC:
        r = sig_round(a, PREC, rounding)
        ds = "".join(map(str, r.as_tuple().digits)).rstrip("0") or "0"
        mant = ds[0] + ("." + ds[1:] if len(ds) > 1 else "")
        return ("-" if neg else "") + mant + "E" + str(r.adjusted())
    dec = min(PREC - 1, PREC - 1 - a.adjusted())
    r = a.quantize(Decimal(1).scaleb(-dec), rounding=rounding)
    s = format(r, "f")
    if "." in s:
        ip, fp = s.split(".")
    else:
        ip, fp = s, ""
    fp = fp.rstrip("0")
    txt = group3(ip) + "." + fp
    if r == 0:
        return "0."
    return ("-" if neg else "") + txt


def display_of_text(s):
    """Display of a typed entry text: the typed digits with grouping."""
    neg = s.startswith("-")
    body = s.lstrip("-")
    if "." in body:
        ip, fp = body.split(".")
    else:
        ip, fp = body, ""
    ip = ip or "0"
    return ("-" if neg else "") + group3(ip) + "." + fp


def clean_entry(text, pre=PREC):
    """StrToNumericalStr for texts without an exponent."""
    r = ""
    count = 0
    for ch in text:
        if ch.isdigit():
            if count >= pre:
                break
            if ch == "0" and r == "":
                continue
            r += ch
            count += 1
        elif ch == ".":
            if "." not in r:
                if r == "":
                    r = "0."
                    count += 1
                else:
                    r += "."
    if r == "":
        r = "0"
    if "-" in text and r != "0":
        r = "-" + r
    return r


def text_value(s):
    return Decimal(s if s not in ("", "-") else "0")


# ----------------------------------------------------------------------------
# Key codes used by the models

DIGIT = {str(d): 16 + d for d in range(10)}
CODE = dict(DIGIT)
CODE.update({
    "C": 1, "CE": 2, "CE/C": 3, "=": 4, "+": 5, "-": 6, "*": 7, "/": 8, "MU": 11,
    "00": 26, "000": 27, "(": 29, ")": 30, ".": 33, "%": 34, "M+": 35, "M-": 36,
    "MRC": 37, "MC": 38, "MS": 39, "Back": 48, "+/-": 50, "GT": 51,
    "TaxInc": 96, "TaxDed": 97, "TaxIncTax": 98,
})
OPS = {5: "+", 6: "-", 7: "*", 8: "/", 11: "MU"}
SIGN_CODE = {"+": 5, "-": 6, "*": 7, "/": 8, "MU": 11, None: 0}


def is_operator(code):
    return 5 <= code <= 15 or code == 42


class Base:
    """State shared by the three input methods."""

    def __init__(self, memory=ZERO):
        self.ar = Arith()
        self.memory = memory
        self.gt = ZERO
        self.ans = ZERO
        self.key2 = self.key3 = self.key4 = 0
        self.error = None
        self.value = ZERO
        self.vstr = "0"
        self.shown = "0."          # display text (model's best reading)
        self.shown_set = {"0."}    # every display the engine may show
        self.tisu = False
        self.hienza = ZERO
        self.enza = ZERO
        self.sign = None
        self.pv = "H"
        self.orig = ZERO
        self.paren = 0
        self.stin = []
        self.variable_clear()

    # -- display setters
    def set_value(self, v):
        if v is None:
            self.error = "Error."
            raise NaNShown()
        if abs(v) < SMALL:
            v = ZERO
        v = canonical(v)
        self.ar.see(v)
        self.value = v
        self.vstr = num_text(v) if not general_is_exp(v) else general(v, KEEP)
        if "E" not in self.vstr and "." not in self.vstr and self.vstr != "0":
            self.vstr += "."
        self.shown = display_of_value(v)
        self.shown_set = {self.shown}

    def set_text(self, text):
        s = clean_entry(text)
        self.vstr = s
        self.value = text_value(s)
        if abs(self.value) < SMALL:
            self.value = ZERO
        self.shown = display_of_text(s)
        self.shown_set = {self.shown}
        if self.value == 0 and s.startswith("-"):
            self.shown_set.add(display_of_text(s[1:]))

    def set_memory(self, v):
        self.memory = stored(v)

    def set_gt(self, v):
        self.gt = stored(v)

    def variable_clear(self):
        self.paren = 0
        self.set_value(ZERO)
        self.hienza = ZERO
        self.enza = ZERO
        self.set_gt(ZERO)
        self.sign = None
        self.tisu = False
        self.pv = "H"
        self.stin = [] if isinstance(self, FormulaModel) else [("0", 2)]

    def enter_char(self, c):
        if self.tisu:
            self.vstr = ""
            self.tisu = False
        if self.vstr == "" and c == ".":
            self.set_text("0.")
            return
        cand = self.vstr + c
        if c == "." and "." in self.vstr:
            return                      # refused: a second separator
        self.set_text(cand)

    def back(self):
        if self.tisu:
            return
        self.set_text(self.vstr[:-1])

    def round_result(self, v):
        return v                        # RoundF is on by default

    def complete_result(self):
        self.set_value(self.round_result(self.value))
        self.ans = self.value
        self.set_gt(self.ar.dcalc("+", self.gt, self.value))

    def sign_calc(self, sign, x, y):
        if x is None or y is None:
            if sign in ("+", "-", "*", "/"):
                raise Fault()  # arithmetic on a missing operand is an invalid operation
            return None
        if sign in ("+", "-", "*", "/"):
            return self.ar.dcalc(sign, x, y)
        return None

    def percent_calc(self, sign, x, y):
        if x is None or y is None:
            return None
        a = self.ar
        if sign == "+":
            return a.dcalc("+", x, a.mul(x, a.div(y, Decimal(100))))
        if sign == "-":
            return a.dcalc("-", x, a.mul(x, a.div(y, Decimal(100))))
        if sign == "*":
            return a.dcalc("*", x, a.div(y, Decimal(100)))
        if sign == "/":
            return a.mul(a.div(x, y), Decimal(100))
        if sign == "MU":
            return a.div(x, Decimal(1) - a.div(y, Decimal(100)))
        return None

    # -- one key
    def key(self, name):
        code = CODE[name]
        if self.error is not None and not isinstance(self, FormulaModel):
            if code in (1, 2, 3):
                self.error = None
                self.variable_clear()
            return
        try:
            self.handle(code)
        except NaNShown:
            pass
        self.key4, self.key3, self.key2 = self.key3, self.key2, code

    def put_value(self, v):
        """A value from outside (--value): complete, the next digit starts anew.
        It is stored past the error gate, so it also ends an error state."""
        self.error = None
        self.set_value(v)
        self.tisu = True
        self.after_value()
        self.key4, self.key3, self.key2 = self.key3, self.key2, 0

    def after_value(self):
        pass

    def results(self):
        return {"display": self.shown_set, "memory": self.memory, "gt": self.gt}


# ----------------------------------------------------------------------------
# Common (business) mode

class CommonModel(Base):

    def handle(self, code):
        if code == 1:
            self.variable_clear()
        elif code == 2:
            self.set_text("0")
        elif code == 3:
            if self.key2 == 3 or self.tisu:
                self.variable_clear()
            else:
                self.set_text("0")
        elif code in (4, 34):
            self.completion(code)
        elif is_operator(code):
            if not self.operator(code):
                return
        elif code in DIGIT.values():
            self.enter_char(str(code - 16))
        elif code in (26, 27):
            for _ in range(code - 24):
                self.enter_char("0")
        elif code == 33:
            self.enter_char(".")
        elif code in (29, 30):
            return                       # refused, no register update
        elif 35 <= code <= 39:
            self.memory_key(code)
        elif code == 48:
            self.back()
        elif code == 50:
            if not self.tisu:
                # typing goes on: only the sign of the typed text changes
                t = self.vstr
                self.set_text(t[1:] if t.startswith("-") else "-" + t)
            else:
                self.set_value(-self.value)
                if self.vstr.endswith("."):
                    self.vstr = self.vstr[:-1]
        elif code == 51:
            if self.key2 == 51:
                self.set_gt(ZERO)
            else:
                self.set_value(self.gt)
        elif code in (96, 97, 98):
            self.tax_key(code)
        if code == 51 or 52 <= code <= 99:
            self.tisu = True
        self.after_value()

    def after_value(self):
        if self.pv == "E":
            self.enza = self.value
        else:
            self.hienza = self.value

    def operator(self, code):
        if not is_operator(self.key2):
            if self.key2 == 4:
                self.pv = "H"
            if self.pv == "H":
                self.pv = "E"
                self.tisu = True
            else:
                if self.sign in (None, "MU"):
                    return True          # nothing at all, register update still runs
                h, e = self.hienza, self.enza
                self.hienza = self.sign_calc(self.sign, h, e)
                self.set_value(self.hienza)
                self.tisu = True
        self.sign = OPS[code]
        return True

    def completion(self, code, key2=None):
        key2 = self.key2 if key2 is None else key2
        if code == 34 and key2 == 34:
            return
        if self.sign == "*" and self.pv != "H":
            self.hienza, self.enza = self.enza, self.hienza
        self.pv = "H"
        self.tisu = True
        if key2 in (5, 6):
            self.hienza = ZERO
        elif key2 == 8:
            self.hienza = Decimal(1)
        h, e = self.hienza, self.enza
        if code == 4:
            if self.sign in (None, "MU"):
                return
            self.set_value(self.sign_calc(self.sign, h, e))
        else:
            self.set_value(self.percent_calc(self.sign, h, e))
        self.complete_result()

    def memory_key(self, code):
        k2 = self.key2
        after_operand = 5 <= k2 <= 27 or k2 == 42 or MENDED
        if code != 37 and after_operand and self.pv == "E":
            self.completion(4)
        if code == 35:
            self.set_memory(self.ar.dcalc("+", self.memory, self.value))
        elif code == 36:
            self.set_memory(self.ar.dcalc("-", self.memory, self.value))
        elif code == 37:
            if k2 == 37:
                self.set_memory(ZERO)
            else:
                self.set_value(self.memory)
        elif code == 38:
            self.set_memory(ZERO)
        elif code == 39:
            self.set_memory(self.value)
        self.tisu = True

    def tax_cycle(self, k):
        if k == self.key2 == self.key3 == self.key4:
            self.key2 = self.key3 = self.key4 = 0
        if k == self.key2 and k == self.key3:
            return 241
        if k != self.key2:
            return k
        return {96: 98, 99: 98, 97: 99, 98: 99}[k]

    def tax_key(self, code):
        if not 96 <= self.key2 <= 99:
            self.orig = self.value
        e = self.tax_cycle(code)
        x = self.orig
        a = self.ar
        if e == 96:
            v = a.mul(x, 1 + TAX1)
        elif e == 97:
            v = a.div(x, 1 + TAX1)
        elif e == 98:
            v = a.mul(x, TAX1)
        elif e == 99:
            v = a.keep(x - x / (1 + TAX1))
        else:
            v = x
        if e != 241:
            v = self.round_result(v)
        self.set_value(v)


# ----------------------------------------------------------------------------
# Token evaluation shared by infix and formula modes

PRIORITY = {")": 1, "+": 2, "-": 2, "*": 3, "/": 3, "(": 5}


def reads(text):
    try:
        if text in ("", "-", "+", ".") or text.strip() != text:
            return None
        v = Decimal(text)
        return v if v.is_finite() else None
    except Exception:
        return None


def to_postfix(tokens):
    out, stack = [], []
    for t in tokens:
        t = t.strip()
        if not t:
            continue
        pt = PRIORITY.get(t, 6)
        while stack and stack[-1] != "(" and PRIORITY.get(stack[-1], 6) >= pt:
            top = stack.pop()
            if top not in "()":
                out.append(top)
        if t == ")":
            if not stack:
                raise Fault("Syntax Error.")
            stack.pop()
        else:
            stack.append(t)
    while stack:
        top = stack.pop()
        if top not in ("(", ")"):
            out.append(top)
    return out


def eval_postfix(ar, tokens):
    stack = []
    for t in tokens:
        v = reads(t)
        if v is not None:
            stack.append(v)
            continue
        if len(stack) < 2:
            raise Fault("Syntax Error.")
        p = stack.pop()
        q = stack.pop()
        if t not in ("+", "-", "*", "/"):
            return None
        if t == "/":
            r = ar.div(q, p)
        else:
            r = ar.dcalc(t, q, p)
        stack.append(sig_round(r))
    if not stack:
        return None
    return stack[-1]


def eval_tokens(ar, toks):
    """toks: list of (text, tag). Functions: only "+/-" is modelled."""
    toks = list(toks)
    for i, (t, tag) in enumerate(toks):
        if tag == 3:
            depth = 0
            j = i + 1
            sub = []
            while j < len(toks):
                sub.append(toks[j])
                if toks[j][0] == "(":
                    depth += 1
                elif toks[j][0] == ")":
                    depth -= 1
                j += 1
                if depth == 0:
                    break
            v = eval_tokens(ar, sub)
            v = None if v is None else -v
            txt = "NAN" if v is None else general(v, KEEP)
            toks[i:j] = [(txt, 2)]
            return eval_tokens(ar, toks)
    return eval_postfix(ar, to_postfix([t for t, _ in toks]))


def matching_open(toks, end):
    depth = 0
    for i in range(end, -1, -1):
        if toks[i][0] == ")":
            depth += 1
        elif toks[i][0] == "(":
            depth -= 1
        if depth == 0:
            return i
    return 0


def drop_last_group(toks):
    if toks and toks[-1][0] == ")":
        i = matching_open(toks, len(toks) - 1)
        del toks[i:]
        if toks and toks[-1][1] == 3:
            toks.pop()


def split_last_operation(model, toks):
    ar = model.ar
    if toks[-1][0] != ")":
        model.enza = reads(toks[-1][0])
    else:
        i = matching_open(toks, len(toks) - 1)
        if i == 0:
            model.enza = None
            return
        if MENDED and toks[i - 1][1] == 3:
            i -= 1
        model.enza = eval_tokens(ar, toks[i:])
    copy = list(toks)
    if copy[-1][0] != ")":
        copy.pop()
    else:
        drop_last_group(copy)
    if not copy:
        return
    model.sign = copy[-1][0] if copy[-1][0] in ("+", "-", "*", "/") else None
    copy.pop()
    model.hienza = eval_tokens(ar, copy)


# ----------------------------------------------------------------------------
# Infix mode

class InfixModel(Base):

    def set_text(self, text):
        super().set_text(text)
        if self.stin and self.stin[-1][1] == 2:
            self.stin[-1] = (self.vstr, 2)
        else:
            self.stin.append((self.vstr, 2))

    def last(self):
        return self.stin[-1] if self.stin else (None, None)

    def handle(self, code):
        st = self.stin
        if code == 1:
            self.variable_clear()
        elif code in (2, 3):
            if code == 3 and (self.key2 == 3 or self.tisu):
                self.variable_clear()
            else:
                if self.last()[0] == ")":
                    drop_last_group(st)
                self.tisu = True
                self.set_text("0")
        elif code == 4:
            self.equal()
        elif code == 34:
            self.percent()
        elif is_operator(code):
            self.operator(code)
        elif code in DIGIT.values() or code in (26, 27, 33):
            chars = {26: "00", 27: "000", 33: "."}.get(code, str(code - 16))
            for c in chars:
                if self.last()[0] == ")":
                    drop_last_group(st)
                    self.tisu = True
                self.enter_char(c)
        elif code == 29:
            if self.last()[1] == 2:
                st.pop()
            if st and not (st[-1][1] == 0 or st[-1][0] == "("):
                return
            st.append(("(", 1))
            self.paren += 1
            self.tisu = True
        elif code == 30:
            self.close_paren()
        elif 35 <= code <= 39 or code == 51:
            self.memory_key(code)
        elif code == 48:
            if self.last()[0] != ")":
                self.back()
        elif code == 50:
            if self.tisu or self.last()[0] == ")":
                self.negate_operand()
            else:
                t = self.vstr
                self.set_text(t[1:] if t.startswith("-") else "-" + t)

    def operator(self, code):
        st = self.stin
        t = OPS[code]
        if is_operator(self.key2):
            st.pop()
            st[-1] = (t, 0)
        else:
            if self.last()[0] == "(":
                st.append((self.vstr, 2))
            st.append((t, 0))
        if len(st) > 2 and t not in ("+", "-") and st[-3][0] in ("+", "-"):
            pass
        else:
            self.set_value(eval_tokens(self.ar, st[:-1]))
        st.append((self.vstr, 2))
        self.tisu = True

    def close_paren(self):
        st = self.stin
        if self.last()[0] == "(":
            st.pop()
            self.paren -= 1
            if not st or st[-1][1] == 0:
                st.append((self.vstr, 2))
            return
        if self.paren > 0 and self.last()[1] != 0:
            st.append((")", 1))
            self.paren -= 1
            i = matching_open(st, len(st) - 1)
            self.set_value(eval_tokens(self.ar, st[i:]))

    def eval_last_operand(self):
        st = self.stin
        if st[-1][0] == ")":
            i = matching_open(st, len(st) - 1)
            part = st[i:]
            if i > 0 and st[i - 1][1] == 3:
                part = st[i - 1:]
        else:
            part = st[-1:]
        self.set_value(eval_tokens(self.ar, part))

    def negate_operand(self):
        st = self.stin
        fn = ("+/-", 3)
        if not st:
            st.extend([fn, ("(", 1), ("0", 2), (")", 1)])
            self.tisu = True
        elif st[-1][0] == ")":
            i = matching_open(st, len(st) - 1)
            if i > 0 and st[i - 1][0] == "+/-":
                inner = st[i + 1:-1]
                del st[i - 1]
                if len(inner) == 1 or (inner and inner[0][1] == 3):
                    del st[i - 1]
                    st.pop()
                self.eval_last_operand()
            elif i > 0 and st[i - 1][1] == 3:
                st[i - 1:i - 1] = [fn, ("(", 1)]
                st.append((")", 1))
            else:
                st.insert(i, fn)
        elif st[-1][1] == 2:
            v = st.pop()
            st.extend([fn, ("(", 1), v, (")", 1)])
            self.tisu = True
        elif st[-1][0] == "(":
            st.extend([fn, ("(", 1), (self.vstr, 2), (")", 1)])
            self.tisu = True
        else:
            self.tisu = True
            return
        if st and st[-1][0] == ")":
            self.eval_last_operand()

    def close_all(self):
        st = self.stin
        while self.paren != 0:
            if st and st[-1][0] == "(":
                st.pop()
            else:
                st.append((")", 1))
            self.paren -= 1
        if not st:
            st.append((self.vstr, 2))

    def equal(self):
        st = self.stin
        self.close_all()
        if len(st) == 1:
            if self.sign != "*":
                self.hienza = self.value
            else:
                self.enza = self.value
            if self.sign in (None, "MU"):
                return
            self.set_value(self.sign_calc(self.sign, self.hienza, self.enza))
            self.complete_result()
            self.tisu = True
            self.stin = [(self.vstr, 2)]
            return
        split_last_operation(self, st)
        self.set_value(eval_tokens(self.ar, st))
        self.complete_result()
        self.tisu = True
        self.stin = [(self.vstr, 2)]
        if self.key2 in (6, 8):
            if self.key2 == 6:
                self.set_value(None if self.enza is None else -self.enza)
                self.sign = "-"
            else:
                if self.enza is None:
                    raise Fault()  # 1 / a missing operand is an invalid operation
                self.set_value(self.ar.div(Decimal(1), self.enza))
                self.sign = "/"
            self.stin = [(self.vstr, 2)]

    def percent(self):
        if self.key2 == 34:
            return
        self.close_all()
        st = self.stin
        if len(st) == 1:
            if self.sign != "/":
                self.enza = self.value
            else:
                self.hienza = self.value
        else:
            split_last_operation(self, st)
        if self.hienza is None or self.enza is None:
            # Arithmetic on a missing operand is an invalid operation, never a silent NaN.
            raise Fault()
        self.set_value(self.percent_calc(self.sign, self.hienza, self.enza))
        self.complete_result()
        self.tisu = True
        self.stin = [(self.vstr, 2)]

    def memory_key(self, code):
        k2 = self.key2
        after_entry = 5 <= k2 <= 27 or k2 == 42 or (MENDED and k2 in (33, 113))
        finish = after_entry and len(self.stin) > 1
        if MENDED and any(t[1] == 0 for t in self.stin) and self.stin and (
                self.stin[-1][1] == 2 or self.stin[-1][0] == ")"):
            finish = True  # an operand stands after a pending operator
        if code not in (37, 51) and finish:
            self.equal()
        if code == 35:
            self.set_memory(self.ar.dcalc("+", self.memory, self.value))
        elif code == 36:
            self.set_memory(self.ar.dcalc("-", self.memory, self.value))
        elif code in (37, 51):
            if k2 == code:
                if code == 37:
                    self.set_memory(ZERO)
                else:
                    self.set_gt(ZERO)
            else:
                if self.last()[0] == ")":
                    drop_last_group(self.stin)
                    self.tisu = True
                v = self.memory if code == 37 else self.gt
                self.set_text(general(v, PREC))
        elif code == 38:
            self.set_memory(ZERO)
        elif code == 39:
            self.set_memory(self.value)
        self.tisu = True


# ----------------------------------------------------------------------------
# Formula mode

CLASS = {}
for _n, _c in CODE.items():
    if is_operator(_c) or _c == 34:
        CLASS[_c] = 0
    elif _c in (29, 30):
        CLASS[_c] = 1
    elif 16 <= _c <= 27 or _c == 33:
        CLASS[_c] = 2
    elif 50 <= _c <= 99:
        CLASS[_c] = 3
    else:
        CLASS[_c] = 4


class FormulaModel(Base):

    def formula_text(self):
        return "".join(t for t, _ in self.stin)

    fresh = False       # no token changed since the last evaluation

    def insert(self, text, tag):
        self.fresh = False
        self.stin.append((text, tag))

    done = 0            # "=" or "%" that completed the formula, seen through memory keys

    def value_tokens(self, txt):
        """A value typed into the formula is one operand: in parentheses when it is
        negative or would run on from a number."""
        group = txt.startswith("-") or bool(self.stin and self.stin[-1][1] == 2)
        if group:
            self.insert("(", 1)
        for ch in txt:
            code = {"-": 6, ".": 33}.get(ch, CODE.get(ch))
            if code is not None:
                self.insert(ch, CLASS[code])
        if group:
            self.insert(")", 1)

    def type_value(self, v, first_rules=False):
        """A value inserted by GT, Ans or the last result."""
        self.value_tokens(general(v, KEEP))

    def handle(self, code, inner=False):
        k2 = self.key2
        cls = CLASS.get(code, 4)
        if self.done in (4, 34) and cls in (0, 1, 2, 3):
            self.stin = []
        if self.done == 4 and cls == 0:
            self.type_value(self.ans, first_rules=False)
        if not 35 <= code <= 39:
            self.done = code if code in (4, 34) else 0
        if code == 4 and self.key3 == 4 and CLASS.get(k2) == 3 and k2 != 51:
            self.insert("(", 1)
            self.type_value(self.ans, first_rules=False)
            self.insert(")", 1)
        if cls == 0:
            if code == 11:
                return
            self.insert({34: "%"}.get(code, OPS.get(code)), 0)
        elif cls == 1:
            self.insert("(" if code == 29 else ")", 1)
            self.paren += 1 if code == 29 else -1
        elif cls == 2:
            if code in (26, 27):
                for _ in range(code - 24):
                    self.insert("0", 2)
            else:
                self.insert("." if code == 33 else str(code - 16), 2)
        elif cls == 3 and code != 51:
            self.insert("+/-", 3)
        if inner:
            return
        if code in (1, 2, 3):
            self.variable_clear()
            self.fresh = False
        elif code == 4:
            self.evaluate()
        elif 35 <= code <= 39:
            if code in (35, 36, 39) and k2 != 4 and not (MENDED and self.fresh):
                had = bool(self.stin)
                self.evaluate()
                if had:
                    self.done = 4  # completed as by "="
            if code == 35:
                self.set_memory(self.ar.dcalc("+", self.memory, self.value))
            elif code == 36:
                self.set_memory(self.ar.dcalc("-", self.memory, self.value))
            elif code == 37:
                if k2 == 37:
                    self.set_memory(ZERO)
                else:
                    self.inp_value(self.memory)
            elif code == 38:
                self.set_memory(ZERO)
            elif code == 39:
                self.set_memory(self.value)
            self.tisu = True
        elif code == 48:
            if self.stin:
                self.fresh = False
                t = self.stin.pop()[0]
                if t == "(":
                    self.paren -= 1
                elif t == ")":
                    self.paren += 1
        elif code == 51:
            if k2 == 51:
                self.set_gt(ZERO)
            else:
                self.type_value(self.gt, first_rules=False)

    def inp_value(self, v):
        """A value from outside (MRC): after "=" or "%" a new formula, never "Ans - v"."""
        if self.done in (4, 34):
            self.stin = []
        self.done = 0
        self.value_tokens(clean_entry(general(v, PREC)))
        self.key4, self.key3, self.key2 = self.key3, self.key2, 0

    def evaluate(self):
        st = self.stin
        if not st:
            return
        while self.paren > 0:
            if st[-1][0] == "(":
                st.pop()
            else:
                st.append((")", 1))
            self.paren -= 1
        while self.paren < 0:
            if st and st[0][0] == ")":
                st.pop(0)
            else:
                st.insert(0, ("(", 1))
            self.paren += 1
        lst = []
        i = 0
        if st and st[0][0] == "-":
            lst.append(("0", 2))
        while i < len(st):
            t, tag = st[i]
            if tag == 2:
                j = i
                run = ""
                while j < len(st) and st[j][1] == 2:
                    run += st[j][0]
                    j += 1
                if i >= 1 and st[i - 1][0] == "-" and (
                        (i >= 2 and (st[i - 2][1] in (0, 3))) or (i >= 2 and st[i - 2][0] == "(")):
                    lst.pop()
                    run = "-" + run
                lst.append((run, 2))
                i = j
                continue
            if tag in (0, 1, 3):
                lst.append((t, tag))
            i += 1
        k = 1
        while k < len(lst):
            a, b = lst[k - 1], lst[k]
            av = a[1] == 2
            ac = a[0] == ")"
            if (av or ac) and (b[0] == "(" or b[1] == 3 or (ac and b[1] == 2)):
                lst.insert(k, ("*", 0))
                k += 1
            k += 1
        if not lst:
            raise Fault("Syntax Error.")  # parentheses alone: nothing to evaluate
        if self.sign is not None and len(lst) == 1 and lst[0][1] == 2:
            v = reads(lst[0][0])
            if self.sign == "*":
                self.enza = v
            else:
                self.hienza = v
            self.set_value(self.sign_calc(self.sign, self.hienza, self.enza))
            self.stin = [(general(self.hienza, PREC), 2), (self.sign, 0),
                         (general(self.enza, PREC), 2)]
        else:
            work = list(lst)
            v = eval_tokens(self.ar, work)
            self.set_value(v)
            flat = self.flatten(lst)
            split_last_operation(self, flat)
            self.tisu = True
        self.complete_result()
        self.fresh = True

    def flatten(self, lst):
        """L after evaluation: every function application replaced by its value."""
        lst = list(lst)
        i = 0
        while i < len(lst):
            if lst[i][1] == 3:
                depth = 0
                j = i + 1
                while j < len(lst):
                    if lst[j][0] == "(":
                        depth += 1
                    elif lst[j][0] == ")":
                        depth -= 1
                    j += 1
                    if depth == 0:
                        break
                v = eval_tokens(self.ar, lst[i:j])
                lst[i:j] = [(general(v, KEEP), 2)]
            i += 1
        return lst

    def key(self, name):
        code = CODE[name]
        try:
            self.handle(code)
        except NaNShown:
            pass
        self.key4, self.key3, self.key2 = self.key3, self.key2, code

    def results(self):
        r = super().results()
        r["formula"] = self.formula_text()
        return r


# The calculator's deliberate departures from the literal rules: memory keys complete a
# pending calculation whatever key gave its second operand; the infix constant keeps the
# whole last operand, its function included; a formula is not evaluated again by a memory
# key when it has not changed since its last evaluation, and a memory key keeps a formula
# completed; a value typed into a formula is one operand.
MENDED = True

MODELS = {"common": CommonModel, "infix": InfixModel, "formula": FormulaModel}


# ----------------------------------------------------------------------------
# Running a sequence through the model

def run_model(mode, seq, memory=ZERO):
    """Returns (results, seq actually used) — the sequence is cut after a fault."""
    m = MODELS[mode](memory)
    m.memory = stored(memory)
    used = []
    for act in seq:
        used.append(act)
        try:
            if act.startswith("--value="):
                m.put_value(Decimal(act[8:]))
            else:
                m.key(act)
        except Fault as f:
            if mode != "formula":
                m.variable_clear()
            m.error = f.text
            break
        if mode == "formula" and m.error is not None:
            break
    res = m.results()
    if m.error is not None:
        res["display"] = {m.error}
    res["inexact"] = m.ar.inexact
    res["scale"] = m.ar.scale
    res["model"] = m
    return res, used


def acceptable_displays(res):
    """Displays the engine may show: the model's, and where 80-bit steps blur the
    last kept digit, those of the neighbouring values."""
    shown = set(res["display"])
    m = res["model"]
    if m.error is None and res["inexact"] and not m.shown.endswith(("Error.",)):
        tol = res["scale"] * Decimal("2e-16")
        if m.shown == display_of_value(m.value):
            for v in (m.value - tol, m.value + tol):
                shown.add(display_of_value(canonical(v)))
            shown.add(display_of_value(m.value, ROUND_HALF_EVEN))
    return shown


def close(a, b, res):
    if a == b:
        return True
    if not res["inexact"]:
        return False
    return abs(a - b) <= res["scale"] * Decimal("2e-16")


def run_engine(binary, mode, seq, memory):
    args = [binary, "--json", "--mode=" + mode]
    if memory != 0:
        args.append("--memory=" + num_text(memory))
    args += seq
    for attempt in range(20):
        try:
            p = subprocess.run(args, capture_output=True, text=True, timeout=20)
        except OSError:
            time.sleep(3)                 # the binary is being rebuilt
            continue
        if p.returncode in (0, 1) and p.stdout.strip().startswith("{"):
            return json.loads(p.stdout)
        if p.returncode == 2:
            raise SystemExit("usage error from engine for %r: %s" % (seq, p.stderr))
        time.sleep(3)
    raise SystemExit("engine did not run: %s" % " ".join(args))


def compare(binary, mode, seq, memory=ZERO):
    res, used = run_model(mode, seq, memory)
    got = run_engine(binary, mode, used, memory)
    problems = []
    if got["display"] not in acceptable_displays(res):
        problems.append("display")
    for f in ("memory", "gt"):
        try:
            gv = Decimal(got[f])
        except Exception:
            problems.append(f)
            continue
        if not close(gv, res[f], res):
            problems.append(f)
    if mode == "formula" and got.get("formula") != res["formula"]:
        problems.append("formula")
    return problems, res, got, used


# ----------------------------------------------------------------------------
# Sequence generation

def amount(rng):
    """A realistic amount, as key names."""
    kind = rng.random()
    if kind < 0.35:
        s = str(rng.choice([1, 2, 3, 5, 8, 10, 12, 25, 50, 100, 120, 250, 1000, 1980, 3000]))
    elif kind < 0.7:
        s = "%d.%02d" % (rng.randint(0, 9999), rng.randint(0, 99))
    elif kind < 0.85:
        s = "%d.%d" % (rng.randint(0, 99), rng.randint(0, 9))
    else:
        s = str(rng.randint(1, 999999))
    keys = []
    i = 0
    while i < len(s):
        if s.startswith("000", i) and keys and rng.random() < 0.5:
            keys.append("000")
            i += 3
        elif s.startswith("00", i) and keys and rng.random() < 0.5:
            keys.append("00")
            i += 2
        else:
            keys.append(s[i])
            i += 1
    if rng.random() < 0.1:                       # a sign change while typing
        keys.insert(rng.randint(1, len(keys)), "+/-")
    if rng.random() < 0.05:
        keys.append("Back")
    return keys


def gen_common(rng, length):
    seq = []
    while len(seq) < length:
        r = rng.random()
        if r < 0.38:
            seq += amount(rng)
        elif r < 0.62:
            seq.append(rng.choice(["+", "+", "-", "*", "/", "+", "-"]))
        elif r < 0.72:
            seq += ["="] * rng.choice([1, 1, 1, 2, 3])
        elif r < 0.76:
            seq.append("%")
        elif r < 0.85:
            seq.append(rng.choice(["M+", "M-", "MRC", "MRC", "MC", "MS"]))
        elif r < 0.89:
            seq.append("GT")
        elif r < 0.94:
            seq += [rng.choice(["TaxInc", "TaxDed", "TaxIncTax"])] * rng.choice([1, 1, 2, 3, 4])
        elif r < 0.96:
            seq.append("MU")
        elif r < 0.985:
            seq.append(rng.choice(["CE", "CE/C", "C", "Back", "+/-"]))
        else:
            seq.append("--value=" + rng.choice(["1234.5", "-12", "0.25", "100"]))
    return seq[:length]


def gen_infix(rng, length):
    seq = []
    while len(seq) < length:
        r = rng.random()
        if r < 0.38:
            seq += amount(rng)
        elif r < 0.6:
            seq.append(rng.choice(["+", "-", "*", "/", "+", "*"]))
        elif r < 0.7:
            seq.append("(")
        elif r < 0.78:
            seq.append(")")
        elif r < 0.86:
            seq += ["="] * rng.choice([1, 1, 2])
        elif r < 0.94:
            seq.append(rng.choice(["M+", "M-", "MRC", "MC", "MS", "GT"]))
        elif r < 0.96:
            seq.append("%")
        else:
            seq.append(rng.choice(["+/-", "CE", "Back", "C"]))
    return seq[:length]


def gen_formula(rng, length):
    """Mostly well-formed formulas: operand, operator, operand ..."""
    seq = []
    want_operand = True
    depth = 0
    while len(seq) < length:
        r = rng.random()
        if want_operand:
            if r < 0.12:
                seq.append("(")
                depth += 1
                continue
            if r < 0.2:
                seq.append(rng.choice(["-", "+/-"]))
            seq += [k for k in amount(rng) if k not in ("+/-", "Back")]
            want_operand = False
        else:
            if r < 0.45:
                seq.append(rng.choice(["+", "-", "*", "/", "+", "*"]))
                want_operand = True
            elif r < 0.55 and depth > 0:
                seq.append(")")
                depth -= 1
            elif r < 0.58:
                seq.append("(")          # implicit multiplication
                depth += 1
                want_operand = True
            elif r < 0.75:
                seq += ["="] * rng.choice([1, 1, 2])
                depth = 0
                if rng.random() < 0.5:
                    # a new number: the last operation is repeated on it
                    seq += [k for k in amount(rng) if k not in ("+/-", "Back")]
                    seq.append("=")
            elif r < 0.88:
                seq.append(rng.choice(["M+", "M-", "MS", "MRC", "MC", "GT"]))
                if seq[-1] in ("M+", "M-", "MS"):
                    depth = 0
            elif r < 0.92:
                seq.append("Back")
            else:
                seq.append("C")
                depth = 0
                want_operand = True
    return seq[:length]


GENERATORS = {"common": gen_common, "infix": gen_infix, "formula": gen_formula}


# Short fixed list: each line "mode | memory | keys"; run with --fixed.
FIXED = """
common | 0 | 2 + 3 * 4 =
common | 0 | 0 . 1 + 0 . 2 =
common | 0 | 1 2 / 4 = =
common | 0 | 5 - = =
common | 0 | 3 * 4 = 5 =
common | 0 | 2 0 0 + 5 % %
common | 0 | 1 0 0 0 MU 2 0 %
common | 3 | 1 0 - MRC =
common | 2 | 1 0 / MRC =
common | 10 | 9 - 3 = MRC =
common | 0 | 5 . 0 +/- 3
common | 0 | 2 . 5 0 +/- 1
common | 0 | 0 . +/- 5
common | 0 | 2 + 3 = +/- 4
common | 0 | 2 + 3 M+ MRC MRC
common | 0 | 1 0 0 0 TaxInc TaxInc TaxInc TaxInc
common | 0 | 1 0 8 0 TaxDed TaxDed TaxDed
common | 0 | 1 0 0 0 TaxInc TaxDed
common | 0 | 2 + 3 = 4 * 5 = GT GT
common | 0 | 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 * 1 0 0 =
common | 0 | 1 / 3 = * 3 =
common | 0 | 5 / 0 = 3
common | 0 | 5 %
common | 0 | --value=12 3
infix | 0 | 2 + 3 * 4 =
infix | 0 | ( 2 + 3 ) * 4 =
infix | 0 | 5 - = =
infix | 0 | 2 + 3 = 7 =
infix | 0 | ( 5 M+
infix | 0 | 1 0 - ( 2 + 3 ) +/- =
infix | 0 | 2 * ( 3 + 4 =
formula | 0 | 2 + 3 * 4 =
formula | 0 | 2 ( 3 + 1 ) =
formula | 0 | - 5 + 2 =
formula | 0 | 2 * - 3 =
formula | 0 | 2 * 3 = 4 =
formula | 0 | 2 + 3 = * 2 =
formula | 0 | 2 + 3 = M+
formula | 0 | 1 2 3 MS = MRC
"""


def fixed_cases():
    for line in FIXED.strip().splitlines():
        mode, mem, keys = (p.strip() for p in line.split("|"))
        yield mode, Decimal(mem), keys.split()


def report(mode, seq, memory, problems, res, got):
    mem = "" if memory == 0 else " --memory=%s" % num_text(memory)
    print("MISMATCH [%s]%s: %s" % (mode, mem, " ".join(seq)))
    print("   fields: %s" % ", ".join(problems))
    print("   model : display %s  memory %s  gt %s%s" % (
        " | ".join(sorted(acceptable_displays(res))), num_text(res["memory"]),
        num_text(res["gt"]),
        ("  formula " + res["formula"]) if "formula" in res else ""))
    print("   engine: display %s  memory %s  gt %s%s" % (
        got["display"], got["memory"], got["gt"],
        ("  formula " + got.get("formula", "")) if "formula" in res else ""))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=300, help="sequences per mode")
    ap.add_argument("--mode", choices=["common", "infix", "formula", "all"], default="all")
    ap.add_argument("--fixed", action="store_true", help="only the fixed list")
    ap.add_argument("--max-report", type=int, default=60)
    a = ap.parse_args(argv)

    cases = []
    modes = ["common", "infix", "formula"] if a.mode == "all" else [a.mode]
    if a.fixed:
        cases = [c for c in fixed_cases() if c[0] in modes]
    else:
        rng = random.Random(a.seed)
        for mode in modes:
            for _ in range(a.count):
                memory = ZERO if rng.random() < 0.7 else Decimal(rng.choice(["3", "150.5", "-20", "1000"]))
                cases.append((mode, memory, GENERATORS[mode](rng, rng.randint(3, 25))))

    bad = 0
    for mode, memory, seq in cases:
        problems, res, got, used = compare(a.binary, mode, seq, memory)
        if problems:
            bad += 1
            if bad <= a.max_report:
                report(mode, used, memory, problems, res, got)
    print("%d sequences, %d mismatches" % (len(cases), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
