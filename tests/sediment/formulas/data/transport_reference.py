#!/usr/bin/env python3
"""Reference capacities for the transport-formula tests, worked out in double precision
from the formulas with their constants and exponents as the model uses them (the error function from the math library, the fall-velocity table
interpolated here on its own). Prints the C++ rows pasted into laursen1958_test.cpp and yang1973_1984_test.cpp.

    python3 tests/sediment/formulas/data/transport_reference.py
"""
import math

TABLE = [
    (0.00001, 0.001, 0.001, 0.001, 0.001, 0.001),
    (0.06, 0.24, 0.32, 0.40, 0.49, 0.57),
    (0.1, 0.60, 0.76, 0.92, 1.10, 1.26),
    (0.2, 1.8, 2.2, 2.5, 2.85, 3.2),
    (0.4, 4.6, 5.3, 5.8, 6.3, 6.7),
    (0.8, 9.5, 10.5, 11.0, 11.6, 12.0),
    (1.5, 16.1, 16.9, 17.5, 17.9, 18.1),
    (2, 19.9, 20.3, 20.7, 21.1, 21.5),
    (3, 25.3, 25.6, 25.9, 26.2, 26.5),
    (7, 39.5, 39.5, 39.5, 39.5, 39.5),
    (8, 41.5, 41.5, 41.5, 41.5, 41.5),
    (9, 43.5, 43.5, 43.5, 43.5, 43.5),
    (10, 45, 45, 45, 45, 45),
]


