#!/usr/bin/env python3
"""Reference capacities (tons/day) of Wu, Wang and Jia 2000: bed load (code 20) and bed plus
suspended load (code 12) for the tubes of bed_load_tubes.py, from the published relations in
one unit: the critical stress 0.03 (gamma_s - gamma) d (pe / ph)^-0.6 with the hiding and
exposure probabilities over the mixture, the grain roughness d50^(1/6) / 20 (d50 in m) against
the section's Manning n, Einstein's scale with d in ft, the table fall velocities, the volume
of grains weighed at 2.65 x 62.4 lb/ft3 in short tons. Prints the rows of wu2000_bed_test.cpp.

    python3 tests/sediment/formulas/data/wu2000_bed_reference.py
"""
import math

from bed_load_tubes import CLASSES_MM, FRACTIONS, FT_PER_MM, celsius, print_rows, table_fall_ft_s


def wu(t, total):
    tau0 = 62.4 * t["R"] * t["S"]
    n_grain = (t["D50"] * 0.3048) ** (1 / 6) / 20
    form = (n_grain / t["RN"]) ** 1.5 if t["RN"] > n_grain else 1.0
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        hidden = sum(p * dj / (d + dj) for p, dj in zip(FRACTIONS, CLASSES_MM))
        exposed = sum(p * d / (d + dj) for p, dj in zip(FRACTIONS, CLASSES_MM))
        critical = 0.03 * 1.65 * 62.4 * d * FT_PER_MM * (exposed / hidden) ** -0.6
        xb = form * tau0 / critical
        p = 0.0053 * (xb - 1) ** 2.2 if xb > 1 else 0.0
        if total:
            xs = tau0 / critical
            w = table_fall_ft_s(d, celsius(t["TF"]))
            p += 0.0000262 * (abs(t["V"]) * (xs - 1) / w) ** 1.74 if xs > 1 else 0.0
        q = p * math.sqrt(1.65 * 32.175 * (d * FT_PER_MM) ** 3)
        out.append(86400 * 2.65 * 62.4 / 2000 * t["W"] * fb * q)
    return out


if __name__ == "__main__":
    print_rows([(20, lambda t: wu(t, False)), (12, lambda t: wu(t, True))])
