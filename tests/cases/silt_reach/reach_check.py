# Closed form of the silt_reach case, from the published relations (van Rijn's deposition
# coefficient, Rubey's fall velocity, Manning's formula) and the deck, sharing nothing with the
# program: in steady uniform flow the silt that enters settles along the reach; each hourly
# sub-step carries it u T downstream and keeps 1 / (1 + T rB) of it, rB = CD FV / R per second
# with CD = max(1, 3.25 + 0.55 ln(FV / (0.4 u*))) whatever share of the bed the silt holds (the bed's
# pick-up of silt, under 0.1 ppm here, is left out).
import math

Q, b, n, S = 1000.0, 100.0, 0.02, 1e-4     # cfs, ft, Manning, bed slope
lo_mm, hi_mm, tempf, T = 0.008, 0.016, 60.0, 3600.0


def hydraulics(y):
    # A flat bed b wide between walls rising 30 ft over 0.5 ft, each part its own radius.
    e = 0.5 * y / 30.0
    A, P = b * y + e * y, b + 2 * math.hypot(e, y)
    aw = 0.5 * e * y
    K = 1.486 / n * (b * y * y ** (2 / 3) + 2 * aw * (aw / math.hypot(e, y)) ** (2 / 3))
    return A, P, K


def normal_depth():
    lo, hi = 0.1, 29.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if hydraulics(mid)[2] * math.sqrt(S) < Q else (lo, mid)
    return 0.5 * (lo + hi)


def decay_per_mile():
    A, P, K = hydraulics(normal_depth())
    u, R, Sf = Q / A, A / P, (Q / K) ** 2
    dd = math.sqrt(lo_mm * hi_mm) * 0.0032808396                 # ft
    Tc = (tempf - 32) / 1.8
    nu = 1.41e-5 * math.exp(0.02666 * (10 - Tc))                  # ft2/s, 10 < Tc <= 25
    fv = (math.sqrt(35.387 * dd ** 3 + 36 * nu ** 2) - 6 * nu) / dd
    ustar = math.sqrt(Sf * 9.81 * 0.3048 * R)                     # m/s
    CD = max(1.0, 3.25 + 0.55 * math.log(0.3048 * fv / (0.4 * ustar)))  # never below the mean
    rB = CD * fv / R
    per_mile = (5280.0 / (u * T)) * math.log(1.0 + T * rB)
    return u, CD, rB, per_mile


u, CD, rB, k = decay_per_mile()
print(f"u={u:.4f} ft/s  CD={CD:.4f}  rB={rB:.6g} /s  decay {k:.6f} per mile "
      f"(w/(h u) times CD: {CD:.4f})")
