#!/usr/bin/env python3
"""M1 backwater curve of the steady-network test channel, integrated independently.

Channel: flat bed 100 ft wide between two walls that spread 0.5 ft over 30 ft of height;
Manning n 0.03 with the conveyance of each wetted segment on its own (bed strip, two wall
triangles); bed slope 0.001; discharge 1000 cfs; outlet depth 6.0 ft; gravity 32.174 ft/s2.
The energy equation dH/dx = Sf (x upstream from the outlet) gives
dy/dx = (Sf - S0) / (1 - Fr^2), integrated by RK4 in steps of 1 ft.
Writes the depth every 0.05 mile up to 2 miles: m1_reference.txt (miles, depth in ft).
"""
import math

Q, N, B, S0, Y0, G = 1000.0, 0.03, 100.0, 0.001, 6.0, 32.174


def geometry(y):
    e = 0.5 * y / 30.0  # horizontal spread of one wall at depth y
    aw = 0.5 * e * y
    rw = aw / math.hypot(e, y)
    area = B * y + 2.0 * aw
    top = B + 2.0 * e
    k = 1.486 / N * (B * y * y ** (2.0 / 3.0) + 2.0 * aw * rw ** (2.0 / 3.0))
    return area, top, k


def slope(y):
    a, t, k = geometry(y)
    sf = (Q / k) ** 2
    fr2 = Q * Q * t / (G * a ** 3)
    return (sf - S0) / (1.0 - fr2)


def main():
    step = 1.0
    y = Y0
    x = 0.0
    rows = [(0.0, y)]
    for k in range(1, 41):
        target = k * 0.05 * 5280.0
        while x < target - 1e-9:
            h = min(step, target - x)
            k1 = slope(y)
            k2 = slope(y + 0.5 * h * k1)
            k3 = slope(y + 0.5 * h * k2)
            k4 = slope(y + h * k3)
            y += h / 6.0 * (k1 + 2 * k2 + 2 * k3 + k4)
            x += h
        rows.append((k * 0.05, y))
    with open("m1_reference.txt", "w") as f:
        f.write("# miles upstream of the outlet, depth (ft)\n")
        for miles, depth in rows:
            f.write(f"{miles:.2f} {depth:.6f}\n")


if __name__ == "__main__":
    main()
