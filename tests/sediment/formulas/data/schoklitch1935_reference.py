#!/usr/bin/env python3
"""Reference capacities (tons/day) of the Schoklitch forms: 1934/35 (code 7), 1943 (code 17)
and the short form over a doubling series of diameters (code 19), for the tubes of
bed_load_tubes.py, with the constants and the mixed units as the model uses them, no load at
or below the critical discharge; code 17 in Schoklitch's metric form (d in m, q in m2/s, kg/s per m
turned into short tons); codes 7 and 19 in Schoklitch's
English form (the diameter in inches in the scale, the load in lb/s turned into short tons; 19
with its critical unit discharge 0.00021 d, d in mm). Prints the rows of
schoklitch1935_test.cpp.

    python3 tests/sediment/formulas/data/schoklitch1935_reference.py
"""
import math

from bed_load_tubes import BOUNDS_MM, CLASSES_MM, FRACTIONS, print_rows


def schoklitch1935(t):
    s, q, w = t["S"], abs(t["Q"]), t["W"]
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d_in = dmm / 25.4
        qc = 0.00532 * d_in / s ** (4 / 3)  # critical unit discharge, cfs/ft
        g = 86.7 / math.sqrt(d_in) * s ** 1.5 * max(q - w * qc, 0.0)  # lb/s
        out.append(fb * 86400 * g / 2000)
    return out


def schoklitch1943(t):
    s, q, w = t["S"], abs(t["Q"]), t["W"]
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm / 1000  # m
        qc = 0.6 * d ** 1.5 / s ** (7 / 6)  # m2/s
        g = 2500 * max(0.3048 ** 2 * q / w - qc, 0.0) * s ** 1.5  # kg/s per m
        out.append(w * 0.3048 * 86400 * g / 1000 / 0.90718474 * fb)
    return out


def schok(t, total=False):
    s, q, w = t["S"], abs(t["Q"]) / t["W"], t["W"]
    out = []
    for k, fb in enumerate(FRACTIONS):
        lower = BOUNDS_MM[0] * 2 ** k  # doubling from the finest lower bound
        d = lower * math.sqrt(2)  # mm
        qc = 0.00021 * d / s ** (4 / 3)  # cfs/ft
        g = 86.7 * fb / math.sqrt(d / 25.4) * (q - qc) * s ** 1.5  # lb/s per ft, d in inches
        out.append(43.2 * w * max(0.0, g))
    return [sum(out)] if total else out


if __name__ == "__main__":
    print_rows([(7, schoklitch1935), (17, schoklitch1943), (19, schok)])
