#!/usr/bin/env python3
"""Every transport code against its published relation, worked by hand on a rectangle 200 ft
wide (one tube, one class, the rating cap far off) at the upstream section: sand 0.375-0.425 mm
and gravel 5.5-6.5 mm at Shields numbers near 0.02 (below the threshold of motion), 0.08, 0.6
and 3, and sand at van Rijn's bed-form stages T1 = u*^2 / u*cr^2 - 1 near 5, 12, 25, 50, 150
and 300.

    python3 formula_stages_hand.py decks           writes the folders stage_<case>_ft, _m
    python3 formula_stages_hand.py CASE V [Q]      the relations at the printed tube velocity V
                                                   (ft/s) and discharge Q (cfs; the deck's)

The stated case is the upstream section as the program flows it: its depth y = Q / (V W) from
the velocity its point series prints, R = A / (W + 2 y) with the walls, the friction slope
S = (n Q / (1.486 A y^(2/3)))^2 of the conveyance of the bed's width. Water at 20 C (68 F),
nu = 1.0805e-5 ft2/s, s = 2.65, g = 32.174 ft/s2. Each relation is the published one, not the
program's arrangement; where a code has no published relation of its own (13: Parker's with an
Engelund-Hansen-type intensity; 22's Yellow River set on gravel) the nearest published one is
named below.
"""
import math
import os
import sys

import rectangle_hand
import units_decks as ud

HERE = os.path.dirname(os.path.abspath(__file__))
G = 32.174
SG = 2.65
NU = 1.41e-5 * math.exp(0.02666 * (10.0 - 20.0))  # ft2/s at 20 C
W = 200.0
GAMMA = 62.4
TONS = 86400.0 / 2000.0  # lb/s in short tons per day
PPM_TONS = GAMMA * 86400.0 / 2000.0 / 1e6  # ppm of Q (cfs) in short tons per day
FT = 0.3048

# case: class bounds (mm), hydraulic radius (ft), slope, Manning's n, wall height (ft)
SAND = (0.375, 0.425)
GRAVEL = (5.5, 6.5)
CASES = {
    "sand_still": (SAND, 0.5, 8.64e-5, 0.03, 10.0),
    "sand_low": (SAND, 2.0, 8.64e-5, 0.03, 10.0),
    "sand_mid": (SAND, 2.6, 5.0e-4, 0.03, 10.0),
    "sand_high": (SAND, 6.5, 1.0e-3, 0.03, 10.0),
    "gravel_still": (GRAVEL, 1.5, 4.32e-4, 0.03, 10.0),
    "gravel_low": (GRAVEL, 2.6, 1.0e-3, 0.03, 10.0),
    "gravel_mid": (GRAVEL, 5.0, 3.9e-3, 0.035, 10.0),
    "gravel_high": (GRAVEL, 6.0, 1.62e-2, 0.12, 10.0),
    "sand_t5": (SAND, 2.0, 2.06e-4, 0.03, 10.0),
    "sand_t12": (SAND, 2.5, 3.57e-4, 0.03, 10.0),
    "sand_t25": (SAND, 3.0, 5.95e-4, 0.03, 10.0),
    "sand_t50": (SAND, 4.0, 8.76e-4, 0.03, 10.0),
    "sand_t150": (SAND, 5.0, 2.07e-3, 0.035, 10.0),
    "sand_t300": (SAND, 6.0, 3.45e-3, 0.045, 10.0),
}


def design(case):
    """Depth and discharge of a case at normal depth (Manning on the bed's width)."""
    bounds, R, S, n, wall = CASES[case]
    y = W * R / (W - 2.0 * R)
    A = W * y
    Q = 1.486 / n * A * y ** (2.0 / 3.0) * math.sqrt(S)
    return y, Q


