#!/usr/bin/env python3
"""Reference pier-scour depths for the pier-scour tests, worked out in double precision from
the methods as the model states them (constants as their single-precision values, the tube
and pier values as the model holds them), with the bed sizes interpolated here from the
class data. Prints the C++ rows pasted into pier_scour_test.cpp and bridge_test.cpp, and a
readable table of the published forms the modified methods are compared with.

    python3 tests/sediment/formulas/data/pier_reference.py
"""
import math
import struct


def f32(x):
    """The single-precision value nearest x."""
    return struct.unpack("f", struct.pack("f", x))[0]


FT_PER_MM = f32(0.0032808396)
PI = f32(3.1415925)

# Decks: length factor, scour divisor.
DECKS = [(f32(0.3048), 1), (1.0, 48)]

# Tubes: depth HYDRAST (ft), velocity VELST (ft/s), slope SFAVEST, viscosity VISCW (ft2/s),
# area AREAST (ft2), width WIDST (ft).
TUBES = [
    (6.0, 4.0, 0.001, 1.08e-5, 60.0, 10.0),
    (12.0, 9.0, 0.004, 0.0, 150.0, 12.5),
    (3.0, 1.0, 0.0002, 1.2e-5, 24.0, 8.0),
    (2.0, 14.0, 0.02, 1.0e-5, 10.0, 5.0),
    (3.0, 1.8, 0.0002, 1.2e-5, 24.0, 8.0),
]

# Piers of a bridge record: width b, length L, angle of attack (deg), shape factor K1.
PIERS = [
    (1.5, 6.0, 10.0, 1.0),
    (2.0, 2.0, 30.0, 1.1),
    (1.0, 20.0, 1.0, 0.9),
    (3.0, 12.0, 0.0, 1.3),
]

# Beds: class bounds DS (mm, NFRAC + 1 of them) and active-layer fractions.
BEDS = [
    ([0.125, 0.25, 0.5, 1.0, 2.0], [0.1, 0.35, 0.35, 0.2]),  # sand
    ([1.0, 4.0, 16.0, 64.0], [0.2, 0.4, 0.4]),  # gravel
    ([0.3, 0.5], [1.0]),  # uniform: one class, representative size 0.4 mm
]
UNIFORM_MM = 0.4


def bed_sizes(bed):
    """d16, d50, d84, d95 (ft): linear within the class where the cumulative fraction
    reaches the percentile."""
    ds, pn = BEDS[bed]
    if len(pn) == 1:
        d = UNIFORM_MM * FT_PER_MM
        return d, d, d, d
    out = []
    for p in (0.16, 0.5, 0.84, 0.95):
        below = 0.0
        for k, f in enumerate(pn):
            if below + f >= p:
                out.append((ds[k] + (ds[k + 1] - ds[k]) * (p - below) / f) * FT_PER_MM)
                break
            below += f
    return tuple(out)


class Call:
    def __init__(self, deck, tube, pier, bed):
        self.ufac, self.nscdiv = DECKS[deck]
        h, v, s, visc, area, wid = TUBES[tube]
        self.h = f32(h)
        self.y = f32(self.ufac * f32(h))
        self.V = f32(self.ufac * f32(v))
        self.S = f32(s)
        self.visc = f32(visc)
        self.area, self.wid, self.vel_ft = f32(area), f32(wid), f32(v)
        self.b, self.L, ang, self.K1 = PIERS[pier]
        self.a = f32(ang / 180.0 * PI)
        self.d16, self.d50, self.d84, self.d95 = bed_sizes(bed)

    # Metres in the deck's length unit, gravity in it, and the water's viscosity in it (ft2/s
    # from VISCW, or from the fit at the temperature, 0 F here, when VISCW is 0).
    def u(self):
        return f32(f32(0.3048) / self.ufac)

    def g(self):
        return f32(f32(9.81) / self.u())

    def nu(self):
        visc = self.visc
        if not visc > 0.0:
            visc = f32(f32(1.93e-5) * math.exp(-0.03 * ((0.0 - 32.0) / 1.8)))
        return f32(visc * self.ufac * self.ufac)

    def Dp(self):
        return f32(self.b * math.cos(self.a) + self.L * math.sin(self.a))

    def Kt(self):
        if self.b == self.L:
            return 1.0
        r = f32(min(12.0, self.L / self.Dp()))
        return f32(math.cos(self.a) + r * math.sin(self.a))

    def Ky(self):
        q = f32(self.y / self.b)
        return 1.0 if q >= f32(2.6) else f32(0.78) * q ** f32(0.255)

    def Vc(self, default):
        ustar = math.sqrt(f32(32.175) * self.h * self.S)
        visc = self.visc
        if default and visc == 0.0:
            visc = f32(1e-6)
        re = ustar * self.d50 / (visc * f32(304.8)) if visc != 0.0 else math.inf
        if re > 70 or re < 1.5:
            phi = f32(2.05)
        else:
            phi = f32(2.5) / (math.log10(re) - f32(0.06)) + f32(0.66)
        return phi * self.ufac

    def out(self, ys):
        """YSE (ft) of a depth ys in the deck unit; no negative depth is stored."""
        return max(0.0, ys / self.nscdiv / self.ufac)


