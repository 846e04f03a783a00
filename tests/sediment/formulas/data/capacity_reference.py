#!/usr/bin/env python3
"""Reference capacities (tons/day per size class) of the Ackers-White, Engelund-Hansen,
Toffaleti, Brownlie and Ashida transport formulas for the tube states of capacity_fixture.h,
worked out in double precision from the published formulas with the model's constants,
exponents and unit mixes. Toffaleti's zone integrals are taken in 40-digit decimals straight
from the power-law profiles, whatever the size of the powers. The characteristic grain sizes
are interpolated here on their own.

Also prints the textbook forms (consistent units, the published constants) beside the
model's forms for the first tube, so the tests show how far the two lie apart.

    python3 tests/sediment/formulas/data/capacity_reference.py
"""
import math
from decimal import Decimal, getcontext

getcontext().prec = 40

FT_PER_MM = 0.0032808396
# Class bounds (mm): each class spans a factor of 2; representative diameter the geometric mean.
BOUNDS_MM = [0.03, 0.06, 0.12, 0.24, 0.48, 0.96, 1.92, 3.84]
CLASSES_MM = [0.04242641, 0.08485281, 0.1697056, 0.3394113, 0.6788225, 1.357645, 2.71529]
FRACTIONS = [0.05, 0.1, 0.2, 0.28, 0.27, 0.0, 0.1]

# name, Q1 (cfs), V (ft/s), R (ft), W (ft), A (ft2), S, TEMPW (F), VISCW (ft2/s),
# HYDRAD (ft), S0 (bed slope)
STATES = [
    ("sand river", 600.0, 3.0, 5.0, 40.0, 200.0, 1e-3, 68.0, 1.08e-5, 5.2, 8e-4),
    ("steep gravel", 3000.0, 6.0, 10.0, 50.0, 500.0, 5e-3, 50.0, 1.41e-5, 9.5, 4e-3),
    ("sluggish", 2.0, 0.05, 2.0, 20.0, 40.0, 1e-5, 86.0, 8.6e-6, 2.1, 2e-5),
    ("reversed warm", -500.0, -2.0, 4.0, 30.0, 120.0, 4e-4, 95.0, 7.8e-6, 4.2, -3e-4),
    ("hot, gentle bed", 800.0, 2.5, 8.0, 60.0, 480.0, 1e-4, 110.0, 6.6e-6, 8.0, 2e-5),
    ("torrent", 5000.0, 12.0, 20.0, 30.0, 600.0, 1e-2, 59.0, 1.2e-5, 20.0, 1e-2),
]


def fields(st):
    name, q, v, r, w, a, s, tf, nu, hydrad, s0 = st
    return dict(q=q, v=v, r=r, w=w, a=a, s=s, tf=tf, nu=nu, hydrad=hydrad, s0=s0)


def grain_sizes():
    """Sizes (ft) finer than which 16, 50, 65 and 84 per cent of the bed lies."""
    out = {}
    cum = 0.0
    for k, p in enumerate(FRACTIONS):
        cum += p
        for pct in (0.16, 0.5, 0.65, 0.84):
            if pct not in out and cum >= pct and p > 0:
                lo, hi = BOUNDS_MM[k], BOUNDS_MM[k + 1]
                out[pct] = (lo + (hi - lo) * (pct - (cum - p)) / p) * FT_PER_MM
    return out


# ---------------------------------------------------------------- Ackers and White
def ackers_coefficients(dgr, revised):
    if dgr > 60:
        return 0.0, 0.17, (1.78 if revised else 1.5), 0.025
    dgr = max(dgr, 1.0)
    lg = math.log10(dgr)
    n = 1 - 0.56 * lg
    a = 0.23 / math.sqrt(dgr) + 0.14
    if revised:
        m, logc = 6.83 / dgr + 1.67, 2.79 * lg - 0.98 * lg * lg - 3.46
    else:
        m, logc = 9.66 / dgr + 1.34, 2.86 * lg - lg * lg - 3.53
    return n, a, m, 10 ** logc


