#!/usr/bin/env python3
"""Writes the decks of examples/first_case, the first case of the deck reference: one straight
reach of ten trapezoidal sections (bed 40 ft wide, banks 2 to 1, 8 ft high), slope 0.001,
Manning n 0.030, a flood of 300 to 1500 cfs over sand. The outlet is held at normal depth for
the discharge of each boundary record, so the whole reach runs at normal depth.

Also writes tests/cases/first_suspended: the same case with the suspended sediment switched on
(ISO 1, IPROC 15: advection, dispersion, transverse and bed exchange) and the suspended-load
deck it then reads (clear water at the start, no given concentration, one time record for
each boundary record)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "examples", "first_case")

BED0, SLOPE, MILES = 100.0, 0.001, 0.2   # outlet bed (ft), bed slope, section spacing (miles)
B, Z, BANK, N = 40.0, 2.0, 8.0, 0.030     # bed width, side slope (H:V), bank height, Manning n
FLOOD = [(0, 300), (6, 300), (12, 900), (18, 1500), (24, 1100), (30, 700), (36, 400),
         (42, 300), (48, 300), (60, 300)]  # hours, cfs
# tons/day of sand brought in at the upstream node: about what the reach carries at that
# discharge, so that the bed stays near where it is
def load(q):
    return 470.0 * (q / 300.0) ** 1.37


def conveyance(y):
    # Summed over the three segments between the points, each with its own radius: the two
    # bank wedges and the bed.
    wedge_a = 0.5 * Z * y * y
    wedge_r = wedge_a / (y * (1.0 + Z * Z) ** 0.5)
    return 1.486 / N * (B * y * y ** (2.0 / 3.0) + 2.0 * wedge_a * wedge_r ** (2.0 / 3.0))


def normal_depth(q):
    lo, hi = 0.01, BANK
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if conveyance(mid) * SLOPE ** 0.5 < q else (lo, mid)
    return 0.5 * (lo + hi)


def main_deck():
    y0 = normal_depth(FLOOD[0][1])
    s = ("T1FIRST CASE: ONE STRAIGHT REACH\n"
         "T2TEN TRAPEZOIDAL SECTIONS, SLOPE 0.001\n"
         "T3A FLOOD OF 300 TO 1500 CFS OVER SAND\n"
         "C  OUTPUT POINTS: NUMBER OF POINTS\n"
         "OP     2\n"
         "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n"
         "OP     1      10\n"
         "OP     1       1\n"
         "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n"
         "DM     2       1       1      10       2       1      10       0       0       0\n"
         "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n"
         "SW     4       1       0       0       1       0       0       0       0\n"
         "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n"
         "TM    0.     48.      1.      0.      0.      0.      0.      0.\n"
         "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n"
         "PR     1       1       1       0       0       0       1       0       0       0\n"
         "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n"
         "CT     0       1       4       0       1       0       0\n"
         "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n"
         "BC     0       0       0       0       0       0\n"
         "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n"
         "IT    20       0       1      10       5       2       5       0      20\n"
         "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0\n"
         "TL 0.010    1.00   5.000   0.010   0.050   0.250\n"
         "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n"
         "CN 2.650    0.40   0.700   0.500   0.001   0.010   1.000   1.000\n"
         "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, ACTIVE LAYER, FORMULA\n"
         "LK    -1      10       1       2    1.00    0.00    0.00\n"
         "C  NODES: NAME, KIND, Q SERIES, CONC. POINT, SEDIMENT INFLOW, GROUP, POSITION\n"
         "C  SECOND RECORD: NUMBER OF LINKS, LINK NAMES (+ LEAVING, - ENTERING THE NODE)\n"
         "ND     1       0       1       0       1       1       1\n"
         "NL     1       1\n"
         "ND    -2       2      -3       0       0       1       2\n"
         "NL     1      -1\n"
         "C  SECTION PROPERTIES: LINK, SECTION, CROSS SECTION, SEDIMENT TYPE, CONTROL, SWITCH\n"
         "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, MANNING N, ALPHA, BETA, ACTIVE LAYER\n")
    xs = ""
    for i in range(1, 11):
        bed = BED0 + SLOPE * MILES * 5280.0 * (i - 1)
        link = -1 if i == 10 else 1
        s += "S1%6d%8d%8d       1       1%8d\n" % (link, i, i, 1 if i == 1 else 0)
        s += "S2%6.2f%8.3f%8.3f%8.1f%8.3f   1.000   1.000   0.000\n" % (
            MILES * (i - 1), bed, bed + y0, FLOOD[0][1], N)
        xs += "XS%6d       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n" % (
            -i if i == 10 else i)
        xs += "XP%6.1f%8.2f%8.3f%8.2f%8.3f%8.2f%8.2f%8.2f\n" % (
            bed + BANK, 0.0, bed, Z * BANK, bed, Z * BANK + B, bed + BANK, 2 * Z * BANK + B)
    s += "C  CROSS SECTIONS: NUMBER, POINTS, ELEVATION SHIFT, STATION FACTOR, LIMITS, LOSS\n"
    s += "C  POINT RECORDS: ELEVATION, STATION (FT), FIVE POINTS PER RECORD\n" + xs
    s += ("C  PRINT TIMES (HOURS)\n"
          "PT   12.     18.     24.     48.\n"
          "C  TIME-STEP CHANGE: NONE WITHIN THE RUN\n"
          "DT  999.      1.\n"
          "C  BOUNDARY RECORDS: TIME, TEMPERATURE (F), Q AND LOAD OF NODE 1, OUTLET STAGE\n")
    for t, q in FLOOD:
        s += "BD%6.1f%8.1f%8.1f%8.1f%8.3f\n" % (t, 60.0, q, load(q), BED0 + normal_depth(q))
    return s


SED = """S1FIRST CASE: SEDIMENT DECK
S2FOUR SIZE CLASSES OF SAND
S3ONE BED TYPE, THE INFLOW OF NODE 1 ALIKE
C  SEDIMENT PRINT LEVEL
PL  0.00
C  NUMBER OF STREAM TUBES PER SECTION
NT  3.00
C  SEDIMENT SUB-STEPS PER TIME STEP
NS  2.00
C  DEFAULT TRANSPORT FORMULA (1 = YANG), DEFAULT ACTIVE LAYER (0 = 50)
DF  1.00    0.00
C  NUMBER OF SIZE CLASSES
NF  4.00
C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)
SC0.1250  0.2500
SC0.2500  0.5000
SC0.5000  1.0000
SC1.0000  2.0000
C  BED MATERIAL: TYPE, FRACTION FINER AT THE FIVE CLASS BOUNDS (LAST TYPE NEGATIVE)
BM    -1    0.00    0.15    0.55    0.90    1.00
C  TRIBUTARY INFLOW: NODE, TYPE, FRACTION FINER AT THE CLASS BOUNDS (LAST NODE NEGATIVE)
TR    -1       1    0.00    0.15    0.55    0.90    1.00
C  RATING COEFFICIENTS PER LINK, IN LINK ORDER: (LINK), AC, BC, TEST
RC 1.000  5.0000   1.500   0.000
"""

SUS = """S1FIRST CASE: SUSPENDED LOAD
S2NOT READ WHILE ISO = 0
S3
"""

LAT = """L1FIRST CASE: LATERAL INFLOW
L2NOT READ WHILE ILATIN = 0
L3
"""

LIST = ["first.hyd", "first.out", "first.sed", "first_sed.out", "first_echo.out", "first_xs.out",
        "point_top.out", "point_outlet.out", "first.sus", "first_con.out", "first.lat",
        "grad_start.out", "grad_end.out", "envelope.out"]


def suspended_deck():
    s = ("S1FIRST CASE: SUSPENDED LOAD\n"
         "S2CLEAR WATER AT THE START\n"
         "S3NO GIVEN CONCENTRATION\n"
         "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ\n")
    for i in range(1, 11):
        s += "SS%6d%8d    0.00    0.00    0.00\n" % (-1 if i == 10 else 1, i)
    s += "C  TIME RECORDS: ONE FOR EACH BOUNDARY RECORD\n"
    return s + "".join("ST%6.2f\n" % t for t, _ in FLOOD)


def write_case(out, hyd, sus):
    os.makedirs(out, exist_ok=True)
    files = {"corv.dat": "first.lst\n", "first.lst": "".join(n + "\n" for n in LIST),
             "first.hyd": hyd, "first.sed": SED, "first.sus": sus, "first.lat": LAT}
    for name, text in files.items():
        with open(os.path.join(out, name), "w") as o:
            o.write(text)


def first_case():
    write_case(OUT, main_deck(), SUS)
    switched_on = main_deck().replace(
        "SW     4       1       0       0       1", "SW     4       1       0       1      15")
    write_case(os.path.join(HERE, "first_suspended"), switched_on, suspended_deck())


if __name__ == "__main__":
    first_case()