def laursen1962(c):
    y, Dp = c.y, c.Dp()
    ys = 0.5 * y
    for _ in range(20):
        w = ys / 11.5 / y + 1
        f = 5.5 * ys / y * w ** 1.7 - 1 - Dp / y
        df = w ** 1.7 * 5.5 / y + ys * 9.35 / y * w ** 0.7 / 11.5 / y
        new = ys - f / df
        done = abs(new - ys) <= 0.001
        ys = new
        if done:
            break
    return c.K1 * c.Kt() * c.out(ys)


def larras1963(c):
    u = c.u()
    return c.out(f32(2.1) * (c.b * u) ** 0.75 / u)


def neil1964(c):
    Dp = c.Dp()
    return c.out(1.5 * Dp * (c.y / Dp) ** f32(0.3))


def aronchelam1965(c):
    return c.out(2 * c.y * (f32(1.95) * (c.b / c.y) ** f32(1 / 6) - 1))


def shen1969(c):
    return c.out(f32(0.000223) * (c.V * c.Dp() / c.nu()) ** f32(0.619) / c.u())


def coleman1971(c):
    u = c.u()
    V = c.V * u
    X = (V / f32(0.6)) / (V / (c.b * u)) ** f32(0.9)
    return c.out(X * X / f32(9.81) / u)


def hancu1971(c):
    vc = c.Vc(False)
    return c.out(2 * c.b * f32(2.42) * (2 * c.V / vc - 1) * ((vc * vc / c.g()) / c.b) ** f32(1 / 3))


def breusers1977(c):
    vc = c.Vc(False)
    r = c.V / vc
    kv = 0.0 if r <= 0.5 else (2 * c.V / vc - 1 if r < 1 else 1.0)
    return c.out(2 * c.b * kv * 2 * math.tanh(c.y / c.b) * c.Kt() * c.K1)


def jain1980(c):
    vc, y, Dp = c.Vc(True), c.y, c.Dp()
    fr = c.V / math.sqrt(c.g() * y)
    frc = vc / math.sqrt(c.g() * y)
    d = fr - frc
    clear = f32(1.84) * Dp * (y / Dp) ** f32(0.3) * frc ** 0.25
    live = 2 * Dp * (y / Dp) ** 0.5 * d ** 0.25 if d > 0 else 0.0
    ys = 0.0
    if d > 2:
        ys = live
    if frc > fr:
        ys = clear
    if 0 < d <= 2:
        ys = max(live, clear)
    return c.out(ys)


def jain1981(c):
    frc = c.Vc(True) / math.sqrt(c.g() * c.y)
    return c.out(2 * c.b * f32(1.84) * (c.y / c.b) ** f32(0.3) * frc * 0.25)


def froehlich1988(c):
    Dp = c.Dp()
    fr = c.V / math.sqrt(c.g() * c.y)
    ys = (f32(0.32) ** c.K1 * Dp ** f32(0.62) * c.y ** f32(0.47) * fr ** f32(0.22)
          * (c.d50 * c.ufac) ** f32(-0.09) + c.b)
    ys = min((f32(2.4) if fr <= f32(0.8) else 3.0) * Dp, ys)
    return c.out(ys)


def melville1988(c):
    if c.y / c.b <= f32(2.6):
        ys = 2 * f32(2.2457552) * c.b
    else:
        ys = f32(2.4) * c.b
    return c.K1 * c.out(ys)