def ackers(st, revised, root_g=math.sqrt(32.175)):
    f = fields(st)
    us = math.sqrt(32.175 * f["r"] * f["s"])
    v = abs(f["v"])
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm * FT_PER_MM
        dgr = d * (1.65 * 32.175 / f["nu"] ** 2) ** (1 / 3)
        n, a, m, c = ackers_coefficients(dgr, revised)
        fgr = us ** n / math.sqrt(1.65 * 32.175 * d) * (v / (root_g * math.log10(10 * f["r"] / d))) ** (1 - n)
        if fgr / a <= 1:
            out.append(0.0)
            continue
        ggr = c * (fgr / a - 1) ** m
        x = 2.65 * d * ggr / f["r"] * (v / us) ** n  # concentration by weight
        out.append(62.4 * 86400 / 2000 * abs(f["q"]) * fb * x)
    return out


# ---------------------------------------------------------------- Engelund and Hansen
def enghans1967(st):
    f = fields(st)
    v, r, s = abs(f["v"]), f["r"], f["s"]
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm * FT_PER_MM
        shields_sq = (r * s) ** 2 / (2.72 * d * d)  # 2.72 as written for 1.65 squared
        c = 22.93 * r * s * v * v * math.sqrt(shields_sq + 0.15) / math.sqrt(d) / (0.0027 * v * r)
        out.append(0.0026956801 * abs(f["q"]) * fb * c)
    return out


def enghans1972(st):
    f = fields(st)
    v, r, s = f["v"], f["r"], f["s"]
    tau0 = 1.94 * 32.2 * r * s
    fr = 2 * 32.2 * r * s / v ** 2
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm * FT_PER_MM
        theta = tau0 / (1.65 * 1.94 * 32.2 * d)
        phi = 0.1 * theta ** 2.5 / fr
        # a volume rate of grains weighed at 2.65 x 62.4 lb/ft3, in short tons per day
        out.append(fb * 86400 * 2.65 * 62.4 / 2000 * f["w"] * phi * math.sqrt(1.65 * 32.2 * d ** 3))
    return out


def enghans_textbook(st):
    """f phi = 0.1 theta^2.5 in feet, sediment weight 2.65 x 62.4 lb/ft3, 2000 lb a ton."""
    f = fields(st)
    v, r, s = f["v"], f["r"], f["s"]
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        d = dmm * FT_PER_MM
        theta = r * s / (1.65 * d)
        phi = 0.1 * theta ** 2.5 / (2 * 32.2 * r * s / v ** 2)
        qs = phi * math.sqrt(1.65 * 32.2 * d ** 3)  # ft2/s of grains per unit width
        out.append(fb * f["w"] * qs * 2.65 * 62.4 * 86400 / 2000)
    return out


# ---------------------------------------------------------------- Toffaleti
def f109a(x):
    if x <= 0.5:
        return 10.195 * x ** -1.4919
    if x <= 0.67:
        return 37.475 * x ** 0.3862
    if x <= 0.728:
        return 239.66 * x ** 5.0195
    if x <= 1.28:
        return 48.7
    return 24.289 * x ** 2.818


def f109b(x):
    """The k4 graph; its rising piece carried on to 0.352, where the falling piece starts."""
    if x <= 0.25:
        return 1.0
    if x <= 0.352:
        return 5.1693 * x ** 1.185
    return 0.5 * x ** -1.0522


