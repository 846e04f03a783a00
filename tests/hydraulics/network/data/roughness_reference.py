#!/usr/bin/env python3
"""Reference roughness values for tests/hydraulics/network/roughness_test.cpp.

Worked out from the published forms of the formulas, written here afresh in double
precision (the program computes in single precision); the inputs are first rounded to
single precision as the program stores them. Run it to print the table that the test
holds (roughness_reference.txt beside this script):

    python3 roughness_reference.py > roughness_reference.txt

Lengths in ft, discharges in cfs, velocities in ft/s; a formula stated in mm or m converts.
"""
import math
import struct

G = 32.174  # ft/s2
MM = 304.8  # mm per ft
M = 0.3048  # m per ft
CMS = 0.028316846  # m3/s per cfs


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# Section states: name, Q, W, D, R, V, S, d16, d50, d65, d75, d84, d90, d50pp, viscosity.
STATES = [
    ("sand river", 5000, 200, 5, 4.8, 5.0, 5e-4, 3e-4, 8e-4, 1e-3, 1.2e-3, 1.5e-3, 2e-3, 8e-4, 1.1e-5),
    ("steep gravel", 2000, 60, 3, 2.8, 2000 / 180, 0.012, 0.01, 0.05, 0.07, 0.09, 0.12, 0.15, 0.05, 1.4e-5),
    ("cobble reach", 800, 40, 2.5, 2.3, 8.0, 0.008, 0.02, 0.1, 0.15, 0.2, 0.3, 0.4, 0.1, 1.2e-5),
    ("narrow deep", 420, 10, 6, 2.5, 7.0, 0.002, 5e-4, 2e-3, 3e-3, 4e-3, 5e-3, 6e-3, 2e-3, 1.0e-5),
    ("sluggish", 800, 100, 8, 7.5, 1.0, 1e-4, 2e-4, 6e-4, 7e-4, 8e-4, 1e-3, 1.2e-3, 6e-4, 1.5e-5),
    ("slope 0.006", 800, 40, 2.5, 2.3, 8.0, 0.006, 0.02, 0.1, 0.15, 0.2, 0.3, 0.4, 0.1, 1.2e-5),
    ("slope 0.01", 800, 40, 2.5, 2.3, 8.0, 0.01, 0.02, 0.1, 0.15, 0.2, 0.3, 0.4, 0.1, 1.2e-5),
    ("rapid", 400, 20, 1, 0.95, 20.0, 0.02, 0.01, 0.03, 0.04, 0.05, 0.06, 0.08, 0.03, 1.1e-5),
]

# Hydraulic depth and top width for the width-to-depth classes of the logarithmic law; the
# other values are those of "narrow deep".
ASPECTS = [(20.0, 1.0), (5.25, 2.0), (4.0, 2.0), (3.0, 2.0), (2.0, 2.0), (1.5, 2.0),
           (1.2, 2.0), (1.0, 2.0), (0.5, 2.0)]
ASPECT_TABLE = [(5.25, 1.7815, 4.9661), (3.5, 1.8522, 5.1245), (2.33, 1.8091, 5.8623),
                (1.75, 1.7474, 6.5410), (1.4, 1.8508, 6.1041), (1.17, 1.7652, 6.8244),
                (1.0, 1.7005, 6.6726), (-math.inf, 1.6630, 8.0493)]


class Sec:
    def __init__(self, row):
        (self.name, Q, W, D, R, V, S, d16, d50, d65, d75, d84, d90, d50pp, nu) = row
        self.Q, self.W, self.D, self.R, self.V, self.S = map(f32, (Q, W, D, R, V, S))
        self.d16, self.d50, self.d65, self.d75, self.d84, self.d90, self.d50pp, self.nu = map(
            f32, (d16, d50, d65, d75, d84, d90, d50pp, nu))


def frict1(s, law):
    # |V| = 10^0.4506 ((s-1) g)^0.31195 q^0.3761 S^(1/3.219575) / d50^0.064149976, for S.
    q = abs(s.Q / s.W)
    coef = 10 ** 0.4506 * (1.65 * G) ** 0.31195 * q ** 0.3761 / s.d50pp ** 0.064149976
    S = (abs(s.V) / coef) ** 3.219575
    if law == 1:
        return 1.486 * s.R ** (2 / 3) * math.sqrt(S) / abs(s.V)
    if law == 2:
        return abs(s.V) / math.sqrt(S * s.R)
    return 8 * G * S * s.R / s.V ** 2


def dieter_parts(s):
    q = CMS * s.Q
    na = s.S ** 0.33 * (M * s.d90) ** 0.45 / (1.5294045 * q ** 0.11)
    nb = s.S ** 0.08 * (M * s.d90) ** 0.24 / (8.357579 * q ** 0.03)
    return na, nb


def dieter(s, c=1.0, e=1.0):
    na, nb = dieter_parts(s)
    if s.S <= f32(0.006):
        return c * nb ** e
    if s.S >= f32(0.01):
        return c * na ** e
    return 0.5 * (c * na ** e + c * nb ** e)


