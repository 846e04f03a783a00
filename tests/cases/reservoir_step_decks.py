#!/usr/bin/env python3
"""Writes the decks of an irregular reservoir: one link of 41 valley sections 0.5 mile apart,
each of its own shape (channel width, banks, floodplains and the place of its deepest point
differ from section to section), the pool held at 120 ft by the outlet's stage series, the river
above it on a slope of 0.0008 fed 5000 cfs and 18,000 t/d of silt and sand (two silt and four
sand classes, Yang, suspended switch off, one stream tube), 60 days, one folder per bed step."""
import math, os

SECTIONS = 41
MILES = 0.5                # between sections
DAM_BED = 80.0             # thalweg at section 1, ft
DROP = 2.112               # ft of thalweg per section (0.0008)
POOL = 120.0
FLOW = 5000.0
LOAD = 18000.0


def thalweg(I):
    return DAM_BED + DROP * (I - 1)


def shape(I):
    """(elevation above the thalweg, station) pairs, left to right, of section I: a channel of
    its own width and depth between banks, on floodplains of their own widths."""
    w = 300.0 + 120.0 * math.sin(1.7 * I) + 40.0 * math.cos(3.1 * I)
    a = 120.0 + 80.0 * math.sin(0.9 * I + 1.0)
    b = 150.0 + 100.0 * math.cos(1.3 * I)
    bank = 7.0 + 2.5 * math.sin(2.3 * I)
    off = 0.35 + 0.25 * math.sin(1.1 * I)   # where across the channel the deepest point lies
    pts = [(30.0, 0.0), (bank + 2.0, 60.0), (bank, 60.0 + a), (1.0, 90.0 + a),
           (0.0, 90.0 + a + off * w), (1.5, 90.0 + a + w), (bank + 1.0, 120.0 + a + w),
           (bank + 3.0, 120.0 + a + w + b), (30.0, 180.0 + a + w + b)]
    return pts


def main_deck(delt, tend, prints):
    out = ["T1IRREGULAR RESERVOIR, %d SECTIONS\n" % SECTIONS,
           "T2POOL HELD AT 120 FT BY THE OUTLET SERIES\n", "T3BED STEP CASE\n",
           "C  OUTPUT POINTS: NUMBER OF POINTS\n", "OP     1\n",
           "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n", "OP     1%8d\n" % (SECTIONS - 5),
           "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n",
           "DM     2       1       1%8d       2       1%8d       0       0       0\n" % (SECTIONS, SECTIONS),
           "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n",
           "SW%6d       1       0       0       1       0       0       0       0\n" % len(prints),
           "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n",
           "TM    0.%8.2f%8.3f      0.      0.      0.      0.      0.\n" % (tend, delt),
           "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n",
           "PR     1       0       1       0       0       0       1       0       0       0\n",
           "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n",
           "CT     0       0       4       0       1       0       0\n",
           "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n",
           "BC     0       0       0       0       0       0\n",
           "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n",
           "IT    20       0       1      10       5       2       5       0      20\n",
           "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB\n",
           "TL 0.010    1.00  50.000   0.010   0.050   0.250\n",
           "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n",
           "CN 2.650    0.40   0.700   0.500  0.0008   0.010   1.000   1.000\n",
           "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA\n",
           "LK    -1%8d       1       2    1.00    0.00    0.00\n" % SECTIONS,
           "C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION\n",
           "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES\n",
           "ND     1       0       1       0       1       1       1\n", "NL     1       1\n",
           "ND    -2       2      -3       0       0       1       2\n", "NL     1      -1\n",
           "C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH\n",
           "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER\n"]
    for I in range(1, SECTIONS + 1):
        out.append("S1%6d%8d%8d       1       1%8d\n"
                   % (-1 if I == SECTIONS else 1, I, 100 + I, 1 if I == 1 else 0))
        stage = max(POOL, thalweg(I) + 5.0)
        out.append("S2%6.2f%8.3f%8.3f%8.1f   0.030   1.000   1.000   0.000\n"
                   % (MILES * (I - 1), thalweg(I), stage, FLOW))
    out += ["C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS\n",
            "C  POINTS: ELEVATION, STATION, FIVE PER RECORD\n"]
    for I in range(1, SECTIONS + 1):
        pts = shape(I)
        n = 100 + I
        out.append("XS%6d%8d    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n"
                   % (-n if I == SECTIONS else n, len(pts)))
        v = []
        for dz, x in pts:
            v += [thalweg(I) + dz, x]
        for r in range(0, len(v), 10):
            chunk = v[r:r + 10]
            out.append("XP%6.1f" % chunk[0] + "".join("%8.2f" % a for a in chunk[1:]) + "\n")
    out.append("C  PRINT TIMES\n")
    for r in range(0, len(prints), 10):
        chunk = prints[r:r + 10]
        out.append(("PT%6.1f" if r == 0 else "  %6.1f") % chunk[0]
                   + "".join("%8.1f" % t for t in chunk[1:]) + "\n")
    out += ["C  TIME-STEP CHANGE: TIME, NEW STEP\n", "DT 9999.%8.3f\n" % delt,
            "C  BOUNDARY RECORDS: TIME, TEMPERATURE, SERIES\n",
            "BD    0.    60.0%8.2f%8.1f%8.3f\n" % (FLOW, LOAD, POOL),
            "BD 9999.    60.0%8.2f%8.1f%8.3f\n" % (FLOW, LOAD, POOL)]
    return "".join(out)


