#!/usr/bin/env python3
"""Writes the decks of the stream-tube bed cases, each a straight sand reach under the
standard-step profile (hydraulic mode 4) with its outlet held at the normal stage of a Manning
channel computed here (or at a pool level):

- tube_river_day, tube_river_6h: a river of 31 sections 0.25 mile apart on a slope of 0.0005,
  each a channel 120 to 180 ft wide between low banks (five points across it, its deepest at a
  place of its own) on wide floodplains, a year of seasonal flows (1500 to 12,000 cfs) bringing
  sand at a tenth of a ton a day per cfs, three stream tubes, daily and 6-hourly steps;
- tube_season_day, tube_season_6h: a river of 21 sections a mile apart on a slope of 0.0004,
  each a main channel 180 to 260 ft wide and about 10 ft deep (eight points across it, its
  deepest at a place of its own, the bed between uneven) between floodplains of uneven ground,
  a flood season of 150 days (1500 to 9000 cfs) bringing sand at a tenth of a ton a day per
  cfs, three stream tubes, daily and 6-hourly steps. With one tube its beds at the two steps
  agree within 0.3 ft (sections half a mile apart: 1.5 ft);
- tube_box: a shallow pool 390 ft wide between vertical walls, 11 sections, 250 cfs too slow to
  move sand: the sand brought in settles in the top section, one stream tube;
- overload_reach: a rectangle 120 ft wide fed sixty times its capacity on hourly steps, three
  stream tubes: the top sections fill to their water surface;
- tube_flume: a rectangle 1950 ft wide between vertical walls under uniform flow (30,000 cfs
  at normal depth), clear water for ten days in steps of a tenth of a day, one stream tube:
  only the top section scours, evenly across."""
import math, os

HERE = os.path.dirname(os.path.abspath(__file__))
N_MANNING = 0.030
POOL = 102.5  # outlet stage of the shallow pool, ft
FILES = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out", "point1.out",
         "sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]


def conveyance(pts, ws):
    """Manning conveyance of a polygon section (z, x pairs) at stage ws, summed over its
    wetted segments as strips."""
    k = 0.0
    for (z1, x1), (z2, x2) in zip(pts, pts[1:]):
        d1, d2 = ws - z1, ws - z2
        if d1 <= 0 and d2 <= 0:
            continue
        dx = x2 - x1
        if d1 < 0:
            x1 = x1 + dx * (-d1) / (d2 - d1)
            d1 = 0.0
        elif d2 < 0:
            x2 = x2 - dx * (-d2) / (d1 - d2)
            d2 = 0.0
        a = 0.5 * (d1 + d2) * (x2 - x1)
        p = math.hypot(x2 - x1, d2 - d1)
        if a > 0 and p > 0:
            k += 1.486 / N_MANNING * a * (a / p) ** (2.0 / 3.0)
    return k


def normal_stage(pts, q, slope):
    lo, hi = min(z for z, _ in pts), max(z for z, _ in pts)
    for _ in range(80):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if conveyance(pts, mid) * slope ** 0.5 < q else (lo, mid)
    return 0.5 * (lo + hi)


def river_shape(I, bed):
    """Points of river section I over its thalweg `bed`: floodplains, low banks and a channel
    of its own width, points every 20 ft across it, whose deepest point lies at its own place
    across it."""
    w = 150.0 + 30.0 * math.sin(1.7 * I)
    off = 0.5 + 0.25 * math.sin(1.1 * I)
    left = 300.0
    pts = [(bed + 15.0, 0.0), (bed + 11.0, 60.0), (bed + 10.0, 200.0), (bed + 9.5, left - 20.0)]
    cells = 5
    for k in range(cells + 1):
        u = k / cells   # across the channel, 0 at the left bank
        depth = 8.0 * (u / off if u <= off else (1.0 - u) / (1.0 - off)) ** 0.7
        pts.append((bed + 8.0 - depth, left + u * w))
    pts += [(bed + 9.5, left + w + 20.0), (bed + 10.5, left + w + 180.0),
            (bed + 15.0, left + w + 260.0)]
    return pts


