#!/usr/bin/env python3
"""Hand values of the rock case (rock_floor): hydraulic erosion of a rock line.

Rock card: strength 100 MPa, joint numbers 10 / 1, ground structure 10000, hydraulic
coefficient 1.0E-5, abrasion coefficients 0 (so the two abrasion terms are 0), one stream
tube, two sediment sub-steps a day (43200 s each), English deck.

1. The erodibility index is so large that the critical shear stress stays above the applied
   one for every bed the run can have; the excess is then fixed at 0.01.
2. The erosion of a point in one call is E1 = C x V x 0.3048 x 0.01 x dt metres, V the tube
   velocity (ft/s) = the section velocity with one tube.
"""
import math

g_w = 9810.0      # N/m3
sgrav = 2.65
ucs, jr, ja, js = 100.0, 10.0, 1.0, 10000.0
coef = 1.0e-5
dt = 86400.0 / 2

# Check of step 1 with the least favourable bed: d50 and d84 at the smallest class bound
# (0.0625 mm), the deepest and steepest flow of the run (R = 5.6 ft, S = 0.001).
d50_m = 0.0625e-3
d84_ft = 0.0625e-3 / 0.3048
R_ft, S = 5.6, 0.001
Ms = sgrav / 2.7 * ucs
K = Ms * 1000.0 * (100.0 * d50_m) ** 3 * (jr / ja) * js
Pc = K ** 0.75
tau_c = (Pc * math.sqrt(1000.0) / 7.66 * (0.1 * d84_ft / R_ft) ** (1.0 / 6.0)) ** (2.0 / 3.0)
tau = g_w * R_ft * 0.3048 * S
print("critical shear %.1f Pa > applied %.1f Pa" % (tau_c, tau))
assert tau_c > tau

per_velocity = coef * 0.3048 * 0.01 * dt  # metres of rock per call for 1 ft/s
print("E1 per call = %.6E m per ft/s of tube velocity" % per_velocity)  # 1.316736E-03
for v in (4.97, 4.98, 5.00):
    print("  V = %.2f ft/s: E1 = %.4E m" % (v, v * per_velocity))