def chitale1988(c):
    return c.out(5 * c.b)


def breusers1991(c):
    sigma = math.sqrt(c.d84 / c.d16)
    return c.out(2 * c.b * f32(2.3) * c.Ky() * c.K1 * f32(1.1) * sigma * c.Kt())


def lin1993(c):
    vc = c.Vc(True)
    s = 0.01 if c.S >= 1 else c.S
    ys = 2 * (c.b * f32(1.378) * (c.y / c.b) ** f32(0.83) * (c.b / (c.d50 * c.ufac)) ** f32(0.045)
              * (c.V / vc) ** f32(0.24) * (1 - s) ** f32(-1.47) - c.y)
    return c.out(ys)


def ansar1994(c):
    u = c.u()
    D = c.Dp() * u
    return c.out((D ** 3 * f32(1.72) if D < f32(2.2) else f32(7.2) * D ** f32(0.4)) / u)


def armouring(c):
    u = c.u()
    d50, d95, Dp = c.d50 * f32(0.3048), c.d95 * f32(0.3048), c.Dp() * u
    if not (d50 >= f32(0.002) and d95 >= f32(0.02)):
        return 1.0
    k = f32(6.19) * (c.y * u) ** f32(1 / 6)
    vc95, vc50 = k * d95 ** (1 / 3), k * d50 ** (1 / 3)
    vi95 = f32(0.645) * (d95 / Dp) ** f32(0.053) * vc95
    vi50 = f32(0.645) * (d50 / Dp) ** f32(0.053) * vc50
    vr = abs((c.V * u - vi50) / (vc50 - vi95))
    return min(1.0, max(0.4, 0.4 * vr ** 0.15))


def modcsu1995(c):
    Dp = c.Dp()
    fr = c.V / math.sqrt(c.g() * c.y)
    ys = 2 * c.y * c.Kt() * c.K1 * f32(1.1) * armouring(c) * (Dp / c.y) ** f32(0.65) * fr ** f32(0.43)
    ys = min((f32(2.4) if fr <= f32(0.8) else 3.0) * Dp, ys)
    return c.out(ys)


def chiew1995(c):
    ki = f32(3.77) * c.V / c.Vc(True) - f32(1.13)
    return c.out(max(0.0, 2 * c.b * f32(1.1) * c.Ky() * ki))


METHODS = {
    1: laursen1962, 2: larras1963, 3: neil1964, 4: aronchelam1965, 5: shen1969,
    6: coleman1971, 7: hancu1971, 8: breusers1977, 9: jain1980, 10: jain1981,
    11: froehlich1988, 12: melville1988, 13: chitale1988, 14: breusers1991, 15: lin1993,
    16: ansar1994, 17: modcsu1995, 18: chiew1995,
}

# (deck, tube, pier, bed) combinations every method is checked on: both decks, every tube,
# pier and bed at least once; methods 7, 8, 9, 17 reach their branches on these.
COMBOS = [
    (0, 0, 0, 0), (0, 1, 1, 1), (0, 2, 2, 0), (0, 3, 3, 1),
    (1, 0, 3, 1), (1, 1, 2, 0), (1, 2, 1, 1), (1, 3, 0, 0),
]

# ---- the factor method ----------------------------------------------------------------

XG = [1.0, 1.3, 1.5, 1.9, 2.35, 3.0, 4.0, 5.0, 6.0]
XK1 = [0.7, 0.75, 0.96, 0.75, 0.5, 0.28, 0.19, 0.16, 0.14]
XK2 = [1.0, 0.93, 0.87, 0.66, 0.40, 0.28, 0.19, 0.16, 0.14]


def curves(sigma):
    if sigma > 6:
        return 0.14, 0.14
    m = next(i for i in range(1, 9) if XG[i] >= sigma)
    t = (sigma - XG[m - 1]) / (XG[m] - XG[m - 1])
    return XK1[m - 1] + (XK1[m] - XK1[m - 1]) * t, XK2[m - 1] + (XK2[m] - XK2[m - 1]) * t


