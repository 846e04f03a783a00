#!/usr/bin/env python3
"""Writes the two decks of one sand-and-gravel river, units_ft in English units and units_m in
metric units: every length of the metric deck is the English one times 0.3048, the discharge
times 0.028316847, the river stations in metres, the temperature 20 C against 68 F.

The river: one link of six sections 0.1 mile (160.9344 m) apart on a slope of 0.001, a
channel 200 ft (60.96 m) wide with 10-ft walls, 1000 cfs, Manning's n 0.03,
clear water from upstream, seven size classes from 1/16 to 8 mm. Network section 4 carries a
bridge of three piers 2 ft (0.6096 m) wide at 30, 50 and 70 ft from the left wall, method 5;
the decks leave the bridge switch and the pier switch off (the tests set them)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FT = 0.3048
CFS = 0.028316847
SECTIONS = 6
DROP = 0.528  # ft of bed per 0.1 mile
BASE = 100.0
DEPTH = 2.0  # ft: about the normal depth of 1000 cfs


def step_field(step):
    """The time step (days) as an 8-column field."""
    return "      1." if step == 1.0 else "%8.2f" % step


# (height above the bed, station): walls 10 ft high, a bed 190 ft wide falling 0.1 ft to its
# middle.
SHAPE = [(10.0, 0.0), (0.10, 5.0), (0.05, 55.0), (0.0, 100.0), (0.04, 145.0), (0.10, 195.0),
         (10.0, 200.0)]
# A rectangle 200 ft wide with walls 10 ft high, whose 1000 cfs flow 2.0227 ft deep (Manning,
# rectangle_hand.py).
RECTANGLE = [(10.0, 0.0), (0.0, 0.0), (0.0, 200.0), (10.0, 200.0)]
RECTANGLE_DEPTH = 2.0227


def main_deck(metric, bridge=False, days=4, faces=None, load=None, step=1.0, shape=SHAPE,
              depth=DEPTH, cfs=1000.0, drop=DROP, rough=0.030):
    u = FT if metric else 1.0
    q = cfs * (CFS if metric else 1.0)
    lines = [
        "T1ONE SAND AND GRAVEL RIVER, %s UNITS\n" % ("METRIC" if metric else "ENGLISH"),
        "T2CHANNEL 200 FT WIDE, SIX SECTIONS\n",
        "T3UNIT INVARIANCE CASE\n",
        "C  OUTPUT POINTS: NUMBER OF POINTS\n",
        "OP     1\n",
        "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n",
        "OP     1       6\n",
        "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n",
        "DM     2       1       1%8d       2       1%8d       0       0       0\n"
        % (SECTIONS, SECTIONS),
        "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n",
        "SW     3       1%8d       0       1       0       0       0       0\n" % (1 if metric else 0),
        "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n",
        "TM    0.%7.0f.%s      0.      0.      0.      0.      0.\n" % (days, step_field(step)),
        "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n",
        "PR     0       0       0       0       1       0       0       0       0       0\n",
        "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n",
        "CT%6d       0       4       0       1%8d       1\n" % (load is not None, bridge),
        "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n",
        "BC     0       0       0       0       0%8d\n" % bridge,
        "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n",
        "IT    20       0       1      10       5       2       5       0      20\n",
        "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB\n",
        "TL%6.4f%8.4f%8.3f   0.010   0.050   0.250\n" % (0.001 * u, 0.1 * q / 1000.0, 50.0 * q / 1000.0),
        "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n",
        "CN 2.650    0.40   0.700   0.500  0.0010%8.4f   1.000   1.000\n" % (0.001 * u),
        "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA\n",
        "LK    -1%8d       1       2    1.00    0.00    0.00\n" % SECTIONS,
        "C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION\n",
        "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES\n",
        "ND     1       0       1       0%8d       1       1\n" % (load is not None),
        "NL     1       1\n",
        "ND    -2       2%8d       0       0       1       2\n" % (-2 if load is None else -3),
        "NL     1      -1\n",
        "C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH\n",
        "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER\n",
    ]
    for I in range(1, SECTIONS + 1):
        bed = BASE + drop * (I - 1)
        mile = 0.1 * (I - 1)
        lines.append("S1%6d%8d%8d       1       1%8d\n"
                     % (-1 if I == SECTIONS else 1, I, 100 + I, 1 if I == 1 else 0))
        station = ("%6.2f" % (mile * 1609.344)) if metric else ("%6.2f" % mile)
        lines.append("S2%s%8.4f%8.4f%8.3f%8.3f   1.000   1.000   0.000\n"
                     % (station, bed * u, (bed + DEPTH) * u, q, rough))
    lines += ["C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS\n",
              "C  POINTS: ELEVATION, STATION, FIVE PER RECORD\n"]
    for I in range(1, SECTIONS + 1):
        bed = BASE + drop * (I - 1)
        n = 100 + I
        # Point elevations above the bed, shifted by the bed's elevation.
        lines.append("XS%6d%8d%8.4f    1.00     0.0     0.0     0.0     0.0     0.0\n"
                     % (-n if I == SECTIONS else n, len(shape), bed * u))
        if faces is not None and n == 104:
            # Release 3.6: the pier faces follow the header of the bridge section.
            lines.append("PF" + "%6.2f" % (faces[0] * u)
                         + "".join("%8.2f" % (f * u) for f in faces[1:]) + "\n")
        v = []
        for z, x in shape:
            v += [z * u, x * u]
        for r in range(0, len(v), 10):
            chunk = v[r:r + 10]
            lines.append("XP" + "%6.3f" % chunk[0] + "".join("%8.4f" % a for a in chunk[1:]) + "\n")
    lines += [
        "C  PRINT TIMES\n",
        "PT%5.0f.%7.0f.%7.0f.\n" % (days / 4, days / 2, days),
        "C  TIME-STEP CHANGE: TIME, NEW STEP\n",
        "DT  999.%s\n" % step_field(step),
        "C  BOUNDARY RECORDS: TIME, TEMPERATURE, INFLOW, OUTLET STAGE\n",
    ]
    temp = 20.0 if metric else 68.0
    for t in (0.0, 100.0):
        given = "" if load is None else "%8.1f" % load
        lines.append("BD%5.0f.%8.1f%8.2f%s%8.4f\n" % (t, temp, q, given, (BASE + depth - 0.01) * u))
    return "".join(lines)


SED_HEAD = """S1%s
S2%s
S3
C  PRINT LEVEL
PL  2.00
C  NUMBER OF STREAM TUBES
NT  1.00
C  SEDIMENT SUB-STEPS
NS  1.00
C  TRANSPORT FORMULA, ACTIVE LAYER
DF%6.2f%8.2f
C  NUMBER OF SIZE CLASSES
NF%6.2f
C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)
"""
SED_TAIL = """C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS
BM    -1%s
C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS
TR    -1       1%s
C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST
RC 1.000  1.E+09   1.000   0.000
"""


def sed_deck(title, classes, code, layer, bounds, cumulative):
    """A sediment deck of one tube, formula `code`, the classes' bound cards and the bed's (and
    the inflow's) cumulative fractions at the bounds."""
    def fractions(indent, per_record):
        # The next record goes on in the same columns.
        rows = ["".join("%8.2f" % c for c in cumulative[r:r + per_record])
                for r in range(0, len(cumulative), per_record)]
        return ("\n" + " " * indent).join(rows)

    return (SED_HEAD % (title, classes, code, layer, len(bounds)) + "".join(bounds)
            + SED_TAIL % (fractions(8, 9), fractions(16, 8)))


SEVEN_CLASSES = ["SC0.0625   0.125\n", "SC 0.125    0.25\n", "SC  0.25    0.50\n",
                 "SC  0.50    1.00\n", "SC  1.00    2.00\n", "SC  2.00    4.00\n",
                 "SC  4.00    8.00\n"]
# Active layer 100 diameters of the coarsest class (1.86 ft).
SED = sed_deck("ONE SAND AND GRAVEL RIVER", "SEVEN CLASSES, 1/16 TO 8 MM", 3.0, 100.0, SEVEN_CLASSES,
               [0.0, 0.05, 0.20, 0.45, 0.70, 0.85, 0.95, 1.00])
# One sand class of 0.35 to 0.45 mm, all of the bed and of the inflow.
SED_ONE_CLASS = sed_deck("ONE SAND RECTANGLE", "ONE CLASS, 0.35 TO 0.45 MM", 15.0, 10.0,
                         ["SC  0.35    0.45\n"], [0.0, 1.0])
# Eight classes from medium sand to coarse gravel, five of them sand (40 % of the bed), under
# Wilcock and Crowe's relation (code 21).
EIGHT_CLASSES = ["SC  0.25    0.35\n", "SC  0.35    0.50\n", "SC  0.50    0.71\n",
                 "SC  0.71    1.00\n", "SC  1.00    2.00\n", "SC  2.00    8.00\n",
                 "SC  8.00   16.00\n", "SC 16.00   32.00\n"]
SED_GRAVEL = sed_deck("ONE GRAVEL RECTANGLE", "EIGHT CLASSES, MEDIUM SAND TO COARSE GRAVEL", 21.0,
                      100.0, EIGHT_CLASSES, [0.0, 0.06, 0.14, 0.22, 0.30, 0.40, 0.60, 0.85, 1.00])
# The gravel rectangle: 2190 cfs at normal depth on a slope of 0.002 (R 2.54 ft).
GRAVEL_CFS = 2190.0
GRAVEL_DEPTH = 2.6086

BRIDGE = """C  BRIDGE SECTIONS
NB     1
C  SECTION  BEGIN  PIERS   WIDTH SPACING     KS1    WBRI   ANGLE COEF_BW  IBRINO
BR   104%8.4f       3%8.4f%8.4f    1.00    0.00    0.00    2.00       5
"""

# Release 3.6's pier card for the same bridge: link 1, section 4, three piers. The card gives
# the factor method a pier of 0.1 ft, whose depth (about 0.2 ft) the clear water's scour passes:
# the method refuses that scour at the bridge section and it goes on with the load.
PIER_CARD = """C  LINK SECTION    IDIA     IKS     DIA     ANG      XX
PC     1       4       3       1%8.4f    0.00    1.00
"""
FACES = [29.0, 31.0, 49.0, 51.0, 69.0, 71.0]

FILES = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out", "point1.out",
         "sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]


def folder(name, metric, bridge=False, days=4, v36=False, load=None, step=1.0, rectangle=False,
           gravel=False):
    u = FT if metric else 1.0
    d = os.path.join(HERE, name)
    os.makedirs(d, exist_ok=True)
    if gravel:
        main = main_deck(metric, days=days, step=step, shape=RECTANGLE,
                         depth=GRAVEL_DEPTH + 0.01, cfs=GRAVEL_CFS, drop=2.0 * DROP)
    else:
        main = main_deck(metric, bridge, days, FACES if v36 else None, load, step,
                         RECTANGLE if rectangle else SHAPE,
                         RECTANGLE_DEPTH + 0.01 if rectangle else DEPTH)
    files = {
        "corv.dat": "files.lst\n",
        "files.lst": "".join(f + "\n" for f in FILES),
        "main.dat": main,
        "sed.dat": SED_GRAVEL if gravel else SED_ONE_CLASS if rectangle else SED,
        "bridge.dat": BRIDGE % (30.0 * u, 2.0 * u, 20.0 * u),
        "sus.dat": "S1SUSPENDED LOAD DECK\nS2NOT READ: ISO = 0\nS3\n",
        "lat.dat": "L1LATERAL INFLOW DECK\nL2NOT READ: ILATIN = 0\nL3\n",
    }
    if v36:
        files["scour.bri"] = PIER_CARD % (0.1 * u)
    for f, text in files.items():
        open(os.path.join(d, f), "w").write(text)


if __name__ == "__main__":
    folder("units_ft", False)
    folder("units_m", True)
    # The English river 2 days below a dam, with its bridge and the pier holes cut.
    folder("pier_clear", False, True, 2)
    folder("river_clear", False, False, 2)
    # The same bridge as release 3.6 takes it: a pier card and the faces in the main deck.
    folder("pier_clear36", False, True, 10, True)
    # Both bridges ten days on quarter-day steps, short enough for the bed of three tubes.
    folder("pier_tubes", False, True, 10, step=0.25)
    folder("pier_tubes36", False, True, 10, True, step=0.25)
    # The river fed 3000 tons/day given on its boundary records (node 1's series 2, NINQS 1)
    # in a run whose ITRIB 1 takes rating curves for the nodes that ask for them.
    folder("river_fed_rating_run", False, False, 2, load=3000.0)
    # The rectangle of rectangle_hand.py at normal depth, one day, in both unit systems.
    folder("rect_ft", False, days=1, rectangle=True)
    folder("rect_m", True, days=1, rectangle=True)
    # A sand and gravel bed of eight classes on a rectangle of R 2.54 ft and S 0.002: steps of
    # a hundredth of a day, short enough to leave the bed's classes as given at the second step.
    folder("rect_gravel_ft", False, days=1, step=0.01, gravel=True)
    folder("rect_gravel_m", True, days=1, step=0.01, gravel=True)
