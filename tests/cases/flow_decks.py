#!/usr/bin/env python3
"""Writes the decks of the flow-mode case folders: prismatic channels with a flat bed and
two steep walls, one folder per way the flow is computed."""
import os, shutil, sys

HERE = os.path.dirname(os.path.abspath(__file__))

def f(fmt, v):
    return fmt % v

def xs(number, bed, width, last):
    s = "XS%6d       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n" % (-number if last else number)
    s += "XP%6.1f%8.2f%8.3f%8.2f%8.3f%8.2f%8.3f%8.2f\n" % (bed + 30.0, 0.0, bed, 0.5, bed, 0.5 + width, bed + 30.0, 1.0 + width)
    return s

class Link:
    def __init__(s, name, up, down, beds, width, n, q0, depth0, miles, rm0=0.0):
        s.name, s.up, s.down, s.beds, s.width, s.n, s.q0, s.depth0, s.miles, s.rm0 = \
            name, up, down, beds, width, n, q0, depth0, miles, rm0

def main_deck(title, points, links, nodes, iunst, records, prints, *, iunit=0, indti=0,
              tm=(0, 4, 1), idsbc=0, slopeds=0.001, ilatin=0, theta=0.7, epshyd=0.01,
              epsq=1.0, epsws=0.01, mituns=10, temp=60.0):
    total = sum(len(l.beds) for l in links)
    imax = max(len(l.beds) for l in links)
    kmax = max(len(n[4]) for n in nodes)
    s = "T1%s\nT2PRISMATIC CHANNELS, FLAT BED AND STEEP WALLS\nT3FLOW-MODE CASE\n" % title
    s += "C  OUTPUT POINTS: NUMBER OF POINTS\nOP%6d\nC  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n" % len(points)
    for L, I in points:
        s += "OP%6d%8d\n" % (L, I)
    s += "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n"
    s += "DM%6d%8d%8d%8d%8d       1%8d       0       0       0\n" % (len(nodes), kmax, len(links), imax, len(nodes), total)
    s += "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n"
    s += "SW%6d       1%8d       0       1       0%8d       0       0\n" % (len(prints), iunit, ilatin)
    s += "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n"
    s += "TM%6s%8s%8s      0.      0.      0.      0.      0.\n" % tuple(("%g." % v) if float(v).is_integer() else ("%g" % v) for v in tm)
    s += "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n"
    s += "PR     0       0       0       0       0       0       0       0       0       0\n"
    s += "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n"
    s += "CT     0%8d%8d       0       1       0       0\n" % (indti, iunst)
    s += "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n"
    s += "BC%6d       0       0       0       0       0\n" % idsbc
    s += "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n"
    s += "IT    20       0       0%8d       5       2       5       0      40\n" % mituns
    s += "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB\n"
    s += "TL%6.4f%8.4f   5.000   0.000   0.050   0.250\n" % (epshyd, epsq)
    s += "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n"
    s += "CN 2.650    0.40%8.3f   0.500%8.5f%8.4f   1.000   1.000\n" % (theta, slopeds, epsws)
    s += "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA\n"
    for k, l in enumerate(links):
        last = k + 1 == len(links)
        s += "LK%6d%8d%8d%8d    1.00    0.00    0.00\n" % (-l.name if last else l.name, len(l.beds), l.up, l.down)
    s += "C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION\n"
    s += "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES\n"
    for k, (name, kind, series, pos, ls) in enumerate(nodes):
        last = k + 1 == len(nodes)
        s += "ND%6d%8d%8d       0       0       1%8d\n" % (-name if last else name, kind, series, pos)
        s += "NL%6d" % len(ls) + "".join("%8d" % x for x in ls) + "\n"
    s += "C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH\n"
    s += "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER\n"
    xsd = ""
    for k, l in enumerate(links):
        for i, bed in enumerate(l.beds, start=1):
            last = k + 1 == len(links) and i == len(l.beds)
            number = l.name * 100 + i
            s += "S1%6d%8d%8d       1       1%8d\n" % (-l.name if last else l.name, i, number, 1 if i == 1 else 0)
            rm = l.rms[i - 1] if hasattr(l, "rms") else l.rm0 + l.miles * (i - 1)
            s += ("S2%6.3f" if rm < 10.0 else "S2%6.1f") % rm
            s += "%8.3f%8.3f%8.1f%8.4f   1.000   1.000   0.000\n" % (bed, bed + l.depth0, l.q0, l.n)
            xsd += xs(number, bed, l.width, last)
    s += "C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS\n"
    s += "C  POINTS: ELEVATION, STATION, FIVE PER RECORD\n" + xsd
    s += "C  PRINT TIMES\n"
    for k in range(0, len(prints), 10):
        chunk = prints[k:k + 10]
        s += ("PT" if k == 0 else "  ") + "%6.1f" % chunk[0] + "".join("%8.1f" % v for v in chunk[1:]) + "\n"
    s += "C  TIME-STEP CHANGE: TIME, NEW STEP\nDT 9999.      1.\n"
    s += "C  BOUNDARY RECORDS: TIME, TEMPERATURE, SERIES\n"
    for t, vals in records:
        s += "BD%6.2f%8.1f" % (t, temp) + "".join(("%8.3f" if abs(v) < 1000 else "%8.2f") % v for v in vals) + "\n"
    return s