def season_shape(I, bed):
    """Points of flood-season section I over its thalweg `bed`: floodplains of uneven ground,
    low banks and a main channel of its own width about 10 ft deep, points every eighth of its
    width across it, the deepest at its own place, the bed between them uneven."""
    w = 220.0 + 40.0 * math.sin(1.3 * I + 0.4)
    off = 0.45 + 0.2 * math.sin(0.9 * I + 1.0)
    left = 400.0 + 30.0 * math.sin(0.7 * I)
    pts = [(bed + 18.0, 0.0), (bed + 13.5, 80.0), (bed + 12.2, 180.0 + 20.0 * math.sin(I)),
           (bed + 12.6, 290.0), (bed + 11.5, left - 25.0)]
    cells = 7
    for k in range(cells + 1):
        u = k / cells  # across the channel, 0 at the left bank
        depth = 10.0 * (u / off if u <= off else (1.0 - u) / (1.0 - off)) ** 0.6
        if 0 < k < cells:
            depth += 0.4 * math.sin(3.1 * k + I)
        pts.append((round(bed + 10.5 - depth, 2), left + u * w))
    pts += [(bed + 11.8, left + w + 30.0), (bed + 12.4, left + w + 160.0),
            (bed + 11.9, left + w + 300.0), (bed + 13.0, left + w + 420.0),
            (bed + 18.0, left + w + 480.0)]
    return pts


def box_shape(bed, width, cells, left=0.0, wall=12.0):
    """A rectangle between vertical walls: a corner point at each wall's station and a point
    at the centre of each of `cells` equal cells between them, so that every stretch between
    two multiples of the cell width holds points of that much bed width."""
    c = width / cells
    pts = [(bed + wall, left), (bed, left)]
    pts += [(bed, left + (k + 0.5) * c) for k in range(cells)]
    pts += [(bed, left + width), (bed + wall, left + width)]
    return pts


def section_cards(n, miles, thalwegs, stages, flow):
    out = ["C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH\n",
           "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER\n"]
    for I in range(1, n + 1):
        out.append("S1%6d%8d%8d       1       1%8d\n"
                   % (-1 if I == n else 1, I, 100 + I, 1 if I == 1 else 0))
        out.append("S2%6.2f%8.3f%8.3f%8.1f%8.3f   1.000   1.000   0.000\n"
                   % (miles * (I - 1), thalwegs[I - 1], stages[I - 1], flow, N_MANNING))
    return out


def xs_cards(shapes):
    out = ["C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS\n",
           "C  POINTS: ELEVATION, STATION, FIVE PER RECORD\n"]
    n = len(shapes)
    for I, pts in enumerate(shapes, start=1):
        num = 100 + I
        out.append("XS%6d%8d    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n"
                   % (-num if I == n else num, len(pts)))
        v = []
        for z, x in pts:
            v += [z, x]
        for r in range(0, len(v), 10):
            chunk = v[r:r + 10]
            out.append("XP%6.1f" % chunk[0] + "".join("%8.2f" % a for a in chunk[1:]) + "\n")
    return out


