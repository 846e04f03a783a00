#!/usr/bin/env python3
"""Writes the decks of the shallow-flow case folders: the flow-mode channels (a flat bed and
two steep walls) carrying flows a few tenths of a foot deep."""
from flow_decks import Link, beds, folder, main_deck, normal_depth

def shallow_dry():
    # 3000 cfs fall to 20 cfs within six hours, stay there for four days and come back.
    S = 0.0005
    link = Link(1, 1, 2, beds(41, 100.0, S, 0.25), 300.0, 0.03, 3000.0, 4.0, 0.25)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    hyd = [(0.0, 3000.0), (4.0, 3000.0), (10.0, 20.0), (100.0, 20.0), (106.0, 3000.0),
           (140.0, 3000.0)]
    recs = [(t, [q, 100.0 + normal_depth(3000.0, 300.0, 0.03, S)]) for t, q in hyd]
    main = main_deck("A REACH RUNNING NEARLY DRY", [(1, 41), (1, 21), (1, 1)], [link], nodes, 1,
                     recs, [float(k) for k in range(0, 131)], indti=1, tm=(0, 130, 1),
                     idsbc=1, slopeds=S, epshyd=0.0005, epsq=0.01, mituns=20)
    # The returning flood deepens a section twentyfold within a step: the stage-change limit
    # is raised above that, so that the flow alone decides the stages.
    tm = "TM    0.    130.      1.      0.      0."
    main = main.replace(tm + "      0.", tm + "    100.")
    folder("shallow_dry", main, 3)

def shallow_net():
    # Three tributaries of 10, 15 and 25 cfs join into a stem of 50 cfs, each at its own
    # normal depth: a tributary's bed ends where its normal-depth surface meets the stem's.
    S, n, b = 0.001, 0.03, 100.0
    y4 = normal_depth(50.0, b, n, S)
    top = 100.0 + S * 10 * 528.0
    links = []
    for name, q in ((1, 10.0), (2, 15.0), (3, 25.0)):
        start = round(top + y4 - normal_depth(q, b, n, S), 3)
        links.append(Link(name, name, 4, beds(11, start, S, 0.1), b, n, q,
                          normal_depth(q, b, n, S), 0.1, 1.0))
    links.append(Link(4, 4, 5, beds(11, 100.0, S, 0.1), b, n, 50.0, y4, 0.1))
    nodes = [(1, 0, 1, 1, [1]), (2, 0, 2, 2, [2]), (3, 0, 3, 3, [3]),
             (4, 1, 0, 4, [-1, -2, -3, 4]), (5, 2, -4, 5, [-4])]
    recs = [(t, [10.0, 15.0, 25.0, 100.0 + y4]) for t in (0.0, 100.0)]
    folder("shallow_net",
           main_deck("LOW FLOWS JOINING IN A NETWORK", [(1, 11), (1, 1), (4, 11), (4, 1)], links,
                     nodes, 2, recs, [float(k) for k in range(0, 25)], indti=1,
                     tm=(0, 24, 1), epshyd=0.001, epsq=0.01, mituns=20), 4)

if __name__ == "__main__":
    shallow_dry()
    shallow_net()
