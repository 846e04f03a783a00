#!/usr/bin/env python3
"""Writes the step_ case folders: suspended sediment with bed exchange (IPROC 7) on decks a new
user would write from the deck pages, each case twice, at the step a user would give it
(folder ..._deck) and at a short step at which the flow passes less than one reach a step
(Courant number below 1 in every link, folder ..._short). step_check.py and
time_step_case_test.cpp hold the two runs against each other and measure each run's sediment
balance from what the programs write.

- step_silt_ft, step_silt_m: clear water over silt. A straight trapezoid (bottom 200 ft, banks
  2:1, n 0.025, S 0.0004), 35 sections over 3.06 miles, 3,000 cfs at normal depth, a bed of
  80 % silt (0.016-0.0625 mm) and 20 % gravel that does not move, no inflow load, 120 hours;
  hourly steps against 0.02 h. The same channel in metres (61 m, 85 m3/s).
- step_sand_m: clear water over fine and medium sand in the same kind of channel, metric
  (60 m bottom, 85 m3/s), 12 hours; 2-hour steps against 0.04 h.
- step_pool_ft: a reservoir filling. 16 miles, 65 sections, a pool held 60 ft deep at the dam
  over a bed rising 0.0006, 1,000 cfs bringing 4,000 tons a day of five classes from clay to
  fine sand, 100 days; daily steps against 0.01 day (0.24 h).
- step_gravel_m: a gravel river (8-32 mm) carrying silt, metric, uniform flow of 0.87 m/s at
  2.4 m over its upper two thirds, its lower third held back by the outlet stage into a slack
  stretch where silt settles; the bed starts with 15 % silt to be picked up again; 96 hours,
  hourly steps against 0.06 h.
- step_fork_m, step_fork_ft: a junction. A gravel main stem bringing fine gravel and a
  tributary bringing silt and clay join into one river; hours, 96 of them, hourly steps
  against 0.05 h (metric) and the same river in feet.

Every print time of a run writes the bed (geometry.out), a print table and a block of the
concentration file, which the balance takes. The deck-step run prints at every step, the
short-step run at every step while the water loads up and at the deck step's times after (at
most 500 print times, what release 3.6 holds)."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FT = 0.3048
MILE_M = 1609.344


def trapezoid(bed, bottom, side, height, left=0.0):
    """Points (elevation, station) of a trapezoid: `bottom` wide, banks `side`:1, `height` high."""
    return [(bed + height, left), (bed, left + side * height),
            (bed, left + side * height + bottom), (bed + height, left + 2 * side * height + bottom)]


def conveyance(pts, stage, n, k):
    """Manning's conveyance summed over the wet parts of the segments between points."""
    total = 0.0
    for (z0, s0), (z1, s1) in zip(pts, pts[1:]):
        d0, d1 = stage - z0, stage - z1
        if d0 <= 0 and d1 <= 0:
            continue
        if d0 < 0 or d1 < 0:  # partly wet: cut the segment at the water's edge
            f = d0 / (d0 - d1)
            zc, sc = z0 + f * (z1 - z0), s0 + f * (s1 - s0)
            if d0 < 0:
                z0, s0, d0 = zc, sc, 0.0
            else:
                z1, s1, d1 = zc, sc, 0.0
        area = 0.5 * (d0 + d1) * (s1 - s0)
        per = math.hypot(s1 - s0, z1 - z0)
        if area > 0 and per > 0:
            total += k / n * area * (area / per) ** (2.0 / 3.0)
    return total


def normal_stage(pts, q, n, slope, metric):
    k = 1.0 if metric else 1.486
    lo, hi = min(z for z, _ in pts) + 1e-4, max(z for z, _ in pts)
    for _ in range(80):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if conveyance(pts, mid, n, k) * math.sqrt(slope) < q else (lo, mid)
    return 0.5 * (lo + hi)


def num(v, width):
    """A real in `width` columns with its decimal point and the fewest digits that hold it."""
    for dec in range(6, -1, -1):
        s = ("%.*f" % (dec, v)).rstrip("0")
        if len(s) <= width:
            return s.rjust(width)
    raise ValueError("%g does not fit %d columns" % (v, width))


def card(tag, *vals):
    return tag + "%6d" % vals[0] + "".join("%8d" % v for v in vals[1:])


def xs_cards(number, pts, last):
    out = ["XS%6d%8d    0.00    1.00     0.0     0.0     0.0     0.0     0.0"
           % (-number if last else number, len(pts))]
    for j in range(0, len(pts), 5):
        grp = pts[j:j + 5]
        out.append("XP%6.1f%8.2f" % grp[0] + "".join("%8.2f%8.2f" % p for p in grp[1:]))
    return out


