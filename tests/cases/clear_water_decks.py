#!/usr/bin/env python3
"""Writes the decks of the clear-water exchange cases: water without any load runs over a
movable bed whose fine classes it picks up (suspended sediment on, bed exchange), so that what
leaves in suspension must be what the bed gave.

- clear_silt: metric, times in hours. A rectangle 50 m wide between vertical walls, 41
  sections 160 m apart on a slope of 0.0005, n 0.025, 100 m3/s at normal depth held at the
  outlet, one stream tube, a bed of one silt class (0.016-0.0625 mm), IPROC 7, two days in
  steps of a quarter of an hour (the tests also take hourly steps).
- clear_sand: the same channel over a bed of one sand class (0.35-0.45 mm), one day in hourly
  steps, IPROC 15 (the tests also take IPROC 4)."""
import os

import flow_decks as fd
import settling_decks as st
import suspended_decks as sd

S, N, Q, WIDTH, SPACING, SECTIONS = 0.0005, 0.025, 100.0, 50.0, 160.0, 41


def clear_water(main, iproc, tend, delt):
    # A movable bed, the suspended switch on, clear water in and the field written every step.
    out = []
    for line in main.splitlines():
        tag = line[:2]
        if tag == "SW":
            line = sd.field(sd.field(line, 3, 8, "1"), 4, 8, str(iproc))
        elif tag == "TM":
            line = "TM%6s%8s%8s      0.      0.      0.      0.      0." % ("0.", tend, delt)
        elif tag == "PR":
            line = "PR     0       0       0       0       0       1       0       0       0       1"
        elif tag == "IT":
            line = sd.field(line, 2, 8, "1")
        out.append(line)
    return "\n".join(out) + "\n"


def sed_deck(low, high, tubes=1):
    s = "S1CLEAR WATER SEDIMENT DECK\nS2ONE CLASS IN THE BED\nS3NO LOAD ENTERS\n"
    s += "C  PRINT LEVEL\nPL  2.00\nC  NUMBER OF STREAM TUBES\nNT%6.2f\n" % tubes
    s += "C  SEDIMENT SUB-STEPS\nNS  1.00\nC  TRANSPORT FORMULA, ACTIVE LAYER\nDF  1.00   50.00\n"
    s += "C  NUMBER OF SIZE CLASSES\nNF  1.00\nC  SIZE CLASSES: LOWER AND UPPER BOUND (MM)\n"
    s += "SC%6.3f%8.4f\n" % (low, high)
    s += "C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS\n"
    s += "BM     1    0.00    1.00\nBM    -2    0.00    1.00\n"
    s += "C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS\nTR    -1       2    0.00    1.00\n"
    s += "C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST\nRC10.000100.0000   1.500   0.000\n"
    return s


def case(name, title, low, high, iproc, hours, delt):
    yn = fd.normal_depth(Q, WIDTH, N, S, 1.0)
    beds = [100.0 + S * SPACING * k for k in range(SECTIONS)]
    link = fd.Link(1, 1, 2, beds, WIDTH, N, Q, yn, SPACING)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [Q, 100.0 + yn]), (999.0, [Q, 100.0 + yn])]
    prints = [float(h) for h in range(1, hours + 1)]
    main = fd.main_deck(title, [(1, 1)], [link], nodes, 2, recs, prints, iunit=1, indti=1,
                        tm=(0, hours, delt), slopeds=S, epshyd=0.0003, epsq=0.003,
                        epsws=0.003, temp=15.0)
    step = ("%g." % delt) if float(delt).is_integer() else "%g" % delt
    main = clear_water(main, iproc, "%d." % hours, step)
    st.write(name, main, link, sed_deck(low, high), st.sus_deck(SECTIONS, [(0.0, 0.0), (999.0, 0.0)]))





def reservoir(name, iproc, days, sections=61, miles=0.25):
    # A pool held at 528 ft above a bed rising from 500 ft at 5e-4 over 15 miles, 200 ft wide,
    # n 0.03; 2000 cfs bring 3000 tons a day of five classes from 0.002 to 0.25 mm in equal
    # shares over a bed of the sand with 5 % of the finer classes; daily steps.
    slope, q, width = 5e-4, 2000.0, 200.0
    beds = fd.beds(sections, 500.0, slope, miles)
    link = fd.Link(1, 1, 2, beds, width, 0.03, q, 28.0, miles)
    recs = [(t, [q, 3000.0, 528.0]) for t in (0.0, 9999.0)]
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -3, 2, [-1])]
    prints = [float(k) for k in range(1, days + 1)]
    main = fd.main_deck("FIVE CLASSES INTO A RESERVOIR", [(1, 1)], [link], nodes, 2, recs, prints,
                        tm=(0, days, 1), slopeds=slope, epshyd=0.001, epsq=0.1)
    main = st.tall_walls(main, link, 100.0)
    main = st.loads_on_records(clear_water(main, iproc, "%d." % days, "1."))
    # River miles to the hundredth (a quarter mile apart past mile 10 too).
    k = iter(range(sections))
    main = "".join("S2%6.2f" % (miles * next(k)) + l[8:] if l.startswith("S2") else l
                   for l in main.splitlines(True))
    sed = sed_deck(0.002, 0.25).replace("NF  1.00", "NF  5.00")
    sed = sed.replace("SC 0.002  0.2500\n", "SC 0.002   0.004\nSC 0.004   0.008\nSC 0.008   0.016\n"
                      "SC 0.016  0.0625\nSC0.0625    0.25\n")
    sed = sed.replace("BM     1    0.00    1.00\nBM    -2    0.00    1.00",
                      "BM     1    0.00    0.01    0.02    0.03    0.05    1.00\n"
                      "BM    -2    0.00    0.01    0.02    0.03    0.05    1.00")
    sed = sed.replace("TR    -1       2    0.00    1.00",
                      "TR    -1       2    0.00    0.20    0.40    0.60    0.80    1.00")
    st.write(name, main, link, sed, st.sus_deck(sections, [(0.0, 0.0), (9999.0, 0.0)]))


