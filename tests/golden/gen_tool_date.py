#!/usr/bin/env python3
"""Writes tool_date_calc.txt: date words checked against Python's own calendar.

The expected texts come from datetime and calendar alone (proleptic Gregorian, years
1..9999), not from the program. Run from anywhere; the output goes beside this script.
Also writes ../tools/date_refs.inc, the era first days for the C++ tests.
"""
import calendar
import datetime as dt
import os
import random
from decimal import Decimal, ROUND_HALF_EVEN, localcontext

ERAS = [  # newest first, the built-in recent eras then the fixed older ones
    ("令和", 2019, 5, 1), ("平成", 1989, 1, 8), ("昭和", 1926, 12, 25), ("大正", 1912, 7, 30),
    ("明治", 1868, 10, 23), ("慶応", 1865, 5, 1), ("元治", 1864, 3, 27), ("文久", 1861, 3, 29),
    ("万延", 1860, 4, 8), ("安政", 1855, 1, 15), ("嘉永", 1848, 4, 1), ("弘化", 1845, 1, 9),
    ("天保", 1831, 1, 23), ("文政", 1818, 5, 26), ("文化", 1804, 3, 22), ("享和", 1801, 3, 19),
    ("寛政", 1789, 2, 19), ("天明", 1781, 4, 25), ("安永", 1772, 12, 10), ("明和", 1764, 6, 30),
    ("宝暦", 1751, 12, 14), ("寛延", 1748, 8, 5), ("延享", 1744, 4, 3), ("寛保", 1741, 4, 12),
    ("元文", 1736, 6, 7), ("享保", 1716, 8, 9), ("正徳", 1711, 6, 11), ("宝永", 1704, 4, 16),
    ("元禄", 1688, 10, 23), ("貞享", 1684, 4, 5), ("天和", 1681, 11, 9), ("延宝", 1673, 10, 30),
    ("寛文", 1661, 5, 23), ("万治", 1658, 8, 21), ("明暦", 1655, 5, 18), ("承応", 1652, 10, 20),
    ("慶安", 1648, 4, 7), ("正保", 1645, 1, 13), ("寛永", 1624, 4, 17), ("元和", 1615, 9, 5),
    ("慶長", 1596, 12, 16), ("文禄", 1593, 1, 10), ("天正", 1573, 8, 25), ("", 1, 1, 1),
]
DAY0 = dt.datetime(1899, 12, 30)
EPOCH = dt.datetime(1, 1, 1)
MS_DAY = 86_400_000
DAY_NAMES = "日月火水木金土"
LONG_DAY_NAMES = [c + "曜日" for c in DAY_NAMES]


def era_of(d):
    for name, y, m, dd in ERAS:
        if dt.date(y, m, dd) <= d:
            return name, d.year - y + 1
    raise ValueError(d)


def add_months(t, n):
    total = t.year * 12 + t.month - 1 + n
    y, m = divmod(total, 12)
    if not 1 <= y <= 9999:
        return None
    day = min(t.day, calendar.monthrange(y, m + 1)[1])
    return t.replace(year=y, month=m + 1, day=day)


def ms_of(t):
    return (t - EPOCH) // dt.timedelta(milliseconds=1)


def of_ms(ms):
    return EPOCH + dt.timedelta(milliseconds=ms)


def time_text(secs):
    s = abs(secs) % 86400
    return f"{s // 3600}:{s // 60 % 60:02d}:{s % 60:02d}"


def default_format(t):
    text = f"{t.year:04d}/{t.month:02d}/{t.day:02d}"
    if t.time() != dt.time(0):
        text += " " + time_text(t.hour * 3600 + t.minute * 60 + t.second)
    name, year = era_of(t.date())
    return f"{text} ({DAY_NAMES[(t.weekday() + 1) % 7]}) ({name}{year}年)"


def general(num, den):
    """num/den with at most 15 significant digits, exponent form below 1e-5 or beyond
    15 integer digits."""
    if num == 0:
        return "0"
    with localcontext() as ctx:
        ctx.prec = 60
        v = Decimal(num) / Decimal(den)
        ctx.prec = 15
        ctx.rounding = ROUND_HALF_EVEN
        v = +v
    v = v.normalize()
    exp = v.adjusted() + 1
    sign = "-" if v < 0 else ""
    digits = "".join(str(x) for x in v.as_tuple().digits)
    if exp > 15 or exp < -4:
        mant = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return f"{sign}{mant}E{exp - 1}"
    return sign + format(abs(v), "f")


def dt_arg(t):
    if t.time() == dt.time(0) and random.random() < 0.5:
        return f"{t.year:04d}-{t.month:02d}-{t.day:02d}"
    return f"'{t.year:04d}-{t.month:02d}-{t.day:02d} {t.hour:02d}:{t.minute:02d}:{t.second:02d}'"


def random_moment(lo=1, hi=9999, with_time=True):
    while True:
        y = random.choice([random.randint(lo, hi), random.randint(max(lo, 1850), min(hi, 2100))])
        m = random.randint(1, 12)
        d = random.randint(1, calendar.monthrange(y, m)[1])
        t = dt.datetime(y, m, d)
        if with_time and random.random() < 0.6:
            t = t.replace(hour=random.randint(0, 23), minute=random.randint(0, 59),
                          second=random.randint(0, 59))
        return t