def toffaleti(st, s0=None, hydrad=None):
    f = fields(st)
    if s0 is not None:
        f["s0"] = s0
    if hydrad is not None:
        f["hydrad"] = hydrad
    tf = f["tf"]
    tc = (tf - 32) / 1.8
    nu = f["nu"]
    if tc <= 10:
        nu = 1.93e-5 * math.exp(-0.03 * tc)
    elif tc <= 25:
        nu = 1.41e-5 * math.exp(0.02666 * (10 - tc))
    elif tc <= 40:
        nu = 9.6e-6 * math.exp(0.0207 * (25 - tc))
    nv = 0.1198 + 0.00048 * tf
    cz = 260.67 - 0.667 * tf
    tt = 1.1 * (0.051 + 0.00009 * tf)
    d65 = grain_sizes()[0.65]
    R = f["hydrad"]
    s0 = abs(f["s0"])
    x = (1e5 * nu) ** (1 / 3) / (10 * math.sqrt(32.175 * f["r"] * f["s"]))
    a_corr = max(16.0, f109b(x * 1e5 * d65 * s0) * f109a(x))
    out, raw = [], 0.0
    dk = BOUNDS_MM[0]
    for p in FRACTIONS:
        if p == 0:
            out.append(0.0)
            dk *= 2
            continue
        d = math.sqrt(2 * dk * dk) / 304.8
        dk *= 2
        g = 53.08875
        w = math.sqrt(g * d) * (math.sqrt(2 / 3 + 36 * nu ** 2 / (g * d ** 3)) - math.sqrt(36 * nu ** 2 / (g * d ** 3)))
        z = abs(f["v"]) * w / (R * cz * s0)
        if z < nv:
            z = 1.5 * nv
        gsl = 0.6 * p / ((a_corr * tt / f["v"] ** 2) * d / 0.00058) ** (5 / 3)
        e1, e2, e3 = (Decimal(1 + nv - 0.756 * z), Decimal(1 + nv - z), Decimal(1 + nv - 1.5 * z))
        Rd, dd, zd, gd = Decimal(R), Decimal(2 * d), Decimal(z), Decimal(gsl)
        c_l = gd * e1 / ((Rd / Decimal("11.24")) ** e1 - dd ** e1)
        gs_b = c_l * dd ** e1
        c_m = c_l * (Rd / Decimal("11.24")) ** (Decimal("0.244") * zd)
        gs_m = c_m * ((Rd / Decimal("2.5")) ** e2 - (Rd / Decimal("11.24")) ** e2) / e2
        c_u = c_m * (Rd / Decimal("2.5")) ** (Decimal("0.5") * zd)
        gs_u = c_u * (Rd ** e3 - (Rd / Decimal("2.5")) ** e3) / e3
        q = f["w"] * float(gd + gs_b + gs_m + gs_u)
        raw += q
        out.append(max(q, 0.0))
    return out, raw


# ---------------------------------------------------------------- Brownlie
def brownlie_concentration(st, d50):
    f = fields(st)
    sizes = grain_sizes()
    rg = math.sqrt(32.175 * d50 ** 3) / f["nu"]
    y = (math.sqrt(1.65) * rg) ** -0.6
    tauc = 0.22 * y + 0.06 * 10 ** (-7.7 * y)
    sg = math.sqrt(sizes[0.84] / sizes[0.16])
    fo = 4.596 * tauc ** 0.5293 * f["s"] ** -0.1405 * sg ** -0.1606
    fg = abs(f["v"]) / math.sqrt(1.65 * 32.175 * d50)
    return fg, fo


def brownlie(st):
    f = fields(st)
    fg, fo = brownlie_concentration(st, grain_sizes()[0.5])
    out = []
    for dmm, fb in zip(CLASSES_MM, FRACTIONS):
        # field coefficient 1.268 x 7115; the class diameter in ft, like R
        c = 9021.82 * max(fg - fo, 0) ** 1.978 * f["s"] ** 0.6601 * (f["r"] / (dmm * FT_PER_MM)) ** -0.3301
        out.append(0.0027 * abs(f["q"]) * fb * c)
    return out


def brownlie_textbook(st):
    """One concentration for the bed from its median, zero below the critical Froude number."""
    f = fields(st)
    d50 = grain_sizes()[0.5]
    fg, fo = brownlie_concentration(st, d50)
    c = 7115 * 1.268 * max(fg - fo, 0) ** 1.978 * f["s"] ** 0.6601 * (f["r"] / d50) ** -0.3301
    return [0.0027 * abs(f["q"]) * fb * c for fb in FRACTIONS]


# ---------------------------------------------------------------- Ashida
def iwagaki_uc(d):
    """Iwagaki's critical shear velocity (ft/s) of d ft: his ranges in mm, fits in cm, cm2/s2."""
    x = d * 304.8
    cm = d * 30.48
    if x >= 3.03:
        uc2 = 80.9 * cm
    elif x >= 1.18:
        uc2 = 134.6 * cm ** (31 / 32)
    elif x >= 0.565:
        uc2 = 55 * cm
    elif x >= 0.065:
        uc2 = 8.4 * cm ** (11 / 32)
    else:
        uc2 = 226 * cm
    return math.sqrt(uc2) / 30.48