def time_fields(values, first=6, rest=8):
    return num(values[0], first) + "".join(num(v, rest) for v in values[1:])


class Link:
    """A link: its name, end nodes and sections from the downstream end, each (station, bed,
    stage, discharge, n, points); stations in miles (English) or metres (metric)."""

    def __init__(self, name, up, down, sections):
        self.name, self.up, self.down, self.sections = name, up, down, sections


def main_deck(title, metric, indti, links, nodes, records, prints, tm, idsbc, slopeds,
              epshyd, epsq, temp):
    """nodes: (name, kind, NINQ, NINQS, signed links), listed from the outlet up."""
    nsec = sum(len(l.sections) for l in links)
    L = ["T1" + title, "T2SUSPENDED SEDIMENT, BED EXCHANGE (IPROC 7)", "T3STEP CASE",
         "C  OUTPUT POINTS: NUMBER OF POINTS", "OP     1",
         "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION", "OP     1       1",
         "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW",
         card("DM", len(nodes), max(len(n[4]) for n in nodes), len(links),
              max(len(l.sections) for l in links), len(nodes), 1, nsec, 0, 0, 0),
         "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW",
         card("SW", len(prints), 1, metric, 1, 7, 0, 0, 0, 0),
         "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX",
         "TM" + time_fields(tm) + "      0.      0.      0.      0.      0.",
         "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL",
         "PR     0       0       0       0       0       0       0       0       0       0",
         "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV",
         card("CT", 0, indti, 4, 0, 1, 0, 0),
         "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW",
         card("BC", idsbc, 0, 0, 0, 0, 0),
         "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS",
         "IT    20       0       1      10       5       2       5       0      40",
         "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0",
         "TL" + num(epshyd, 6) + num(epsq, 8) + num(epsq, 8) + "   0.000   0.050   0.250",
         "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC",
         "CN 2.650    0.40   0.700   0.500" + num(slopeds, 8) + num(epshyd, 8)
         + "   1.000   1.000",
         "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA"]
    for i, l in enumerate(links):
        nm = -l.name if i == len(links) - 1 else l.name
        L.append("LK%6d%8d%8d%8d    1.00    0.00    0.00" % (nm, len(l.sections), l.up, l.down))
    L += ["C  NODES: NAME, KIND, Q SERIES, CONC. POINT, SEDIMENT INFLOW, GROUP, POSITION",
          "C  SECOND RECORD: NUMBER OF LINKS, LINK NAMES (+ LEAVING, - ENTERING THE NODE)"]
    for i, (name, kind, ninq, ninqs, ll) in enumerate(nodes):
        L.append(card("ND", -name if i == len(nodes) - 1 else name, kind, ninq, 0, ninqs, 1,
                      i + 1))
        L.append(card("NL", len(ll), *ll))
    L += ["C  SECTION PROPERTIES: LINK, SECTION, CROSS SECTION, SEDIMENT TYPE, CONTROL, SWITCH",
          "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, MANNING N, ALPHA, BETA, ACTIVE LAYER"]
    xs = []
    for li, l in enumerate(links):
        for i, (rm, bed, stage, q, n, pts) in enumerate(l.sections):
            last = li == len(links) - 1 and i == len(l.sections) - 1
            number = 100 * l.name + i + 1
            L.append(card("S1", -l.name if last else l.name, i + 1, number, l.bedtype, 1,
                          1 if (idsbc == 0 and l.down == nodes[0][0] and i == 0) else 0))
            L.append("S2" + num(rm, 6) + "%8.3f%8.3f" % (bed, stage) + num(q, 8)
                     + "%8.3f   1.000   1.000   0.000" % n)
            xs += xs_cards(number, pts, last)
    L += ["C  CROSS SECTIONS: NUMBER, POINTS, ELEVATION SHIFT, STATION FACTOR, LIMITS, LOSS",
          "C  POINT RECORDS: ELEVATION, STATION, FIVE POINTS PER RECORD"] + xs
    L.append("C  PRINT TIMES")
    for j in range(0, len(prints), 10):
        L.append(("PT" if j == 0 else "  ") + time_fields(prints[j:j + 10]))
    L += ["C  TIME-STEP CHANGE: NONE WITHIN THE RUN", "DT" + num(10 * tm[1] + 1, 6) + num(tm[2], 8),
          "C  BOUNDARY RECORDS: TIME, TEMPERATURE, SERIES"]
    for t, vals in records:
        L.append("BD" + num(t, 6) + "%8.1f" % temp + "".join(num(v, 8) for v in vals))
    return "\n".join(L) + "\n"