def date_add_case():
    base = random_moment()
    sign = random.choice("+-")
    scale = random.choice([1, 1, 12, 1000, 10**6, 10**9])
    amounts = [random.randint(-scale, scale) if random.random() < 0.7 else 0 for _ in range(6)]
    amounts[0] = random.randint(-5, 5) if scale < 100 else random.randint(-scale, scale) // 1000
    s = 1 if sign == "+" else -1
    t = add_months(base, s * 12 * amounts[0])
    if t:
        t = add_months(t, s * amounts[1])
    if t:
        ms = ms_of(t)
        for amount, unit in zip(amounts[2:], (MS_DAY, 3_600_000, 60_000, 1000)):
            ms += s * amount * unit
            if ms < 0:
                break
        if ms < 0 or ms >= ms_of(dt.datetime(9999, 12, 31)) + MS_DAY:
            t = None
        else:
            t = of_ms(ms)
    expected = default_format(t) if t else "計算不可能な値です。"
    return f"date-add {dt_arg(base)} {sign} {' '.join(map(str, amounts))}", expected


def date_diff(first, second):
    secs = int((first - second).total_seconds())
    l, m = (first, second) if secs >= 0 else (second, first)
    years = 0
    while True:
        t = add_months(m, 12 * (years + 1))
        if t is None or t > l:
            break
        years += 1
    m = add_months(m, 12 * years)
    months = 0
    while True:
        t = add_months(m, months + 1)
        if t is None or t > l:
            break
        months += 1
    m = add_months(m, months)
    days = (l - m).days
    head = ("-" if secs < 0 else "") + f"{years}年{months}ヶ月{days}日 {time_text(secs)}"
    return " | ".join([head, general(secs, 86400), general(secs, 3600), general(secs, 60),
                       str(secs)])


def date_diff_case():
    first = random_moment()
    if random.random() < 0.5:
        second = random_moment()
    else:
        second = first + dt.timedelta(seconds=random.randint(-400 * 86400, 400 * 86400))
        second = min(max(second, dt.datetime(1, 1, 1)), dt.datetime(9999, 12, 31, 23, 59, 59))
    return f"date-diff {dt_arg(first)} {dt_arg(second)}", date_diff(first, second)


def time_calc_case():
    sign = random.choice("+-")
    scale = random.choice([10, 100, 10**5])
    rows = [random.randint(-scale, scale) for _ in range(8)]
    s = 1 if sign == "+" else -1
    t1 = rows[0] * 86400 + rows[1] * 3600 + rows[2] * 60 + rows[3]
    t2 = rows[4] * 86400 + rows[5] * 3600 + rows[6] * 60 + rows[7]
    secs = t1 + s * t2
    head = ("-" if secs < 0 else "") + f"{abs(secs) // 86400}日 {time_text(secs)}"
    expected = " | ".join([head, general(secs, 86400), general(secs, 3600), general(secs, 60),
                           general(secs, 1)])
    return f"time-calc {sign} {' '.join(map(str, rows))}", expected


def era_case():
    t = random_moment(with_time=False)
    name, year = era_of(t.date())
    return f"era {t.year:04d}-{t.month:02d}-{t.day:02d}", f"{name}{year}"


def era_year_case():
    name, y, _, _ = random.choice(ERAS[:-1])
    era_year = random.randint(-50, 80)
    return f"era-year {name} {era_year}", str(y + era_year - 1)


def format_case():
    t = random_moment(lo=1500, hi=2200)
    fmt = "gg|g|e|ee|eee|yy|yyyy|m|mm|d|dd|aaaa|h:n:s|hh:nn:ss ampm"
    name, year = era_of(t.date())
    # On or before 1899-12-30 "g" takes two characters of the name, after it one.
    short = name[:2] if t <= DAY0 else name[:1]
    h12 = t.hour % 12 or 12
    parts = [name, short, str(year), f"{year:02d}", f"{year:04d}", f"{t.year % 100:02d}",
             f"{t.year:04d}", str(t.month), f"{t.month:02d}", str(t.day), f"{t.day:02d}",
             LONG_DAY_NAMES[(t.weekday() + 1) % 7], f"{h12}:{t.minute}:{t.second}",
             f"{h12:02d}:{t.minute:02d}:{t.second:02d} {'午後' if t.hour >= 12 else '午前'}"]
    if t <= DAY0:
        # The era specifiers are resolved first: "eee" is "ee" followed by "e".
        parts[4] = f"{year:02d}{year}"
    return f"format-date '{fmt}' {dt_arg(t)}", "|".join(parts)


def main():
    random.seed(20260713)
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# Generated by gen_tool_date.py from Python's datetime and calendar modules.", ""]
    for title, make, count in [("date-add", date_add_case, 60), ("date-diff", date_diff_case, 60),
                               ("time-calc", time_calc_case, 30), ("era", era_case, 30),
                               ("era-year", era_year_case, 15), ("format-date", format_case, 30)]:
        lines.append(f"# {title}")
        for _ in range(count):
            args, expected = make()
            lines += [args, expected]
        lines.append("")
    with open(os.path.join(here, "tool_date_calc.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    refs = ["// Generated by tests/golden/gen_tool_date.py: era first days as day numbers",
            "// counted from 1899-12-30, by Python's datetime."]
    for name, y, m, d in ERAS:
        refs.append(f'{{"{name}", {y}, {m}, {d}, {(dt.datetime(y, m, d) - DAY0).days}}},')
    with open(os.path.join(here, "..", "tools", "date_refs.inc"), "w", encoding="utf-8") as f:
        f.write("\n".join(refs) + "\n")


if __name__ == "__main__":
    main()
