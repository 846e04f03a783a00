#!/usr/bin/env python3
"""The share of its inflow's silt that the running river of step_gravel_m (step_decks.py) could
pass by settling alone, with nothing picked up: the bound that step_check.py and
time_step_case_test.cpp hold the runs above.

The river: sections 24 down to 9, fifteen reaches of 300 m, bottom 30 m, 72.7 m3/s; the inflow's
silt (0.016-0.0625 mm, its diameter the geometric mean of the bounds) enters at section 24.
The silt falls at Stokes' velocity w = (s - 1) g d^2 / (18 nu) in water at 15 C (its grain
Reynolds number far below 1, where every fall law comes to Stokes'). Settling alone takes
alpha w c from each square metre of bed, alpha the deposition coefficient (van Rijn's, never
below 1), so along the river Q dc/dx = -alpha w B c. Each choice below lets more through than
the model can: alpha 1, B the channel's bottom width (the least bed the water covers), and the
reaches taken one by one at their downstream concentration, (1 + w B dx / Q)^-n, which passes
more than the exponential exp(-w B L / Q)."""
import math

S, G = 2.65, 9.81
NU_15C = 1.1386e-6  # m2/s
D = math.sqrt(0.016 * 0.0625) / 1000.0  # m
BOTTOM, REACH, REACHES = 30.0, 300.0, 15
Q = round(0.87 * (30.0 * 2.4 + 2.0 * 2.4 * 2.4), 1)  # as step_decks.py gives it


def fall_velocity():
    return (S - 1.0) * G * D * D / (18.0 * NU_15C)


def settling_pass():
    """The most of the inflow's silt settling alone lets through section 9."""
    k = fall_velocity() * BOTTOM * REACH / Q
    return max((1.0 + k) ** -REACHES, math.exp(-k * REACHES))


if __name__ == "__main__":
    w = fall_velocity()
    print("d %.4g mm, w %.4g m/s (grain Reynolds number %.3f), Q %.1f m3/s" %
          (D * 1000.0, w, w * D / NU_15C, Q))
    print("settling alone passes at most %.4f of the inflow's silt (exponential %.4f)" %
          (settling_pass(), math.exp(-w * BOTTOM * REACH * REACHES / Q)))
