#!/usr/bin/env python3
"""Writes the decks of the honest-outcome case folders: flows the network solvers cannot
carry through (a falling low flow, a steep reach, a sudden flood rise), a section held by the
stage limiter after a low flow, and a long run of short steps for the clock."""
import os
import re

from flow_decks import HERE, Link, beds, folder, lateral_deck, main_deck, normal_depth


def one_channel(name, title, hyd, *, iunst, dt, tend, prints, mituns=10, slope=0.0005,
                sections=41, miles=0.25, width=300.0, q0=3000.0, indti=1, epshyd=0.0005,
                epsq=0.01, stupid=None, depth0=None, idsbc=1, start=1,
                outlet_follows=False):
    y0 = depth0 if depth0 is not None else normal_depth(q0, width, 0.03, slope)
    link = Link(1, 1, 2, beds(sections, 100.0, slope, miles), width, 0.03, q0, y0, miles)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    # The outlet stage: the depth of the first pass, or the normal depth of each record's flow.
    recs = [(t, [q, 100.0 + (normal_depth(q, width, 0.03, slope) if outlet_follows else y0)])
            for t, q in hyd]
    main = main_deck(title, [(1, sections), (1, 1)], [link], nodes, iunst, recs, prints,
                     indti=indti, tm=(0, tend, dt), idsbc=idsbc, slopeds=slope, epshyd=epshyd,
                     epsq=epsq, mituns=mituns)
    if start != 1:
        ct = "CT     0%8d%8d       0" % (indti, iunst)
        main = main.replace(ct + "       1", ct + "%8d" % start, 1)
    if stupid is not None:
        main = main.replace("      0.      0.      0.      0.      0.\n",
                            "      0.      0.%8s      0.      0.\n" % stupid, 1)
    folder(name, main, 2)


def dry():
    # The inflow falls from 3000 to 20 cfs and back over three days (hours).
    hyd = [(0.0, 3000.0), (4.0, 3000.0), (16.0, 20.0), (40.0, 20.0), (52.0, 3000.0),
           (80.0, 3000.0)]
    one_channel("honest_dry", "A LOW FLOW DOWN ONE CHANNEL", hyd, iunst=1, dt=1, tend=72,
                prints=[4.0 * k for k in range(19)], mituns=20)


def steep():
    # 4000 cfs down a reach of slope 0.02, 21 sections 264 ft apart (hours).
    hyd = [(0.0, 4000.0), (20.0, 4000.0)]
    one_channel("honest_steep", "A STEEP REACH", hyd, iunst=1, dt=1, tend=4,
                prints=[1.0 * k for k in range(5)], slope=0.02, sections=21, miles=0.05,
                width=100.0, q0=4000.0, mituns=20, depth0=4.0, idsbc=0, start=0)


def rise():
    # The inflow rises from 3000 to 120000 cfs within one step of an hour.
    hyd = [(0.0, 3000.0), (2.0, 3000.0), (3.0, 120000.0), (20.0, 120000.0)]
    one_channel("honest_rise", "A SUDDEN FLOOD RISE", hyd, iunst=1, dt=1, tend=8,
                prints=[1.0 * k for k in range(9)], mituns=3)


def held():
    # Water-surface mode: 2 cfs for four hours, then 3000 cfs.
    hyd = [(0.0, 2.0), (4.0, 2.0), (5.0, 3000.0), (20.0, 3000.0)]
    one_channel("honest_held", "A LOW FLOW, THEN A FLOOD", hyd, iunst=4, dt=1, tend=12,
                prints=[1.0 * k for k in range(13)], sections=11, q0=2.0, idsbc=0,
                outlet_follows=True)


def clock():
    # Minutes: 50000 steps of one minute; the inflow doubles at minute 40000.
    hyd = [(0.0, 100.0), (40000.0, 100.0), (40001.0, 200.0), (50100.0, 200.0)]
    one_channel("honest_clock", "ONE-MINUTE STEPS FOR A MONTH", hyd, iunst=3, dt=1, tend=50000,
                prints=[0.0, 40000.0, 50000.0], sections=3, q0=100.0, indti=2)
    path = os.path.join(HERE, "honest_clock", "main.dat")
    with open(path) as f:
        text = f.read()
    # Times of five digits in the six columns of the record's time field.
    text = re.sub(r"^BD *([0-9]+)\.00", lambda g: "BD%6s" % (g.group(1) + "."), text, flags=re.M)
    text = re.sub(r"^PT.*$", "PT    0.  40000.  50000.", text, flags=re.M)
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    dry()
    steep()
    rise()
    held()
    clock()
