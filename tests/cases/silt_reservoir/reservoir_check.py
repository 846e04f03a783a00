# The silt_reservoir case against Brune's curve, sharing nothing with the program.
#
# Capacity-inflow ratio C/I: the reservoir's volume (10 miles of a flat bed 2000 ft wide under
# 60 ft of water, the walls' slivers included) over a year's inflow of 2000 cfs.
#
# Brune's median curve for normally ponded reservoirs (G. M. Brune, "Trap efficiency of
# reservoirs", Transactions, American Geophysical Union 34(3), 1953, 407-418, figure 4), as
# fitted by F. E. Dendy ("Sediment trap efficiency of small reservoirs", Transactions of the
# ASAE 17(5), 1974, 898-901): TE = 100 x 0.97 ^ (0.19 ^ log10(C/I)) percent. Values of the
# median curve from that fit:
#   C/I   0.001  0.003  0.01  0.03  0.1   0.3   1.0
#   TE %  1.2    13.4   43.0  68.2  85.2  93.0  97.0
# Brune's envelope curves lie some 10 to 15 points either side of the median at C/I near 0.1.
#
# Closed form of the case: plug flow through the reservoir, each hourly sub-step keeping
# 1 / (1 + T rB) of the silt, rB = CD FV / R (van Rijn's deposition coefficient
# CD = 3.25 + 0.55 ln(FV / (0.4 u*)), Rubey's fall velocity): the silt that leaves is
# (1 + T rB) ^ -(t_d / T) of what enters, t_d the time the water takes through the reservoir.
import math

L, b, y, Q, n = 52800.0, 2000.0, 60.0, 2000.0, 0.03
year = 365.25 * 86400.0
e = 0.5 * y / 100.0                       # walls rising 100 ft over 0.5 ft
A = b * y + e * y
P = b + 2 * math.hypot(e, y)
ratio = L * A / (Q * year)
brune = 0.97 ** (0.19 ** math.log10(ratio))

R = A / P
K = 1.486 / n * A * R ** (2 / 3)
Sf = (Q / K) ** 2
dd = math.sqrt(0.008 * 0.016) * 0.0032808396
Tc = (60.0 - 32) / 1.8
nu = 1.41e-5 * math.exp(0.02666 * (10 - Tc))
fv = (math.sqrt(35.387 * dd ** 3 + 36 * nu ** 2) - 6 * nu) / dd
ustar = math.sqrt(Sf * 9.81 * 0.3048 * R)
CD = 3.25 + 0.55 * math.log(0.3048 * fv / (0.4 * ustar))
rB = CD * fv / R
t_d = L * A / Q
T = 3600.0
te = 1.0 - (1.0 + T * rB) ** (-t_d / T)
print(f"C/I = {ratio:.4f}  Brune median TE = {brune:.3f}  closed-form TE = {te:.6f} "
      f"(CD {CD:.3f}, rB {rB:.3g} /s, t_d {t_d / 86400:.1f} days)")
