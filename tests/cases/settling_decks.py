#!/usr/bin/env python3
"""Writes the decks of the suspended settling and transport cases: one prismatic link (a flat
bed between two walls), a fixed bed, a given inflow concentration at the upstream node, times in
hours, the concentration field written every step (and at daily print times for release 3.6).

- silt_reach: silt (0.008-0.016 mm) over a gravel bed that holds 30 % of it, advection and bed
  exchange; reach_check.py holds the closed form of its decay along the reach.
- silt_reservoir: the same silt into a reservoir whose bed holds none of it; reservoir_check.py
  holds its trap efficiency in closed form and on Brune's median curve.
- pulse_reach: six steps of inflow concentration down a long uniform reach at a Courant number
  of 0.45, advection alone; the tests also run it at Courant 11.
- front_reach: the same reach with a steady inflow, advection and dispersion (Ogata and
  Banks' solution).
- load_reservoir: a river running into a pool held at its outlet, a movable bed of gravel, and
  a load of silt and gravel given on the boundary records (no suspended boundary point): the
  silt enters suspended, the gravel the bed-material routing; the tests take the whole
  sediment balance from the outputs."""
import os

import flow_decks as fd
import suspended_decks as sd

HERE = os.path.dirname(os.path.abspath(__file__))


def xs(number, bed, width, last, wall=100.0):
    s = "XS%6d       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n" % (
        -number if last else number)
    s += "XP%6.1f%8.2f%8.3f%8.2f%8.3f%8.2f%8.3f%8.2f\n" % (
        bed + wall, 0.0, bed, 0.5, bed, 0.5 + width, bed + wall, 1.0 + width)
    return s


def tall_walls(main, link, wall):
    # The cross sections of the deck with walls rising `wall` ft above the bed.
    out, beds, k = [], link.beds, 0
    lines = main.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("XS"):
            out.append(xs(link.name * 100 + k + 1, beds[k], link.width, k + 1 == len(beds),
                          wall).rstrip("\n"))
            k += 1
            i += 2
            continue
        out.append(line)
        i += 1
    return "\n".join(out) + "\n"


# Silt, and a gravel class that never moves nor stays in suspension.
def sed_deck(silt_in_bed):
    s = "S1SETTLING CASE SEDIMENT DECK\nS2SILT AND GRAVEL\nS3SILT ENTERS AT THE UPSTREAM NODE\n"
    s += "C  PRINT LEVEL\nPL  2.00\nC  NUMBER OF STREAM TUBES\nNT  1.00\n"
    s += "C  SEDIMENT SUB-STEPS\nNS  1.00\nC  TRANSPORT FORMULA, ACTIVE LAYER\nDF  9.00   50.00\n"
    s += "C  NUMBER OF SIZE CLASSES\nNF  2.00\nC  SIZE CLASSES: LOWER AND UPPER BOUND (MM)\n"
    s += "SC 0.008   0.016\nSC 16.00   32.00\n"
    s += "C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS\n"
    s += "BM     1    0.00%8.2f    1.00\nBM    -2    0.00%8.2f    1.00\n" % (silt_in_bed,
                                                                          silt_in_bed)
    s += "C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS\n"
    s += "TR     1       2    0.00    1.00    1.00\nTR    -2       2    0.00    1.00    1.00\n"
    s += "C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST\nRC10.000100.0000   1.500   0.000\n"
    return s


def sus_deck(sections, records, fx=0.0):
    s = "S1SUSPENDED LOAD DECK\nS2SETTLING CASE\nS3NO SEDIMENT AT THE START\n"
    s += "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ\n"
    for k in range(sections):
        s += "SS%6d%8d    0.00%8.2f    0.00\n" % (-1 if k + 1 == sections else 1, k + 1, fx)
    s += "C  TIME RECORDS\n"
    for t, c in records:
        s += "ST%6.2f%8.2f\n" % (t, c)
    return s


def loads_on_records(main):
    # A movable bed, times in days, and the upstream node's load given on the boundary records.
    out = []
    for line in main.splitlines():
        if line.startswith("DM"):
            line = sd.field(line, 7, 8, "0")  # a movable bed
        elif line.startswith("CT"):
            line = sd.field(sd.field(line, 0, 8, "0"), 1, 8, "0")  # given loads, days
        elif line.startswith("ND     1"):
            line = sd.field(line, 4, 8, "1")  # the node's load on the records
        out.append(line)
    return "\n".join(out) + "\n"


def write(name, main, link, sed, sus):
    fd.folder(name, main, 1)
    d = os.path.join(HERE, name)
    with open(os.path.join(d, "sed.dat"), "w") as o:
        o.write(sed)
    with open(os.path.join(d, "sus.dat"), "w") as o:
        o.write(sus)


def one_link(title, link, stage, hours, prints, delt, iproc, records, slopeds, wall, fx=0.0):
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(t, [link.q0, stage]) for t, _ in records]
    main = fd.main_deck(title, [(1, 1)], [link], nodes, 2, recs, prints,
                        tm=(0, hours, delt), slopeds=slopeds, epshyd=0.001, epsq=0.1)
    main = tall_walls(main, link, wall)
    step = ("%g." % delt) if float(delt).is_integer() else "%g" % delt
    return sd.suspended(main, iproc, {1: -1}, "%g." % hours, step)


