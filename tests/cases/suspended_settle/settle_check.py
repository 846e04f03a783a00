# Closed form of the suspended_settle case, worked out from the published relations (van Rijn's
# pick-up and deposition coefficients) and the deck, sharing nothing with the program:
# bed exchange alone in one stream tube, C -> (C + dt rA) / (1 + dt rB) every sub-step, with
# rA = CE FV / R per second (CE holding the class's share of the bed PN) and rB = CD FV / R
# per second (deposition whatever the bed holds).
import math

Q, b, n = 1000.0, 100.0, 0.02               # cfs, ft, Manning
lo_mm, hi_mm, pn = 0.006, 0.012, 0.95        # silt class and its share of the bed
tempf, sgrav, c0 = 60.0, 2.65, 20000e-6      # deg F, specific gravity, start concentration


def section_flow():
    # Section 3 as the main listing prints it (stage 110.291 ft over a bed at 100.104 ft): a
    # flat bed b wide between walls rising 30 ft over 0.5 ft; the friction slope from the
    # conveyance of the bed and the two walls, each part with its own radius.
    y = 110.291 - 100.104
    e = 0.5 * y / 30.0
    A, P = b * y + e * y, b + 2 * math.hypot(e, y)
    aw = 0.5 * e * y
    K = 1.486 / n * (b * y * y ** (2 / 3) + 2 * aw * (aw / math.hypot(e, y)) ** (2 / 3))
    return Q / A, A / P, (Q / K) ** 2


def rates():
    V_ft, R_ft, Sf = section_flow()
    mm = 0.0032808396                          # ft per mm
    dd = math.sqrt(lo_mm * hi_mm) * mm         # class diameter, ft
    size = lambda p: (lo_mm + (hi_mm - lo_mm) * p / pn) * mm * 0.3048   # percentile, m
    d50, d90 = size(0.5), size(0.9)
    Tc = (tempf - 32) / 1.8
    nu_ft = 1.93e-5 * math.exp(-0.03 * Tc) if Tc < 10 else 1.41e-5 * math.exp(0.02666 * (10 - Tc))
    fv = (math.sqrt(35.387 * dd**3 + 36 * nu_ft**2) - 6 * nu_ft) / dd
    R, V = 0.3048 * R_ft, 0.3048 * V_ft
    delta = (sgrav - 1) * 9.81
    ustar = math.sqrt(Sf * 9.81 * R)
    nu = 0.092903 * nu_ft
    Ds = d50 * (delta / nu**2) ** (1 / 3)
    th = 0.24 / Ds if Ds <= 4 else 0.14 / Ds**0.64
    ucr2 = delta * th * d50
    C = 18 * math.log10(4 * R / d90)
    T = ((math.sqrt(9.81) * V / C) ** 2 - ucr2) / ucr2
    CE = 0.015 * (0.3048 * dd) * max(T, 0.0) ** 1.5  # none below the threshold of motion * pn / (3 * d50 * Ds**0.3)
    CD = max(1.0, 3.25 + 0.55 * math.log(0.3048 * fv / (0.4 * ustar)))  # never below the mean
    return CE * fv / R_ft, CD * fv / R_ft


rA, rB = rates()
cstar = rA / rB
print(f"rA={rA:.6g} /s  rB={rB:.6g} /s  C*={cstar * 1e6:.6g} ppm")
for label, dt, per_day in (("daily", 3600.0, 24), ("hourly", 3600.0, 24), ("10-minute", 600.0, 144)):
    c = [cstar + (c0 - cstar) / (1 + dt * rB) ** (per_day * d) for d in (1, 2)]
    print(f"{label:9s} sub-step {dt:6.0f} s: 24 h {c[0] * 1e6:.5g} ppm, 48 h {c[1] * 1e6:.5g} ppm")
