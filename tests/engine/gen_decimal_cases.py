#!/usr/bin/env python3
"""Writes decimal_cases.inc: + - × ÷ mod of decimal operands worked out by Python's
decimal module, the truth DecimalCalc is checked against.

A result is the exact one rounded (ties to even) to the decimals the operation keeps:
the larger count of the operands for + - mod, their sum (at most 18) for ×, 18 for ÷.
The remainder has the sign of the divisor. Sums, differences and products are only
drawn where that result fits in 18 significant digits; quotients only where no
rounding boundary lies within reach of the extended-precision error."""
import random
from decimal import Decimal, Context, localcontext, ROUND_HALF_EVEN

OPS = {"Add": "+", "Subtract": "-", "Multiply": "*", "Divide": "/", "Remainder": "mod"}
EXACT = Context(prec=100, rounding=ROUND_HALF_EVEN)


def decimals(d):
    return max(0, -d.normalize(EXACT).as_tuple().exponent)


def text(d):
    if d == 0:
        return "0"
    return format(d.normalize(EXACT), "f")


def round_sig(d, sig=18):
    return Context(prec=sig, rounding=ROUND_HALF_EVEN).plus(d)


def truth(op, x, y):
    e, f = decimals(x), decimals(y)
    with localcontext(EXACT):
        if op == "Add":
            r, h = x + y, max(e, f)
        elif op == "Subtract":
            r, h = x - y, max(e, f)
        elif op == "Multiply":
            r, h = x * y, min(e + f, 18)
        elif op == "Divide":
            r, h = x / y, 18
        else:
            r, h = abs(x) % abs(y), max(e, f)
            r = -r if y < 0 else r
        return round_sig(r.quantize(Decimal(1).scaleb(-h), rounding=ROUND_HALF_EVEN)), r


def near_boundary(q):
    """True when q lies so close to a rounding boundary of the 18-digit text or of
    the 18th decimal that the binary quotient could fall on either side."""
    if q == 0:
        return False
    with localcontext(EXACT):
        reach = abs(q) * Decimal("2e-19")
        # The 18th decimal matters only where it is coarser than the 18th digit.
        for grid in {Decimal(1).scaleb(max(q.adjusted() - 17, -18)),
                     Decimal(1).scaleb(q.adjusted() - 17)}:
            frac = (abs(q) / grid) % 1
            if abs(frac - Decimal("0.5")) * grid < reach:
                return True
    return False


def operand(rng, sig_max=18):
    """A random decimal as the calculator writes it in general(18) fixed notation."""
    n = rng.randint(1, sig_max)
    e = rng.randint(0, min(n + 4, 22))
    body = [str(rng.randint(1, 9))] + [str(rng.randint(0, 9)) for _ in range(n - 1)]
    if n > 1:
        body[-1] = str(rng.randint(1, 9))
    d = Decimal("".join(body)).scaleb(-e)
    return -d if rng.random() < 0.3 else d


CURATED = [
    ("Add", "0.1", "0.2"), ("Add", "0.7", "0.1"), ("Add", "1.1", "2.2"),
    ("Add", "-0.1", "0.1"), ("Add", "999999999999999999", "1"),
    ("Add", "0.00001", "99999999999.99999"),
    ("Subtract", "0.3", "0.1"), ("Subtract", "1", "0.9"), ("Subtract", "0.1", "0.3"),
    ("Subtract", "1.00000000000000001", "1"), ("Subtract", "12345678.9", "12345678.8"),
    ("Subtract", "12345678901234567.8", "12345678901234567.7"),
    ("Multiply", "12.34", "5.678"), ("Multiply", "1.1", "1.1"), ("Multiply", "0.1", "3"),
    ("Multiply", "1.15", "100"), ("Multiply", "19.99", "3"), ("Multiply", "-0.07", "0.07"),
    ("Multiply", "123456789", "987654321"), ("Multiply", "999999999", "999999999"),
    ("Multiply", "1.00000000000000001", "10000"),
    # Ties at the 18th decimal: to the even digit, down and up.
    ("Multiply", "0.5", "0.000010000000000001"), ("Multiply", "0.5", "0.000010000000000003"),
    ("Multiply", "0.123456789", "0.0000123456789"),
    ("Divide", "1", "3"), ("Divide", "2", "3"), ("Divide", "-1", "3"), ("Divide", "10", "4"),
    ("Divide", "0.3", "0.1"), ("Divide", "1", "8"), ("Divide", "22", "7"),
    ("Divide", "1", "0.0003"), ("Divide", "5", "0.00001"), ("Divide", "100", "0.07"),
    ("Remainder", "10", "3"), ("Remainder", "5.5", "2"), ("Remainder", "0.3", "0.1"),
    ("Remainder", "1", "0.3"), ("Remainder", "-7", "3"), ("Remainder", "7", "-3"),
    ("Remainder", "-7", "-3"), ("Remainder", "123456789012345678", "0.7"),
    ("Remainder", "0.00001", "0.3"), ("Remainder", "2", "0.00003"), ("Remainder", "0", "5"),
]


def main():
    rng = random.Random(20240611)
    cases = [(op, Decimal(x), Decimal(y)) for op, x, y in CURATED]
    for op, want in (("Add", 50), ("Subtract", 50), ("Multiply", 50), ("Remainder", 50),
                     ("Divide", 25)):
        found = 0
        while found < want:
            # Draw operands until the exact result fits (dropped below when it does not).
            x = operand(rng, 18 if op != "Multiply" else 9)
            y = operand(rng, 18 if op != "Multiply" else 9)
            if op == "Subtract" and rng.random() < 0.3:
                # Nearly equal operands: the difference cancels most digits.
                y = x - rng.randint(1, 999) * Decimal(1).scaleb(-decimals(x))
                if y == 0 or y.adjusted() < -5:
                    continue
            cases.append((op, x, y))
            found += 1
    print("// Generated by gen_decimal_cases.py; do not edit.")
    for i, (op, x, y) in enumerate(cases):
        expected, exact = truth(op, x, y)
        if op == "Divide" and near_boundary(exact):
            assert i >= len(CURATED), (x, y)
            continue
        if op != "Divide" and i >= len(CURATED) and expected != exact:
            continue
        name = f"{text(x)} {OPS[op]} {text(y)}"
        print(f'{{DecimalOp::{op}, {text(x)}L, {text(y)}L, {text(expected)}L, "{name}"}},')


if __name__ == "__main__":
    main()
