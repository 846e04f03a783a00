#!/usr/bin/env python3
"""Reference stream tubes of equal discharge for the stream-tube tests (stubee_test.cpp).

Each section is a polyline of bed points (station, elevation) whose end points stand above
the water, with one Manning n. At the stage WS the wetted geometry between two stations a
and b is found by clipping every bed segment to [a, b] and to the part under water: area
(integral of the depth), top width (wet horizontal extent) and wetted perimeter (length of
wet bed). A part of area a and perimeter p conveys k = 1.486 a (a/p)^0.666667 / n.

The division into tubes:
  1. B and E are the left and right water edges; the width between them is cut into ten
     strips of width (E - B)/10, strip 1 taking everything left of B + delta.
  2. The discharge Q is shared among the strips in proportion to their conveyances.
  3. Boundary t+1 (t = 1..n) lies where the running sum of the strip discharges reaches
     t Q / n, interpolated linearly within the strip that reaches it; boundary 1 is B, and
     boundary n+1 stays E when rounding leaves the last target unreached.
  4. Each tube (tube 1 from the left of the section to boundary 2, tube t from boundary t
     to t+1) gets its area, width, radius a/p, conveyance, velocity Q/(n a) and energy
     slope (Q/(n k))^2. With one tube the tube is the whole section, its conveyance the sum
     over the wet parts of the bed segments.

Writes stream_tubes.csv beside this script: case, n, t, the tube's two boundaries, area,
width, radius, conveyance, velocity and energy slope.
"""

import math
import os

MANNING, EXP = 1.486, 0.666667

CASES = {
    # name: (points, Manning n, stage, discharge)
    "trapezoid": ([(0, 110), (20, 100), (60, 100), (80, 110)], 0.03, 105.0, 1200.0),
    "compound": (
        [(0, 108), (20, 104), (100, 103), (110, 96), (130, 95), (140, 103), (220, 104),
         (240, 108)],
        0.035, 105.0, 5000.0),
    "two_channels": (
        [(0, 106), (10, 100), (30, 100), (40, 105.5), (50, 105.5), (60, 100), (90, 99),
         (100, 106)],
        0.03, 105.0, 2500.0),
}
TUBES = (1, 3, 5, 10)


def clip(points, ws, a, b):
    """Area, width, perimeter and the summed per-segment conveyance of the wet bed in [a, b]."""
    area = width = per = 0.0
    parts = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        if x1 <= x0:
            continue
        u, v = max(a, x0), min(b, x1)
        if u >= v:
            continue
        zu = z0 + (z1 - z0) * (u - x0) / (x1 - x0)
        zv = z0 + (z1 - z0) * (v - x0) / (x1 - x0)
        du, dv = ws - zu, ws - zv
        if du <= 0 and dv <= 0:
            continue
        if du < 0 or dv < 0:  # the water edge lies inside: keep the wet side
            xs = u + (v - u) * du / (du - dv)
            if du < 0:
                u, zu, du = xs, ws, 0.0
            else:
                v, zv, dv = xs, ws, 0.0
        da = 0.5 * (du + dv) * (v - u)
        dp = math.hypot(v - u, zv - zu)
        area += da
        width += v - u
        per += dp
        parts.append((da, dp))
    return area, width, per, parts


def conveyance(a, p, n):
    if a <= 0 or p <= 0:
        return 0.0
    return MANNING * a * (a / p) ** EXP / n


def edges(points, ws):
    """Left edge of the first wet stretch, right edge of the last."""
    xs = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        if (z0 - ws) * (z1 - ws) < 0:
            xs.append(x0 + (x1 - x0) * (ws - z0) / (z1 - z0))
    return xs[0], xs[-1]


def divide(points, n_man, ws, q, n):
    B, E = edges(points, ws)
    lo = points[0][0] - 1.0
    if n == 1:
        a, w, p, parts = clip(points, ws, lo, points[-1][0] + 1.0)
        k = sum(conveyance(da, dp, n_man) for da, dp in parts)
        return [(B, E, a, w, a / p, k, q / a, (q / k) ** 2)]
    delta = (E - B) / 10.0
    lines = [B + s * delta for s in range(1, 11)]
    ks = []
    left = lo
    for s in range(10):
        a, _, p, _ = clip(points, ws, left, lines[s])
        ks.append(conveyance(a, p, n_man))
        left = lines[s]
    dis = [q * k / sum(ks) for k in ks]
    bounds = [B] + [E] * n
    for t in range(1, n + 1):
        target = t * q / n
        run = 0.0
        for s in range(10):
            run += dis[s]
            if run >= target:
                rem = target - (run - dis[s])
                start = B if s == 0 else lines[s - 1]
                if dis[s] != 0:
                    bounds[t] = rem / dis[s] * delta + start
                break
    rows = []
    for t in range(n):
        a, w, p, _ = clip(points, ws, lo if t == 0 else bounds[t], bounds[t + 1])
        k = conveyance(a, p, n_man)
        rows.append((bounds[t], bounds[t + 1], a, w, a / p, k, q / (n * a), (q / (n * k)) ** 2))
    return rows


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stream_tubes.csv")
    with open(out, "w") as f:
        f.write("# case,nstube,tube,left boundary (ft),right boundary (ft),area (ft2),width (ft),"
                "radius (ft),conveyance (cfs),velocity (ft/s),energy slope; made by "
                "stream_tubes.py\n")
        for name, (points, n_man, ws, q) in CASES.items():
            for n in TUBES:
                for t, row in enumerate(divide(points, n_man, ws, q, n), start=1):
                    f.write(f"{name},{n},{t}," + ",".join(f"{v:.9g}" for v in row) + "\n")


if __name__ == "__main__":
    main()
