#!/usr/bin/env python3
"""Writes the decks of the water-surface honesty case folders: an outlet whose stage series
lies below its bed."""
from flow_decks import Link, beds, folder, main_deck

S = 0.001  # bed slope of the channels


def outlet_dry():
    # 1000 cfs down one channel 100 ft wide; the outlet stage series stands 1 ft below the bed.
    link = Link(1, 1, 2, beds(11, 100.0, S, 0.1), 100.0, 0.03, 1000.0, 3.0, 0.1)
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])]
    recs = [(0.0, [1000.0, 99.0]), (20.0, [1000.0, 99.0])]
    folder("outlet_dry", main_deck("AN OUTLET STAGE BELOW THE BED", [(1, 1), (1, 11)], [link],
                                   nodes, 4, recs, [0.0, 2.0, 4.0], tm=(0, 4, 1)), 2)


if __name__ == "__main__":
    outlet_dry()
