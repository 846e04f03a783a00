#!/usr/bin/env python3
"""Writes the decks of the unsteady case folders whose times run in seconds: a side inflow
ramped during a mode-1 run, and a mode-0 run whose ramp is fixed by its cards. Built on the
flow-mode decks (prismatic channels, a flat bed and two steep walls); the time fields are
written with their decimal point, so that times of thousands of seconds fit them."""
import flow_decks as fd

def t6(t):
    # A time in a six-column field, its decimal point written.
    return "%6s" % ("%g." % t if float(t).is_integer() else "%g" % t)

def records(times, series, temp=20.0):
    return "".join("BD%s%8.1f" % (t6(t), temp) + "".join("%8.3f" % v for v in vals) + "\n"
                   for t, vals in zip(times, series))

def lateral_records(times, flows):
    return "".join("LR%s%8.2f    0.00\n" % (t6(t), q) for t, q in zip(times, flows))

def unsteady_deck(title, points, link, iunst, times, series, prints, tm, ramp, **kw):
    # The time-step change lies beyond the run, with the run's own step.
    s = fd.main_deck(title, points, [link], [(1, 0, 1, 1, [1]), (2, 2, -2, 2, [-1])], iunst,
                     [], prints, **kw)
    s = s.replace("DT 9999.      1.", "DT999999.%8s" % t6(tm[2]).strip())
    # TM card with its times written with decimal points (seconds run into thousands).
    old_tm = [l for l in s.splitlines() if l.startswith("TM")][0]
    s = s.replace(old_tm, "TM%s%8s%8s      0.      0.      0.      0.      0." %
                  (t6(tm[0]), t6(tm[1]).strip().rjust(8), t6(tm[2]).strip().rjust(8)))
    # Ramp cards: MITDYT, NDTSTP, NDTSTG, and DYNTOL, DYTOL0, DT0.
    mitdyt, ndtstp, ndtstg, dt0 = ramp
    old_it = [l for l in s.splitlines() if l.startswith("IT")][0]
    s = s.replace(old_it, old_it[:32] + "%8d%8d%8d" % (mitdyt, ndtstp, ndtstg) + old_it[56:])
    s = s.replace("   5.000   0.000   0.050   0.250", "   5.000   0.000   0.050%8.3f" % dt0)
    return s + records(times, series)

def lateral_ramp():
    # Metric, seconds, mode 1 with 120-s steps: 30 m3/s down a channel 30 m wide (slope
    # 0.001, sections 250 m apart); a side inflow between sections 20 and 21 rises from 10 to
    # 40 m3/s between 600 s and 4200 s and stays there; the outlet on the normal-flow relation.
    S = 0.001
    b = [100.0 + S * 250.0 * k for k in range(31)]
    link = fd.Link(1, 1, 2, b, 30.0, 0.03, 40.0, 1.5, 250.0)
    y0 = 100.0 + fd.normal_depth(40.0, 30.0, 0.03, S, 1.0)
    times = [0.0, 600.0, 4200.0, 99999.0]
    main = unsteady_deck("A SIDE INFLOW RAMPED IN SECONDS", [(1, 31), (1, 21), (1, 1)], link, 1,
                         times, [[30.0, y0]] * 4, [120.0 * k for k in range(121)],
                         (0, 14400, 120), (5, 2, 5, 0.25), iunit=1, indti=3, idsbc=1,
                         slopeds=S, ilatin=1, epshyd=0.003, epsq=0.03, epsws=0.003)
    lat = fd.lateral_deck([(1, 20)], [])
    lat += lateral_records(times, [10.0, 10.0, 40.0, 40.0])
    fd.folder("lateral_ramp", main, 3, lat)

def lateral_short_step():
    # The side inflow of lateral_ramp on a channel 40 m wide with sections 200 m apart, its
    # 120-s steps changed at 3000 s to 1-s steps, printed every 120 s until 3000 s and every
    # 60 s after: at 1 s a reach's storage change is of the order of what its stages resolve.
    S = 0.001
    b = [100.0 + S * 200.0 * k for k in range(31)]
    link = fd.Link(1, 1, 2, b, 40.0, 0.03, 40.0, 1.5, 200.0)
    y0 = 100.0 + fd.normal_depth(40.0, 40.0, 0.03, S, 1.0)
    times = [0.0, 600.0, 4200.0, 99999.0]
    prints = [120.0 * k for k in range(26)] + [3000.0 + 60.0 * k for k in range(1, 51)]
    main = unsteady_deck("SHORT STEPS ON A SIDE INFLOW", [(1, 31), (1, 21), (1, 1)], link, 1,
                         times, [[30.0, y0]] * 4, prints, (0, 6000, 120), (5, 2, 5, 0.25),
                         iunit=1, indti=3, idsbc=1, slopeds=S, ilatin=1, epshyd=0.003,
                         epsq=0.03, epsws=0.003)
    main = main.replace("DT999999.    120.", "DT 3000.      1.")
    lat = fd.lateral_deck([(1, 20)], [])
    lat += lateral_records(times, [10.0, 10.0, 40.0, 40.0])
    fd.folder("lateral_short_step", main, 3, lat)

def relax_ramp():
    # Mode 0, times in seconds, 60-s steps: a flood (1000 cfs rising to 3000 by 1200 s)
    # down a channel 100 ft wide (slope 0.001, sections 528 ft apart) to a normal-flow
    # outlet. The ramp takes one solution per stage (MITDYT 1, DYNTOL 0) with DT0 20 s:
    # stages 1 and 2 counted, then stages 1 to 5 of the second phase.
    S = 0.001
    link = fd.Link(1, 1, 2, fd.beds(11, 100.0, S, 0.1), 100.0, 0.03, 1000.0, 3.0, 0.1)
    y0 = 100.0 + fd.normal_depth(1000.0, 100.0, 0.03, S)
    times = [0.0, 120.0, 1200.0, 99999.0]
    main = unsteady_deck("MODE 0 RELAXES EACH PASS", [(1, 11), (1, 1)], link, 0, times,
                         [[1000.0, y0], [1000.0, y0], [3000.0, y0], [3000.0, y0]],
                         [60.0 * k for k in range(31)], (0, 1800, 60), (1, 2, 5, 20.0),
                         indti=3, idsbc=1, slopeds=S, epshyd=0.001, epsq=0.1)
    fd.folder("relax_ramp", main, 2)

if __name__ == "__main__":
    lateral_ramp()
    lateral_short_step()
    relax_ramp()