def write_decks():
    for case, (bounds, R, S, n, wall) in CASES.items():
        y, Q = design(case)
        Q = round(Q)
        shape = [(wall, 0.0), (0.0, 0.0), (0.0, 200.0), (wall, 200.0)]
        sed = ud.sed_deck("ONE-CLASS RECTANGLE", "ONE CLASS, %.3f TO %.3f MM" % bounds, 15.0,
                          10.0, ["SC%6.3f%8.3f\n" % bounds], [0.0, 1.0])
        for metric in (False, True):
            u = FT if metric else 1.0
            d = os.path.join(HERE, "stage_%s_%s" % (case, "m" if metric else "ft"))
            os.makedirs(d, exist_ok=True)
            main = ud.main_deck(metric, days=1, shape=shape, depth=y + 0.01, cfs=Q,
                                drop=S * 528.0, rough=n)
            files = {
                "corv.dat": "files.lst\n",
                "files.lst": "".join(f + "\n" for f in ud.FILES),
                "main.dat": main,
                "sed.dat": sed,
                "bridge.dat": ud.BRIDGE % (30.0 * u, 2.0 * u, 20.0 * u),
                "sus.dat": "S1SUSPENDED LOAD DECK\nS2NOT READ: ISO = 0\nS3\n",
                "lat.dat": "L1LATERAL INFLOW DECK\nL2NOT READ: ILATIN = 0\nL3\n",
            }
            for f, text in files.items():
                open(os.path.join(d, f), "w").write(text)


# ---------------------------------------------------------------- fall velocity
def fall_velocity(d):
    """Ferguson and Church (2004) for natural grains, d in ft, ft/s."""
    Rg = (SG - 1.0) * G
    return Rg * d * d / (18.0 * NU + math.sqrt(0.75 * 1.0 * Rg * d ** 3))


# ---------------------------------------------------------------- the relations
class Flow:
    def __init__(self, case, V, Q):
        bounds, _, _, n, _ = CASES[case]
        self.V, self.Q, self.n = V, Q, n
        self.y = Q / (V * W)
        self.A = W * self.y
        self.R = self.A / (W + 2.0 * self.y)
        self.S = (n * Q / (1.486 * self.A * self.y ** (2.0 / 3.0))) ** 2
        lo, hi = bounds
        self.d = math.sqrt(lo * hi) / 304.8  # ft, the class's geometric mean
        self.d_mm = math.sqrt(lo * hi)
        self.d16, self.d50, self.d84, self.d90 = [(lo + p * (hi - lo)) / 304.8
                                                  for p in (0.16, 0.5, 0.84, 0.9)]
        self.us = math.sqrt(G * self.R * self.S)
        self.theta = self.R * self.S / ((SG - 1.0) * self.d)
        self.w = fall_velocity(self.d)


def yang(f, sand, gravel, critical):
    """Yang's unit stream power relation: log C (ppm) = a1 - a2 L1 - a3 L2 + (b1 - b2 L1 - b3 L2)
    log(V S / w - Vcr S / w), L1 = log(w d / nu), L2 = log(u* / w)."""
    a1, a2, a3, b1, b2, b3 = sand if f.d_mm < 2.0 else gravel
    L1, L2 = math.log10(f.w * f.d / NU), math.log10(f.us / f.w)
    X = f.V * f.S / f.w
    if critical:
        re = f.us * f.d / NU
        X -= (2.05 if re >= 70 else 2.5 / (math.log10(re) - 0.06) + 0.66) * f.S
    if X <= 0:
        return 0.0
    C = 10.0 ** (a1 - a2 * L1 - a3 * L2 + (b1 - b2 * L1 - b3 * L2) * math.log10(X))
    return PPM_TONS * f.Q * C


YANG73 = (5.435, 0.286, 0.457, 1.799, 0.409, 0.314)
YANG79 = (5.165, 0.153, 0.297, 1.78, 0.36, 0.48)
YANG84 = (6.681, 0.633, 4.816, 2.784, 0.305, 0.282)
YELLOW = (4.988, 0.114, 3.608, 1.374, 0.019, 0.605)


