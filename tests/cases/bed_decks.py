#!/usr/bin/env python3
"""Writes the decks of the long bed case folders from the bed_front folder: a sand channel
200 ft between its walls, 101 sections 0.1 mile apart on a slope of 0.001, 2000 cfs, fed
twice the capacity of its flow, one folder per bed step; and the first day of twenty times
the capacity."""
import os, shutil

HERE = os.path.dirname(os.path.abspath(__file__))
SECTIONS = 101
DROP = 0.528  # ft of bed per 0.1 mile


def sections(base):
    out = []
    for I in range(1, SECTIONS + 1):
        bed = base + DROP * (I - 1)
        out.append("S1%6d%8d%8d       1       1%8d\n"
                   % (-1 if I == SECTIONS else 1, I, 1000 + I, 1 if I == 1 else 0))
        out.append("S2%6.2f%8.3f%8.3f  2000.0   0.030   1.000   1.000   0.000\n"
                   % (0.1 * (I - 1), bed, bed + 3.1))
    return out


def cross_sections(base):
    out = []
    shape = [(30.0, 0.0), (0.10, 5.0), (0.05, 55.0), (0.0, 100.0), (0.04, 145.0), (0.10, 195.0),
             (30.0, 200.0)]
    for I in range(1, SECTIONS + 1):
        bed = base + DROP * (I - 1)
        n = 1000 + I
        out.append("XS%6d       7    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n"
                   % (-n if I == SECTIONS else n))
        v = []
        for dz, x in shape:
            v += [bed + dz, x]
        rec = "XP%6.1f" % v[0] + "".join("%8.2f" % a for a in v[1:10])
        out.append(rec + "\n")
        out.append("XP%6.1f" % v[10] + "".join("%8.2f" % a for a in v[11:]) + "\n")
    return out


def reach(name, delt, tend, load, base=100.0):
    src = os.path.join(HERE, "bed_front")
    dst = os.path.join(HERE, name)
    shutil.rmtree(dst, ignore_errors=True)
    os.makedirs(dst)
    for f in ("corv.dat", "files.lst", "lat.dat", "sed.dat", "sus.dat"):
        shutil.copy(os.path.join(src, f), dst)
    lines = open(os.path.join(src, "main.dat")).read().splitlines(keepends=True)
    out = []
    for l in lines:
        tag = l[:2]
        if tag in ("S1", "S2", "XS", "XP"):
            if tag == "S1" and l[2:8].strip() == "1" and l[8:16].strip() == "1":
                out += sections(base)
            if tag == "XS" and l[2:8].strip() == "101":
                out += cross_sections(base)
            continue
        if l.startswith("T1"):
            l = "T1ONE LINK OF 101 SECTIONS, TWICE ITS CAPACITY\n"
        elif l.startswith("OP     1      11"):
            l = "OP     1     101\n"
        elif l.startswith("OP     1      10"):
            l = "OP     1     100\n"
        elif tag == "DM":
            l = "DM     2       1       1     101       2       1     101       0       0       0\n"
        elif tag == "TM":
            l = "TM    0.%8.2f%8.2f      0.      0.      0.      0.      0.\n" % (tend, delt)
        elif tag == "LK":
            l = "LK    -1     101       1       2    1.00    0.00    0.00\n"
        elif tag == "PT":
            l = "PT%6.2f%8.2f%8.2f\n" % (tend / 4, tend / 2, tend)
        elif tag == "BD":
            l = l[:16] + " 2000.00%8.1f%8.2f\n" % (load, base + 3.09)
        out.append(l)
    open(os.path.join(dst, "main.dat"), "w").write("".join(out))


if __name__ == "__main__":
    reach("bed_long_step", 1.0, 10.0, 15000.0)
    reach("bed_short_step", 0.05, 10.0, 15000.0)
    # The first day of twenty times the capacity, on steps shorter than a tenth of the day.
    reach("bed_overload_day", 0.05, 1.0, 146220.0)
    # 1.02 times the capacity on 1.2-hour steps, the same reach at 100 ft and at 3,000 ft,
    # where an elevation resolves only 2.4e-4 ft: the small deposits of a step must add up.
    reach("bed_slight_low", 0.05, 10.0, 7650.0)
    reach("bed_slight_high", 0.05, 10.0, 7650.0, 3000.0)
