#!/usr/bin/env python3
"""Engelund's 1972 relation and Wong and Parker's 2006 relation worked by hand on the rectangle
of units_decks.py (rect_ft, rect_m): a channel 200 ft wide with vertical walls, 1000 cfs at
normal depth on a slope of 0.001 under Manning's n 0.03, one sand class 0.35-0.45 mm (its
diameter the geometric mean, 0.39686 mm), one stream tube (the whole section).

Engelund 1972:  f' Phi = 0.1 theta^2.5,  f' = 2 g R S / V^2
Wong-Parker:    q* = 3.97 (theta - 0.0495)^1.5
with theta = R S / ((s - 1) d), Phi = q* = qs / sqrt((s - 1) g d^3), s = 2.65, and the volume
rate of grains qs (ft2/s) times the width weighed at 2.65 x 62.4 lb/ft3, in short tons per
day.

The program's upstream section flows at the depth its conveyance gives, which takes the bed's
width alone (vertical walls hold no strip), and its tube takes R = A / P with the walls: the
stated case is that section, its depth y = Q / (V W) from the tube velocity V its point series
prints (2.494813 ft/s; 0.760507 m/s on the metric deck), R = A / (W + 2 y) and the friction
slope S = (n Q / (1.486 A y^(2/3)))^2. Run with the printed velocity in ft/s (or none for the
normal depth of the whole section, walls included). Further down, the other relations and the
forms of the codes that are arranged their own way on the same section, and Wilcock and Crowe's
relation on the gravel rectangle (rect_gravel_ft, rect_gravel_m): run with "gravel" and the
printed velocity in ft/s."""
import math
import sys

G = 32.174  # ft/s2
S0 = 0.001
Q = 1000.0  # cfs
WIDTH = 200.0  # ft
N = 0.03
D = math.sqrt(0.35 * 0.45) / 304.8  # ft
TONS_PER_DAY = 86400.0 * 2.65 * 62.4 / 2000.0  # one ft3/s of grains


def flow(y):
    A = WIDTH * y
    R = A / (WIDTH + 2.0 * y)
    return A, R


def normal_depth():
    lo, hi = 0.1, 9.0
    for _ in range(100):
        y = 0.5 * (lo + hi)
        A, R = flow(y)
        if 1.486 / N * A * R ** (2.0 / 3.0) * math.sqrt(S0) > Q:
            hi = y
        else:
            lo = y
    return y


# Schoklitch's English relation, g = 86.7 S^1.5 / sqrt(D) (q - qc) lb/s per ft with
# qc = 0.00532 D / S^(4/3) cfs per ft, D in inches, over the top width. The short form (code 19)
# takes its diameter from the finest lower bound, sqrt(2) x 0.35 mm on the rectangle.
SHORT_FORM_D = math.sqrt(2.0) * 0.35  # mm


def schoklitch(S, d_mm):
    d_in = d_mm / 25.4
    qc = 0.00532 * d_in / S ** (4.0 / 3.0)
    g = 86.7 * S ** 1.5 / math.sqrt(d_in) * (Q / WIDTH - qc)
    return g * WIDTH * 86400.0 / 2000.0


# Schoklitch 1943, metric: g = 2500 S^1.5 (q - qc) kg/s per m, qc = 0.26 (s - 1)^(5/3) d^1.5 /
# S^(7/6), q in m2/s and d in m, over the top width, in short tons (0.90718474 t).
def schoklitch1943(S):
    d = D * 0.3048
    q = Q / WIDTH * 0.3048 ** 2
    qc = 0.26 * 1.65 ** (5.0 / 3.0) * d ** 1.5 / S ** (7.0 / 6.0)
    g = 2500.0 * S ** 1.5 * (q - qc)
    return g * WIDTH * 0.3048 * 86400.0 / 1000.0 / 0.90718474


