#!/usr/bin/env python3
"""Writes mirror_classes and mirror_heavy: a prismatic sand reach whose section is symmetric about station 100
(points every 10 ft across a channel 160 ft wide with sloping banks, then floodplain walls),
three sand classes, fed 30,000 (mirror_heavy: 200,000) tons a day at 2500 cfs for 72 hours in steps of an hour (the deck's time unit)
of four sediment sub-steps, printed every six hours, five stream tubes, a line per tube at every split on the echo log. The test edits the tube
count to 3. Every point and its mirror image about the axis must keep the same bed while the
flow splits the section into mirrored tubes.

    python3 mirror_classes_decks.py
"""
from tube_bed_decks import folder, main_deck

AXIS = 100.0


def shape(bed):
    """The channel over its thalweg `bed`: its bed rises from the axis to banks 9 ft high,
    then floodplains to walls, mirrored about the axis."""
    half = [(0.0, 0.0), (10.0, 0.2), (20.0, 0.6), (30.0, 1.2), (40.0, 2.0), (50.0, 3.0),
            (60.0, 4.2), (70.0, 5.6), (80.0, 9.0), (95.0, 9.5), (110.0, 14.0)]
    right = [(bed + dz, AXIS + d) for d, dz in half]
    left = [(bed + dz, AXIS - d) for d, dz in reversed(half[1:])]
    return left + right


def sed_deck():
    return """S1SYMMETRIC SECTION, THREE SAND CLASSES
S2
S3
C  PRINT LEVEL
PL  0.00
C  NUMBER OF STREAM TUBES
NT  5.00
C  SEDIMENT SUB-STEPS
NS  4.00
C  TRANSPORT FORMULA, ACTIVE LAYER
DF  1.00    0.00
C  NUMBER OF SIZE CLASSES
NF  3.00
C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)
SC 0.125    0.25
SC  0.25    0.50
SC  0.50    1.00
C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS
BM    -1    0.00    0.25    0.70    1.00
C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS
TR    -1       1    0.00    0.50    0.85    1.00
C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST
RC 1.000 10.0000   1.500   0.000
"""


def mirror_classes(name, load):
    # A fall of 0.6 ft from section to section keeps every point on tenths of a foot.
    n, miles = 12, 0.2
    slope = 0.6 / (miles * 5280.0)
    shapes = [shape(100.0 + 0.6 * (I - 1)) for I in range(1, n + 1)]
    boundary = [(0, 2500.0, load), (9999, 2500.0, load)]
    prints = [6.0 * k for k in range(1, 13)]  # hours
    main = main_deck("SYMMETRIC SECTION, THREE CLASSES, %d TONS A DAY" % load, n, miles, slope,
                     shapes, 100.0, boundary, 1.0, 72.0, prints, 1, 2500.0, 10)
    # The tube line of every split on the echo log (ITUBPR).
    listing = "PR     1       0       1       0       0       0       1       0"
    assert listing in main
    main = main.replace(listing, listing[:-1] + "1")
    folder(name, main, sed_deck())


if __name__ == "__main__":
    mirror_classes("mirror_classes", 30000.0)
    mirror_classes("mirror_heavy", 200000.0)
