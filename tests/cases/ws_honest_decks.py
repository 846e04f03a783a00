#!/usr/bin/env python3
"""Writes the decks of the water-surface honesty case folders: an outlet whose stage series
lies below its bed, and a bed drop at a junction that the water-surface profiles cannot carry."""
from flow_decks import Link, beds, folder, main_deck, normal_depth

S = 0.001  # bed slope of the channels


def outlet_dry():
    # 1000 cfs down one channel 100 ft wide; the outlet stage series stands 1 ft below the bed.
    link = Link(1, 1, 2, beds(11, 100.0, S, 0.1), 100.0, 0.03, 1000.0, 3.0, 0.1)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [1000.0, 99.0]), (20.0, [1000.0, 99.0])]
    folder("outlet_dry", main_deck("AN OUTLET STAGE BELOW THE BED", [(1, 1), (1, 11)], [link],
                                   nodes, 4, recs, [0.0, 2.0, 4.0], tm=(0, 4, 1)), 2)


def ws_drop():
    # The upper link ends 5 ft above the upper end of the lower link at their junction node.
    yn = normal_depth(1000.0, 100.0, 0.03, S)
    top = 100.0 + S * 10 * 528.0
    l1 = Link(1, 1, 2, beds(11, top + 5.0, S, 0.1), 100.0, 0.03, 1000.0, yn, 0.1, 1.0)
    l2 = Link(2, 2, 3, beds(11, 100.0, S, 0.1), 100.0, 0.03, 1000.0, yn, 0.1)
    nodes = [(1, 0, 1, 1, [1]), (2, 1, 0, 2, [-1, 2]), (3, 2, -2, 3, [-2])]
    recs = [(0.0, [1000.0, 100.0 + yn]), (20.0, [1000.0, 100.0 + yn])]
    folder("ws_drop", main_deck("A BED DROP AT A JUNCTION", [(1, 1), (2, 11)], [l1, l2], nodes,
                                4, recs, [0.0, 2.0, 4.0], tm=(0, 4, 1)), 2)


if __name__ == "__main__":
    outlet_dry()
    ws_drop()
