#!/usr/bin/env python3
"""Reference M1 backwater curve for the steady-profile test (profile_step_test.cpp).

A rectangular channel, 20 ft wide, Manning n 0.03, bed slope 0.001, carries 400 cfs; its
outlet is held 8.0 ft deep, well above the normal depth (4.6 ft). The gradually-varied-flow
equation is integrated upstream with a fourth-order Runge-Kutta scheme in 0.5 ft steps:

    dy/ds = (Sf - S0) / (1 - (1 - C) Fr^2),   s = distance upstream of the outlet,

with the friction slope Sf = (Q/K)^2 of the model's strip conveyance (the bed strip of a
rectangle, radius = depth: K = 1.486 b y^(1 + 0.666667) / n), Fr^2 = Q^2 / (g b^2 y^3),
g = 32.2 ft/s2, and C = 0.3 the expansion loss the model charges on the change of velocity
head where the flow slows down in its direction (the velocity rises upstream on an M1 curve).
The depths at every 200 ft are written to m1_profile.csv beside this script.
"""

import os

B, N, S0, Q, G = 20.0, 0.03, 0.001, 400.0, 32.2
C = 0.3
Y_OUT, DX, SECTIONS, H = 8.0, 200.0, 21, 0.5


def slope(y):
    k = 1.486 * B * y ** (1.0 + 0.666667) / N
    sf = (Q / k) ** 2
    fr2 = Q * Q / (G * B * B * y ** 3)
    return (sf - S0) / (1.0 - (1.0 - C) * fr2)


def main():
    rows = [(0.0, Y_OUT)]
    y, s = Y_OUT, 0.0
    steps = int(round(DX / H))
    for _ in range(1, SECTIONS):
        for _ in range(steps):
            k1 = slope(y)
            k2 = slope(y + 0.5 * H * k1)
            k3 = slope(y + 0.5 * H * k2)
            k4 = slope(y + H * k3)
            y += H * (k1 + 2 * k2 + 2 * k3 + k4) / 6.0
            s += H
        rows.append((s, y))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "m1_profile.csv")
    with open(out, "w") as f:
        f.write("# distance upstream of the outlet (ft), depth (ft); made by m1_profile.py\n")
        for s, y in rows:
            f.write(f"{s:.1f},{y:.6f}\n")


if __name__ == "__main__":
    main()
