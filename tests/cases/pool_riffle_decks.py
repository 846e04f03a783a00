#!/usr/bin/env python3
"""Writes the pool-and-riffle case folders: the example river (examples/river) with every link
cut into many sections. The interior sections reuse the link's own surveyed cross sections in a
zigzag (2, 3, ..., m-1, m-2, ..., 2, 3, ...), so that their absolute elevations give a bed that
rises and falls from section to section and the water-surface profile turns critical every few
sections. Water surface only (no sediment step), 0.01-day steps under a small flood.

bed_pool_riffle: the example river as shipped (its sediment step, boundary records and bed
material) at 300 sections per link whose interior sections take the link's cross sections in
turn (2, 3, ..., m-1, 2, 3, ...), a sawtooth bed, on 0.01-day steps for 3 days.

    python3 pool_riffle_decks.py              # the case folders of the tests
    python3 pool_riffle_decks.py DIR N STEPS  # a folder DIR with N sections per link
"""
import os, shutil, sys

HERE = os.path.dirname(os.path.abspath(__file__))
RIVER = os.path.join(HERE, "..", "..", "examples", "river")


def cards(text, tag):
    return [l for l in text.splitlines() if l.startswith(tag)]


def river_sections(hyd):
    """Per link, its section cards in deck order: (S1 fields, S2 card text)."""
    links = {}
    lines = hyd.splitlines()
    for k, l in enumerate(lines):
        if l.startswith("S1"):
            link, sec, xs, sed, ctl, sw = (int(l[a:b]) for a, b in ((2, 8), (8, 16), (16, 24), (24, 32), (32, 40), (40, 48)))
            links.setdefault(abs(link), []).append(((sec, xs, sed, ctl, sw), lines[k + 1]))
    return links


def zigzag(m, count):
    """Indices 2..m-1 of the interior sections, up and down, `count` of them."""
    inner = list(range(2, m))
    cycle = inner + inner[-2:0:-1] if len(inner) > 1 else inner
    return [cycle[k % len(cycle)] for k in range(count)]


def in_turn(m, count):
    """Indices 2..m-1 of the interior sections in turn, `count` of them: a sawtooth."""
    return [2 + k % (m - 2) for k in range(count)] if m > 2 else [2] * count


def s2_card(rm, bed, stage, q, rest):
    return "S2%6.3f%8.3f%8.3f%8.1f%s" % (rm, bed, stage, q, rest)


def long_links(hyd, n, interior=zigzag):
    """The section cards of every link cut into n sections."""
    out = []
    links = river_sections(hyd)
    names = sorted(links)
    for L in names:
        secs = links[L]
        m = len(secs)
        rm = [float(s2[2:8]) for _, s2 in secs]
        bed = [float(s2[8:16]) for _, s2 in secs]
        depth = [float(s2[16:24]) - float(s2[8:16]) for _, s2 in secs]
        order = [1] + interior(m, n - 2) + [m]
        for i, k in enumerate(order, start=1):
            (sec, xs, sed, ctl, sw), s2 = secs[k - 1]
            last = L == names[-1] and i == n
            r = rm[0] + (rm[-1] - rm[0]) * (i - 1) / (n - 1)
            out.append("S1%6d%8d%8d%8d%8d%8d" % (-L if last else L, i, xs, sed, ctl, sw if i == 1 else 0))
            out.append(s2_card(r, bed[k - 1], bed[k - 1] + depth[k - 1], float(s2[24:32]), s2[32:]))
    return out


def record_times(steps):
    """Boundary times every 0.05 day, past the end of the run."""
    times, t = [0.0], 0.0
    while t < 0.01 * steps + 0.05:
        t = round(t + 0.05, 2)
        times.append(t)
    return times


def flood_records(steps):
    """The river's discharges rising by half and back over the run, the outlet stage with them."""
    recs = []
    end = 0.01 * steps
    for t in record_times(steps):
        x = min(t / end, 1.0)
        f = 1.0 + 0.5 * (4.0 * x * (1.0 - x))
        recs.append("BD%6.2f%8.1f%8.2f%8.2f%8.2f%8.2f%8.2f" %
                    (t, 60.0, 2000.0 * f, 250.0, 1000.0 * f, 120.0, 108.0 + 0.6 * (f - 1.0)))
    return recs


