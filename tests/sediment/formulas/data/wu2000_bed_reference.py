#!/usr/bin/env python3
"""Reference capacities (tons/day) of Wu, Wang and Jia 2000: bed load (code 20) and bed plus
suspended load (code 12) for the tubes of bed_load_tubes.py, with the class diameters in mm
throughout, the hiding and exposure probabilities over the mixture, the grain roughness
0.05 D50^(1/6) against the section's roughness, the table fall velocities and the factor 1000
of the concentration, as the model uses them. Prints the rows of wu2000_bed_test.cpp.

    python3 tests/sediment/formulas/data/wu2000_bed_reference.py
"""
import math

from bed_load_tubes import CLASSES_MM, FRACTIONS, celsius, print_rows, table_fall_ft_s


def wu(t, total):
    tau0 = 62.4 * t["R"] * t["S"]
    n_grain = 0.05 * t["D50"] ** (1 / 6)
    form = (n_grain / t["RN"]) ** 1.5 if t["RN"] > n_grain else 1.0
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        hidden = sum(p * dj / (d + dj) for p, dj in zip(FRACTIONS, CLASSES_MM))
        exposed = sum(p * d / (d + dj) for p, dj in zip(FRACTIONS, CLASSES_MM))
        critical = 0.0495 * d * (exposed / hidden) ** -0.6
        xb = form * tau0 / critical
        p = 0.0053 * (xb - 1) ** 2.2 if xb > 1 else 0.0
        if total:
            xs = tau0 / critical
            w = table_fall_ft_s(d, celsius(t["TF"]))
            p += 0.0000262 * (abs(t["V"]) * (xs - 1) / w) ** 1.74 if xs > 1 else 0.0
        q = p * math.sqrt(1.65 * 32.175 * d ** 3)
        out.append(2.7 * t["W"] * fb * q)  # 0.0027 |Q1| x (W q / |Q1| x 1000)
    return out


if __name__ == "__main__":
    print_rows([(20, lambda t: wu(t, False)), (12, lambda t: wu(t, True))])