# Ashida and Michiue: q* = 17 te^1.5 (1 - tc / t)(1 - u*c / u*), te = ue^2 / ((s - 1) g d),
# ue = V / (6 + 2.5 ln(R / (d (1 + 2 t)))), Iwagaki's u*c^2 = 8.41 d^(11/32) cm2/s2 (d in cm,
# 0.0065 to 0.0565 cm).
def ashida_michiue(R, S, V):
    us2 = G * R * S
    t = us2 / (1.65 * G * D)
    uc2 = 8.41 * (D * 30.48) ** (11.0 / 32.0) / 30.48 ** 2
    ue = V / (6.0 + 2.5 * math.log(R / (D * (1.0 + 2.0 * t))))
    te = ue ** 2 / (1.65 * G * D)
    q = 17.0 * te ** 1.5 * (1.0 - uc2 / us2) * (1.0 - math.sqrt(uc2 / us2))
    return q * math.sqrt(1.65 * G * D ** 3) * WIDTH * TONS_PER_DAY


# The form of code 18 as it is arranged, every length in feet: the Shields number
# t = R S / ((s - 1) d), Iwagaki's fit as above (8.4 for 8.41), the velocity law on the tube's
# area over its radius, and the rate 17 sqrt((s - 1) g d^3) (36 nu / ((s - 1) g d^3)) ue^1.5
# |1 - u*c^2 / u*^2| read in lb/s per ft, nu the water's at 20 C (1.41e-5 exp(-0.2666) ft2/s).
def ashida_form(R, S, V, y):
    g, sg = 32.175, 1.65 * 32.175
    nu = 1.41e-5 * math.exp(0.02666 * (10.0 - 20.0))
    t = g * R * S / (sg * D)
    uc2 = 8.4 * (D * 30.48) ** 0.34375 / 30.48 ** 2
    ue = V / (6.0 + 5.75 * math.log10(WIDTH * y / R / D / (1.0 + 2.0 * t)))
    q = 17.0 * math.sqrt(sg * D ** 3) * (36.0 * nu / (sg * D ** 3)) * ue ** 1.5 * abs(
        1.0 - uc2 / (g * R * S))
    return q * WIDTH * 86400.0 / 2000.0


# Rottner 1959: q = gs sqrt((s - 1) g h^3) [V / sqrt((s - 1) g h) (0.667 (d / h)^(2/3) + 0.14)
# - 0.778 (d / h)^(2/3)]^3 lb/s per ft, h = R. The form of code 24 writes - 0.14 and 0.778 d / h
# and takes the bracket in magnitude (gs 165.41168 lb/ft3).
def rottner(R, V, form=False):
    r = (D / R) ** (2.0 / 3.0)
    if form:
        b = abs(V / math.sqrt(1.65 * 32.175 * R) * (0.667 * r - 0.14) - 0.778 * D / R)
        q = 165.41168 * math.sqrt(1.65 * 32.175 * R ** 3) * b ** 3
    else:
        b = V / math.sqrt(1.65 * G * R) * (0.667 * r + 0.14) - 0.778 * r
        q = 2.65 * 62.4 * math.sqrt(1.65 * G * R ** 3) * b ** 3
    return q * WIDTH * 86400.0 / 2000.0


# Toffaleti 1968 in English units at 68 F: Rubey's fall velocity, z = V w / (cz R S0), his
# graph for A (the fits below) with k4 = 1 (its abscissa is 0.06 here), the lower-zone load
# 0.6 / ((A T / V^2) (d / 0.00058))^(5/3) t/d per ft carried through the bed layer (2d) and the
# zones R / 11.24 and R / 2.5 by power-law profiles. For the departures table: code 8 is left.
def toffaleti(R, S, V, d_mm):
    d = d_mm / 304.8
    nu = 1.41e-5 * math.exp(0.02666 * (10.0 - 20.0))
    nv, cz, tt = 0.1198 + 0.00048 * 68.0, 260.67 - 0.667 * 68.0, 1.1 * (0.051 + 0.00009 * 68.0)
    gd = 1.65 * G
    c = 36.0 * nu ** 2 / (gd * d ** 3)
    w = math.sqrt(gd * d) * (math.sqrt(2.0 / 3.0 + c) - math.sqrt(c))
    z = V * w / (R * cz * S)
    z = 1.5 * nv if z < nv else z
    x = (1e5 * nu) ** (1.0 / 3.0) / (10.0 * math.sqrt(G * R * S))
    fits = [(0.5, 10.195, -1.4919), (0.67, 37.475, 0.3862), (0.728, 239.66, 5.0195),
            (1.28, 48.7, 0.0), (1e30, 24.289, 2.818)]
    a, p = next((a, p) for top, a, p in fits if x <= top)
    A = max(16.0, a * x ** p)
    gl = 0.6 / ((A * tt / V ** 2) * d / 0.00058) ** (5.0 / 3.0)
    e1, e2, e3 = 1.0 + nv - 0.756 * z, 1.0 + nv - z, 1.0 + nv - 1.5 * z
    cl = gl * e1 / ((R / 11.24) ** e1 - (2.0 * d) ** e1)
    cm = cl * (R / 11.24) ** (0.244 * z)
    cu = cm * (R / 2.5) ** (0.5 * z)
    gm = cm * ((R / 2.5) ** e2 - (R / 11.24) ** e2) / e2
    gu = cu * (R ** e3 - (R / 2.5) ** e3) / e3
    return WIDTH * (gl + cl * (2.0 * d) ** e1 + gm + gu)


