#!/usr/bin/env python3
"""Writes the deck of the outlet case folder: a metric network of two branches joining a stem,
irregular sections (a main channel with a bench on one side), a flood between two steady
periods, and an outlet node without a stage series, so that only its outlet relation gives its
stage."""
import flow_decks as fd

# Points of the section relative to its lowest point (station m, height m), left to right:
# a main channel with a bench on the right that the flood covers.
SHAPE = [(0.0, 5.0), (6.0, 2.6), (12.0, 1.0), (15.0, 0.0), (21.0, 0.2), (26.0, 1.4),
         (40.0, 1.9), (48.0, 5.0)]
N, SLOPE, SPACING = 0.035, 0.0015, 400.0  # Manning n, bed slope, metres between sections
OUTLET_BED = 1.0  # m: low, so that the power rating of the outlet fits elevations
BASE, PEAK = (6.0, 3.0), (40.0, 20.0)  # m3/s of the two branches


def points(bed, scale):
    return fd.point_records([(bed + h, x * scale) for x, h in SHAPE], "%6.2f")


def conveyance(y, scale):
    # Each segment between neighbouring points under water on its own radius (metric Manning).
    k = 0.0
    pts = [(x * scale, h) for x, h in SHAPE]
    for (x1, z1), (x2, z2) in zip(pts, pts[1:]):
        d1, d2 = max(y - z1, 0.0), max(y - z2, 0.0)
        if d1 == 0.0 and d2 == 0.0:
            continue
        dx, dz = x2 - x1, z2 - z1
        if d1 > 0.0 and d2 > 0.0:
            a, p = 0.5 * (d1 + d2) * dx, (dx * dx + dz * dz) ** 0.5
        else:
            f = max(d1, d2) / abs(dz)
            a, p = 0.5 * max(d1, d2) * dx * f, (dx * dx + dz * dz) ** 0.5 * f
        k += a * (a / p) ** (2.0 / 3.0) / N
    return k


def normal_depth(q, scale):
    lo, hi = 0.0, 5.0
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if conveyance(mid, scale) * SLOPE ** 0.5 < q else (lo, mid)
    return 0.5 * (lo + hi)


def outlet_free():
    stem_top = OUTLET_BED + SLOPE * SPACING * 8
    q0 = BASE[0] + BASE[1]
    stem = fd.Link(3, 3, 4, [OUTLET_BED + SLOPE * SPACING * k for k in range(9)], 1.0, N, q0,
                   round(normal_depth(q0, 1.0), 3), SPACING)
    # The branches start at the stem's depth, so that the three ends at the junction agree.
    a = fd.Link(1, 1, 3, [stem_top + SLOPE * SPACING * k for k in range(6)], 0.8, N, BASE[0],
                stem.depth0, SPACING, 8 * SPACING)
    b = fd.Link(2, 2, 3, [stem_top + SLOPE * SPACING * k for k in range(6)], 0.6, N, BASE[1],
                stem.depth0, SPACING, 8 * SPACING)
    nodes = [(1, 0, 1, 1, [1]), (2, 0, 2, 2, [2]), (3, 1, 0, 3, [-1, -2, 3]), (4, 2, 0, 4, [-3])]
    flood = [(0.0, BASE), (12.0, BASE), (18.0, PEAK), (20.0, (30.0, 20.0)), (32.0, BASE),
             (96.0, BASE)]
    main = fd.main_deck("AN OUTLET WITHOUT A STAGE SERIES", [(3, 1), (1, 6), (2, 6)],
                        [a, b, stem], nodes, 1, [(t, list(q)) for t, q in flood],
                        [12.0, 18.0, 24.0, 48.0, 72.0], iunit=1, indti=1, tm=(0, 72, 0.5),
                        idsbc=1, slopeds=SLOPE, epshyd=0.001, epsq=0.01, epsws=0.001,
                        mituns=20, temp=15.0)
    lines, links = [], iter([(l, bed) for l in (a, b, stem) for bed in l.beds])
    for line in main.splitlines():
        if line.startswith("T2"):
            line = "T2IRREGULAR SECTIONS: A MAIN CHANNEL AND A BENCH"
        elif line.startswith("T3"):
            line = "T3OUTLET CASE"
        elif line.startswith("TL"):
            line = line[:16] + "   1.000" + line[24:] + "   0.500   3.900"  # DRYQ; DSA, DSB
        elif line.startswith("XS"):
            line = line[:8] + "%8d" % len(SHAPE) + line[16:]
        elif line.startswith("XP"):
            link, bed = next(links)
            line = points(bed, link.width).rstrip("\n")
        lines.append(line)
    fd.folder("outlet_free", "\n".join(lines) + "\n", 3)


if __name__ == "__main__":
    outlet_free()