def ackers_white(f, revised):
    """Ackers and White 1973 (revised 1990): total load from Fgr over A by Dgr, depth y."""
    dgr = f.d * ((SG - 1.0) * G / NU ** 2) ** (1.0 / 3.0)
    if dgr > 60.0:
        n, A, m, C = 0.0, 0.17, 1.78 if revised else 1.5, 0.025
    else:
        lg = math.log10(dgr)
        n, A = 1.0 - 0.56 * lg, 0.23 / math.sqrt(dgr) + 0.14
        if revised:
            m, C = 6.83 / dgr + 1.67, 10.0 ** (2.79 * lg - 0.98 * lg * lg - 3.46)
        else:
            m, C = 9.66 / dgr + 1.34, 10.0 ** (2.86 * lg - lg * lg - 3.53)
    fgr = f.us ** n / math.sqrt(G * f.d * (SG - 1.0)) * (
        f.V / (math.sqrt(32.0) * math.log10(10.0 * f.y / f.d))) ** (1.0 - n)
    if fgr <= A:
        return 0.0
    ggr = C * (fgr / A - 1.0) ** m
    X = ggr * SG * f.d / (f.y * (f.us / f.V) ** n)  # by weight of the water
    return f.Q * GAMMA * TONS * X


def grains(f, phi):
    """Einstein's number phi of the class in short tons per day over the width."""
    return phi * math.sqrt((SG - 1.0) * G * f.d ** 3) * W * SG * GAMMA * TONS


def engelund_hansen(f):
    """Engelund and Hansen 1967: f' Phi = 0.1 theta^2.5, f' = 2 g R S / V^2."""
    return grains(f, 0.1 * f.theta ** 2.5 / (2.0 * G * f.R * f.S / f.V ** 2))


def meyer_peter_mueller(f):
    """Meyer-Peter and Mueller 1948: Phi = 8 (mu theta - 0.047)^1.5, the ripple factor
    mu = (C / C')^1.5, C' = 18 log10(12 R / d90) (m^0.5/s)."""
    c = f.V / math.sqrt(f.R * f.S) * math.sqrt(FT)  # Chezy in m^0.5/s
    cg = 18.0 * math.log10(12.0 * f.R / f.d90)
    x = (c / cg) ** 1.5 * f.theta - 0.047
    return grains(f, 8.0 * x ** 1.5) if x > 0 else 0.0


def wong_parker(f):
    x = f.theta - 0.0495
    return grains(f, 3.97 * x ** 1.5) if x > 0 else 0.0


def vanrijn(f, total):
    """van Rijn 1984: bed load on the grain shear velocity (C' = 18 log10(12 h / 3 d90)), and
    with `total` his suspended load (reference level the larger of half the bed forms and
    0.01 h), in SI units."""
    h, V, d50, d90 = f.y * FT, f.V * FT, f.d50 * FT, f.d90 * FT
    nu, g, dg = NU * FT * FT, 9.81, (SG - 1.0) * 9.81
    ds = d50 * (dg / nu ** 2) ** (1.0 / 3.0)
    thcr = (0.24 / ds if ds <= 4 else 0.14 * ds ** -0.64 if ds <= 10 else
            0.04 * ds ** -0.1 if ds <= 20 else 0.013 * ds ** 0.29 if ds <= 150 else 0.055)
    ucr2 = thcr * dg * d50
    ug = math.sqrt(g) * V / (18.0 * math.log10(12.0 * h / (3.0 * d90)))
    T = (ug * ug - ucr2) / ucr2
    if T <= 0:
        return 0.0
    qb = 0.053 * math.sqrt(dg) * d50 ** 1.5 * T ** 2.1 / ds ** 0.3
    q = qb
    if total:
        us = math.sqrt(g * f.R * FT * f.S)
        height = 0.11 * h * (d50 / h) ** 0.3 * (1 - math.exp(-0.5 * T)) * (25 - T) if T < 25 else 0
        a = max(0.5 * height, 0.01 * h)
        ca = 0.015 * d50 * T ** 1.5 / (a * ds ** 0.3)
        sigma = 0.5 * (f.d84 / f.d50 + f.d50 / f.d16)
        dss = d50 * (1 + 0.011 * (sigma - 1) * (T - 25))
        if dss < 1e-4:
            ws = dg * dss ** 2 / (18 * nu)
        elif dss < 1e-3:
            ws = 10 * nu / dss * (math.sqrt(1 + 0.01 * dg * dss ** 3 / nu ** 2) - 1)
        else:
            ws = 1.1 * math.sqrt(dg * dss)
        r = ws / us
        beta = 1 + 2 * min(r, 1.0) ** 2
        z = ws / (beta * 0.4 * us) + 2.5 * r ** 0.8 * (ca / 0.65) ** 0.4
        x = a / h
        F = (x ** z - x ** 1.2) / ((1 - x) ** z * (1.2 - z))
        q += F * V * h * ca
    return q * W * FT * 86400.0 * SG / 0.90718474  # m3/s of grains: tonnes, in short tons