# Kalinske 1947: his curve f of the stress ratio 12 d / tau0 (critical stress 12 d lb/ft2, d in
# ft), read linearly between its points. The form as the program arranges it takes the rate
# 25.8 x 12 d sqrt(tau0) f lb/s per ft; the relation read as qb = gs u* d f gives 1/2.6 of it.
KALINSKE_CURVE = [(0.0, 2.4), (0.2, 1.4), (0.4, 0.8), (0.6, 0.6), (0.8, 0.4), (1.0, 0.24),
                  (1.2, 0.14), (1.4, 0.1), (1.6, 0.04), (1.8, 0.024), (2.0, 0.012),
                  (2.2, 0.005), (2.4, 0.002), (2.5, 0.001)]


def kalinske(R, S):
    tau0 = 62.4 * R * S
    x = 12.0 * D / tau0
    for (x0, y0), (x1, y1) in zip(KALINSKE_CURVE, KALINSKE_CURVE[1:]):
        if x0 < x <= x1:
            f = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    lb_per_day = WIDTH * 86400.0 / 2000.0
    form = 25.8 * 12.0 * D * math.sqrt(tau0) * f * lb_per_day
    relation = 2.65 * 62.4 * math.sqrt(tau0 / 1.94) * D * f * lb_per_day
    return form, relation


def loads(y, S=S0):
    A, R = flow(y)
    V = Q / A
    theta = R * S / (1.65 * D)
    scale = math.sqrt(1.65 * G * D ** 3)
    f = 2.0 * G * R * S / (V * V)
    engelund = 0.1 * theta ** 2.5 / f * scale * WIDTH * TONS_PER_DAY
    wong_parker = 3.97 * (theta - 0.0495) ** 1.5 * scale * WIDTH * TONS_PER_DAY
    return R, V, theta, engelund, wong_parker


# Wilcock and Crowe 2003: the surface geometric mean Dsm, the sand fraction Fs (below 2 mm),
# tau*rm = 0.021 + 0.015 exp(-20 Fs), b = 0.67 / (1 + exp(1.5 - Di / Dsm)), W* = 0.002 phi^7.5
# below phi 1.35, else 14 (1 - 0.894 / phi^0.5)^4.5, qbi = W* Fi u*^3 / ((s - 1) g), over the
# width. The form of code 21 (form=True) takes the median for Dsm and the fraction of the
# classes up to each class for Fs; the classes from half of the bed up carry the intensity
# 0.05 V^2 / ((s - 1) g d) in place of W*, the classes below W* times the larger of 1 and that
# intensity over 14 (g 32.175, the density of water 1.94).
def wilcock_crowe(R, S, V, bounds_mm, fractions, median_mm=None):
    d = [math.sqrt(a * b) / 304.8 for a, b in zip(bounds_mm, bounds_mm[1:])]
    form = median_mm is not None
    g = 32.175 if form else G
    us2 = 62.4 * R * S / 1.94 if form else G * R * S
    tau = 1.94 * us2
    dsm = median_mm / 304.8 if form else math.exp(sum(f * math.log(x) for f, x in zip(fractions, d)))
    fs = sum(f for f, a in zip(fractions, bounds_mm[1:]) if a <= 2.0)
    out, cumulative = [], 0.0
    for di, fi in zip(d, fractions):
        cumulative += fi
        sand = cumulative if form else fs
        b = 0.67 / (1.0 + math.exp(1.5 - di / dsm))
        tau_ri = (0.021 + 0.015 * math.exp(-20.0 * sand)) * 1.65 * 62.4 * dsm * (di / dsm) ** b
        phi = tau / tau_ri
        w = 0.002 * phi ** 7.5 if phi <= 1.35 else 14.0 * (1.0 - 0.894 / math.sqrt(phi)) ** 4.5
        intensity = 0.05 * V * V / (1.65 * g * di)
        if form:
            w = intensity if cumulative >= 0.5 else w * max(1.0, intensity / 14.0)
        out.append(w * fi * us2 ** 1.5 / (1.65 * g) * WIDTH * 86400.0 * 2.65 * 62.4 / 2000.0)
    return out


