#!/usr/bin/env python3
"""Writes the decks of the reach-spacing case folders: a 10-mile channel (flat bed 100 ft wide
between two steep walls, slope 0.0002, n 0.03, 665 cfs: normal depth 3.86 ft, critical
depth 1.11 ft) whose outlet is held at 1.5 ft, an M2 drawdown that steepens toward the
outlet. One folder has its sections a quarter mile apart, the other has them close near the
outlet, growing apart upstream as the profile flattens. A third puts a steep reach above a
mild one, with a hydraulic jump between two sections."""
import math

from flow_decks import Link, folder, main_deck

S, N, B, Q = 0.0002, 0.03, 100.0, 665.0
OUTLET = 101.5
LENGTH = 52800.0  # ft


def channel(name, title, rms):
    # River miles in the deck's three decimals; each bed on the slope at its own mile.
    rms = [round(r, 3) for r in rms]
    link = Link(1, 1, 2, [100.0 + S * 5280.0 * r for r in rms], B, N, Q, 3.86, 0.0)
    link.rms = rms
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [Q, OUTLET]), (20.0, [Q, OUTLET])]
    folder(name, main_deck(title, [(1, 1), (1, 2), (1, len(rms))], [link], nodes, 4, recs,
                           [0.0, 2.0], tm=(0, 2, 1)), 3)


def reach_coarse():
    channel("reach_coarse", "M2 DRAWDOWN, SECTIONS A QUARTER MILE APART",
            [0.25 * k for k in range(41)])


def reach_fine():
    # 20 ft at the outlet, each reach a tenth longer than the one below it up to a quarter
    # mile, the rest of the channel in equal reaches of at most a quarter mile.
    xs, dx = [0.0], 20.0
    while dx < 1320.0:
        xs.append(xs[-1] + dx)
        dx *= 1.1
    rest = LENGTH - xs[-1]
    n = math.ceil(rest / 1320.0)
    xs += [xs[-1] + rest * k / n for k in range(1, n + 1)]
    channel("reach_fine", "M2 DRAWDOWN, SECTIONS CLOSE NEAR THE OUTLET",
            [x / 5280.0 for x in xs])


def reach_jump():
    # A steep reach (0.05, normal depth 0.74 ft) above a mild one (0.00587, normal depth 1.4 ft,
    # the outlet's): the supercritical flow leaving the steep reach jumps within the first
    # reach of the mild one, sections a twentieth of a mile apart.
    steep, mild = 0.05, 0.00587
    rms = [0.05 * k for k in range(31)]
    beds = [100.0 + mild * 5280.0 * min(r, 1.0) + steep * 5280.0 * max(r - 1.0, 0.0)
            for r in rms]
    link = Link(1, 1, 2, beds, B, N, Q, 1.4, 0.0)
    link.rms = [round(r, 3) for r in rms]
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [Q, 101.4]), (20.0, [Q, 101.4])]
    folder("reach_jump", main_deck("A JUMP BELOW A STEEP REACH", [(1, 1), (1, 21), (1, 31)],
                                   [link], nodes, 4, recs, [0.0], tm=(0, 0, 1)), 3)


if __name__ == "__main__":
    reach_coarse()
    reach_fine()
    reach_jump()