def schoklitch(f, d_mm):
    """Schoklitch 1934, English: g = 86.7 S^1.5 / sqrt(D) (q - qc), qc = 0.00532 D / S^(4/3),
    D in inches, lb/s per ft; nothing at or below qc."""
    D = d_mm / 25.4
    qc = 0.00532 * D / f.S ** (4.0 / 3.0)
    return 86.7 * f.S ** 1.5 / math.sqrt(D) * max(f.Q / W - qc, 0.0) * W * TONS


def schoklitch1943(f):
    """Schoklitch 1943, metric: g = 2500 S^1.5 (q - qc) kg/s per m, qc = 0.26 (s - 1)^(5/3)
    d^1.5 / S^(7/6)."""
    d, q = f.d * FT, f.Q / W * FT * FT
    qc = 0.26 * (SG - 1.0) ** (5.0 / 3.0) * d ** 1.5 / f.S ** (7.0 / 6.0)
    return 2500.0 * f.S ** 1.5 * max(q - qc, 0.0) * W * FT * 86400.0 / 1000.0 / 0.90718474


def toffaleti(f):
    """Toffaleti 1968 in English units at 68 F (rectangle_hand.py) at the class's diameter."""
    return rectangle_hand.toffaleti(f.R, f.S, f.V, f.d_mm)


def madden_f(G_):
    """Madden's fit of Laursen's curve f(u* / w)."""
    if G_ > 2.0:
        return math.exp(9.64 * math.erf(0.307 * math.log(G_)) + 2.12)
    return math.exp((0.094 * G_ + 1.17) * G_ + 1.69)


def laursen(f, madden):
    """Laursen 1958: C = 0.01 (d / y)^(7/6) (tau' / tauc - 1) f(u* / w) by weight, tau' =
    rho V^2 / 58 (d50 / y)^(1/3), tauc = 0.039 (gs - g) d; with `madden` Madden's Froude
    coefficient min(0.1616 / Fr^0.904, 2) on the 0.01 and tau' at most gamma R S."""
    tau = 1.94 * f.V ** 2 / 58.0 * (f.d50 / f.y) ** (1.0 / 3.0)
    p = 1.0
    if madden:
        tau = min(tau, GAMMA * f.R * f.S)
        p = min(0.1616 / (f.V / math.sqrt(G * f.y)) ** 0.904, 2.0)
    tauc = 0.039 * (SG - 1.0) * GAMMA * f.d
    C = 0.01 * p * (f.d / f.y) ** (7.0 / 6.0) * max(tau / tauc - 1.0, 0.0) * madden_f(f.us / f.w)
    return f.Q * GAMMA * TONS * C