def brownlie(s):
    fg = s.V / math.sqrt(53.13 * s.d50)
    sigma = 0.5 * (s.d84 / s.d50 + s.d50 / s.d16)
    if s.S > f32(0.006) or fg > 1.74 / s.S ** (1 / 3):
        return 0.034724202 * (s.R / s.d50) ** 0.0662 * s.S ** 0.0395 * sigma ** 0.1282 * s.d50 ** 0.167
    return 0.057596 * (s.R / s.d50) ** 0.1374 * s.S ** 0.1112 * sigma ** 0.1605 * s.d50 ** 0.167


def benchieyen(s):
    fr = math.sqrt(s.W * s.V ** 3 / (G * s.Q))
    re = s.V * s.R / s.nu
    x = s.R / s.d50 * s.S / 0.4
    grain = (M * s.d50) ** (1 / 6) / 3.132
    if fr < 0.4:
        return 1.16 * (M * s.R) ** (1 / 6) / 3.132 * x ** 0.175 / re ** 0.19
    if fr < 0.7:
        return 0.054 * grain * (s.d50 / s.R) ** -0.04 * re ** 0.05 / fr ** 0.88
    if fr < 1:
        return 0.17 * grain / fr ** 0.15
    if fr < 2:
        return 0.17 * grain / fr ** 0.45
    return None  # no value: the section keeps its roughness


def ahmet(s):
    r = s.W / s.D
    a, b = next((a, b) for lo, a, b in ASPECT_TABLE if r >= lo)
    ustar = math.sqrt(G * s.R * s.S)
    g = a * math.log(0.36508107 * s.D * ustar / s.nu) + b
    return 2.2744 * (M * s.R) ** (1 / 6) / (3.132092 * 2.2766643 * g)


def ahmad(s, c=1.0, e=1.0):
    x, y = s.D / s.d50, s.R / s.d50
    nd = 0.0511 - 3.0e-5 * x + 2.0e-8 * x * x
    nr = 0.0537 - 4.0e-5 * y + 3.0e-8 * y * y
    return 0.5 * (c * nd ** e + c * nr ** e)


MANNING = {
    2: lambda s: 0.0926 * s.R ** (1 / 6) / (1.16 + 2 * math.log10(s.R / s.d84)),
    3: lambda s: 0.0132 * (MM * s.d65) ** (1 / 6),
    4: lambda s: 0.015 * (MM * s.d75) ** (1 / 6),
    5: lambda s: 0.01216 * (MM * s.d90) ** (1 / 6),
    6: lambda s: 0.0625 * (MM * s.d90) ** (1 / 6),
    7: lambda s: 0.013 * (MM * s.d50) ** (1 / 6),
    8: lambda s: 0.08077545 * (M * s.d50) ** (1 / 6) * (s.R * s.S / s.d50) ** 0.1369863,
    9: lambda s: 0.39 * s.S ** 0.38 * s.R ** -0.16,
    10: lambda s: 1 / (1 + 17.717789 * math.log10(s.R / s.d84) / (M * s.R) ** (1 / 6)),
    11: lambda s: 0.0142 * (MM * s.d75) ** (1 / 6),
    12: lambda s: 0.113 * (M * s.D) ** (1 / 6) / (3.6126 + 2.2 * math.log10(s.D / s.d50)),
    13: ahmad,
    14: lambda s: 0.319 * (M * s.D) ** (1 / 6) / (2.25 + 5.23 * math.log10(s.D / s.d50)),
    15: lambda s: 0.0292 * (M * s.d50 * s.S) ** 0.147,
    16: lambda s: (M * s.R) ** (2 / 3) * math.sqrt(s.S) / (M * s.V),
    17: dieter,
    18: brownlie,
    19: benchieyen,
    20: ahmet,
    21: lambda s: 0.0395 * s.d50 ** 0.167,
}


def fmt(v):
    return "kKeep" if v is None else "%.7gf" % v


def main():
    secs = [Sec(r) for r in STATES]
    print("// code, law, state, FFACT (CFRIC = EFRIC = 1); kKeep: the section keeps its value")
    for i, s in enumerate(secs):
        for law in (1, 2, 3):
            print("{1, %d, %d, %s},  // %s" % (law, i, fmt(frict1(s, law)), s.name))
    for code, f in MANNING.items():
        for i, s in enumerate(secs):
            print("{%d, 1, %d, %s},  // %s" % (code, i, fmt(f(s)), s.name))
    print("// width-to-depth classes of code 20: W, D, FFACT")
    base = STATES[3]
    for w_over_d, d in ASPECTS:
        row = list(base)
        row[2], row[3] = w_over_d * d, d
        s = Sec(row)
        print("{%s, %s, %s},  // W/D %g" % (fmt(s.W), fmt(s.D), fmt(ahmet(s)), w_over_d))
    print("// CFRIC 0.9, EFRIC 1.5: code, state, FFACT")
    c, e = f32(0.9), f32(1.5)
    for code, i in ((7, 0), (13, 0), (17, 2), (17, 0)):
        s = secs[i]
        if code == 13:
            v = ahmad(s, c, e)
        elif code == 17:
            v = dieter(s, c, e)
        else:
            v = c * MANNING[code](s) ** e
        print("{%d, %d, %s},  // %s" % (code, i, fmt(v), s.name))


if __name__ == "__main__":
    main()
