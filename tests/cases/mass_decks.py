#!/usr/bin/env python3
"""Writes the decks of the mass cases (every step a print time, so that both releases write
a print table and a block of concentrations at every step): suspended sediment with bed exchange on decks a user
would write from the deck pages, for a balance of what entered against what the bed gained,
what left and what the water still holds (mass_balance.py measures it).

- mass_pool41: a pool of 41 irregular surveyed sections a quarter mile apart (English, days),
  held at 118 ft at the outlet, 2000 cfs with 3000 tons a day of silt and fine sand, three
  stream tubes, four sediment sub-steps, IPROC 15, 150 daily steps.
- mass_river_m: a metric sand-bed river of three links and a tributary junction in a 10-day
  flood at hourly steps (main stem 150 to 600 m3/s, tributary 40 to 160), IPROC 15.
- mass_courant_m: one metric sand link on 250-m reaches in hourly steps (Courant number of the
  suspended advection near 20), IPROC 15, 3 days."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SHAPE = [(0.0, 1.0), (0.10, 0.62), (0.22, 0.30), (0.33, 0.12), (0.45, 0.03), (0.55, 0.0),
         (0.66, 0.05), (0.78, 0.18), (0.90, 0.55), (1.0, 1.0)]


def section(k, z, width, height):
    """An irregular section: the shape above, its width, thalweg place and depths varied."""
    w = width * (1.0 + 0.18 * math.sin(1.7 * k + 0.4))
    skew = 0.08 * math.sin(0.9 * k)
    pts = []
    for i, (s, e) in enumerate(SHAPE):
        s2 = s + (skew * math.sin(math.pi * s) if 0 < i < len(SHAPE) - 1 else 0.0)
        e2 = e * (1.0 + 0.25 * math.sin(2.3 * k + 1.3 * i)) if 0 < i < len(SHAPE) - 1 else e
        pts.append((z + height * e2, w * s2))
    return pts


def xs_cards(num, pts, last):
    out = ["XS%6d%8d    0.00    1.00     0.0     0.0     0.0     0.0     0.0"
           % (-num if last else num, len(pts))]
    for j in range(0, len(pts), 5):
        grp = pts[j:j + 5]
        line = "XP%6.1f%8.2f" % (grp[0][0], grp[0][1])
        for e, s in grp[1:]:
            line += "%8.2f%8.2f" % (e, s)
        out.append(line)
    return out


def card(tag, *vals):
    return tag + "%6d" % vals[0] + "".join("%8d" % v for v in vals[1:])


def main_deck(title, metric, hours, links, nodes, recs, prints, tm, iproc, slopeds, idsbc,
              nser):
    """links: (name, up, down, [(rm, z, stage, q, pts)] from the downstream end)."""
    nsec = sum(len(l[3]) for l in links)
    imax = max(len(l[3]) for l in links)
    L = ["T1" + title, "T2IRREGULAR SECTIONS, SUSPENDED SEDIMENT", "T3MASS CASE",
         "C  OUTPUT POINTS: NUMBER OF POINTS", "OP     1",
         "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION", "OP     1       1",
         "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW",
         card("DM", len(nodes), 3, len(links), imax, len(nodes), 1, nsec, 0, 0, 0),
         "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW",
         card("SW", len(prints), 1, metric, 1, iproc, 0, 0, 0, 0),
         "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX",
         "TM    0.%8s%8s      0.      0.      0.      0.      0." % tm,
         "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL",
         "PR     0       0       0       0       0       1       0       0       0       1",
         "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV",
         card("CT", 0, hours, 2, 0, 1, 0, 0),
         "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW",
         card("BC", idsbc, 0, 0, 0, 0, 0),
         "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS",
         "IT    20       0       1      10       5       2       5       0      40",
         "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB",
         "TL0.0010  0.1000   1.000   0.000   0.050   0.250",
         "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC",
         "CN 2.650    0.40   0.700   0.500%8.5f  0.0100   1.000   1.000" % slopeds,
         "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA"]
    for i, (name, up, down, secs) in enumerate(links):
        nm = -name if i == len(links) - 1 else name
        L.append("LK%6d%8d%8d%8d    1.00    0.00    0.00" % (nm, len(secs), up, down))
    L += ["C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION",
          "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES"]
    for i, (name, kind, ninq, ninqs, ll) in enumerate(nodes):
        nm = -name if i == len(nodes) - 1 else name
        L.append(card("ND", nm, kind, ninq, 0, ninqs, 1, i + 1))
        L.append(card("NL", len(ll), *ll))
    L += ["C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH",
          "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER"]
    xs, num = [], 0
    for li, (name, up, down, secs) in enumerate(links):
        for i, (rm, z, stage, q, pts) in enumerate(secs):
            num += 1
            last = li == len(links) - 1 and i == len(secs) - 1
            ctl = 1 if (li == 0 and i == 0) else 0
            L.append(card("S1", -name if last else name, i + 1, num, 1, 1, ctl))
            L.append("S2%6.3f%8.3f%8.3f%8.1f  0.0300   1.000   1.000   0.000" % (rm, z, stage, q)
                     if not metric else
                     "S2%6.0f%8.3f%8.3f%8.1f  0.0300   1.000   1.000   0.000" % (rm, z, stage, q))
            xs += xs_cards(num, pts, last)
    L += ["C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS",
          "C  POINTS: ELEVATION, STATION, FIVE PER RECORD"] + xs
    L.append("C  PRINT TIMES")
    for j in range(0, len(prints), 10):
        grp = prints[j:j + 10]
        L.append("PT%6s" % ("%g." % grp[0]) + "".join("%8s" % ("%g." % t) for t in grp[1:]))
    L += ["C  TIME-STEP CHANGE: TIME, NEW STEP", "DT 9999.      1.",
          "C  BOUNDARY RECORDS: TIME, TEMPERATURE, SERIES"]
    for t, vals in recs:
        assert len(vals) == nser
        L.append("BD%6.2f%8.1f" % (t, 15.0 if metric else 60.0) + "".join("%8.2f" % v for v in vals))
    return "\n".join(L) + "\n", num, [t for t, _ in recs]


def sed_deck(tubes, substeps, classes, bed, inflow_nodes):
    L = ["S1MASS CASE SEDIMENT DECK", "S2SILT AND SAND", "S3LOADS ON THE BOUNDARY RECORDS",
         "C  PRINT LEVEL", "PL  0.00", "C  NUMBER OF STREAM TUBES", "NT%6.2f" % tubes,
         "C  SEDIMENT SUB-STEPS", "NS%6.2f" % substeps, "C  TRANSPORT FORMULA, ACTIVE LAYER",
         "DF  1.00   50.00", "C  NUMBER OF SIZE CLASSES", "NF%6.2f" % len(classes),
         "C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)"]
    L += ["SC%6s%8s" % c for c in classes]
    L.append("C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS")
    L.append("BM     1" + "".join("%8.2f" % f for f in bed))
    L.append("BM    -2" + "".join("%8.2f" % f for f in bed))
    L.append("C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS")
    for i, (node, fr) in enumerate(inflow_nodes):
        nm = -node if i == len(inflow_nodes) - 1 else node
        L.append("TR%6d       2" % nm + "".join("%8.2f" % f for f in fr))
    L.append("C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST")
    return "\n".join(L) + "\n"


def sus_deck(n, times):
    L = ["S1SUSPENDED LOAD DECK", "S2MASS CASE", "S3CLEAR WATER AT THE START",
         "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ"]
    L += ["SS%6d%8d    0.00    0.00    0.00" % (-1 if k == n - 1 else 1, k + 1) for k in range(n)]
    L.append("C  TIME RECORDS")
    L += ["ST%6.2f" % t for t in times]
    return "\n".join(L) + "\n"


def write(name, main, sed, sus, nlinks):
    d = os.path.join(HERE, name)
    os.makedirs(d, exist_ok=True)
    sed += "".join("RC%6.3f100.0000   1.500   0.000\n" % (k + 1) for k in range(nlinks))
    files = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out", "point1.out",
             "sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]
    texts = {"corv.dat": "files.lst\n", "files.lst": "\n".join(files) + "\n", "main.dat": main,
             "sed.dat": sed, "sus.dat": sus,
             "lat.dat": "L1LATERAL INFLOW DECK\nL2NONE\nL3NONE\n"}
    for f, t in texts.items():
        with open(os.path.join(d, f), "w") as out:
            out.write(t)


def reach_sections(n, spacing, z0, slope, width, height, stage_of, q, k0=0, rm0=0.0, unit=1.0):
    """n sections from the downstream end, `spacing` apart in the deck's station unit
    (`unit` of length each), thalweg rising on `slope`."""
    secs = []
    for i in range(n):
        rm = rm0 + i * spacing
        z = z0 + slope * (i * spacing * unit)
        secs.append((rm, z, stage_of(z), q, section(k0 + i, z, width, height)))
    return secs


def pool41():
    S, Q, pool = 4e-4, 2000.0, 118.0
    secs = reach_sections(41, 0.25, 100.0, S, 260.0, 30.0, lambda z: max(pool, z + 4.0), Q,
                          unit=5280.0)
    nodes = [(2, 2, -3, 0, [-1]), (1, 0, 1, 1, [1])]
    main, n, times = main_deck("A POOL OF 41 IRREGULAR SECTIONS", 0, 0, [(1, 1, 2, secs)], nodes,
                               [(0.0, [Q, 3000.0, pool]), (999.0, [Q, 3000.0, pool])],
                               [float(d) for d in range(1, 151)], ("150.", "1."), 15, S,
                               0, 3)
    sed = sed_deck(3, 4, [("0.016", "0.0625"), ("0.0625", "0.25")], [0.0, 0.05, 1.0],
                   [(1, [0.0, 0.40, 1.0])])
    write("mass_pool41", main, sed, sus_deck(n, times), 1)


def river_m():
    S, z0 = 6e-4, 50.0
    hyd = [(0.0, 150.0, 40.0), (48.0, 150.0, 40.0), (96.0, 600.0, 160.0),
           (168.0, 250.0, 70.0), (240.0, 150.0, 40.0), (999.0, 150.0, 40.0)]
    # Outlet link 1 (junction 3 to outlet 4), main stem 2 (node 1 to 3), tributary 3 (node 2
    # to 3); sections 500 m apart, stations in metres from the outlet.
    out = reach_sections(13, 500.0, z0, S, 120.0, 9.0, lambda z: z + 2.5, 190.0)
    zj = z0 + S * 6000.0
    main_stem = reach_sections(11, 500.0, zj, S, 100.0, 9.0, lambda z: z + 2.5, 150.0, 20, 6000.0)
    trib = reach_sections(9, 500.0, zj, 1.2 * S, 50.0, 7.0, lambda z: z + 1.8, 40.0, 40, 6000.0)
    links = [(1, 3, 4, out), (2, 1, 3, main_stem), (3, 2, 3, trib)]
    nodes = [(4, 2, -5, 0, [-1]), (3, 1, 0, 0, [-2, -3, 1]), (1, 0, 1, 1, [2]),
             (2, 0, 3, 1, [3])]
    # Series: 1 main-stem discharge, 2 its load, 3 tributary discharge, 4 its load, 5 outlet
    # stage (the first pass only: the outlet is held at normal flow). Loads follow Q^1.5.
    recs = [(t, [q1, 800.0 * (q1 / 150.0) ** 1.5, q2, 300.0 * (q2 / 40.0) ** 1.5, z0 + 2.5])
            for t, q1, q2 in hyd]
    main, n, times = main_deck("A SAND-BED RIVER WITH A TRIBUTARY", 1, 1, links, nodes, recs,
                               [float(h) for h in range(1, 241)], ("240.", "1."), 15, S, 1, 5)
    sed = sed_deck(1, 1, [("0.016", "0.0625"), ("0.125", "0.25"), ("0.25", "0.5")],
                   [0.0, 0.02, 0.40, 1.0], [(1, [0.0, 0.30, 0.80, 1.0]), (2, [0.0, 0.50, 0.90, 1.0])])
    write("mass_river_m", main, sed, sus_deck(n, times), 3)


def courant_m():
    S, z0, Q = 5e-4, 50.0, 300.0
    secs = reach_sections(21, 250.0, z0, S, 90.0, 8.0, lambda z: z + 2.6, Q)
    nodes = [(2, 2, -3, 0, [-1]), (1, 0, 1, 1, [1])]
    main, n, times = main_deck("ONE SAND LINK AT COURANT 20", 1, 1, [(1, 1, 2, secs)], nodes,
                               [(0.0, [Q, 2000.0, z0 + 2.6]), (999.0, [Q, 2000.0, z0 + 2.6])],
                               [float(h) for h in range(1, 73)], ("72.", "1."), 15, S, 1, 3)
    sed = sed_deck(1, 1, [("0.016", "0.0625"), ("0.125", "0.25"), ("0.25", "0.5")],
                   [0.0, 0.02, 0.40, 1.0], [(1, [0.0, 0.20, 0.70, 1.0])])
    write("mass_courant_m", main, sed, sus_deck(n, times), 1)


if __name__ == "__main__":
    pool41()
    river_m()
    courant_m()
