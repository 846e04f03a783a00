#!/usr/bin/env python3
"""Reference capacities (tons/day) of Parker 1990 (code 11), Parker with the Engelund-Hansen
intensity (code 13) and Wilcock-Crowe 2003 (code 21) for the tubes of bed_load_tubes.py,
worked out from the relations with their constants, every diameter in feet, and the volume
rates of grains in tons by their weight (2.65 times their volume of water). Prints the rows of parker1990_test.cpp.

    python3 tests/sediment/formulas/data/parker1990_reference.py
"""
import math

FT_PER_MM = 0.0032808396

from bed_load_tubes import CLASSES_MM, FRACTIONS, f32, print_rows, state


def parker_g(phi):
    """Parker's G-function over 5474."""
    if phi > 1.59:
        return (1 - 0.853 / phi) ** 4.5
    if phi > 1:
        return 0.00018268 * math.exp((phi - 1) * (14.2 - 9.28 * (phi - 1)))
    if phi > 0.01:
        return 0.00018268 * phi ** 14.2
    return 0.0


def wilcock_w(phi):
    """Wilcock-Crowe's W* over 14."""
    if phi > 1.35:
        return (1 - 0.894 / math.sqrt(phi)) ** 4.5
    if phi > 0.01:
        return 0.002 / 14 * phi ** 7.5
    return 0.0


def shear(t):
    tau0 = 62.4 * t["R"] * t["S"]
    us = math.sqrt(tau0 / 1.94)
    return tau0, us, 0.05 * t["V"] ** 2 / (1.65 * 32.175)


def parker1990(t, classes=CLASSES_MM, fractions=FRACTIONS):
    tau0, us, _ = shear(t)
    out = []
    for d_mm, fb in zip(classes, fractions):
        d = d_mm * FT_PER_MM
        phi = tau0 / (102.96 * d) / (0.0386 * (d / t["D50"]) ** -0.905)
        q = 11.93 * us ** 3 * parker_g(phi) / (1.65 * 32.175)  # ft2/s of grains
        # ppm by weight of |Q1| times 62.4 x 86400 / 2000 / 1e6 (rounded to 0.0027) x |Q1|
        out.append(0.0027e6 * 2.65 * t["W"] * fb * q)
    return out


def parker_enghans(t, classes=CLASSES_MM, fractions=FRACTIONS):
    tau0, us, E = shear(t)
    out = []
    for d_mm, fb in zip(classes, fractions):
        d = d_mm * FT_PER_MM
        phi = tau0 / (102.96 * d) / (0.0386 * (d / t["D50"]) ** -0.6)
        q = max(11.933, E / d) * us ** 3 * parker_g(phi) / (1.65 * 32.175)
        out.append(0.0027e6 * 2.65 * t["W"] * fb * q)
    return out


def wilcock_crowe(t, classes=CLASSES_MM, fractions=FRACTIONS):
    tau0, us, E = shear(t)
    out = []
    F = 0.0
    for d_mm, fb in zip(classes, fractions):
        d = d_mm * FT_PER_MM  # every group in feet
        F += fb
        tau_r = 0.021 + 0.015 * math.exp(-20 * F)
        b = 1 - 0.67 / (1 + math.exp(1.5 - d / t["D50"]))
        phi = tau0 / (102.96 * d) / ((d / t["D50"]) ** -b * tau_r)
        e = wilcock_w(phi) * max(14, E / d) if F < 0.5 else E / d
        qw = e * us ** 3 / (1.65 * 32.175) * t["W"]  # ft3/s per tube
        out.append(fb * 86400 * 2.65 * 62.4 / 2000 * qw)  # ft3/s of grains to short tons/day
    return out


# Two classes of 1 and 4 mm on the gravel river, at its velocity and at a velocity high enough
# for the Engelund-Hansen-type intensity to exceed the constants: fractions 0.3 / 0.7 keep
# Wilcock-Crowe's first class below half of the bed, 0.5 / 0.5 put it exactly at half.
TWO_CLASSES = [f32(1.0), f32(4.0)]
TWO_STATES = [
    ("0.3/0.7", 5.0, [f32(0.3), f32(0.7)]),
    ("0.3/0.7, 200 ft/s", 200.0, [f32(0.3), f32(0.7)]),
    ("0.5/0.5", 5.0, [f32(0.5), f32(0.5)]),
]

if __name__ == "__main__":
    print_rows([(11, parker1990), (13, parker_enghans), (21, wilcock_crowe)])
    print("// two classes: code, case, {capacities}")
    for code, fn in ((13, parker_enghans), (21, wilcock_crowe)):
        for i, (name, v, fractions) in enumerate(TWO_STATES):
            t = dict(state(0), V=f32(v))
            q = fn(t, TWO_CLASSES, fractions)
            print("{%d, %d, {%s}},  // %s" % (code, i, ", ".join("%.7gf" % c for c in q), name))