def sed_deck(title, classes, beds, inflows, nlinks):
    """classes: (lower, upper) mm; beds: fractions finer at the class bounds per bed type;
    inflows: (node, fractions finer) per node bringing a load."""
    L = ["S1" + title, "S2SEDIMENT DECK", "S3STEP CASE", "C  SEDIMENT PRINT LEVEL", "PL  0.00",
         "C  NUMBER OF STREAM TUBES PER SECTION", "NT  1.00",
         "C  SEDIMENT SUB-STEPS PER TIME STEP", "NS  1.00",
         "C  DEFAULT TRANSPORT FORMULA (1 = YANG), DEFAULT ACTIVE LAYER (0 = 50)",
         "DF  1.00    0.00", "C  NUMBER OF SIZE CLASSES", "NF%6.2f" % len(classes),
         "C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)"]
    L += ["SC" + num(lo, 6) + num(hi, 8) for lo, hi in classes]
    L.append("C  BED MATERIAL: TYPE, FRACTION FINER AT THE CLASS BOUNDS (LAST TYPE NEGATIVE)")
    for i, fr in enumerate(beds):
        L.append("BM%6d" % (-(i + 1) if i == len(beds) - 1 else i + 1)
                 + "".join("%8.2f" % f for f in fr))
    # The list is read up to its negative node even where no node brings a load: a deck
    # without a load names its upstream node with the bed's mixture.
    L.append("C  TRIBUTARY INFLOW: NODE, TYPE, FRACTION FINER AT THE CLASS BOUNDS")
    inflows = inflows or [(1, beds[0])]
    for i, (node, fr) in enumerate(inflows):
        L.append("TR%6d%8d" % (-node if i == len(inflows) - 1 else node, 1)
                 + "".join("%8.2f" % f for f in fr))
    L.append("C  RATING COEFFICIENTS PER LINK, IN LINK ORDER: (LINK), AC, BC, TEST")
    L += ["RC%6.3f100.0000   1.500   0.000" % (k + 1) for k in range(nlinks)]
    return "\n".join(L) + "\n"


def sus_deck(links, times):
    L = ["S1SUSPENDED-LOAD DECK", "S2STEP CASE", "S3CLEAR WATER AT THE START",
         "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ"]
    for li, l in enumerate(links):
        for i in range(len(l.sections)):
            last = li == len(links) - 1 and i == len(l.sections) - 1
            L.append("SS%6d%8d    0.00    0.00    0.00" % (-l.name if last else l.name, i + 1))
    L.append("C  SUSPENDED-LOAD RECORDS: TIME")
    L += ["SR" + num(t, 6) for t in times]
    return "\n".join(L) + "\n"


def write(name, main, sed, sus):
    d = os.path.join(HERE, name)
    os.makedirs(d, exist_ok=True)
    files = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out", "point1.out",
             "sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]
    texts = {"corv.dat": "files.lst\n", "files.lst": "\n".join(files) + "\n", "main.dat": main,
             "sed.dat": sed, "sus.dat": sus,
             "lat.dat": "L1LATERAL-INFLOW DECK\nL2NONE\nL3NONE\n"}
    for f, t in texts.items():
        with open(os.path.join(d, f), "w") as out:
            out.write(t)


def pair(name, title, metric, indti, links, nodes, records, tend, deck_step, short_step,
         idsbc, slopeds, sed, fine=None):
    """Writes name_deck and name_short: the same river at the two steps. The deck-step run
    prints at every step; the short-step run at every step of its first `fine` time units
    (while the water loads up), then at the deck step's times."""
    fine = deck_step if fine is None else fine
    deck_prints = [round(deck_step * (k + 1), 6) for k in range(int(round(tend / deck_step)))]
    short_prints = [round(short_step * (k + 1), 6) for k in range(int(round(fine / short_step)))]
    short_prints += [t for t in deck_prints if t > fine + 1e-9]
    assert len(short_prints) <= 500 and len(deck_prints) <= 500
    eps = (0.0003, 0.003) if metric else (0.001, 0.1)
    temp = 15.0 if metric else 60.0
    times = [t for t, _ in records]
    for suffix, step, prints in (("_deck", deck_step, deck_prints),
                                 ("_short", short_step, short_prints)):
        main = main_deck(title, metric, indti, links, nodes, records, prints,
                         (0.0, tend, step), idsbc, slopeds, eps[0], eps[1], temp)
        write(name + suffix, main, sed, sus_deck(links, times))