# The rating cap 0.046054 Q^1.5 t/d with Q in cfs (the deck's unit): 10 (Q / 36.1)^1.5, the
# cap the reservoir's beds were sized under.
SED = """S1IRREGULAR RESERVOIR SEDIMENT DECK
S2TWO SILT AND FOUR SAND CLASSES
S3
C  PRINT LEVEL
PL  0.00
C  NUMBER OF STREAM TUBES
NT  1.00
C  SEDIMENT SUB-STEPS
NS  1.00
C  TRANSPORT FORMULA, ACTIVE LAYER
DF  1.00    0.00
C  NUMBER OF SIZE CLASSES
NF  6.00
C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)
SC 0.004   0.016
SC 0.016  0.0625
SC0.0625   0.125
SC 0.125    0.25
SC  0.25    0.50
SC  0.50    1.00
C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS AT THE CLASS BOUNDS
BM    -1    0.00    0.02    0.05    0.15    0.45    0.85    1.00
C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS
TR    -1       2    0.00    0.10    0.25    0.40    0.65    0.90    1.00
C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST
RC 1.0000.046054   1.500   0.000
"""

FILES = ["main.dat", "main.out", "sed.dat", "sed.out", "echo.out", "xsec.out", "point1.out",
         "sus.dat", "conc.out", "lat.dat", "grad0.out", "grad1.out", "envel.out"]


def folder(dst, delt, tend, prints):
    os.makedirs(dst, exist_ok=True)
    open(os.path.join(dst, "corv.dat"), "w").write("files.lst\n")
    open(os.path.join(dst, "files.lst"), "w").write("\n".join(FILES) + "\n")
    open(os.path.join(dst, "main.dat"), "w").write(main_deck(delt, tend, prints))
    open(os.path.join(dst, "sed.dat"), "w").write(SED)
    open(os.path.join(dst, "sus.dat"), "w").write("S1\nS2\nS3\n")
    open(os.path.join(dst, "lat.dat"), "w").write("L1\nL2\nL3\n")


if __name__ == "__main__":
    HERE = os.path.dirname(os.path.abspath(__file__))
    for name, delt in (("reservoir_step_a", 0.25), ("reservoir_step_b", 0.05),
                       ("reservoir_step_c", 0.02)):
        folder(os.path.join(HERE, name), delt, 60.0, [60.0])
