#!/usr/bin/env python3
"""The whole sediment balance of a finished run, from its decks and what it wrote:

    In - bed gain - bed-material out - suspended out - stored

as a share of what entered plus what the bed lost, with what the outputs resolve of it.
In: the boundary records' loads (tons/day, linear between records) over the run. Bed: each
section's area below a level above all its points, deck against the last block of
geometry.out, times the river it stands for (half of each neighbouring reach, the whole reach
at a link end), times 1 - POROS. Bed-material out: SED LOAD of the outlet's section 1 over
its step. Suspended out: the outlet's concentrations (classes summed, tubes
averaged) at the mean of two blocks of the concentration file, times the outlet discharge and
the time between the blocks. Stored: the last block's concentrations times the water's area
below the last stage and the section's river. Volumes of solids in the deck's unit (ft3, m3).

Usage: mass_balance.py RUN_FOLDER"""
import sys

FT = 0.3048


def num(s):
    s = s.strip()
    return float(s) if s else 0.0


def cols(line, first, width):
    return num(line[first - 1:first - 1 + width])


def area_below(pts, top):
    a = 0.0
    for (z0, s0), (z1, s1) in zip(pts, pts[1:]):
        a += (s1 - s0) * (top - 0.5 * (min(z0, top) + min(z1, top)))
    return a


def xp_points(line):
    v = [num(line[2:8])] + [num(line[k:k + 8]) for k in range(8, len(line.rstrip()), 8)]
    return [(v[i], v[i + 1]) for i in range(0, len(v) - 1, 2)]


def read_main(path):
    d = {"xs": {}, "secs": [], "bd": [], "nodes": [], "links": []}
    cur = None
    for l in open(path).read().splitlines():
        tag = l[:2]
        if tag == "SW":
            d["metric"] = int(cols(l, 17, 8)) == 1
        elif tag == "TM":
            d["tbeg"], d["tend"], d["delt"] = cols(l, 3, 6), cols(l, 9, 8), cols(l, 17, 8)
        elif tag == "CT":
            d["hours"] = int(cols(l, 9, 8))
        elif tag == "CN":
            d["sgrav"], d["poros"] = cols(l, 3, 6) or 2.65, cols(l, 9, 8) or 0.4
        elif tag == "LK":
            d["links"].append(abs(int(cols(l, 3, 6))))
        elif tag == "ND":
            d["nodes"].append((int(cols(l, 17, 8)), int(cols(l, 33, 8))))
        elif tag == "S1":
            d["secs"].append([abs(int(cols(l, 3, 6))), int(cols(l, 9, 8)), int(cols(l, 17, 8))])
        elif tag == "S2":
            d["secs"][-1].append(cols(l, 3, 6))
        elif tag == "XS":
            cur = d["xs"].setdefault(abs(int(cols(l, 3, 6))), [])
        elif tag == "XP":
            cur += xp_points(l)
        elif tag == "BD":
            d["bd"].append((cols(l, 3, 6), [num(l[k:k + 8]) for k in range(16, len(l), 8)]))
    return d


def unit_seconds(d):
    return [86400.0, 3600.0, 60.0, 1.0][d["hours"]]


def inflow_tons(d):
    """Tons over the run from the load series of the nodes (NINQS positive: series NINQ + 1)."""
    series = [ninq + 1 for ninq, ninqs in d["nodes"] if ninq > 0 and ninqs > 0]
    days = unit_seconds(d) / 86400.0
    total, bd = 0.0, d["bd"]
    for (t0, v0), (t1, v1) in zip(bd, bd[1:]):
        a, b = max(t0, d["tbeg"]), min(t1, d["tend"])
        if b <= a:
            continue
        for s in series:
            f = lambda t: v0[s - 1] + (v1[s - 1] - v0[s - 1]) * (t - t0) / (t1 - t0)
            total += 0.5 * (f(a) + f(b)) * (b - a) * days
    return total


def reaches(d):
    """River each section stands for, by (link, section), in the deck's length unit."""
    unit = 1.0 if d["metric"] else 5280.0
    out = {}
    for link in d["links"]:
        rm = {s[1]: s[3] for s in d["secs"] if s[0] == link}
        n = max(rm)
        for i in rm:
            if n == 1:
                out[(link, i)] = 0.0
            elif i == 1:
                out[(link, i)] = abs(rm[2] - rm[1]) * unit
            elif i == n:
                out[(link, i)] = abs(rm[n] - rm[n - 1]) * unit
            else:
                out[(link, i)] = 0.5 * abs(rm[i + 1] - rm[i - 1]) * unit
    return out