def main_deck(title, n, miles, slope, shapes, bed0, boundary, delt, tend, prints, indti, q0,
              output_section, pool=0.0):
    """The outlet stage is the normal stage of the outlet section, or `pool` where higher."""
    thalwegs = [bed0 + slope * miles * 5280.0 * (I - 1) for I in range(1, n + 1)]
    stages = [max(pool, normal_stage(shapes[I - 1], q0, slope)) for I in range(1, n + 1)]
    out = ["T1%s\n" % title, "T2STREAM-TUBE BED CASE\n", "T3\n",
           "C  OUTPUT POINTS: NUMBER OF POINTS\n", "OP     1\n",
           "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n", "OP     1%8d\n" % output_section,
           "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n",
           "DM     2       1       1%8d       2       1%8d       0       0       0\n" % (n, n),
           "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n",
           "SW%6d       1       0       0       1       0       0       0       0\n" % len(prints),
           "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n",
           "TM    0.%8.2f%8.4f      0.      0.      0.      0.      0.\n" % (tend, delt),
           "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n",
           "PR     1       0       1       0       0       0       1       0       0       0\n",
           "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n",
           "CT     0%8d       4       0       1       0       0\n" % indti,
           "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n",
           "BC     0       0       0       0       0       0\n",
           "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n",
           "IT    20       0       1      10       5       2       5       0      20\n",
           "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB\n",
           "TL 0.010    1.00  50.000   0.010   0.050   0.250\n",
           "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n",
           "CN 2.650    0.40   0.700   0.500%8.4f   0.010   1.000   1.000\n" % slope,
           "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA\n",
           "LK    -1%8d       1       2    1.00    0.00    0.00\n" % n,
           "C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION\n",
           "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES\n",
           "ND     1       0       1       0       1       1       1\n", "NL     1       1\n",
           "ND    -2       2      -3       0       0       1       2\n", "NL     1      -1\n"]
    out += section_cards(n, miles, thalwegs, stages, q0)
    out += xs_cards(shapes)
    out.append("C  PRINT TIMES\n")
    for r in range(0, len(prints), 10):
        chunk = prints[r:r + 10]
        out.append(("PT%6.1f" if r == 0 else "  %6.1f") % chunk[0]
                   + "".join("%8.1f" % t for t in chunk[1:]) + "\n")
    out += ["C  TIME-STEP CHANGE: TIME, NEW STEP\n", "DT 9999.%8.4f\n" % delt,
            "C  BOUNDARY RECORDS: TIME, TEMPERATURE, DISCHARGE, SAND LOAD, OUTLET STAGE\n"]
    for t, q, load in boundary:
        out.append("BD%6.1f    60.0%8.1f%8.1f%8.3f\n"
                   % (t, q, load, max(pool, normal_stage(shapes[0], q, slope))))
    return "".join(out)


def sed_deck(tubes, substeps):
    return """S1STREAM-TUBE BED CASE SEDIMENT DECK
S2TWO SAND CLASSES
S3
C  PRINT LEVEL
PL  0.00
C  NUMBER OF STREAM TUBES
NT%6.2f
C  SEDIMENT SUB-STEPS
NS%6.2f
C  TRANSPORT FORMULA, ACTIVE LAYER
DF  1.00    0.00
C  NUMBER OF SIZE CLASSES
NF  2.00
C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)
SC 0.125    0.25
SC  0.25    0.50
C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS
BM    -1    0.00    0.40    1.00
C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS
TR    -1       1    0.00    0.40    1.00
C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST
RC 1.000 10.0000   1.500   0.000
""" % (tubes, substeps)


def folder(name, main, sed):
    dst = os.path.join(HERE, name)
    os.makedirs(dst, exist_ok=True)
    open(os.path.join(dst, "corv.dat"), "w").write("files.lst\n")
    open(os.path.join(dst, "files.lst"), "w").write("\n".join(FILES) + "\n")
    open(os.path.join(dst, "main.dat"), "w").write(main)
    open(os.path.join(dst, "sed.dat"), "w").write(sed)
    open(os.path.join(dst, "sus.dat"), "w").write("S1\nS2\nS3\n")
    open(os.path.join(dst, "lat.dat"), "w").write("L1\nL2\nL3\n")


