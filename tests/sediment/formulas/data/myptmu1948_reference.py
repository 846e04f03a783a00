#!/usr/bin/env python3
"""Reference capacities (tons/day) of Meyer-Peter Mueller 1948 (code 4) and the Wong-Parker
2006 recalibration (code 25) for the tubes of bed_load_tubes.py, from the relations with
their constants as the model uses them: the grain-roughness ratio from the log law on the
bed's d90 (linear within its class), the critical stress with the diameter in ft;
Wong-Parker's q* = 3.97 (theta - 0.0495)^1.5 with theta = R S / (1.65 d) and Einstein's scale
sqrt(1.65 g d^3), d in ft, its volume of grains weighed at 2.65 x 62.4 lb/ft3.
Prints the rows of myptmu1948_test.cpp.

    python3 tests/sediment/formulas/data/myptmu1948_reference.py
"""
import math

from bed_load_tubes import CLASSES_MM, FRACTIONS, FT_PER_MM, f32, percentile_ft, print_rows, viscosity


def log_constant(re):
    if re <= 5:
        return 5.5 + 2.5 * math.log(re)
    if re <= 15:
        return 9.5236
    if re <= 70:
        return 9.5236 - 0.6645 * math.log(re / 15)
    return 8.5


def myptmu(t, nu=None):
    nu = viscosity(t["TF"]) if nu is None else nu
    r = t["R"] if t["R"] > 0 else 0.001
    s = t["S"] if t["S"] > 0 else 0.001
    us = math.sqrt(32.175 * r * s)
    d90 = percentile_ft(0.9)
    cg = 2.5 * math.log(r / d90) + log_constant(us * d90 / nu)
    tau = 62.4 * s * (abs(t["V"]) / (us * cg)) ** 1.5 * r  # effective stress, lb/ft2
    k = 1.939394 ** 0.3333 * 0.25 * (1.65 / 2.65) ** 0.6667
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        x = tau - 0.047 * 1.65 * 62.4 * d * FT_PER_MM
        out.append(t["W"] * 86400 / 2000 * fb * (x / k) ** 1.5 if x > 0 else 0.0)
    return out


def wong_parker(t):
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm * FT_PER_MM
        x = t["R"] * t["S"] / (1.65 * d) - 0.0495
        qb = t["W"] * 3.97 * x ** 1.5 * math.sqrt(1.65 * 32.175 * d ** 3) if x > 0 else 0.0
        out.append(fb * 86400 * 2.65 * 62.4 / 2000 * qb)
    return out


# Viscosities (ft2/s) that put the gravel river's grain Reynolds number in each band of B.
VISCOSITIES = [f32(0.01), f32(0.004), f32(0.001)]

if __name__ == "__main__":
    print_rows([(4, myptmu), (25, wong_parker)])
    from bed_load_tubes import state

    t = state(0)
    us = math.sqrt(32.175 * t["R"] * t["S"])
    print("// gravel river at other viscosities: nu, Re, {capacities}")
    for nu in VISCOSITIES:
        q = myptmu(t, nu)
        re = us * percentile_ft(0.9) / nu
        print("{%.7gf, {%s}},  // Re %.4g" % (nu, ", ".join("%.7gf" % c for c in q), re))