def point_records(pts, first="%6.1f"):
    # (elevation, station) points as point records, five a record; the first elevation in six
    # columns.
    out = ""
    for k in range(0, len(pts), 5):
        chunk = pts[k:k + 5]
        out += "XP" + first % chunk[0][0] + "%8.2f" % chunk[0][1]
        out += "".join("%8.2f%8.2f" % p for p in chunk[1:]) + "\n"
    return out

def lateral_deck(laterals, records):
    s = "L1LATERAL INFLOW\nL2FLOW-MODE CASE\nL3WATER ONLY\nC  NUMBER OF LATERAL INFLOWS\n"
    s += "NL%6d\nC   LINK SECTION      AC1     BC1 RATELAT\n" % len(laterals)
    for L, I in laterals:
        s += "LT%6d%8d  0.0000  0.0000  1.0000\n" % (L, I)
    s += "C  LATERAL INFLOW RECORDS: TIME, INFLOW AND LOAD OF EACH LATERAL\n"
    for t, vals in records:
        s += "LR%6.2f" % t + "".join("%8.2f    0.00" % v for v in vals) + "\n"
    return s

def folder(name, main, points, lat=None):
    d = os.path.join(HERE, name)
    os.makedirs(d, exist_ok=True)
    src = os.path.join(HERE, "loop_uniform")
    for fn in ("sed.dat", "sus.dat"):
        shutil.copy(os.path.join(src, fn), os.path.join(d, fn))
    with open(os.path.join(d, "corv.dat"), "w") as o:
        o.write("files.lst\n")
    names = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out"]
    names += ["point%d.out" % (k + 1) for k in range(points)]
    names += ["sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]
    with open(os.path.join(d, "files.lst"), "w") as o:
        o.write("".join(n + "\n" for n in names))
    with open(os.path.join(d, "main.dat"), "w") as o:
        o.write(main)
    with open(os.path.join(d, "lat.dat"), "w") as o:
        o.write(lat if lat else open(os.path.join(src, "lat.dat")).read())

def normal_depth(Q, b, n, S, k=1.486):
    # Flat bed b wide and two walls rising 30 ft over 0.5 ft, each part its own radius.
    def conveyance(y):
        e = 0.5 * y / 30.0
        aw = 0.5 * e * y
        rw = aw / (e * e + y * y) ** 0.5
        return k / n * (b * y * y ** (2.0 / 3.0) + 2.0 * aw * rw ** (2.0 / 3.0))
    lo, hi = 0.01, 30.0
    for _ in range(100):
        mid = 0.5 * (lo + hi)
        if conveyance(mid) * S ** 0.5 < Q:
            lo = mid
        else:
            hi = mid
    return round(0.5 * (lo + hi), 3)

def beds(n, start, slope, miles):
    return [start + slope * miles * 5280.0 * k for k in range(n)]

def ws_break():
    # Steep reach (sections 1-11) below a mild one (11-31): critical depth at the break.
    b = beds(11, 100.0, 0.02, 0.005) + beds(41, 100.0 + 0.02 * 264.0, 0.0005, 0.1)[1:]
    link = Link(1, 1, 2, b, 100.0, 0.03, 2000.0, 4.0, 0.1)
    link.rms = [0.005 * k for k in range(11)] + [0.05 + 0.1 * k for k in range(1, 41)]
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [2000.0, 101.88]), (20.0, [2000.0, 101.88])]
    folder("ws_break", main_deck("STEEP REACH BELOW A MILD REACH", [(1, 1), (1, 11), (1, 51)],
                                 [link], nodes, 4, recs, [4.0], tm=(0, 4, 1)), 3)