def river():
    n, miles, slope = 31, 0.25, 0.0005
    shapes = [river_shape(I, 100.0 + slope * miles * 5280.0 * (I - 1)) for I in range(1, n + 1)]
    # Seasonal flows: a spring flood and a smaller autumn rise; sand below what the reach
    # carries (tons/day = 0.1 Q), so that the tubes scour.
    year = [(0, 1500), (60, 2500), (100, 8000), (130, 12000), (160, 6000), (220, 2000),
            (280, 1500), (310, 5000), (330, 2500), (366, 1500)]
    boundary = [(t, q, 0.1 * q) for t, q in year]
    prints = [91.0, 182.0, 273.0, 365.0]
    for name, delt in (("tube_river_day", 1.0), ("tube_river_6h", 0.25)):
        folder(name, main_deck("RIVER OF IRREGULAR SECTIONS, A YEAR", n, miles, slope, shapes,
                               100.0, boundary, delt, 365.0, prints, 0, 1500.0, n - 5),
               sed_deck(3, 1))


def season():
    n, miles, slope = 21, 1.0, 0.0004
    shapes = [season_shape(I, 100.0 + slope * miles * 5280.0 * (I - 1))
              for I in range(1, n + 1)]
    # A flood season: a rise to 9000 cfs over the floodplains at day 70 and a fall; sand
    # below what the reach carries (tons/day = 0.1 Q), so that the tubes scour.
    flows = [(0, 1500), (30, 3000), (70, 9000), (100, 6000), (150, 2000)]
    boundary = [(t, q, 0.1 * q) for t, q in flows]
    for name, delt in (("tube_season_day", 1.0), ("tube_season_6h", 0.25)):
        folder(name, main_deck("RIVER IN A FLOOD SEASON", n, miles, slope, shapes, 100.0,
                               boundary, delt, 150.0, [50.0, 100.0, 150.0], 0, 1500.0, n - 3),
               sed_deck(3, 1))


def box():
    """A shallow pool 390 ft wide between vertical walls (15 cells of 26 ft from station 500:
    one, three and five tubes of equal width each hold points of their own width), 11
    sections, 250 cfs too slow to move sand: the sand brought in settles in the top section,
    shared equally among the tubes, as an even layer."""
    n, miles, slope = 11, 0.1, 0.00002
    shapes = [box_shape(100.0 + slope * miles * 5280.0 * (I - 1), 390.0, 15, 500.0)
              for I in range(1, n + 1)]
    boundary = [(0, 250.0, 2000.0), (9999, 250.0, 2000.0)]
    folder("tube_box", main_deck("SHALLOW POOL", n, miles, slope, shapes, 100.0, boundary, 0.1,
                                 1.0, [1.0], 0, 250.0, n, POOL),
           sed_deck(1, 1))


def overload():
    n, miles, slope = 11, 0.1, 0.001
    shapes = [box_shape(100.0 + slope * miles * 5280.0 * (I - 1), 120.0, 6)
              for I in range(1, n + 1)]
    boundary = [(0, 1500.0, 240000.0), (9999, 1500.0, 240000.0)]
    folder("overload_reach", main_deck("RECTANGLE FED SIXTY TIMES ITS CAPACITY", n, miles,
                                       slope, shapes, 100.0, boundary, 1.0, 48.0, [24.0, 48.0],
                                       1, 1500.0, n),
           sed_deck(3, 1))


def flume():
    """Uniform flow over a wide rectangle (15 cells of 130 ft): every section carries its
    capacity from the one above but the top section, which clear water scours."""
    n, miles, slope = 11, 0.25, 0.0005
    shapes = [box_shape(100.0 + slope * miles * 5280.0 * (I - 1), 1950.0, 15, 500.0)
              for I in range(1, n + 1)]
    boundary = [(0, 30000.0, 0.0), (9999, 30000.0, 0.0)]
    folder("tube_flume", main_deck("WIDE RECTANGLE UNDER UNIFORM FLOW", n, miles, slope, shapes,
                                   100.0, boundary, 0.1, 10.0, [10.0], 0, 30000.0, 1),
           sed_deck(1, 1))


if __name__ == "__main__":
    river()
    season()
    box()
    overload()
    flume()
