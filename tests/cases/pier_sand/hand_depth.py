#!/usr/bin/env python3
"""Hand values of the pier case (pier_sand): the scour hole of one pier in a sand bed.

Bridge record: one pier 2.0 wide (English deck, so the width is taken as it stands), centre
50.0 from the left bank top (station 0), ramp-width coefficient 2.0, method 2 (Larras 1963:
ys = 2.1 b^0.75 with b and ys in metres). Scour divisor on the control card: 2.

The hole is the full depth at the pier faces (stations 49 and 51) and falls linearly to 0
at the ends of the ramps, (2.0 + 0.5) x 2.0 = 5.0 from the pier centre (stations 45, 55).
"""
b = 2.0
divisor = 2.0
ys = 2.1 * (b * 0.3048) ** 0.75 / 0.3048 / divisor
centre, coef = 50.0, 2.0
ramp_start = centre - (coef + 0.5) * b
face = centre - 0.5 * b
print("scour depth at the faces  %.5E" % ys)  # 2.37661
print("depth at station 47       %.5E" % (ys * (47.0 - ramp_start) / (face - ramp_start)))  # 1.18831
print("ramps: %.1f..%.1f and %.1f..%.1f" % (ramp_start, face, 2 * centre - face, 2 * centre - ramp_start))