# The gravel rectangle of units_decks.py (rect_gravel_ft, rect_gravel_m): 2190 cfs on a slope
# of 0.002, eight classes from medium sand to coarse gravel (40 % sand), median 5 mm.
GRAVEL_CFS = 2190.0
GRAVEL_BOUNDS = [0.25, 0.35, 0.5, 0.71, 1.0, 2.0, 8.0, 16.0, 32.0]
GRAVEL_FRACTIONS = [0.06, 0.08, 0.08, 0.08, 0.10, 0.20, 0.25, 0.15]


def gravel(V):
    y = GRAVEL_CFS / (V * WIDTH)
    A = WIDTH * y
    R = A / (WIDTH + 2.0 * y)
    S = (N * GRAVEL_CFS / (1.486 * A * y ** (2.0 / 3.0))) ** 2
    published = wilcock_crowe(R, S, V, GRAVEL_BOUNDS, GRAVEL_FRACTIONS)
    form = wilcock_crowe(R, S, V, GRAVEL_BOUNDS, GRAVEL_FRACTIONS, 5.0)
    print("slope %.7f  depth %.5f ft  R %.5f ft  V %.5f ft/s" % (S, y, R, V))
    print("Wilcock-Crowe 2003  %.1f t/d; the form of code 21  %.1f t/d" % (sum(published),
                                                                          sum(form)))
    for k, (p, f) in enumerate(zip(published, form)):
        print("  class %d  %8.2f  %8.2f  %.3f" % (k + 1, p, f, f / p))


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "gravel":
        gravel(float(sys.argv[2]))
        sys.exit()
    if len(sys.argv) > 1:
        y = Q / (float(sys.argv[1]) * WIDTH)
        A = WIDTH * y
        S = (N * Q / (1.486 * A * y ** (2.0 / 3.0))) ** 2
    else:
        y, S = normal_depth(), S0
    R, V, theta, e, w = loads(y, S)
    print("slope %.7f" % S)
    print("depth %.5f ft  R %.5f ft  V %.5f ft/s  theta %.5f" % (y, R, V, theta))
    print("Engelund 1972     %.1f t/d" % e)
    print("Wong-Parker 2006  %.1f t/d" % w)
    print("Schoklitch, short form (code 19)  %.1f t/d" % schoklitch(S, SHORT_FORM_D))
    print("Schoklitch 1943 (code 17)  %.1f t/d" % schoklitch1943(S))
    print("Ashida and Michiue  %.1f t/d; the form of code 18  %.1f t/d" % (
        ashida_michiue(R, S, V), ashida_form(R, S, V, y)))
    print("Rottner 1959  %.1f t/d; the form of code 24  %.1f t/d" % (rottner(R, V),
                                                                     rottner(R, V, True)))
    print("Toffaleti 1968 (code 8, left as built)  %.1f t/d at the form's 0.495 mm, %.1f at the "
          "class's 0.397 mm" % (toffaleti(R, S, V, SHORT_FORM_D), toffaleti(R, S, V, D * 304.8)))
    form, relation = kalinske(R, S)
    print("Kalinske 1947 (code 23)  %.1f t/d as the form arranges it, %.1f from gs u* d f" % (
        form, relation))