def brownlie(f):
    """Brownlie 1981, field data: C = 7115 x 1.268 (F - Fo)^1.978 S^0.6601 (R / d50)^-0.3301
    ppm, nothing at or below Fo."""
    rg = math.sqrt(G * f.d50 ** 3) / NU
    Y = (math.sqrt(SG - 1.0) * rg) ** -0.6
    tc = 0.22 * Y + 0.06 * 10.0 ** (-7.7 * Y)
    sg = math.sqrt(f.d84 / f.d16)
    Fo = 4.596 * tc ** 0.5293 * f.S ** -0.1405 * sg ** -0.1606
    F = f.V / math.sqrt((SG - 1.0) * G * f.d50)
    if F <= Fo:
        return 0.0
    C = 7115.0 * 1.268 * (F - Fo) ** 1.978 * f.S ** 0.6601 * (f.R / f.d50) ** -0.3301
    return PPM_TONS * f.Q * C


def parker(f):
    """Parker 1990 on one class: W* = 0.00218 G(theta / 0.0386), q = W* u*^3 / ((s - 1) g)."""
    phi = f.theta / 0.0386
    if phi > 1.59:
        Gf = 5474.0 * (1.0 - 0.853 / phi) ** 4.5
    elif phi >= 1.0:
        Gf = math.exp(14.2 * (phi - 1.0) - 9.28 * (phi - 1.0) ** 2)
    else:
        Gf = phi ** 14.2
    q = 0.00218 * Gf * f.us ** 3 / ((SG - 1.0) * G)
    return q * W * SG * GAMMA * TONS


def wu(f, total):
    """Wu, Wang and Jia 2000 on one class (no hiding): Phi_b = 0.0053 ((n' / n)^1.5 tau / tauc
    - 1)^2.2, n' = d50^(1/6) / 20 (d50 in m), tauc = 0.03 (gs - g) d; suspended Phi_s =
    0.0000262 ((tau / tauc - 1) V / w)^1.74."""
    tau = GAMMA * f.R * f.S
    tauc = 0.03 * (SG - 1.0) * GAMMA * f.d
    ng = (f.d50 * FT) ** (1.0 / 6.0) / 20.0
    xb = min(ng / f.n, 1.0) ** 1.5 * tau / tauc - 1.0
    phi = 0.0053 * xb ** 2.2 if xb > 0 else 0.0
    if total and tau > tauc:
        phi += 0.0000262 * ((tau / tauc - 1.0) * f.V / f.w) ** 1.74
    return grains(f, phi)


def ashida_michiue(f):
    """Ashida and Michiue: q* = 17 te^1.5 (1 - tc / t)(1 - u*c / u*), te = ue^2 / ((s - 1) g d),
    ue = V / (6 + 2.5 ln(R / (d (1 + 2 t)))), Iwagaki's u*c (cm, cm2/s2)."""
    cm = f.d * 30.48
    if cm >= 0.303:
        uc2 = 80.9 * cm
    elif cm >= 0.118:
        uc2 = 134.6 * cm ** (31.0 / 32.0)
    elif cm >= 0.0565:
        uc2 = 55.0 * cm
    elif cm >= 0.0065:
        uc2 = 8.41 * cm ** (11.0 / 32.0)
    else:
        uc2 = 226.0 * cm
    uc2 /= 30.48 ** 2
    us2 = f.us ** 2
    if us2 <= uc2:
        return 0.0
    ue = f.V / (6.0 + 2.5 * math.log(f.R / (f.d * (1.0 + 2.0 * f.theta))))
    te = ue ** 2 / ((SG - 1.0) * G * f.d)
    return grains(f, 17.0 * te ** 1.5 * (1.0 - uc2 / us2) * (1.0 - math.sqrt(uc2 / us2)))