def last_geometry(path):
    blocks, cur = [], None
    for l in open(path).read().splitlines():
        if l.startswith(" ttime="):
            blocks.append({})
        elif l[:2] == "NS" and blocks:
            cur = blocks[-1].setdefault(abs(int(cols(l, 3, 6))), [])
        elif l[:2] == "GR" and blocks and cur is not None:
            cur += xp_points(l)
    return blocks[-1]


def print_tables(path):
    """(time, {(link, section): (stage, discharge, sed load)}) per print table."""
    out, t, rows = [], None, None
    for l in open(path).read().splitlines():
        if "tTIME=" in l:
            t = float(l.split("tTIME=")[1].split()[0])
        elif "LINK PT     STATION" in l:
            rows = {}
            out.append((t, rows))
        elif rows is not None and len(l) > 130 and l[1:9].split() and l[9] != "-":
            parts = l[:9].split()
            if len(parts) == 2 and parts[0].isdigit() and parts[1].isdigit():
                rows[(int(parts[0]), int(parts[1]))] = (cols(l, 23, 9), cols(l, 32, 10),
                                                        cols(l, 72, 10))
    return out


def conc_blocks(path):
    """(time, {(link, section): concentration, classes summed, tubes averaged})."""
    out = []
    lines = open(path).read().splitlines()
    k = 0
    while k < len(lines):
        l = lines[k]
        k += 1
        if l.startswith("this is suspended process !"):
            out.append((float(l.split("!")[1]), {}))
        elif out and len(l) == 32:
            L, I, tubes, _ = (int(x) for x in l.split())
            c = sum(sum(float(x) for x in lines[k + j].split()) for j in range(tubes))
            out[-1][1][(L, I)] = c / tubes
            k += tubes
    return out


def balance(folder):
    d = read_main(folder + "/main.dat")
    solid = 32.04 / d["sgrav"] * (FT ** 3 if d["metric"] else 1.0)  # per ton
    poros, secs_unit = d["poros"], unit_seconds(d)
    reach = reaches(d)
    t = {"in": inflow_tons(d) * solid}
    last = last_geometry(folder + "/geometry.out")
    bed = res = 0.0
    for link, i, nsec, rm in d["secs"]:
        deck, now = d["xs"][nsec], last[nsec]
        top = max(z for z, _ in deck + now) + 1.0
        r = reach[(link, i)] * (1.0 - poros)
        bed += (area_below(deck, top) - area_below(now, top)) * r
        for j, ((z0, _), (z1, _)) in enumerate(zip(deck, now)):
            if z0 != z1:
                span = now[min(j + 1, len(now) - 1)][1] - now[max(j - 1, 0)][1]
                res += (0.05 if j % 5 == 0 else 0.005) * 0.5 * span * r
    t["bed"] = bed  # gain: the open area the bed took
    # A print table and a block of concentrations at every step, paired in order (the tables'
    # times are printed without decimals); the blocks' times give the steps.
    tables = print_tables(folder + "/main.out")
    blocks = conc_blocks(folder + "/conc.out")
    tables = tables[len(tables) + 1 - len(blocks):]  # release 3.8 prints the start as well
    assert len(blocks) == len(tables) + 1, (len(blocks), len(tables))
    outlet = (d["links"][0], 1)
    t["bed_out"] = sum(rows[outlet][2] * (t1 - t0) for (_, rows), (t0, _), (t1, _)
                       in zip(tables, blocks, blocks[1:])) * secs_unit / 86400.0 * solid
    sus = 0.0
    for (_, rows), (t0, b0), (t1, b1) in zip(tables, blocks, blocks[1:]):
        q, dt = rows[outlet][1], (t1 - t0) * secs_unit
        sus += 0.5 * (b0[outlet] + b1[outlet]) * q * dt
        res += 0.5 * abs(b1[outlet] - b0[outlet]) * q * dt
    t["sus_out"] = sus
    stages = tables[-1][1]
    stored = 0.0
    for link, i, nsec, rm in d["secs"]:
        pts = last[nsec]
        stored += blocks[-1][1][(d["links"].index(link) + 1, i)] * area_below(
            pts, stages[(link, i)][0]) * reach[(link, i)]
    t["stored"] = stored
    base = t["in"] + max(0.0, -t["bed"])
    t["residual"] = (t["in"] - t["bed"] - t["bed_out"] - t["sus_out"] - t["stored"]) / base
    t["resolved"] = res / base
    return t


if __name__ == "__main__":
    r = balance(sys.argv[1])
    print("in %.0f  bed gain %.0f  bed-material out %.0f  suspended out %.0f  stored %.0f  "
          "residual %+.2f %%  resolved to %.2f %%" % (r["in"], r["bed"], r["bed_out"],
                                                      r["sus_out"], r["stored"],
                                                      100 * r["residual"], 100 * r["resolved"]))