def bridge_ky(R, yy):
    if R >= 75:
        return 0.72 + 0.23 * math.log(yy) if yy < 3.5 else 1.0
    if R >= 50:
        return 0.74 + 0.21 * math.log(yy) if yy < 3.5 else 1.0
    if R >= 20:
        return 0.72 * yy ** 0.23 if yy < 4 else 1.0
    if R >= 15:
        return 0.54 * yy ** 0.4 if yy < 5 else 1.0
    return math.exp(0.06 - 1.04 / yy) if yy < 15 else 1.0


def bridge(release, deck, tube, dia, ang, iks, xx, bed, yseb):
    """(YSE, XX after) of the factor method; release 36 stops (None) for a factor outside
    0.3..2.3 in the live-bed range."""
    c = Call(deck, tube, 0, bed)
    if release == 36:
        V = c.vel_ft
        Vc = math.sqrt(f32(32.2) * c.area / c.wid)
    else:
        V = c.V
        Vc = c.Vc(True)
    sigma = max(1.0, c.d84 / c.d50)
    k1, k2 = curves(sigma)
    if c.d50 > f32(0.0022965879):
        ksig = k2
    else:
        r = V / Vc
        ksig = k2 if r < 0.8 else (k1 if r < 1 else 1.0)
    ks = {2: 1.22, 3: 1.08}.get(iks, 1.0)
    kal = {10.0: 1.3, 15.0: 1.4}.get(ang, 1.0)
    R = dia / c.d50
    kd = math.exp(0.01 - 3.25 / R) if R < 50 else 1.0
    K = ks * kal * kd * bridge_ky(R, c.h / dia)
    if V <= Vc:
        yse = 2.3 * K * ksig * dia
    elif V > 4 * Vc:
        yse = K * 2.3 * dia
    else:
        if not (0.3 <= xx <= 2.3):
            if release == 36:
                return None
            xx = min(2.3, max(0.3, xx))
        yse = K * xx * dia
    if release == 36:
        return yse - yseb, xx
    return yse / c.nscdiv, xx


# release, deck, tube, DIA (ft), ANG, IKS, XX, bed, YSEB
BRIDGE_CASES = [
    (38, 0, 2, 3.0, 10.0, 2, 1.0, 0, 0.0),  # fine sand below 0.8 Vc: k2; R >= 75
    (38, 1, 4, 3.0, 15.0, 3, 1.0, 0, 0.0),  # fine sand at 0.88 Vc: k1
    (38, 0, 0, 0.75, 15.0, 3, 3.0, 1, 0.0),  # gravel, clear water: k2; R 15..20, deep
    (38, 1, 0, 3.0, 10.0, 2, 3.0, 0, 0.0),  # live bed: XX 3 becomes 2.3
    (38, 0, 1, 2.0, 12.0, 1, 0.0, 0, 0.0),  # live bed: XX 0 becomes 0.3; deep (yy 6)
    (38, 1, 3, 0.5, 0.0, 4, 1.5, 1, 0.0),  # above 4 Vc; R < 15
    (38, 0, 2, 2.5, 0.0, 2, 1.2, 1, 0.0),  # R 50..75
    (38, 1, 0, 2.0, 0.0, 1, 1.0, 1, 0.0),  # R 20..50
    (38, 0, 0, 4.0, 10.0, 3, 1.0, 2, 0.0),  # uniform bed (sigma 1), live bed, XX kept
    (38, 0, 1, 1.0, 0.0, 1, 1.0, 1, 0.0),  # above 4 Vc, deep
    (36, 1, 0, 3.0, 10.0, 2, 1.0, 0, 0.5),  # threshold sqrt(32.2 A/W); earlier scour off
    (36, 1, 3, 1.5, 0.0, 1, 1.0, 1, 0.25),  # live bed, factor inside its bounds
    (36, 0, 1, 0.75, 15.0, 3, 2.0, 1, 0.0),  # metric deck: velocity not scaled
    (36, 1, 4, 2.5, 12.0, 1, 1.0, 0, 0.0),
]

# ---- the published forms ----------------------------------------------------------------


def csu_published(y, V, a, L, theta_deg, K1, K3):
    """The CSU relation as published: ys = 2 y K1 K2 K3 (a / y)^0.65 Fr^0.43 with the angle
    factor K2 = (cos t + L / a sin t)^0.65 and the pier width a (SI units)."""
    t = math.radians(theta_deg)
    K2 = (math.cos(t) + min(L / a, 12) * math.sin(t)) ** 0.65
    fr = V / math.sqrt(9.81 * y)
    return 2 * y * K1 * K2 * K3 * (a / y) ** 0.65 * fr ** 0.43