def sand_network(name, iproc, hours=240):
    # Metric, times in hours: a main river (40 m wide) and a tributary (25 m) of 11 sections
    # 200 m apart join into a river 60 m wide of 21 sections, all on a slope of 0.001, n 0.03,
    # a normal-flow outlet; a flood of 150 to 600 m3/s (main) and 50 to 200 (tributary) over
    # ten days at hourly steps, each bringing 2000 and 800 tonnes a day of three sand classes.
    slope, n = 0.001, 0.03
    l3 = fd.Link(3, 3, 4, [100.0 + slope * 200.0 * k for k in range(21)], 60.0, n, 200.0,
                 fd.normal_depth(200.0, 60.0, n, slope, 1.0), 200.0)
    top = 100.0 + slope * 200.0 * 20
    l1 = fd.Link(1, 1, 3, [top + slope * 200.0 * k for k in range(11)], 40.0, n, 150.0,
                 fd.normal_depth(150.0, 40.0, n, slope, 1.0), 200.0, 4000.0)
    l2 = fd.Link(2, 2, 3, [top + slope * 200.0 * k for k in range(11)], 25.0, n, 50.0,
                 fd.normal_depth(50.0, 25.0, n, slope, 1.0), 200.0, 4000.0)
    nodes = [(1, 0, 1, 1, [1]), (2, 0, 2, 2, [2]), (3, 1, 0, 3, [-1, -2, 3]), (4, 2, -5, 4, [-3])]
    stage = 100.0 + l3.depth0
    hyd = [(0.0, 1.0), (48.0, 1.0), (96.0, 4.0), (144.0, 1.5), (999.0, 1.0)]
    recs = [(t, [150.0 * f, 50.0 * f, 2000.0, 800.0, stage]) for t, f in hyd]
    prints = [float(h) for h in range(24, hours + 1, 24)]
    main = fd.main_deck("A SAND RIVER AND ITS TRIBUTARY IN A FLOOD", [(3, 1)], [l1, l2, l3], nodes,
                        2, recs, prints, iunit=1, indti=1, tm=(0, hours, 1), idsbc=1,
                        slopeds=slope, epshyd=0.0003, epsq=0.03, epsws=0.003, temp=15.0)
    main = clear_water(main, iproc, "%d." % hours, "1.")
    out = []
    for line in main.splitlines():
        if line.startswith("ND     1"):
            line = sd.field(line, 4, 8, "3")
        elif line.startswith("ND     2"):
            line = sd.field(line, 4, 8, "4")
        elif line.startswith("CT"):
            line = sd.field(line, 0, 8, "1")
        out.append(line)
    main = "\n".join(out) + "\n"
    sed = sed_deck(0.125, 2.0).replace("NF  1.00", "NF  3.00").replace(
        "SC 0.125  2.0000\n", "SC 0.125    0.25\nSC  0.25    0.50\nSC  0.50    2.00\n")
    sed = sed.replace("BM     1    0.00    1.00\nBM    -2    0.00    1.00",
                      "BM     1    0.00    0.20    0.80    1.00\nBM    -2    0.00    0.20    0.80    1.00")
    sed = sed.replace("TR    -1       2    0.00    1.00",
                      "TR     1       2    0.00    0.40    0.90    1.00\n"
                      "TR    -2       2    0.00    0.40    0.90    1.00")
    sed += "RC10.000100.0000   1.500   0.000\n" * 2  # one a link
    fd.folder(name, main, 1)
    d = os.path.join(st.HERE, name)
    with open(os.path.join(d, "sed.dat"), "w") as o:
        o.write(sed)
    with open(os.path.join(d, "sus.dat"), "w") as o:
        sus = st.sus_deck(1, [(t, 0.0) for t, _ in hyd]).replace("ST", "STX", 1)
        head, tail = sus.split("SS", 1)[0], "C  TIME RECORDS\n" + sus.split("C  TIME RECORDS\n")[1]
        for L, count in ((1, 11), (2, 11), (3, 21)):
            for k in range(count):
                head += "SS%6d%8d    0.00    0.00    0.00\n" % (-L if L == 3 and k + 1 == count else L, k + 1)
        o.write(head + tail.replace("STX", "ST").replace("    0.00\n", "\n"))


if __name__ == "__main__":
    case("clear_silt", "CLEAR WATER OVER A SILT BED", 0.016, 0.0625, 7, 48, 0.25)
    case("clear_sand", "CLEAR WATER OVER A SAND BED", 0.35, 0.45, 15, 24, 1)
    reservoir("five_reservoir", 7, 365)
    sand_network("sand_network", 15)