#!/usr/bin/env python3
"""Writes the decks of the suspended-sediment mass cases: the flow-mode decks with the
suspended step switched on, a fixed bed, hourly steps, given inflow concentrations, one stream tube
unless a case needs several, and the concentration field written every step (print times every hour, for release 3.6). Section spacing 3 miles: the front moves about 0.75
of a reach per hourly step."""
import os, re

import flow_decks as fd

HERE = os.path.dirname(os.path.abspath(__file__))
MILES = 3.0  # reach length, miles
S = 0.001
HOURS = [float(h) for h in range(1, 31)]  # print times


def field(line, index, width, value):
    """Replaces field `index` (0 = the first after the 2-character tag, 6 wide; then `width`
    wide) of a card."""
    start = 2 if index == 0 else 8 + (index - 1) * width
    w = 6 if index == 0 else width
    return line[:start] + ("%*s" % (w, value)) + line[start + w:]


def suspended(main, iproc, conc, tend, delt, isedpr=0, ratmax="0."):
    out = []
    for line in main.splitlines():
        tag = line[:2]
        if tag == "DM":
            line = field(line, 7, 8, "1")  # fixed bed
        elif tag == "SW":
            line = field(field(line, 3, 8, "1"), 4, 8, str(iproc))
        elif tag == "TM":
            line = "TM%6s%8s%8s   1000.     10.      0.      0.%8s" % ("0.", tend, delt, ratmax)
        elif tag == "PR":
            line = "PR     0       0       0       0%8d       1       0       0       0       1" % isedpr
        elif tag == "CT":
            line = field(field(line, 0, 8, "-1"), 1, 8, "1")
        elif tag == "IT":
            line = field(line, 2, 8, "1")
        elif tag == "ND":
            name = abs(int(line[2:8]))
            if name in conc:
                line = field(line, 3, 8, str(conc[name]))
        out.append(line)
    return "\n".join(out) + "\n"


def sus_deck(sections, values, tend, c0, fz):
    s = "S1SUSPENDED LOAD DECK\nS2MASS CASE\nS3%s\n" % (
        "UNIFORM CONCENTRATION AT THE START" if c0 else "NO SEDIMENT AT THE START")
    s += "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ\n"
    for k in range(sections):
        s += "SS%6d%8d%8.2f    0.00%8.2f\n" % (-1 if k + 1 == sections else 1, k + 1, c0, fz)
    s += "C  TIME RECORDS\n"
    for t in (0.0, 40.0 if tend < 40.0 else 99.0):
        s += "ST%6.2f" % t + "".join("%8.2f" % v for v in values) + "\n"
    return s


# Silt and a gravel class that never moves nor stays in suspension: 95 % silt in the bed.
SILT_BED = [("NF  4.00", "NF  2.00"), ("SC  0.25    1.00\n", ""), ("SC  1.00    4.00\n", ""),
            ("SC  4.00   16.00", "SC 0.012   16.00"), ("SC  0.06    0.25", "SC 0.006   0.012")]


def write(name, main, links, values, tend, points, tubes=1, c0=0.0, sed_edits=(), fz=0.0):
    fd.folder(name, main, points)
    d = os.path.join(HERE, name)
    with open(os.path.join(HERE, "suspended_run", "sed.dat")) as i:
        sed = i.read().replace("NT  3.00", "NT%6.2f" % tubes)
    for a, b in sed_edits:
        sed = sed.replace(a, b)
    if sed_edits:
        sed = re.sub(r"(BM|TR)(.{6}(?:       2)?)    0.00 .*", r"\1\2    0.00    0.95    1.00", sed)
    with open(os.path.join(d, "sed.dat"), "w") as o:
        o.write(sed)
    with open(os.path.join(d, "sus.dat"), "w") as o:
        o.write(sus_deck(sum(len(l.beds) for l in links), values, tend, c0, fz))


def link(name, up, down, n, width, q, sections, top):
    yn = fd.normal_depth(q, width, n, S)
    return fd.Link(name, up, down, fd.beds(sections, top, S, MILES), width, n, q, yn, MILES,
                   0.0)


def series():
    # Two links in a row joined at an interior node: what reaches the node must go on.
    l2 = link(2, 2, 3, 0.03, 100.0, 1000.0, 6, 100.0)
    l1 = link(1, 1, 2, 0.03, 100.0, 1000.0, 6, 100.0 + S * 5 * MILES * 5280.0)
    l1.rm0 = 5 * MILES
    nodes = [(1, 0, 1, 1, [1]), (2, 1, 0, 2, [-1, 2]), (3, 2, -2, 3, [-2])]
    recs = [(0.0, [1000.0, 100.0 + l2.depth0]), (40.0, [1000.0, 100.0 + l2.depth0])]
    main = fd.main_deck("TWO LINKS IN A ROW, SUSPENDED LOAD", [(2, 1)], [l1, l2], nodes, 2,
                        recs, HOURS[:20], tm=(0, 20, 1), epshyd=0.001, epsq=0.1)
    write("suspended_series", suspended(main, 1, {1: -1}, "20.", "1."), [l1, l2], [400.0], 20.0, 1)


