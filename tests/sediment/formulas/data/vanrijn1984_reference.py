#!/usr/bin/env python3
"""Reference capacities (tons/day) of van Rijn 1984 bed load (code 6) and bed plus suspended
load (code 5) for the tubes of bed_load_tubes.py, from van Rijn's relations in SI units as
the model arranges them: the median, d16, d84 and d90 of the bed (linear within a class), the
model's viscosity fit, the grain Chezy number 18 log10(12 h / 3 d90) with the depth h the tube's
area over its width, no load at or below the threshold of motion, bed forms (for the reference
level of the suspended load) only between the stages 0 and 25, and specific gravity 2.65.
Prints the rows of vanrijn1984_test.cpp.

    python3 tests/sediment/formulas/data/vanrijn1984_reference.py
"""
import math

from bed_load_tubes import FRACTIONS, f32, percentile_ft, print_rows, state, viscosity

G = 9.81
SG = 2.65
TONS_PER_TONNE = 2204.6226 / 2000  # m3 of grains x SG are tonnes; the loads are short tons
FT = 0.3048


def critical_shields(ds):
    if ds <= 4:
        return 0.24 / ds
    if ds <= 10:
        return 0.14 * ds ** -0.64
    if ds <= 20:
        return 0.04 * ds ** -0.1
    if ds <= 150:
        return 0.013 * ds ** 0.29
    return 0.055


def stages(t, fr=FRACTIONS):
    """Everything both members share, in m and s; None where no grain moves."""
    r = t["R"] * FT
    us = math.sqrt(G * abs(t["S"]) * r)
    d50, d90 = percentile_ft(0.5, fr) * FT, percentile_ft(0.9, fr) * FT
    nu = viscosity(t["TF"]) * FT * FT
    dg = (SG - 1) * G
    dstar = d50 * (dg / nu ** 2) ** (1 / 3)
    ucr2 = critical_shields(dstar) * dg * d50
    h = r if r > 0 else 0.1
    t1 = (us ** 2 - ucr2) / ucr2
    height = 0.0
    if 0 < t1 < 25:
        height = 0.11 * h * (25 - t1) * (d50 / h) ** 0.3 * (1 - math.exp(-0.5 * t1))
    depth = t["A"] * FT * FT / (t["W"] * FT)  # hydraulic depth of the tube, m
    chezy = 18 * math.log10(12 * depth / (3 * d90))
    if chezy <= 0:
        return None
    ug = math.sqrt(G) * abs(t["V"]) * FT / chezy
    stage = (ug ** 2 - ucr2) / ucr2
    if stage <= 0:
        return None
    return dict(us=us, d50=d50, nu=nu, dg=dg, dstar=dstar, h=h, height=height, T=stage,
                W=t["W"] * FT, V=abs(t["V"]) * FT)


def bed(t, fr=FRACTIONS):
    s = stages(t, fr)
    if s is None:
        return [0.0] * len(fr)
    unit = 0.053 * math.sqrt(s["dg"]) * s["d50"] ** 1.5 * s["T"] ** 2.1 / s["dstar"] ** 0.3
    return [s["W"] * 86400 * SG * p * unit * TONS_PER_TONNE for p in fr]


def total(t, fr=FRACTIONS):
    s = stages(t, fr)
    if s is None:
        return [0.0] * len(fr)
    h, d50, T, nu, dg = s["h"], s["d50"], s["T"], s["nu"], s["dg"]
    a = max(0.01 * h, 0.5 * s["height"])
    ca = 0.015 * d50 / a * T ** 1.5 / s["dstar"] ** 0.3
    spread = 0.5 * (percentile_ft(0.84, fr) / percentile_ft(0.5, fr) + percentile_ft(0.16, fr) / percentile_ft(0.5, fr))
    ds = d50 * abs(1 + 0.011 * (spread - 1) * (T - 25))
    if ds < 1e-4:
        ws = dg * ds ** 2 / (18 * nu)
    elif ds < 1e-3:
        ws = 10 * nu / ds * (math.sqrt(1 + 0.01 * dg * ds ** 3 / nu ** 2) - 1)
    else:
        ws = 1.1 * math.sqrt(dg * ds)
    r = ws / s["us"]
    b = 1 if r <= 0.1 else (1 + 2 * r * r if r < 1 else 3)
    z = ws / (0.4 * s["us"] * b) + 2.5 * r ** 0.8 * (ca / 0.65) ** 0.4
    x = a / h
    shape = (x ** z - x ** 1.2) / (abs(1 - x) ** z * (1.2 - z))
    suspended = s["V"] * 86400 * h * s["W"] * SG * ca * shape * TONS_PER_TONNE
    return [max(q, 0.0) + suspended * p for q, p in zip(bed(t, fr), fr)]


# A sand bed in the three finest classes (median 0.375 mm), on the sand flat and the reversed
# tube: the finer bands of D* and of the suspended grains' fall velocity.
SAND = [f32(0.3), f32(0.4), f32(0.3), 0.0, 0.0, 0.0, 0.0, 0.0]

if __name__ == "__main__":
    print_rows([(6, bed), (5, total)])
    print("// sand bed: code, state, {capacities}")
    for code, fn in ((6, bed), (5, total)):
        for i in (1, 3):
            print("{%d, %d, {%s}}," % (code, i, ", ".join("%.7gf" % c for c in fn(state(i), SAND))))
