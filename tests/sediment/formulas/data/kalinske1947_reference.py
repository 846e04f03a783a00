#!/usr/bin/env python3
"""Reference capacities (tons/day) of Kalinske 1947 (code 23) and Rottner 1959 (code 24) for
the tubes of bed_load_tubes.py: Kalinske's curve read linearly between its points at the
critical stress 12 d (lb/ft2, d in ft), weighted over the mixture with the class fraction
entering the rate and the conversion both, its pounds in short tons; Rottner's
relation with the relative roughness d / R in ft, its bracket (- 0.14, 0.778 d / R) as the
model arranges it, cubed in magnitude, its pounds in short tons. Prints the rows of
kalinske1947_test.cpp.

    python3 tests/sediment/formulas/data/kalinske1947_reference.py
"""
import math

from bed_load_tubes import CLASSES_MM, FRACTIONS, print_rows

CURVE = [(0.0, 2.4), (0.2, 1.4), (0.4, 0.8), (0.6, 0.6), (0.8, 0.4), (1.0, 0.24), (1.2, 0.14),
         (1.4, 0.1), (1.6, 0.04), (1.8, 0.024), (2.0, 0.012), (2.2, 0.005), (2.4, 0.002),
         (2.5, 0.001)]


def curve(x):
    if x <= 0:
        return 2.4
    if x > 2.5:
        return 0.001
    for (x0, y0), (x1, y1) in zip(CURVE, CURVE[1:]):
        if x0 < x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)


def kalinske(t):
    tau0 = 62.4 * t["R"] * t["S"]
    d_ft = [d / 304.8 for d in CLASSES_MM]
    mix = sum(p / d for p, d in zip(FRACTIONS, d_ft))
    out = []
    for d, fb in zip(d_ft, FRACTIONS):
        qb = 25.8 * fb * 12 * d * math.sqrt(tau0) / d / mix * curve(12 * d / tau0)  # lb/s/ft
        out.append(t["W"] * 86400 * fb * qb / 2000)
    return out


def rottner(t):
    r_ = t["R"]
    gd = 1.65 * 32.175
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        rel = d / 304.8 / r_
        bracket = abs(t["V"]) / math.sqrt(gd * r_) * (0.667 * rel ** (2 / 3) - 0.14) - 0.778 * rel
        qb = 165.41168 * math.sqrt(gd * r_ ** 3) * abs(bracket) ** 3
        out.append(t["W"] * 86400 * fb * qb / 2000)
    return out


if __name__ == "__main__":
    print_rows([(23, kalinske), (24, rottner)])
