#!/usr/bin/env python3
"""Uniform flow of the roughness case deck with the relative-depth-and-slope roughness.

The channel of main.dat: a bed 100 ft wide, banks rising 30 ft over 0.5 ft, slope 0.001.
With n = 0.39 S^0.38 R^-0.16 the normal depth solves Q = 1.486/n A R^(2/3) S^(1/2), so
roughness and depth are found together (bisection on the depth, double precision). Run it
to print the table the case test holds (roughness_case_reference.txt beside this script):

    python3 roughness_case_reference.py > roughness_case_reference.txt
"""
import math

S0 = 0.528 / 528.0
BED, BANK = 100.0, 0.5 / 30.0  # bed width (ft), horizontal run of a bank per ft of rise


def geometry(y):
    area = y * (BED + BANK * y)
    perimeter = BED + 2.0 * y * math.sqrt(1.0 + BANK * BANK)
    return area, area / perimeter


def roughness(R):
    return 0.39 * S0 ** 0.38 * R ** -0.16


def uniform(Q):
    lo, hi = 1e-3, 50.0
    for _ in range(200):
        y = 0.5 * (lo + hi)
        A, R = geometry(y)
        if 1.486 / roughness(R) * A * R ** (2.0 / 3.0) * math.sqrt(S0) < Q:
            lo = y
        else:
            hi = y
    A, R = geometry(y)
    return y, R, roughness(R)


def main():
    print("// discharge (cfs), normal depth (ft), hydraulic radius (ft), roughness n")
    for Q in (200.0, 600.0, 1800.0, 4000.0):
        y, R, n = uniform(Q)
        print("{%.1f, %.4f, %.4f, %.5f}," % (Q, y, R, n))


if __name__ == "__main__":
    main()
