#!/usr/bin/env python3
"""Writes tube_mirror: a prismatic sand reach whose section is symmetric about its axis
(station 500), points every 20 ft across a channel 240 ft wide between banks, fed 30,000 tons a
day at 3000 cfs on hourly steps of four sediment sub-steps for a day, printed four times,
five stream tubes (the test edits the count to 3). The tubes split a symmetric section into
mirrored tubes, so every point and its mirror image must keep the same bed.

    python3 tube_mirror_decks.py
"""
import os

from tube_bed_decks import folder, main_deck, sed_deck

AXIS = 500.0


def mirror_shape(bed):
    """Points of the section over its thalweg `bed`, mirrored about the axis: a channel whose
    bed rises from the axis to banks 10 ft high, then floodplain walls."""
    half = [(0.0, 0.0), (20.0, 0.3), (40.0, 1.0), (60.0, 2.0), (80.0, 3.4), (100.0, 5.0),
            (120.0, 10.0), (160.0, 11.0), (200.0, 16.0)]
    right = [(bed + dz, AXIS + d) for d, dz in half]
    left = [(bed + dz, AXIS - d) for d, dz in reversed(half[1:])]
    return left + right


def mirror():
    # A fall of 0.7 ft from section to section keeps every point on tenths of a foot, which the
    # first point of a record is read to.
    n, miles = 11, 0.25
    slope = 0.7 / (miles * 5280.0)
    shapes = [mirror_shape(100.0 + slope * miles * 5280.0 * (I - 1)) for I in range(1, n + 1)]
    boundary = [(0, 3000.0, 30000.0), (9999, 3000.0, 30000.0)]
    folder("tube_mirror", main_deck("SYMMETRIC SECTION FED 30,000 TONS A DAY", n, miles, slope,
                                    shapes, 100.0, boundary, 1.0 / 24.0, 1.0,
                                    [0.25, 0.5, 0.75, 1.0], 0, 3000.0, 1),
           sed_deck(5, 4))


if __name__ == "__main__":
    mirror()
