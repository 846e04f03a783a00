#!/usr/bin/env python3
"""Writes inner_inflow_m and inner_inflow_ft: a junction with an inflow of its own, suspended
sediment with bed exchange (IPROC 7), on decks written from the deck pages with the writers of
step_decks.py; the same river in metres and in feet.

Two gravel links in a row, hours: link 2 (node 1 to node 2, 5 sections 250 m apart) runs into
link 1 (node 2 to the outlet, node 3, 5 sections); a trapezoid 10 m wide at the bottom, banks
2:1, slope 0.0003, n 0.030, 2.8 m deep at 1.24 m/s. The river brings 100 m3/s with 20 tons a
day of fine silt (0.002-0.008 mm); node 2, a junction (NUSDS 1), has an inflow of its own of
1 m3/s bringing 400 tons a day of the same silt (its own discharge and load series). The
gravel bed (32-128 mm) does not move at this flow, and the silt settles too little over the
two links for geometry.out to print it. 72 hourly steps, every step a print time, so that the
print tables, geometry.out and the concentration file give the balance at every step
(docs/outputs.md, "The whole sediment balance")."""
import step_decks as sd

S, N = 0.0003, 0.030
RIVER_Q, NODE_Q = 100.0, 1.0  # m3/s
RIVER_LOAD, NODE_LOAD = 20.0, 400.0  # tons a day


def inner_inflow(metric):
    f = 1.0 if metric else 1.0 / sd.FT  # length
    q = lambda m3s: round(m3s * f ** 3, 2)  # m3/s or cfs
    spacing = 250.0 if metric else 250.0 / sd.MILE_M  # metres or miles
    reach, z0 = 250.0 * f, 50.0 * f
    shape = lambda z: sd.trapezoid(z, 10.0 * f, 2.0, 5.0 * f)
    below = sd.uniform_link(1, 2, 3, 5, spacing, z0, S, N, q(RIVER_Q + NODE_Q), shape, metric)
    above = sd.uniform_link(2, 1, 2, 5, spacing, z0 + S * 4 * reach, S, N, q(RIVER_Q), shape,
                            metric, 4 * spacing)
    # Outlet first, the source last; node 2 takes series 3 (its discharge) and 4 (its load).
    nodes = [(3, 2, -5, 0, [-1]), (2, 1, 3, 1, [-2, 1]), (1, 0, 1, 1, [2])]
    records = [(t, [q(RIVER_Q), RIVER_LOAD, q(NODE_Q), NODE_LOAD, below.sections[0][2]])
               for t in (0.0, 999.0)]
    prints = [float(h) for h in range(1, 73)]
    eps = (0.0003, 0.003) if metric else (0.001, 0.1)
    main = sd.main_deck("A JUNCTION WITH AN INFLOW OF ITS OWN", int(metric), 1, [below, above],
                        nodes, records, prints, (0.0, 72.0, 1.0), 0, S, eps[0], eps[1],
                        15.0 if metric else 59.0)
    silt = [0.0, 1.0, 1.0, 1.0]
    sed = sd.sed_deck("A JUNCTION WITH AN INFLOW OF ITS OWN",
                      [(0.002, 0.008), (32.0, 64.0), (64.0, 128.0)], [[0.0, 0.0, 0.5, 1.0]],
                      [(1, silt), (2, silt)], 2)
    sus = sd.sus_deck([below, above], [t for t, _ in records])
    case = "INNER INFLOW CASE"
    sd.write("inner_inflow_" + ("m" if metric else "ft"), main.replace("T3STEP CASE", "T3" + case),
             sed.replace("S3STEP CASE", "S3" + case), sus.replace("S2STEP CASE", "S2" + case))


if __name__ == "__main__":
    inner_inflow(True)
    inner_inflow(False)
