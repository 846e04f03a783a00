#!/usr/bin/env python3
"""Van Rijn's (1984) depth-mean suspended concentration worked by hand for the first case with
the suspended switch on, at its outlet at hour 24 as the print table gives it (1100 cfs,
velocity 4.12 ft/s, hydraulic radius 4.21 ft, friction slope 0.001, d50 0.427 mm), the bed
mixture of the sediment deck (15 % finer than 0.25 mm, 55 % than 0.5, 90 % than 1, all than 2)
and water at 60 F. The reference level is 0.01 h (above 3 d50); the concentration is by volume.
Shares nothing with the program: every relation is written out from the paper."""
import math

g, s, kappa = 9.81, 2.65, 0.4
ft = 0.3048
h, V, S = 4.21 * ft, 4.12 * ft, 0.001
d50 = 0.427e-3
# Sizes a share of the mixture is finer than, geometric between the class bounds.
bounds, finer = [0.125, 0.25, 0.5, 1.0, 2.0], [0.0, 0.15, 0.55, 0.90, 1.0]


def size(p):
    for k in range(1, len(bounds)):
        if p <= finer[k]:
            f = (p - finer[k - 1]) / (finer[k] - finer[k - 1])
            return 1e-3 * bounds[k - 1] * (bounds[k] / bounds[k - 1]) ** f
    return 1e-3 * bounds[-1]


d16, d84, d90 = size(0.16), size(0.84), size(0.90)
T_c = (60.0 - 32.0) / 1.8
nu = 1.79e-6 / (1.0 + 0.0337 * T_c + 0.000221 * T_c ** 2)  # Poiseuille's fit, m2/s
delta = s - 1.0
Dstar = d50 * (delta * g / nu ** 2) ** (1.0 / 3.0)
if Dstar <= 4:
    theta = 0.24 / Dstar
elif Dstar <= 10:
    theta = 0.14 * Dstar ** -0.64
elif Dstar <= 20:
    theta = 0.04 * Dstar ** -0.10
elif Dstar <= 150:
    theta = 0.013 * Dstar ** 0.29
else:
    theta = 0.055
ucr2 = theta * delta * g * d50
C_grain = 18.0 * math.log10(12.0 * h / (3.0 * d90))
u_grain = math.sqrt(g) * V / C_grain
T = (u_grain ** 2 - ucr2) / ucr2
a = max(3.0 * d50, 0.01 * h)
ca = 0.015 * d50 / a * T ** 1.5 / Dstar ** 0.3
sigma = 0.5 * (d84 / d50 + d50 / d16)
Ds = d50 * (1.0 + 0.011 * (sigma - 1.0) * (T - 25.0))
ws = 10.0 * nu / Ds * (math.sqrt(1.0 + 0.01 * delta * g * Ds ** 3 / nu ** 2) - 1.0)
ustar = math.sqrt(g * h * S)
beta = min(1.0 + 2.0 * (ws / ustar) ** 2, 2.0)
phi = 2.5 * (ws / ustar) ** 0.8 * (ca / 0.65) ** 0.4
Z = ws / (beta * kappa * ustar) + phi
r = a / h
F = (r ** Z - r ** 1.2) / ((1.0 - r) ** Z * (1.2 - Z))
print("D* %.2f  T %.2f  a %.4f m  ca %.4e  ws %.4f m/s  u* %.4f m/s  Z %.3f  F %.4f" % (
    Dstar, T, a, ca, ws, ustar, Z, F))
print("depth-mean concentration %.3e" % (F * ca))
