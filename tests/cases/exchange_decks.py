#!/usr/bin/env python3
"""Writes the decks of the bed-exchange cases: suspended sediment whose pick-up and deposition
the bed pays for. A load of silt (0.008-0.016 mm) and fine sand (0.125-0.25 mm) given on the
boundary records (no suspended boundary point) enters a link 20 miles long, 200 ft wide, n
0.03, slope 5e-4, three stream tubes, Yang, a movable bed; the tests switch the suspended
sediment (ISO, IPROC, ICONFRM) on and off by editing the SW and BC cards.

- exchange_reservoir: 2000 cfs into a pool held 30 ft above the outlet's bed; 3000 tons a
  day, half silt and half sand, over a bed of the same sand with 5 % silt; 60 daily steps.
- exchange_silt_pool: the pool of exchange_reservoir given ten times the load, all silt, which
  settles over the whole pool (1.6 ft of bed on average), so that geometry.out resolves the
  pool's balance to 0.3 % of the inflow.
- exchange_silt_fine: the same silt pool on sections a quarter of a mile apart in steps of 15
  minutes (the same Courant number of the suspended advection, whose own error on mile-long
  reaches in hourly sub-steps is some 1.2 % of the inflow).
- exchange_river: 2000 cfs at normal depth (3.7 ft, held at the outlet) over a bed of the sand
  with 2 % silt; 1200 tons a day, 20 % silt; 10 days in daily steps.
- exchange_sand_short: the river on reaches of a tenth of a mile, 3000 tons a day, 20 % silt,
  5 days in 2-hour steps: the pick-up profile below the inflow end is steep and the hourly
  sub-steps carry it some 18 reaches.
- exchange_pool_short: the silt pool on the same grid and steps."""
import os

import flow_decks as fd
import settling_decks as st
import suspended_decks as sd

N, Q, WIDTH = 0.03, 2000.0, 200.0


def case(name, title, S, stage, tons, silt_share, silt_in_bed, days, delt, nsec=21, miles=1.0):
    link = fd.Link(1, 1, 2, fd.beds(nsec, 100.0, S, miles), WIDTH, N, Q, stage - 100.0, miles)
    prints = [float(k) for k in range(1, days + 1)]
    recs = [(t, [Q, tons, stage]) for t in (0.0, 999.0)]
    nodes = [(1, 0, 1, 1, [1]), (2, 2, -3, 2, [-1])]
    main = fd.main_deck(title, [(1, 1)], [link], nodes, 2, recs, prints,
                        tm=(0, days, delt), slopeds=S, epshyd=0.001, epsq=0.1)
    main = st.tall_walls(main, link, 100.0)
    main = st.loads_on_records(
        sd.suspended(main, 1, {}, "%d." % days, ("%g." % delt) if delt >= 1 else "%g" % delt))
    sed = st.sed_deck(silt_in_bed).replace("SC 16.00   32.00", "SC 0.125   0.250").replace(
        "DF  9.00   50.00", "DF  1.00   50.00").replace("NT  1.00", "NT  3.00")
    sed = sed.replace("TR     1       2    0.00    1.00    1.00\nTR    -2       2    0.00    1.00    1.00",
                      "TR    -1       2    0.00%8.2f    1.00" % silt_share)
    st.write(name, main, link, sed, st.sus_deck(nsec, [(0.0, 0.0), (999.0, 0.0)]))


if __name__ == "__main__":
    case("exchange_reservoir", "SILT AND SAND INTO A RESERVOIR", 1e-4, 130.0, 3000.0, 0.50, 0.05, 60, 1)
    case("exchange_silt_pool", "SILT INTO A RESERVOIR", 1e-4, 130.0, 30000.0, 1.00, 0.05, 60, 1)
    case("exchange_silt_fine", "SILT INTO A RESERVOIR", 1e-4, 130.0, 30000.0, 1.00, 0.05, 60,
         0.010417, 81, 0.25)
    S = 5e-4
    yn = fd.normal_depth(Q, WIDTH, N, S)
    case("exchange_river", "A SAND-BED RIVER", S, 100.0 + yn, 1200.0, 0.20, 0.02, 10, 1)
    # The sand river and the silt pool on tenth-mile reaches in 2-hour steps (two hourly
    # sub-steps, Courant number 18 in the river).
    case("exchange_sand_short", "A SAND-BED RIVER ON SHORT REACHES", S, 100.0 + yn, 3000.0, 0.20,
         0.02, 5, 0.083333, 21, 0.1)
    case("exchange_pool_short", "SILT INTO A POOL ON SHORT REACHES", 1e-4, 130.0, 30000.0, 1.00,
         0.05, 5, 0.083333, 21, 0.1)