def y_junction():
    # 400 ppm at 600 cfs and 100 ppm at 400 cfs join and run on together.
    l3 = link(3, 3, 4, 0.03, 100.0, 1000.0, 6, 100.0)
    top = 100.0 + S * 5 * MILES * 5280.0
    l1 = link(1, 1, 3, 0.03, 60.0, 600.0, 6, top)
    l2 = link(2, 2, 3, 0.03, 40.0, 400.0, 6, top)
    l1.rm0 = l2.rm0 = 5 * MILES
    nodes = [(1, 0, 1, 1, [1]), (2, 0, 2, 2, [2]), (3, 1, 0, 3, [-1, -2, 3]), (4, 2, -3, 4, [-3])]
    stage = 100.0 + l3.depth0
    recs = [(0.0, [600.0, 400.0, stage]), (40.0, [600.0, 400.0, stage])]
    main = fd.main_deck("A Y JUNCTION, SUSPENDED LOAD", [(3, 1)], [l1, l2, l3], nodes, 2, recs,
                        HOURS[:20], tm=(0, 20, 1), epshyd=0.001, epsq=0.1)
    write("suspended_y", suspended(main, 6, {1: -1, 2: -2}, "20.", "1."), [l1, l2, l3],
          [400.0, 100.0], 20.0, 1)


def loop():
    # One channel splits into a smooth and a rough branch that meet again.
    l4 = link(4, 3, 4, 0.024, 100.0, 2000.0, 6, 100.0)
    up = 100.0 + S * 5 * MILES * 5280.0
    l1 = link(1, 1, 2, 0.024, 100.0, 2000.0, 6, up + S * 5 * MILES * 5280.0)
    l2 = link(2, 2, 3, 0.040, 100.0, 1000.0, 6, up)
    l3 = link(3, 2, 3, 0.060, 100.0, 1000.0, 6, up)
    l2.depth0 = l3.depth0 = l1.depth0 = l4.depth0
    l1.rm0 = 10 * MILES
    l2.rm0 = l3.rm0 = 5 * MILES
    nodes = [(1, 0, 1, 1, [1]), (2, 1, 0, 2, [-1, 2, 3]), (3, 1, 0, 3, [-2, -3, 4]),
             (4, 2, -2, 4, [-4])]
    stage = 100.0 + l4.depth0
    recs = [(0.0, [2000.0, stage]), (40.0, [2000.0, stage])]
    main = fd.main_deck("A LOOP, SUSPENDED LOAD", [(4, 1)], [l1, l2, l3, l4], nodes, 2, recs,
                        HOURS[:30], tm=(0, 30, 1), epshyd=0.001, epsq=0.1)
    write("suspended_loop", suspended(main, 1, {1: -1}, "30.", "1."), [l1, l2, l3, l4],
          [400.0], 30.0, 1)


def settle():
    # Fine silt (0.006-0.012 mm) at 20000 ppm in slow deep flow (about 1 ft/s, 10 ft deep):
    # bed exchange alone, one tube; settle_check.py holds its closed form.
    l1 = fd.Link(1, 1, 2, fd.beds(6, 100.0, 1e-5, 1.0), 100.0, 0.02, 1000.0, 10.208, 1.0)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [1000.0, 110.208]), (99.0, [1000.0, 110.208])]
    main = fd.main_deck("SILT SETTLING IN SLOW FLOW", [(1, 3)], [l1], nodes, 2, recs, [24.0, 48.0],
                        tm=(0, 48, 1), slopeds=1e-5, epshyd=0.001, epsq=0.1)
    main = suspended(main, 4, {}, "48.", "1.").replace("       1\nC  ITRIB", "       0\nC  ITRIB")
    write("suspended_settle", main, [l1], [0.0], 99.0, 1, c0=20000.0, sed_edits=SILT_BED)


def compound_points(bed):
    # A main channel 100 ft wide and 4 ft deep between a floodplain of 150 ft on the left and
    # one of 50 ft on the right, walls rising 26 ft beyond them.
    pts = [(bed + 30.0, 0.0), (bed + 4.0, 0.5), (bed + 4.0, 150.0), (bed, 150.5), (bed, 250.5),
           (bed + 4.0, 251.0), (bed + 4.0, 300.5), (bed + 30.0, 301.0)]
    return fd.point_records(pts)


def compound():
    # A compound channel in three tubes of unequal area: the tubes carry the inflow at their
    # own speeds and the transverse exchange mixes them.
    slope = 0.0005
    l1 = fd.Link(1, 1, 2, fd.beds(21, 100.0, slope, 1.0), 300.0, 0.03, 3900.0, 7.0, 1.0)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [3900.0, 107.0]), (40.0, [3900.0, 107.0])]
    main = fd.main_deck("A COMPOUND CHANNEL, SUSPENDED LOAD", [(1, 1)], [l1], nodes, 2, recs,
                        HOURS[:12], tm=(0, 12, 1), slopeds=slope, epshyd=0.001, epsq=0.1)
    lines, beds = [], iter(l1.beds)
    for line in main.splitlines():
        if line.startswith("XS"):
            line = line[:8] + "       8" + line[16:]
        elif line.startswith("XP"):
            line = compound_points(next(beds)).rstrip("\n")
        lines.append(line)
    main = suspended("\n".join(lines) + "\n", 6, {1: -1}, "12.", "1.", isedpr=1)
    write("suspended_compound", main, [l1], [400.0], 12.0, 1, tubes=3, fz=2.0)


if __name__ == "__main__":
    series()
    y_junction()
    loop()
    settle()
    compound()