def fall_cm_s(d_mm, t_c):
    """Log-log in diameter, log-linear in temperature, temperature held to 0..40 C."""
    t_c = min(max(t_c, 0.0), 40.0)
    diam = [r[0] for r in TABLE]
    hi = next((i for i in range(1, 12) if diam[i] >= d_mm), 12)
    lo = hi - 1
    wd = (math.log10(d_mm) - math.log10(diam[lo])) / (math.log10(diam[hi]) - math.log10(diam[lo]))

    def at_column(col):
        return (1 - wd) * math.log10(TABLE[lo][col]) + wd * math.log10(TABLE[hi][col])

    col = min(int(t_c // 10), 3)  # 0-based temperature column of the lower bracket
    wt = (t_c - 10 * col) / 10
    return 10 ** ((1 - wt) * at_column(1 + col) + wt * at_column(2 + col))


CLASSES_MM = [0.01, 0.06, 0.25, 1.0, 2.0, 10.0]
FRACTIONS = [0.05, 0.15, 0.3, 0.25, 0.15, 0.1]

# name, Q1 (cfs), V (ft/s), R (ft), W (ft), A (ft2), S, TEMPW (F), VISCW (ft2/s), D50 (ft)
STATES = [
    ("sand river", 600.0, 3.0, 5.0, 40.0, 200.0, 1e-3, 68.0, 1.08e-5, 0.0008),
    ("steep gravel", 3000.0, 6.0, 10.0, 50.0, 500.0, 5e-3, 50.0, 1.41e-5, 0.013),
    ("sluggish", 2.0, 0.05, 2.0, 20.0, 40.0, 1e-5, 86.0, 8.6e-6, 0.0003),
    ("reversed warm", -500.0, -2.0, 4.0, 30.0, 120.0, 4e-4, 95.0, 7.8e-6, 0.002),
]

G = 32.175


def laursen1958(st):
    _, q, v, r, w_, a, s, tf, nu, d50 = st
    tc = (tf - 32) / 1.8
    us = math.sqrt(G * r * s)
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        g = us / (fall_cm_s(d, tc) / 30.48)
        lg = math.log10(g)
        if g <= 0.3:
            f = 10.781 * g ** 0.243
        elif g <= 3:
            f = 10 ** ((0.62 * lg + 0.855) * lg + 1.2)
        elif g <= 20:
            f = 4.773 * g ** 2.304
        elif g <= 200:
            f = 10 ** ((3.764 - 0.803 * lg) * lg + 0.147)
        else:
            f = 9680.5 * g ** 0.2531
        dft = d / 304.8
        tauc = 0.039 * 1.65 * 62.4 * dft
        taup = 1.94 * v * v / 58 * (d50 / r) ** 0.3333333
        # per cent by weight, in parts per million
        c = (dft / r) ** 1.166667 * 0.01 * f * max(taup / tauc - 1, 0) * 1e6
        out.append(0.0027 * abs(q) * fb * c)
    return out


def laursen_madden(st):
    _, q, v, r, w_, a, s, tf, nu, d50 = st
    tc = (tf - 32) / 1.8
    us = math.sqrt(G * r * s)
    fr = abs(v) / math.sqrt(G * a / w_)
    tau0 = 62.4 * r * s
    p = min(0.1616 / fr ** 0.904, 2.0) if fr > 0 else 2.0
    x = r * s / (1.65 * d50) / 0.04
    e = 0.9 / (1 + x ** 5)
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        g = us / (fall_cm_s(d, tc) / 30.48)
        if g > 2:
            f = math.exp(9.64 * math.erf(0.307 * math.log(g)) + 2.12)
        else:
            f = math.exp((0.094 * g + 1.17) * g + 1.69)
        dft = d / 304.8
        tauc = 0.039 * 1.65 * 62.4 * dft
        taup = min(1.94 * v * v / 58 * (d50 / r) ** 0.33333, tau0)
        c = f * 0.01 * p * max(taup / tauc - 1, 0) * (dft / r) ** 1.16667 * (dft / d50) ** e * 1e6
        out.append(0.0027 * abs(q) * fb * c)
    return out


SAND73 = (5.435, 0.286, 0.457, 1.799, 0.409, 0.314)
SAND79 = (5.165, 0.153, 0.297, 1.78, 0.36, 0.48)
GRAVEL84 = (6.681, 0.633, 4.816, 2.784, 0.305, 0.282)
YELLOW = (4.988, 0.114, 3.608, 1.374, 0.019, 0.605)


def yang(st, sand, gravel, critical):
    _, q, v, r, w_, a, s, tf, nu, d50 = st
    tc = (tf - 32) / 1.8
    us = math.sqrt(G * r * s)
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        w = fall_cm_s(d, tc) / 30.48
        x = abs(v) * s / w
        if critical:
            re = us * d / 304.8 / nu
            # Yang's relation holds for 1.2 < Re* < 70; below 1.2 it is taken at 1.2.
            ratio = 2.05 if re > 70 else 2.5 / (math.log10(max(re, 1.2)) - 0.06) + 0.66
            x -= ratio * s
        if x <= 0:
            out.append(0.0)
            continue
        l1 = math.log10(w * d / 304.8 / nu)
        l2 = math.log10(us / w)
        a1, a2, a3, b1, b2, b3 = sand if d < 2 else gravel
        logc = a1 - a2 * l1 - a3 * l2 + (b1 - b2 * l1 - b3 * l2) * math.log10(x)
        out.append(0.0027 * abs(q) * fb * 10 ** logc)
    return out


MEMBERS = [
    (9, laursen1958),
    (26, laursen_madden),
    (1, lambda st: yang(st, SAND73, GRAVEL84, True)),
    (14, lambda st: yang(st, SAND79, GRAVEL84, False)),
    (22, lambda st: yang(st, SAND79, YELLOW, False)),
]


def main():
    print("// fall velocities (ft/s) of the classes per state")
    for st in STATES:
        tc = (st[7] - 32) / 1.8
        print("{" + ", ".join("%.7gf" % (fall_cm_s(d, tc) / 30.48) for d in CLASSES_MM) + "},")
    print("// code, state, capacities (tons/day)")
    for code, fn in MEMBERS:
        for i, st in enumerate(STATES):
            print("{%d, %d, {%s}},  // %s" % (code, i, ", ".join("%.7gf" % c for c in fn(st)), st[0]))


if __name__ == "__main__":
    main()