def ashida(st):
    f = fields(st)
    gs = 1.65 * 32.175
    u2 = 32.175 * f["r"] * f["s"]
    out = []
    for d, fb in zip(CLASSES_MM, FRACTIONS):
        d = d * FT_PER_MM
        tau = u2 / (gs * d)
        ue = abs(f["v"]) / (6 + 5.75 * math.log10(f["a"] / f["r"] / d / (1 + 2 * tau)))
        r = iwagaki_uc(d) ** 2 / (gs * d) / tau
        q = 17 * math.sqrt(gs * d ** 3) * (36 * f["nu"] / (gs * d ** 3)) * ue ** 1.5 * abs(1 - r)
        out.append(f["w"] * 86400 * fb * q / 2000)  # lb/s per ft as the form reads it
    return out


def lit(v):
    """A C++ float literal of v to 7 digits."""
    text = "%.7g" % v
    return text + (".0f" if text.lstrip("-").isdigit() else "f")


def row(code, i, values, note):
    return "    {%d, %d, {%s}},  // %s" % (code, i, ", ".join(lit(v) for v in values), note)


def main():
    print("// grain sizes (ft): d16, d50, d65, d84")
    print("//", ", ".join("%.7g" % v for v in grain_sizes().values()))
    members = [
        ("ackers1973_test.cpp", 2, lambda st: ackers(st, False)),
        ("ackers1973_test.cpp", 16, lambda st: ackers(st, True)),
        ("enghans1967_test.cpp", 3, enghans1967),
        ("enghans1967_test.cpp", 15, enghans1972),
        ("brownlie1981_test.cpp", 10, brownlie),
        ("ashida1983_test.cpp", 18, ashida),
    ]
    for name, code, fn in members:
        print("// %s, code %d" % (name, code))
        for i, st in enumerate(STATES):
            print(row(code, i, fn(st), st[0]))
    print("// toffaleti1968_test.cpp, code 8: capacities, then the printed total")
    for i, st in enumerate(STATES):
        q, raw = toffaleti(st)
        print(row(8, i, q, st[0]) + " total %.7g" % raw)
    print("// toffaleti1968_test.cpp: bed slopes putting k4 on its rising piece, in the gap the")
    print("// rising piece now covers, on its falling piece, and k4 A below 16")
    for i, s0 in ((0, 0.0065), (0, 0.0078), (0, 0.02), (4, 0.02)):
        q, raw = toffaleti(STATES[i], s0)
        print(row(8, i, q, "%s, S0 %g" % (STATES[i][0], s0)) + " total %.7g" % raw)
    print("// toffaleti1968_test.cpp: a section so shallow that the lower zone of the second")
    print("// class is upside down, its load negative")
    q, raw = toffaleti(STATES[1], hydrad=0.005)
    print(row(8, 1, q, "steep gravel, HYDRAD 0.005") + " total %.7g" % raw)
    fg, fo = brownlie_concentration(STATES[0], grain_sizes()[0.5])
    print("// brownlie1981_test.cpp: velocity at the critical grain Froude number, first tube")
    print("//   %.8g ft/s" % (fo * math.sqrt(1.65 * 32.175 * grain_sizes()[0.5])))
    print("// textbook forms, first tube")
    print(row(2, 0, ackers(STATES[0], False, math.sqrt(32.0)), "Ackers-White 1973, sqrt(32)"))
    print(row(16, 0, ackers(STATES[0], True, math.sqrt(32.0)), "Ackers-White 1990, sqrt(32)"))
    print(row(3, 0, enghans_textbook(STATES[0]), "Engelund-Hansen in feet"))
    print(row(10, 0, brownlie_textbook(STATES[0]), "Brownlie on the median, in feet"))
    print("// Iwagaki critical shear velocity at d (ft)")
    for d in (0.00004, 0.0008, 0.0025, 0.006, 0.02):
        print("    {%s, %s}," % (lit(d), lit(iwagaki_uc(d))))


if __name__ == "__main__":
    main()