def steady_lateral():
    # Two branches join; a side inflow enters the stem; the outlet on a normal-flow relation.
    S = 0.001
    l1 = Link(1, 1, 3, beds(11, 100.0 + S * 20 * 528.0, S, 0.1), 100.0, 0.03, 800.0, 3.5, 0.1, 2.0)
    l2 = Link(2, 2, 3, beds(11, 100.0 + S * 20 * 528.0, S, 0.1), 100.0, 0.03, 600.0, 3.5, 0.1, 2.0)
    l3 = Link(3, 3, 4, beds(21, 100.0, S, 0.1), 150.0, 0.03, 1400.0, 3.5, 0.1)
    nodes = [(1, 0, 1, 1, [1]), (2, 0, 2, 2, [2]), (3, 1, 0, 3, [-1, -2, 3]), (4, 2, -3, 4, [-3])]
    recs = [(0.0, [800.0, 600.0, 103.5]), (20.0, [800.0, 600.0, 103.5])]
    lat = lateral_deck([(3, 10)], [(0.0, [300.0]), (20.0, [300.0])])
    folder("steady_lateral",
           main_deck("TWO BRANCHES AND A SIDE INFLOW", [(1, 1), (2, 1), (3, 21), (3, 1)],
                     [l1, l2, l3], nodes, 2, recs, [4.0], tm=(0, 4, 1), idsbc=1, slopeds=S,
                     ilatin=1, epshyd=0.001, epsq=0.1), 4, lat)

def loop_split():
    # One channel splits into a smooth and a rough branch of the same shape that meet again.
    S = 0.001
    up = 100.0 + S * 10 * 528.0
    yn = normal_depth(2000.0, 100.0, 0.024, S)
    l1 = Link(1, 1, 2, beds(11, up + S * 10 * 528.0, S, 0.1), 100.0, 0.024, 2000.0, yn, 0.1, 2.0)
    l2 = Link(2, 2, 3, beds(11, up, S, 0.1), 100.0, 0.040, 1000.0, yn, 0.1, 1.0)
    l3 = Link(3, 2, 3, beds(11, up, S, 0.1), 100.0, 0.060, 1000.0, yn, 0.1, 1.0)
    l4 = Link(4, 3, 4, beds(11, 100.0, S, 0.1), 100.0, 0.024, 2000.0, yn, 0.1)
    nodes = [(1, 0, 1, 1, [1]), (2, 1, 0, 2, [-1, 2, 3]), (3, 1, 0, 3, [-2, -3, 4]),
             (4, 2, -2, 4, [-4])]
    recs = [(0.0, [2000.0, 100.0 + yn]), (20.0, [2000.0, 100.0 + yn])]
    folder("loop_split",
           main_deck("A LOOP: SMOOTH AND ROUGH BRANCH", [(2, 6), (3, 6)], [l1, l2, l3, l4],
                     nodes, 2, recs, [4.0], tm=(0, 4, 1), epshyd=0.001, epsq=0.1), 2)

def unsteady_flood():
    # A flood hydrograph (hours) down a 10-mile channel with a side inflow and a rated outlet.
    S = 0.0005
    link = Link(1, 1, 2, beds(41, 100.0, S, 0.25), 300.0, 0.03, 3000.0, 4.0, 0.25)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    hyd = [(0.0, 3000.0), (4.0, 3000.0), (10.0, 6000.0), (16.0, 4000.0), (22.0, 3200.0),
           (28.0, 3000.0), (60.0, 3000.0)]
    # The outlet stage of the first pass: the normal depth below the side inflow.
    recs = [(t, [q, 100.0 + normal_depth(3150.0, 300.0, 0.03, S)]) for t, q in hyd]
    lat = lateral_deck([(1, 20)], [(t, [150.0]) for t, _ in hyd])
    prints = [0.5 * k for k in range(0, 97)]
    folder("unsteady_flood",
           main_deck("A FLOOD WAVE DOWN ONE CHANNEL", [(1, 41), (1, 21), (1, 1)], [link],
                     nodes, 1, recs, prints, indti=1, tm=(0, 48, 0.5), idsbc=1, slopeds=S,
                     ilatin=1, epshyd=0.0005, epsq=0.01, mituns=20), 3, lat)

def metric_lateral():
    # Metric units, times in hours: one channel 30 m wide with two side inflows.
    S = 0.001
    # River stations in metres on a metric deck.
    b = [100.0 + S * 250.0 * k for k in range(31)]
    link = Link(1, 1, 2, b, 30.0, 0.03, 40.0, 1.5, 250.0)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    y0 = 100.0 + normal_depth(48.0, 30.0, 0.03, S, 1.0)
    recs = [(0.0, [40.0, y0]), (100.0, [40.0, y0])]
    lat = lateral_deck([(1, 20), (1, 10)], [(0.0, [5.0, 3.0]), (100.0, [5.0, 3.0])])
    folder("metric_lateral",
           main_deck("METRIC DECK WITH TWO SIDE INFLOWS", [(1, 31), (1, 1)], [link], nodes, 4,
                     recs, [6.0], iunit=1, indti=1, tm=(0, 6, 3), ilatin=1, epshyd=0.003,
                     epsq=0.03, epsws=0.003, temp=15.0), 2, lat)

if __name__ == "__main__":
    ws_break()
    steady_lateral()
    loop_split()
    unsteady_flood()
    metric_lateral()
