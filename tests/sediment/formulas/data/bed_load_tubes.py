"""Tube states, size classes and the bed's characteristic sizes shared by the reference
scripts of the bed-load formulas (parker1990_reference.py and its neighbours). Inputs are
rounded to single precision as the model holds them; everything else is double precision.
"""
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# Class bounds (mm) and the active-layer fractions of the bed (cumulative 0.05 .. 1.00).
BOUNDS_MM = [f32(b) for b in (0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0)]
FRACTIONS = [f32(p) for p in (0.05, 0.1, 0.15, 0.15, 0.2, 0.15, 0.12, 0.08)]
CLASSES_MM = [f32(math.sqrt(BOUNDS_MM[k] * BOUNDS_MM[k + 1])) for k in range(len(FRACTIONS))]
FT_PER_MM = 0.0032808396

# name, Q1 (cfs), V (ft/s), R (ft), W (ft), A (ft2), S, TEMPF (F), D50 (ft), RN(I,1)
STATES = [
    ("gravel river", 400.0, 5.0, 4.0, 20.0, 80.0, 4e-3, 59.0, 0.0065, 0.035),
    ("sand flat", 150.0, 2.5, 6.0, 10.0, 60.0, 2e-4, 77.0, 0.002, 0.02),
    ("mountain torrent", 900.0, 9.0, 8.0, 12.5, 100.0, 2e-2, 41.0, 0.02, 0.01),
    ("reversed", -200.0, -3.0, 3.0, 25.0, 75.0, 1e-3, 95.0, 0.004, 0.03),
]


def state(i):
    name, *vals = STATES[i]
    return dict(zip(("Q", "V", "R", "W", "A", "S", "TF", "D50", "RN"), map(f32, vals)))


def celsius(tf):
    return (tf - 32.0) / 1.8


def viscosity(tf):
    """Kinematic viscosity of water (ft2/s), the model's three exponential fits."""
    t = celsius(tf)
    if t <= 10:
        return f32(1.93e-5 * math.exp(-0.03 * t))
    if t <= 25:
        return f32(1.41e-5 * math.exp(0.02666 * (10 - t)))
    return f32(9.6e-6 * math.exp(0.0207 * (25 - t)))


def percentile_ft(p, fractions=None):
    """The size (ft) finer than which the fraction p of the bed lies, linear within a class."""
    cum = 0.0
    for k, pk in enumerate(fractions or FRACTIONS):
        if cum + pk >= p:
            lo, hi = BOUNDS_MM[k], BOUNDS_MM[k + 1]
            return (lo + (hi - lo) * (p - cum) / pk) * FT_PER_MM
        cum += pk
    return BOUNDS_MM[-1] * FT_PER_MM


FALL_TABLE = [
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


def table_fall_ft_s(d_mm, t_c):
    """Fall velocity from the table: log-log in diameter (the last segment extended), linear
    in log velocity against temperature."""
    diam = [r[0] for r in FALL_TABLE]
    hi = next((i for i in range(1, 12) if diam[i] >= d_mm), 12)
    lo = hi - 1
    wd = (math.log10(d_mm) - math.log10(diam[lo])) / (math.log10(diam[hi]) - math.log10(diam[lo]))
    col = min(int(t_c // 10), 3)
    wt = (t_c - 10 * col) / 10

    def at(c):
        return (1 - wd) * math.log10(FALL_TABLE[lo][c]) + wd * math.log10(FALL_TABLE[hi][c])

    return 10 ** ((1 - wt) * at(1 + col) + wt * at(2 + col)) / 30.48


def print_rows(code_fns):
    """One C++ row per code and state: {code, state, {capacities}}."""
    for code, fn in code_fns:
        for i in range(len(STATES)):
            q = fn(state(i))
            print("{%d, %d, {%s}},  // %s" % (code, i, ", ".join("%.7gf" % c for c in q), STATES[i][0]))
