#!/usr/bin/env python3
"""Measures the step_ cases (step_decks.py) from what the programs write and holds the run at
the deck's step against the run at the short step, the checks of time_step_case_test.cpp.

Per run, from its decks, geometry.out, the print tables of the main listing and the
concentration file (docs/outputs.md, "The whole sediment balance"):
- the bed each section lost: its open area below a level above all its points, the last block
  of geometry.out against the deck, times the river it stands for (half of each neighbouring
  reach, the whole reach at a link end), times 1 - POROS; its sum from each link's head down;
- what enters: the loads of the boundary records over the run;
- the flux through a section: its concentrations (classes summed) times its discharge at the
  mean of two blocks, times the time between the blocks, and its SED LOAD over each print
  interval; at section 1 of the outlet link it is what leaves the run;
- what the water holds: the last block's concentrations over the water below the last stage;
- the balance of each part of a link (its upper third, the rest; the section between them
  split at its middle) and of the whole run, with what the outputs resolve of it: half the
  last printed place of every bed point that moved or lay under the water (a point printed
  unmoved may have moved that much), over its share of the width, and half the change of a
  section's concentrations between two blocks times the discharge and the time. A link that
  ends at a junction ends its rest at section 2: its section 1 carries the junction's mixed
  concentration (the junction sets every link end at the node to one value each sub-step), so
  the flux there is not the link's own; that section's bed and water go with the upper third
  of the link the junction feeds, which takes in what the entering links pass through their
  section 2;
- warnings 95 and 96 of the main listing.

Usage:
  step_check.py DECK_RUN SHORT_RUN [CASE]   measure two finished run folders and check them
  step_check.py --run BIN_DIR [CASE ...]    run the cases under both programs and check them"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from gravel_settling_hand import settling_pass

HERE = os.path.dirname(os.path.abspath(__file__))
FT = 0.3048
CASES = ["step_silt_ft", "step_silt_m", "step_sand_m", "step_pool_ft", "step_gravel_m",
         "step_fork_m", "step_fork_ft"]
RESERVOIRS = {"step_pool_ft"}
RUNNING = range(9, 25)  # step_gravel_m's running river, above its slack stretch


def num(s):
    s = s.strip()
    return float(s) if s else 0.0


def cols(line, first, width):
    return num(line[first - 1:first - 1 + width])


def points(line):
    v = [num(line[2:8])] + [num(line[k:k + 8]) for k in range(8, len(line.rstrip()), 8)]
    return [(v[i], v[i + 1]) for i in range(0, len(v) - 1, 2)]


def open_area(pts, top):
    a = 0.0
    for (z0, s0), (z1, s1) in zip(pts, pts[1:]):
        a += (s1 - s0) * (top - 0.5 * (min(z0, top) + min(z1, top)))
    return a


class Deck:
    """What the measures need of a main deck."""

    def __init__(self, folder):
        self.links, self.nodes, self.secs, self.xs, self.bd, self.prints = [], [], [], {}, [], []
        cur, node = None, None
        for l in open(os.path.join(folder, "main.dat")).read().splitlines():
            tag = l[:2]
            if tag == "SW":
                self.metric = int(cols(l, 17, 8)) == 1
            elif tag == "TM":
                self.tbeg, self.tend, self.delt = cols(l, 3, 6), cols(l, 9, 8), cols(l, 17, 8)
            elif tag == "CT":
                self.unit = [86400.0, 3600.0, 60.0, 1.0][int(cols(l, 9, 8))]
            elif tag == "CN":
                self.sgrav, self.poros = cols(l, 3, 6) or 2.65, cols(l, 9, 8) or 0.4
            elif tag == "LK":
                self.links.append((abs(int(cols(l, 3, 6))), int(cols(l, 9, 8))))
            elif tag == "ND":
                node = [abs(int(cols(l, 3, 6))), int(cols(l, 9, 8)), int(cols(l, 17, 8)),
                        int(cols(l, 33, 8)), []]
                self.nodes.append(node)
            elif tag == "NL":
                node[4] = [int(cols(l, 9 + 8 * k, 8)) for k in range(int(cols(l, 3, 6)))]
            elif tag == "S1":
                self.secs.append([abs(int(cols(l, 3, 6))), int(cols(l, 9, 8)), int(cols(l, 17, 8))])
            elif tag == "S2":
                self.secs[-1].append(cols(l, 3, 6))
            elif tag == "XS":
                cur = self.xs.setdefault(abs(int(cols(l, 3, 6))), [])
            elif tag == "XP":
                cur += points(l)
            elif tag in ("PT", "  ") and not self.bd:
                self.prints += [num(l[2:8])] + [num(l[k:k + 8]) for k in range(8, len(l), 8)]
            elif tag == "BD":
                self.bd.append((cols(l, 3, 6), [num(l[k:k + 8]) for k in range(16, len(l), 8)]))
        self.length = 1.0 if self.metric else 5280.0
        self.solid = 32.04 / self.sgrav * (FT ** 3 if self.metric else 1.0)  # a ton's volume
        self.river = {}
        for name, count in self.links:
            rm = {s[1]: s[3] for s in self.secs if s[0] == name}
            for i in rm:
                lo, hi = rm.get(i - 1), rm.get(i + 1)
                if lo is None or hi is None:
                    self.river[(name, i)] = abs((hi if lo is None else lo) - rm[i]) * self.length
                else:
                    self.river[(name, i)] = 0.5 * abs(hi - lo) * self.length

    def index(self, name):
        return [n for n, _ in self.links].index(name) + 1

    def count(self, name):
        return dict(self.links)[name]

    def reach(self, name, i):
        """Length of the reach from section i down to i - 1."""
        rm = {s[1]: s[3] for s in self.secs if s[0] == name}
        return abs(rm[i] - rm[i - 1]) * self.length

    def inflows(self):
        """Volume of solids the boundary records bring in over the run, by the link they enter:
        the load series after the discharge series of each node whose NINQS is positive."""
        out = {}
        for name, kind, ninq, ninqs, ll in self.nodes:
            if ninq <= 0 or ninqs <= 0:
                continue
            s, tons = ninq + 1, 0.0
            for (t0, v0), (t1, v1) in zip(self.bd, self.bd[1:]):
                a, b = max(t0, self.tbeg), min(t1, self.tend)
                if b > a:
                    at = lambda t: v0[s - 1] + (v1[s - 1] - v0[s - 1]) * (t - t0) / (t1 - t0)
                    tons += 0.5 * (at(a) + at(b)) * (b - a) * self.unit / 86400.0
            link = [k for k in ll if k > 0][0]
            out[link] = out.get(link, 0.0) + tons * self.solid
        return out


def last_geometry(text):
    blocks, cur = [], None
    for l in text.splitlines():
        if l.startswith(" ttime="):
            blocks.append({})
        elif l[:2] == "NS" and blocks:
            cur = blocks[-1].setdefault(abs(int(cols(l, 3, 6))), [])
        elif l[:2] == "GR" and blocks and cur is not None:
            cur += points(l)
    return blocks[-1]


def print_tables(text):
    """Per print table {(link, section): (stage, discharge, velocity, sed load, deg)}. A table
    longer than a page goes on under a page header of the same step (IT=)."""
    out, rows, step, at = [], None, None, None
    for l in text.splitlines():
        if "tTIME=" in l:
            step = l.split("IT=")[1].split()[0]
        elif "LINK PT     STATION" in l:
            if step != at:
                rows, at = {}, step
                out.append(rows)
        elif rows is not None and len(l) > 130 and l[9] != "-":
            head = l[:9].split()
            if len(head) == 2 and head[0].isdigit() and head[1].isdigit():
                rows[(int(head[0]), int(head[1]))] = (cols(l, 23, 9), cols(l, 32, 10),
                                                      cols(l, 42, 7), cols(l, 72, 10),
                                                      cols(l, 88, 6))
    return out


def conc_blocks(text):
    """Per block {(link index, section): concentration, classes summed, tubes averaged}."""
    out, lines, k = [], text.splitlines(), 0
    while k < len(lines):
        l = lines[k]
        k += 1
        if l.startswith("this is suspended process !"):
            out.append({})
        elif out and len(l) == 32:
            L, I, tubes, classes = (int(x) for x in l.split())
            rows = (classes + 9) // 10  # ten values of 11 columns a line
            total = 0.0
            for line in lines[k:k + tubes * rows]:
                total += sum(num(line[c:c + 11]) for c in range(0, len(line), 11))
            out[-1][(L, I)] = total / tubes
            k += tubes * rows
    return out


def warning(text, no):
    """PARAM of the first warning `no` on a main listing, None where it is not listed."""
    for l in text.splitlines():
        if "WARNING NO. %2d " % no in l:
            return float(l.split("PARAM=")[1])
    return None


class Run:
    """The measures of one finished run."""

    def __init__(self, folder):
        d = self.deck = Deck(folder)
        read = lambda f: open(os.path.join(folder, f), errors="replace").read()
        listing = read("main.out")
        self.w95, self.w96 = warning(listing, 95), warning(listing, 96)
        last = last_geometry(read("geometry.out"))
        tables = print_tables(listing)
        blocks = conc_blocks(read("conc.out"))
        # Blocks: the first pass, the first step where it is no print time, every print time.
        times = sorted(set([d.tbeg, round(d.tbeg + d.delt, 9)] + d.prints))
        assert len(blocks) == len(times), (folder, len(blocks), len(times))
        tables = tables[len(tables) - len(d.prints):]
        assert len(tables) == len(d.prints), (folder, len(tables), len(d.prints))
        table_at = dict(zip(d.prints, tables))
        table_for = lambda t: table_at[min((p for p in d.prints if p >= t - 1e-9), default=d.prints[-1])]
        self.lost, self.res_bed, self.change = {}, {}, {}
        for name, i, record, _ in d.secs:
            deck, now = d.xs[record], last[record]
            top = max(z for z, _ in deck + now) + 1.0
            w = d.river[(name, i)] * (1.0 - d.poros)
            self.change[(name, i)] = open_area(now, top) - open_area(deck, top)
            self.lost[(name, i)] = self.change[(name, i)] * w
            # A point printed unmoved under the water may have moved up to half a unit too.
            wet = max(t[(name, i)][0] for t in tables)
            res = 0.0
            for j, ((z0, _), (z1, _)) in enumerate(zip(deck, now)):
                if z0 != z1 or min(z0, z1) < wet:
                    span = now[min(j + 1, len(now) - 1)][1] - now[max(j - 1, 0)][1]
                    res += (0.05 if j % 5 == 0 else 0.005) * 0.5 * span * w
            self.res_bed[(name, i)] = res
        self.deg = {k: v[4] for k, v in tables[-1].items()}
        # Fluxes through every section over the run, and what they resolve.
        self.flux, self.res_flux, self.sus = {}, {}, {}
        for name, i, _, _ in d.secs:
            key = (d.index(name), i)
            sus = res = 0.0
            for t0, t1, b0, b1 in zip(times, times[1:], blocks, blocks[1:]):
                q, dt = table_for(t1)[(name, i)][1], (t1 - t0) * d.unit
                sus += 0.5 * (b0[key] + b1[key]) * q * dt
                res += 0.5 * abs(b1[key] - b0[key]) * q * dt
            bed = 0.0
            for t0, t1 in zip([d.tbeg] + d.prints, d.prints):
                bed += table_at[t1][(name, i)][3] * (t1 - t0) * d.unit / 86400.0 * d.solid
            self.sus[(name, i)] = sus
            self.flux[(name, i)] = sus + bed
            self.res_flux[(name, i)] = res
        self.stored = {}
        for name, i, record, _ in d.secs:
            stage = tables[-1][(name, i)][0]
            self.stored[(name, i)] = (blocks[-1][(d.index(name), i)] * open_area(last[record], stage)
                                      * d.river[(name, i)])
        self.vmax = {name: max(t[(name, i)][2] for t in tables for n, i, _, _ in d.secs if n == name)
                     for name, _ in d.links}

    def courant(self, name):
        d = self.deck
        shortest = min(d.reach(name, i) for i in range(2, d.count(name) + 1))
        return self.vmax[name] * d.delt * d.unit / shortest

    def outlet(self):
        return self.deck.links[0][0]

    def feeders(self, name):
        """The links that end at the junction a link leaves (none at an inflow node)."""
        up = [n for n in self.deck.nodes if name in n[4]][0]
        return [-k for k in up[4] if k < 0]

    def ends_at_junction(self, name):
        down = [n for n in self.deck.nodes if -name in n[4]][0]
        return any(k > 0 for k in down[4])

    def parts(self):
        """Per link its upper third and the rest: (name, label, {(link, section): share}, top,
        bottom) with top and bottom the sections whose fluxes bound it (None: the link's own
        inflow, or nothing below the outlet's section 1 but what leaves). The rest of a link
        that ends at a junction ends at its section 2, and its section 1 goes with the upper
        third of the link the junction feeds."""
        out = []
        for name, count in self.deck.links:
            j = count - (count - 1) // 3
            up = self.deck.reach(name, j + 1) / 2.0 / self.deck.river[(name, j)] if j < count else 1.0
            low = 2 if self.ends_at_junction(name) else 1
            upper = {(name, i): (up if i == j else 1.0) for i in range(j, count + 1)}
            upper.update({(k, 1): 1.0 for k in self.feeders(name)})
            out.append((name, "upper third", upper, None, j))
            out.append((name, "the rest",
                        {(name, i): (1.0 - up if i == j else 1.0) for i in range(low, j + 1)},
                        j, low))
        return out

    def link_inflow(self, name):
        """What enters a link at its head: its node's load and what the links ending at its
        upstream node pass through their section 2."""
        feeders = self.feeders(name)
        return (self.deck.inflows().get(name, 0.0) + sum(self.flux[(k, 2)] for k in feeders),
                sum(self.res_flux[(k, 2)] for k in feeders))

    def part_balance(self, part):
        name, _, share, top, bottom = part
        if top is None:
            entered, res = self.link_inflow(name)
        else:
            entered, res = self.flux[(name, top)], self.res_flux[(name, top)]
        left = self.flux[(name, bottom)]
        res += self.res_flux[(name, bottom)]
        lost = sum(self.lost[k] * s for k, s in share.items())
        stored = sum(self.stored[k] * s for k, s in share.items())
        res += sum(self.res_bed[k] * s for k, s in share.items())
        base = entered + max(lost, 0.0)
        return {"in": entered, "lost": lost, "stored": stored, "out": left,
                "residual": (entered + lost - stored - left) / base if base > 0 else 0.0,
                "resolved": res / base if base > 0 else 0.0}

    def whole(self):
        entered = sum(self.deck.inflows().values())
        lost = sum(self.lost.values())
        left = self.flux[(self.outlet(), 1)]
        stored = sum(self.stored.values())
        base = entered + max(lost, 0.0)
        res = sum(self.res_bed.values()) + self.res_flux[(self.outlet(), 1)]
        return {"in": entered, "lost": lost, "stored": stored, "out": left,
                "sus_out": self.sus[(self.outlet(), 1)],
                "residual": (entered + lost - stored - left) / base,
                "resolved": res / base}

    def cumulative(self, name):
        """Bed lost from the head of the link down to each section, {section: volume}."""
        out, total = {}, 0.0
        for i in range(self.deck.count(name), 0, -1):
            total += self.lost[(name, i)]
            out[i] = total
        return out


def third(i, count):
    """0 for the lowest third of a link, 2 for the upper."""
    return min(2, 3 * (i - 1) // (count - 1)) if count > 1 else 0


def check(deck_run, short_run, case):
    """The checks of one pair of runs: a list of (label, passed, figures)."""
    d, s = deck_run, short_run
    out = []
    for name, count in s.deck.links:
        c = s.courant(name)
        out.append(("link %d Courant number of the short step below 1" % name, c < 1.0,
                    "%.2f (deck step %.1f)" % (c, d.courant(name))))
        # Where the bed moved most.
        big = lambda r: max(range(1, count + 1), key=lambda i: abs(r.change[(name, i)]))
        bd, bs = big(d), big(s)
        # Judged where it stands out of what the outputs resolve of the section's area.
        area_res = s.res_bed[(name, bs)] / (s.deck.river[(name, bs)] * (1.0 - s.deck.poros))
        out.append(("link %d largest bed change in the same third" % name,
                    third(bd, count) == third(bs, count) or abs(s.change[(name, bs)]) <= 3 * area_res,
                    "deck section %d (%.3g), short section %d (%.3g)"
                    % (bd, d.change[(name, bd)], bs, s.change[(name, bs)])))
        # The bed lost from the head down: within 15 % of the short step's total (or of a
        # quarter of the most it reached) beyond what both runs' printed beds resolve from the
        # head down to the section. Where the deck run lists warning 96 its layer held the
        # pick-up, which a longer step takes less of: the warning names that difference.
        cd, cs = d.cumulative(name), s.cumulative(name)
        scale = max(abs(cs[1]), 0.25 * max(abs(v) for v in cs.values()), 1e-9)
        allow = {i: 0.15 * scale + sum(r.res_bed[(name, k)] for r in (d, s) for k in cs if k >= i)
                 for i in cs}
        worst = max(cs, key=lambda i: abs(cd[i] - cs[i]) / allow[i])
        out.append(("link %d bed lost from the head down within 15 %%%s"
                    % (name, "" if d.w96 is None else " or warning 96 listed"),
                    abs(cd[worst] - cs[worst]) <= allow[worst] or d.w96 is not None,
                    "worst at section %d: %.4g against %.4g (%.1f %% of %.4g; allowed %.4g)%s"
                    % (worst, cd[worst], cs[worst], 100 * abs(cd[worst] - cs[worst]) / scale,
                       scale, allow[worst], "" if d.w96 is None else "; warning 96 listed")))
    wd, ws = d.whole(), s.whole()
    floor = max(ws["sus_out"], 0.01 * (ws["in"] + max(ws["lost"], 0.0)))
    out.append(("suspended out within 10 %", abs(wd["sus_out"] - ws["sus_out"]) <= 0.10 * floor,
                "%.4g against %.4g (%+.1f %%)" % (wd["sus_out"], ws["sus_out"],
                                                 100 * (wd["sus_out"] - ws["sus_out"]) / floor)))
    if case == "step_gravel_m":
        # Its upper two thirds run over gravel the flow does not move, the bed 15 % silt. Each
        # class is picked up by its own threshold, at a rate in its share of the active layer,
        # so the running river passes more of the inflow's silt than settling alone could
        # (gravel_settling_hand.py), and where the flow runs fastest the water takes up more
        # than it drops: the silt flux rises from one section to the next.
        bound = settling_pass()
        for label, r in (("deck", d), ("short", s)):
            share = r.sus[(1, RUNNING[0])] / sum(r.deck.inflows().values())
            out.append(("%s step: the running river passes more silt than settling alone"
                        % label, share > bound,
                        "%.1f %% of the inflow through section %d, settling alone %.1f %%"
                        % (100 * share, RUNNING[0], 100 * bound)))
            gain = lambda i: (r.sus[(1, i)] - r.sus[(1, i + 1)]
                              - r.res_flux[(1, i)] - r.res_flux[(1, i + 1)])
            i = max(RUNNING[:-1], key=gain)
            out.append(("%s step: the running river's silt flux rises downstream" % label,
                        gain(i) > 0,
                        "%.4g through section %d against %.4g through %d (resolved to %.3g)"
                        % (r.sus[(1, i)], i, r.sus[(1, i + 1)], i + 1,
                           r.res_flux[(1, i)] + r.res_flux[(1, i + 1)])))
    if case in RESERVOIRS:
        allow = 0.3 * (FT if s.deck.metric else 1.0)
        worst = max(s.deg, key=lambda k: abs(d.deg[k] - s.deg[k]) - 0.2 * abs(s.deg[k]))
        out.append(("reservoir deposit within 0.3 ft + 20 % at every section",
                    abs(d.deg[worst] - s.deg[worst]) <= allow + 0.2 * abs(s.deg[worst]),
                    "worst at section %d: %.2f against %.2f" % (worst[1], -d.deg[worst],
                                                              -s.deg[worst])))
    for label, r in (("deck", d), ("short", s)):
        for part in r.parts():
            b = r.part_balance(part)
            out.append(("%s step: link %d %s balances within 15 %%" % (label, part[0], part[1]),
                        abs(b["residual"]) <= 0.15 + b["resolved"],
                        "in %.4g lost %.4g stored %.4g out %.4g: %+.1f %% (resolved to %.1f %%)"
                        % (b["in"], b["lost"], b["stored"], b["out"], 100 * b["residual"],
                           100 * b["resolved"])))
        w = r.whole()
        out.append(("%s step: the whole balances within 1 %%" % label,
                    abs(w["residual"]) <= 0.01 + w["resolved"],
                    "in %.4g lost %.4g stored %.4g out %.4g: %+.2f %% (resolved to %.2f %%)"
                    % (w["in"], w["lost"], w["stored"], w["out"], 100 * w["residual"],
                       100 * w["resolved"])))
        # Listed, warning 95 agrees with the balance within 2 points and what it resolves.
        mine = 100 * w["residual"]
        if r.w95 is None:
            ok, said = abs(w["residual"]) <= 0.01 + w["resolved"], "silent"
        else:
            ok, said = abs(r.w95 - mine) <= 2.0 + 100 * w["resolved"], "%+.2f %%" % r.w95
        out.append(("%s step: warning 95 agrees with the balance" % label, ok,
                    "warning 95 %s, the balance %+.2f %%" % (said, mine)))
    return out


def run_case(bin_dir, case, release, suffix):
    src = os.path.join(HERE, case + suffix)
    work = tempfile.mkdtemp(prefix="step-")
    shutil.copytree(src, work, dirs_exist_ok=True)
    start = time.time()
    with open(os.path.join(work, "console.txt"), "w") as console:
        rc = subprocess.call([os.path.join(bin_dir, "Corvalav%d" % release)], cwd=work,
                             stdout=console, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    return work, rc, time.time() - start


def report(case, release, results, seconds=None):
    failed = [r for r in results if not r[1]]
    head = "%s release %s: %d of %d checks fail" % (case, release, len(failed), len(results))
    if seconds is not None:
        head += " (runs %.1f s)" % seconds
    print(head)
    for label, ok, figures in results:
        print("  %-4s %s: %s" % ("ok" if ok else "FAIL", label, figures))
    return not failed


def main(argv):
    if len(argv) >= 2 and argv[0] == "--run":
        bin_dir, cases, good = os.path.abspath(argv[1]), argv[2:] or CASES, True
        for case in cases:
            for release in (38, 36):
                runs, seconds = [], 0.0
                for suffix in ("_deck", "_short"):
                    work, rc, t = run_case(bin_dir, case, release, suffix)
                    seconds += t
                    runs.append(work)
                    if rc != 0:
                        print("%s%s release %d stopped: %s" % (case, suffix, release,
                                                            open(work + "/console.txt").read()[-300:]))
                good &= report(case, release, check(Run(runs[0]), Run(runs[1]), case), seconds)
                for w in runs:
                    shutil.rmtree(w)
        return 0 if good else 1
    if len(argv) in (2, 3):
        case = argv[2] if len(argv) == 3 else os.path.basename(argv[0].rstrip("/")).split(".")[0]
        return 0 if report(case, "-", check(Run(argv[0]), Run(argv[1]), case)) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