def froehlich_published(y, V, a, L, theta_deg, phi, d50, g=9.81):
    """Froehlich's relation as published: ys = 0.32 phi a'^0.62 y^0.47 Fr^0.22 d50^-0.09 + a,
    with a' the projected width and phi the shape factor as a factor."""
    t = math.radians(theta_deg)
    ap = a * math.cos(t) + L * math.sin(t)
    fr = V / math.sqrt(g * y)
    return 0.32 * phi * ap ** 0.62 * y ** 0.47 * fr ** 0.22 * d50 ** -0.09 + a


GROUPS = [
    ("pier_scour_test.cpp", [1]),
    ("pier_direct_test.cpp", [2, 3, 4, 5, 6, 12, 13, 14, 16]),
    ("pier_critical_test.cpp", [7, 8, 9, 10, 15, 18]),
    ("pier_froude_test.cpp", [11, 17]),
]


def example(theta, K1, metric=True):
    """The published-form example (y 4 m, V 2.5 m/s, pier 2 m by 8 m) as a model call on the
    sand bed: a metric deck, or the same pier and flow in feet on an English deck."""
    c = Call(0 if metric else 1, 0, 0, 0)
    u = 1.0 if metric else 0.3048
    c.ufac, c.nscdiv = (f32(0.3048), 1) if metric else (1.0, 1)
    c.h = f32(4.0 / 0.3048)
    c.y = f32(c.ufac * c.h)
    c.V = f32(c.ufac * f32(2.5 / 0.3048))
    c.b, c.L, c.K1 = 2.0 / u, 8.0 / u, K1
    c.a = f32(theta / 180.0 * PI)
    return c


def lit(v):
    """A C++ float literal of v."""
    t = f"{v:.9g}"
    return t + ("f" if any(ch in t for ch in ".e") else ".0f")


def main():
    for name, codes in GROUPS:
        print(f"// {name}: {{code, deck, tube, pier, bed, YSE ft}}")
        for code in codes:
            for deck, tube, pier, bed in COMBOS:
                v = METHODS[code](Call(deck, tube, pier, bed))
                print(f"    {{{code}, {deck}, {tube}, {pier}, {bed}, {lit(v)}}},")
        print()
    print("// bridge_test.cpp: {release, deck, tube, DIA, ANG, IKS, XX, bed, YSEB, YSE, XX after}")
    for case in BRIDGE_CASES:
        r = bridge(*case)
        rel, deck, tube, dia, ang, iks, xx, bed, yseb = case
        print(f"    {{{rel}, {deck}, {tube}, {dia}f, {ang}f, {iks}, {xx}f, {bed}, {yseb}f, "
              f"{lit(r[0])}, {r[1]}f}},")
    print()
    # The modified CSU relation against the published one: a 2 m wide, 8 m long pier in
    # 4 m of water at 2.5 m/s, K1 1.1, plane bed K3 1.1, no armouring (sand bed).
    print("// pier_froude_test.cpp: published forms (SI), y 4 m, V 2.5 m/s, a 2 m, L 8 m")
    for theta in (0.0, 15.0, 30.0):
        pub = csu_published(4.0, 2.5, 2.0, 8.0, theta, 1.1, 1.1)
        c = example(theta, 1.1)
        model = modcsu1995(c) * c.ufac
        print(f"    {{{theta}f, {pub:.7g}f, {model:.7g}f}},  // CSU: published, as modelled (m)")
    d50 = bed_sizes(0)[1]
    for K1 in (1.0, 1.3):
        for metric in (True, False):
            c = example(0.0, K1, metric)
            u = 1.0 if metric else 0.3048
            pub = froehlich_published(4.0 / u, 2.5 / u, 2.0 / u, 8.0 / u, 0.0, K1,
                                      d50 * 0.3048 / u, 9.81 / u)
            model = froehlich1988(c) * c.ufac
            print(f"    {{{K1}f, {int(metric)}, {pub:.7g}f, {model:.7g}f}},  "
                  f"// Froehlich: published, as modelled (deck unit)")


if __name__ == "__main__":
    main()