def lateral_deck(steps):
    """The river's side channel on link 3 at 40 cfs, a record at every boundary time."""
    lat = open(os.path.join(RIVER, "river.lat")).read().splitlines()
    head = [l for l in lat if not l.startswith("LR")]
    return "\n".join(head + ["LR%6.2f   40.00    0.00" % t for t in record_times(steps)]) + "\n"


def main_deck(n, steps):
    hyd = open(os.path.join(RIVER, "river.hyd")).read()
    out = []
    section_cards = long_links(hyd, n)
    lines = hyd.splitlines()
    k = 0
    while k < len(lines):
        l = lines[k]
        if l.startswith("T3"):
            out.append("T3WATER SURFACE ONLY: %d SECTIONS PER LINK, POOLS AND RIFFLES" % n)
        elif l.startswith("DM"):
            out.append(l[:24] + "%8d" % n + l[32:])
        elif l.startswith("TM"):
            out.append("TM    0.%8.2f    0.01      0.      0.      0.      0.      0." % (0.01 * steps))
        elif l.startswith("IT"):
            out.append(l[:16] + "       0" + l[24:])  # ISEDI 0: no sediment step
        elif l.startswith("LK"):
            out.append(l[:8] + "%8d" % n + l[16:])
        elif l.startswith("S1") and not out[-1].startswith("S"):
            out.extend(section_cards)
        elif l.startswith("S1") or l.startswith("S2"):
            pass
        elif l.startswith("PT"):
            half, end = 0.01 * (steps // 2), 0.01 * steps
            out.append("PT%6.2f%8.2f%8.2f%8.2f" % (0.0, half, half + 0.01, end))
        elif l.startswith("C  TIME-STEP CHANGE"):
            out.append("C  TIME-STEP CHANGE: NONE WITHIN THE RUN")
        elif l.startswith("DT"):
            out.append("DT 9999.     0.5")
        elif l.startswith("BD"):
            while k + 1 < len(lines) and lines[k + 1].startswith("BD"):
                k += 1
            out.extend(flood_records(steps))
        else:
            out.append(l)
        k += 1
    return "\n".join(out) + "\n"


def bed_deck(n, steps):
    """The shipped deck with n sections per link in a sawtooth, `steps` steps of 0.01 day and
    four print times within them; everything else as shipped."""
    hyd = open(os.path.join(RIVER, "river.hyd")).read()
    out = []
    section_cards = long_links(hyd, n, in_turn)
    end = 0.01 * steps
    for l in hyd.splitlines():
        if l.startswith("DM"):
            out.append(l[:24] + "%8d" % n + l[32:])
        elif l.startswith("TM"):
            out.append("TM    0.%8.2f    0.01      0.      0.      0.      0.      0." % end)
        elif l.startswith("LK"):
            out.append(l[:8] + "%8d" % n + l[16:])
        elif l.startswith("S1") and not out[-1].startswith("S"):
            out.extend(section_cards)
        elif l.startswith("S1") or l.startswith("S2"):
            pass
        elif l.startswith("PT"):
            out.append("PT%6.2f%8.2f%8.2f%8.2f" % (end / 4, end / 2, 3 * end / 4, end))
        else:
            out.append(l)
    return "\n".join(out) + "\n"


def bed_folder(path, n, steps):
    os.makedirs(path, exist_ok=True)
    for fn in ("corv.dat", "river.lst", "river.sed", "river.sus", "river.lat"):
        shutil.copy(os.path.join(RIVER, fn), os.path.join(path, fn))
    with open(os.path.join(path, "river.hyd"), "w") as o:
        o.write(bed_deck(n, steps))


def folder(path, n, steps):
    os.makedirs(path, exist_ok=True)
    for fn in ("corv.dat", "river.lst", "river.sed", "river.sus"):
        shutil.copy(os.path.join(RIVER, fn), os.path.join(path, fn))
    with open(os.path.join(path, "river.hyd"), "w") as o:
        o.write(main_deck(n, steps))
    with open(os.path.join(path, "river.lat"), "w") as o:
        o.write(lateral_deck(steps))


if __name__ == "__main__":
    if len(sys.argv) == 4:
        folder(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    else:
        folder(os.path.join(HERE, "ws_pool_riffle"), 300, 8)
        bed_folder(os.path.join(HERE, "bed_pool_riffle"), 300, 300)