def wilcock_crowe(f):
    """Wilcock and Crowe 2003 on one class: tau*rm = 0.021 + 0.015 exp(-20 Fs), phi = tau /
    tau_r, W* = 0.002 phi^7.5 below phi 1.35, else 14 (1 - 0.894 / phi^0.5)^4.5."""
    fs = 1.0 if f.d_mm < 2.0 else 0.0
    tr = (0.021 + 0.015 * math.exp(-20.0 * fs)) * (SG - 1.0) * GAMMA * f.d
    phi = GAMMA * f.R * f.S / tr
    w = 0.002 * phi ** 7.5 if phi < 1.35 else 14.0 * (1.0 - 0.894 / math.sqrt(phi)) ** 4.5
    return w * f.us ** 3 / ((SG - 1.0) * G) * W * SG * GAMMA * TONS


KALINSKE_CURVE = [(0.0, 2.4), (0.2, 1.4), (0.4, 0.8), (0.6, 0.6), (0.8, 0.4), (1.0, 0.24),
                  (1.2, 0.14), (1.4, 0.1), (1.6, 0.04), (1.8, 0.024), (2.0, 0.012),
                  (2.2, 0.005), (2.4, 0.002), (2.5, 0.001)]


def kalinske(f):
    """Kalinske 1947: qb = gs u* d f(tauc / tau0), his curve, tauc = 12 d (lb/ft2, d in ft)."""
    x = 12.0 * f.d / (GAMMA * f.R * f.S)
    y = 0.001
    for (x0, y0), (x1, y1) in zip(KALINSKE_CURVE, KALINSKE_CURVE[1:]):
        if x0 < x <= x1:
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return SG * GAMMA * f.us * f.d * y * W * TONS


def rottner(f):
    """Rottner 1959: q = gs sqrt((s - 1) g h^3) [V / sqrt((s - 1) g h) (0.667 (d / h)^(2/3) +
    0.14) - 0.778 (d / h)^(2/3)]^3 lb/s per ft, h = R; nothing where the bracket is negative."""
    r = (f.d / f.R) ** (2.0 / 3.0)
    b = f.V / math.sqrt((SG - 1.0) * G * f.R) * (0.667 * r + 0.14) - 0.778 * r
    return SG * GAMMA * math.sqrt((SG - 1.0) * G * f.R ** 3) * max(b, 0.0) ** 3 * W * TONS


RELATIONS = {
    1: lambda f: yang(f, YANG73, YANG84, True),
    2: lambda f: ackers_white(f, False),
    3: engelund_hansen,
    4: meyer_peter_mueller,
    5: lambda f: vanrijn(f, True),
    6: lambda f: vanrijn(f, False),
    7: lambda f: schoklitch(f, f.d_mm),
    8: toffaleti,
    9: lambda f: laursen(f, False),
    10: brownlie,
    11: parker,
    12: lambda f: wu(f, True),
    13: parker,  # Parker's relation: the nearest published one
    14: lambda f: yang(f, YANG79, YANG84, f.d_mm >= 2.0),  # Yang 1984 with its critical term
    15: engelund_hansen,
    16: lambda f: ackers_white(f, True),
    17: schoklitch1943,
    18: ashida_michiue,
    19: lambda f: schoklitch(f, f.d_mm),
    20: lambda f: wu(f, False),
    21: wilcock_crowe,
    22: lambda f: yang(f, YANG79, YELLOW, False),  # as its coefficient sets state
    23: kalinske,
    24: rottner,
    25: wong_parker,
    26: lambda f: laursen(f, True),
}

if __name__ == "__main__":
    if sys.argv[1] == "decks":
        write_decks()
        sys.exit()
    case, V = sys.argv[1], float(sys.argv[2])
    Q = float(sys.argv[3]) if len(sys.argv) > 3 else round(design(case)[1])
    f = Flow(case, V, Q)
    print("%s  y %.4f ft  R %.4f ft  S %.6g  theta %.4f" % (case, f.y, f.R, f.S, f.theta))
    for code, fn in RELATIONS.items():
        print("%d %.6g" % (code, fn(f)))
