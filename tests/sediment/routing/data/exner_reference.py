#!/usr/bin/env python3
"""Hand computation of the routing tests: capacities of the Engelund-Hansen total-load
relation for the test tube, their volumes over a day, the bed area between the neighbouring
mid-sections, and the Exner bed change of the first section under an overloaded and a clear
inflow. Shares nothing with the program."""
import math

FT_PER_MM = 1.0 / 304.8
d_mm = [0.25, 1.0]
frac = [0.6, 0.4]
Q, V, R, S, W, A = 600.0, 3.0, 5.0, 1e-3, 40.0, 200.0
SGRAV, DTSED, POROS, DX = 2.65, 0.01, 0.4, 1000.0


def eh_capacity(d_ft, fb):
    # Concentration (ppm) of the Engelund-Hansen relation as the formula table writes it,
    # times the discharge, in tons per day.
    conc = 22.93 * R * S * V**2 * math.sqrt((R * S) ** 2 / (2.72 * d_ft**2) + 0.15) \
        / math.sqrt(d_ft) / (0.0027 * V * R)
    return 0.0026956801 * abs(Q) * fb * conc


def volume(tons_per_day):
    # Short tons per day over DTSED days as ft3 of solids: 2000 lb / (62.4 SGRAV lb/ft3).
    return tons_per_day * 32.04 / SGRAV * DTSED


cap = [eh_capacity(d * FT_PER_MM, f) for d, f in zip(d_mm, frac)]
vol = [volume(c) for c in cap]
pw = A / R
area = (1 - POROS) * DX * pw  # mid-section to mid-section, equal neighbours
print("capacity t/d", cap)
print("capacity ft3", vol)
print("bed area ft2", area)
# Overloaded: twice the capacity enters; the surplus settles on the first section.
print("aggradation dz by fraction", [v / area for v in vol], "total", sum(vol) / area)
# Clear water: the capacity is taken from the first section's bed.
print("degradation dz by fraction", [-v / area for v in vol], "total", -sum(vol) / area)
print("100 t/d over a day", 100.0 * 32.04 / SGRAV)