def uniform_link(name, up, down, count, spacing, bed0, slope, n, q, pts_of, metric, rm0=0.0,
                 bedtype=1):
    """`count` sections `spacing` apart (miles or metres) on `slope`, at normal depth."""
    length = 1.0 if metric else 5280.0
    secs = []
    for i in range(count):
        bed = bed0 + slope * spacing * length * i
        pts = pts_of(bed)
        secs.append((rm0 + spacing * i, bed, normal_stage(pts, q, n, slope, metric), q, n, pts))
    link = Link(name, up, down, secs)
    link.bedtype = bedtype
    return link


def silt(metric):
    # Clear water over a bed of 80 % silt; the gravel left (8-16 mm) does not move at this flow.
    S, n = 0.0004, 0.025
    if metric:
        q, spacing, pts = 85.0, 150.0, lambda z: trapezoid(z, 61.0, 2.0, 4.5)
    else:
        q, spacing, pts = 3000.0, 0.09, lambda z: trapezoid(z, 200.0, 2.0, 15.0)
    link = uniform_link(1, 1, 2, 35, spacing, 100.0, S, n, q, pts, metric)
    # The outlet held at the normal stage of the bed as it was (a stage that followed the
    # bed down would scour the outlet section first).
    nodes = [(2, 2, -2, 0, [-1]), (1, 0, 1, 0, [1])]
    records = [(t, [q, link.sections[0][2]]) for t in (0.0, 999.0)]
    sed = sed_deck("CLEAR WATER OVER SILT", [(0.016, 0.0625), (0.0625, 8.0), (8.0, 16.0)],
                   [[0.0, 0.80, 0.80, 1.0]], [], 1)
    pair("step_silt_" + ("m" if metric else "ft"), "CLEAR WATER OVER SILT", metric, 1, [link],
         nodes, records, 120.0, 1.0, 0.02, 0, S, sed, 2.0)


def sand():
    # Clear water over a bed of fine and medium sand, metric, two-hour steps.
    S, n, q = 0.0004, 0.025, 85.0
    link = uniform_link(1, 1, 2, 35, 150.0, 100.0, S, n, q, lambda z: trapezoid(z, 60.0, 2.0, 4.5),
                        True)
    nodes = [(2, 2, -2, 0, [-1]), (1, 0, 1, 0, [1])]
    records = [(t, [q, link.sections[0][2]]) for t in (0.0, 999.0)]
    sed = sed_deck("CLEAR WATER OVER SAND", [(0.125, 0.25), (0.25, 0.5)], [[0.0, 0.5, 1.0]], [],
                   1)
    pair("step_sand_m", "CLEAR WATER OVER SAND", 1, 1, [link], nodes, records, 12.0, 2.0, 0.04,
         0, S, sed)


def pool():
    # A reservoir: the pool held at 560 ft over a bed from 500 ft at the dam rising 0.0006 over
    # 16 miles; 1,000 cfs with 4,000 tons a day of clay, three silts and fine sand.
    S, n, q, level = 0.0006, 0.03, 1000.0, 560.0
    secs = []
    for i in range(65):
        bed = 500.0 + S * 0.25 * 5280.0 * i
        pts = trapezoid(bed, 200.0, 2.0, max(70.0, level + 10.0 - bed))
        stage = max(level, normal_stage(pts, q, n, S, False))
        secs.append((0.25 * i, bed, stage, q, n, pts))
    link = Link(1, 1, 2, secs)
    link.bedtype = 1
    nodes = [(2, 2, -3, 0, [-1]), (1, 0, 1, 1, [1])]
    records = [(0.0, [q, 4000.0, level]), (999.0, [q, 4000.0, level])]
    sed = sed_deck("A RESERVOIR FILLING", [(0.002, 0.004), (0.004, 0.008), (0.008, 0.016),
                                           (0.016, 0.0625), (0.0625, 0.25)],
                   [[0.0, 0.01, 0.02, 0.03, 0.05, 1.0]],
                   [(1, [0.0, 0.20, 0.40, 0.60, 0.80, 1.0])], 1)
    pair("step_pool_ft", "A RESERVOIR FILLING", 0, 0, [link], nodes, records, 100.0, 1.0, 0.01,
         0, S, sed)