def silt_reach():
    # 1000 cfs, 100 ft wide, n 0.02, slope 1e-4: about 2 ft/s and 5 ft deep; 1000 ppm of silt
    # enters from the first step on; 11 sections a mile apart (Courant 1.4 in hourly steps).
    S, n, q = 1e-4, 0.02, 1000.0
    yn = fd.normal_depth(q, 100.0, n, S)
    link = fd.Link(1, 1, 2, fd.beds(11, 100.0, S, 1.0), 100.0, n, q, yn, 1.0)
    recs = [(0.0, 1000.0), (99.0, 1000.0)]
    main = one_link("SILT OVER A GRAVEL BED", link, 100.0 + yn, 24, [12.0, 24.0], 1, 7, recs, S,
                    30.0)
    write("silt_reach", main, link, sed_deck(0.30), sus_deck(11, recs))


def silt_reservoir():
    # A reservoir 10 miles long, 2000 ft wide and 60 ft deep behind its outlet, 2000 cfs
    # through it: capacity over a year's inflow 0.100 (36.7 days of inflow). Silt at 1000 ppm
    # enters over a bed of gravel alone; daily steps (times in days) of 24 hourly sub-steps for
    # 48 days.
    S, n, q, depth = 1e-5, 0.03, 2000.0, 60.0
    link = fd.Link(1, 1, 2, fd.beds(11, 100.0, S, 1.0), 2000.0, n, q, depth, 1.0)
    recs = [(0.0, 1000.0), (99.0, 1000.0)]
    days = [float(k) for k in range(1, 49)]
    main = one_link("SILT INTO A RESERVOIR", link, 100.0 + depth, 48, days, 1, 7, recs, S, 100.0)
    main = main.replace("CT    -1       1", "CT    -1       0")
    write("silt_reservoir", main, link, sed_deck(0.0), sus_deck(11, recs))


def pulse_reach():
    # 1000 cfs, 100 ft wide, n 0.03, slope 0.001 (3.3 ft/s, 3 ft deep); 201 sections 528 ft
    # apart (20 miles); 500 ppm for the first six steps of 0.02 h, then none: a Courant number
    # of 0.45, advection alone, for 8 hours (180 reaches of travel).
    S, n, q = 0.001, 0.03, 1000.0
    yn = fd.normal_depth(q, 100.0, n, S)
    link = fd.Link(1, 1, 2, fd.beds(201, 100.0, S, 0.1), 100.0, n, q, yn, 0.1)
    recs = [(0.0, 500.0), (0.12, 500.0), (0.13, 0.0), (99.0, 0.0)]
    main = one_link("A PULSE DOWN A LONG REACH", link, 100.0 + yn, 8, [4.0, 8.0], 0.02, 1,
                    recs, S, 30.0)
    write("pulse_reach", main, link, sed_deck(0.0), sus_deck(201, recs))


def front_reach():
    # The reach of pulse_reach with 500 ppm entering from the first step on and a dispersion
    # coefficient of 200 ft2/s: advection and dispersion for 4 hours.
    S, n, q = 0.001, 0.03, 1000.0
    yn = fd.normal_depth(q, 100.0, n, S)
    link = fd.Link(1, 1, 2, fd.beds(201, 100.0, S, 0.1), 100.0, n, q, yn, 0.1)
    recs = [(0.0, 500.0), (99.0, 500.0)]
    main = one_link("A FRONT DOWN A LONG REACH", link, 100.0 + yn, 4, [2.0, 4.0], 0.02, 5,
                    recs, S, 30.0)
    write("front_reach", main, link, sed_deck(0.0), sus_deck(201, recs, fx=200.0))


def load_reservoir():
    # 21 sections a mile apart, 200 ft wide, n 0.03, slope 5e-4 (52.8 ft over the 20 miles);
    # 2000 cfs runs at normal depth (3.7 ft) in the upper miles into a pool held 30 ft above
    # the outlet's bed. 3000 tons a day enter at the upstream node, 47 % silt (0.008-0.016 mm)
    # and 53 % gravel (2-4 mm); the bed holds 7 % silt. Daily steps for 40 days, Yang.
    S, n, q, depth = 5e-4, 0.03, 2000.0, 30.0
    link = fd.Link(1, 1, 2, fd.beds(21, 100.0, S, 1.0), 200.0, n, q, depth, 1.0)
    days = [float(k) for k in range(1, 41)]
    recs = [(t, [q, 3000.0, 100.0 + depth]) for t in (0.0, 99.0)]
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -3, 2, [-1])]
    main = fd.main_deck("A LOAD INTO A RESERVOIR", [(1, 1)], [link], nodes, 2, recs, days,
                        tm=(0, 40, 1), slopeds=S, epshyd=0.001, epsq=0.1)
    main = tall_walls(main, link, 100.0)
    main = loads_on_records(sd.suspended(main, 1, {}, "40.", "1."))
    sed = sed_deck(0.07).replace("SC 16.00   32.00", "SC  2.00    4.00").replace(
        "DF  9.00   50.00", "DF  1.00   50.00")
    sed = sed.replace("TR     1       2    0.00    1.00    1.00\nTR    -2       2    0.00    1.00    1.00",
                      "TR    -1       2    0.00    0.47    1.00")
    write("load_reservoir", main, link, sed, sus_deck(21, [(0.0, 0.0), (99.0, 0.0)]))


if __name__ == "__main__":
    silt_reach()
    silt_reservoir()
    pulse_reach()
    front_reach()
    load_reservoir()