def gravel():
    # A gravel river carrying silt, metric: 0.87 m/s at 2.4 m deep over its upper two thirds
    # (sections 9-24, 300 m apart, bottom 30 m); its lower third (sections 1-8) a slack stretch
    # dug 3 m deeper and twice as wide, where silt settles. The outlet holds the slack stretch
    # at the river's normal stage.
    n, spacing, depth = 0.030, 300.0, 2.4
    river = lambda z: trapezoid(z, 30.0, 2.0, 8.0)
    slack = lambda z: trapezoid(z - 3.0, 60.0, 2.0, 11.0)
    area = 30.0 * depth + 2.0 * depth * depth
    q = round(0.87 * area, 1)
    S = (q / conveyance(river(0.0), depth, n, 1.0)) ** 2
    secs = []
    for i in range(24):
        bed = 50.0 + S * spacing * i
        pts = (slack if i < 8 else river)(bed)
        secs.append((spacing * i, bed - (3.0 if i < 8 else 0.0), bed + depth, q, n, pts))
    link = Link(1, 1, 2, secs)
    link.bedtype = 1
    level = 50.0 + depth
    nodes = [(2, 2, -3, 0, [-1]), (1, 0, 1, 1, [1])]
    records = [(0.0, [q, 3000.0, level]), (999.0, [q, 3000.0, level])]
    sed = sed_deck("A GRAVEL RIVER CARRYING SILT",
                   [(0.016, 0.0625), (0.0625, 8.0), (8.0, 16.0), (16.0, 32.0)],
                   [[0.0, 0.15, 0.15, 0.55, 1.0]], [(1, [0.0, 1.0, 1.0, 1.0, 1.0])], 1)
    pair("step_gravel_m", "A GRAVEL RIVER CARRYING SILT", 1, 1, [link], nodes, records, 96.0,
         1.0, 0.06, 0, S, sed, 3.0)


def fork(metric):
    # A gravel main stem (link 2, 40 m bottom, 90 m3/s bringing fine gravel) and a tributary
    # (link 3, 20 m, 30 m3/s bringing silt and clay) join at node 3 into link 1 (50 m), which
    # runs to a normal-flow outlet; sections about 250 m apart on a slope of 0.0008. The feet
    # deck is the same river, its reaches 0.155 mile.
    S, n = 0.0008, 0.03
    f, qf = (1.0, 1.0) if metric else (1.0 / FT, 1.0 / FT ** 3)
    spacing = 250.0 if metric else 0.155
    reach = spacing if metric else spacing * 5280.0

    def shape(bottom, height):
        return lambda z: trapezoid(z, bottom * f, 2.0, height * f)

    z0 = 50.0 * f
    out = uniform_link(1, 3, 4, 15, spacing, z0, S, n, 120.0 * qf, shape(50.0, 5.0), metric)
    zj, rmj = z0 + S * 14 * reach, 14 * spacing
    main = uniform_link(2, 1, 3, 11, spacing, zj, S, n, 90.0 * qf, shape(40.0, 5.0), metric, rmj)
    trib = uniform_link(3, 2, 3, 11, spacing, zj, S, n, 30.0 * qf, shape(20.0, 4.0), metric, rmj)
    nodes = [(4, 2, -5, 0, [-1]), (3, 1, 0, 0, [-2, -3, 1]), (1, 0, 1, 1, [2]),
             (2, 0, 3, 3, [3])]
    # Series: 1 main-stem discharge, 2 its load, 3 tributary discharge, 4 its load, 5 the
    # outlet stage (the normal stage of the bed as it was).
    records = [(t, [90.0 * qf, 600.0, 30.0 * qf, 4500.0, out.sections[0][2]])
               for t in (0.0, 999.0)]
    sed = sed_deck("A GRAVEL RIVER AND A MUDDY TRIBUTARY",
                   [(0.002, 0.008), (0.008, 0.0625), (0.0625, 8.0), (8.0, 16.0), (16.0, 32.0)],
                   [[0.0, 0.0, 0.0, 0.0, 0.50, 1.0]],
                   [(1, [0.0, 0.0, 0.0, 0.0, 0.60, 1.0]), (2, [0.0, 0.50, 1.0, 1.0, 1.0, 1.0])],
                   3)
    pair("step_fork_" + ("m" if metric else "ft"), "A GRAVEL RIVER AND A MUDDY TRIBUTARY",
         metric, 1, [out, main, trib], nodes, records, 96.0, 1.0, 0.05, 0, S, sed)


if __name__ == "__main__":
    silt(False)
    silt(True)
    sand()
    pool()
    gravel()
    fork(True)
    fork(False)
