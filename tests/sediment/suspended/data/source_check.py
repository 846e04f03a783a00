# Independent check values of the van Rijn pick-up and deposition coefficients and the
# bed-exchange coefficients of one stream tube, worked out in double precision from the
# published relations (one size class, so d50 = d90 = the class diameter).
import math

d_ft = 0.001            # class diameter, ft
R_ft, V_fts, S = 3.0, 3.0, 2e-4
A_ft2 = 300.0           # tube area: width A / R = 100 ft
sgrav, tempf = 2.65, 68.0

Tc = (tempf - 32.0) / 1.8
nu_ft = 1.41e-5 * math.exp(0.02666 * (10.0 - Tc))
fv = (math.sqrt(35.387 * d_ft**3 + 36 * nu_ft**2) - 6 * nu_ft) / d_ft

R, V = 0.3048 * R_ft, 0.3048 * V_fts
delta = (sgrav - 1.0) * 9.81
ustar = math.sqrt(S * 9.81 * R)
d50 = d90 = 0.3048 * d_ft
a = 3 * d50
nu = 0.092903 * nu_ft
Dstar = d50 * (delta / nu**2) ** (1.0 / 3.0)
if Dstar <= 4: th = 0.24 / Dstar
elif Dstar <= 10: th = 0.14 / Dstar**0.64
elif Dstar <= 20: th = 0.04 / Dstar**0.1
elif Dstar <= 150: th = 0.013 * Dstar**0.29
else: th = 0.055
ucr2 = delta * th * d50
C = 18 * math.log10(4 * R / d90)
usg = math.sqrt(9.81) * V / C
T = (usg**2 - ucr2) / ucr2
CE = 0.015 * (0.3048 * d_ft) * abs(T) ** 1.5 / (a * Dstar**0.3)
CD = 3.25 + 0.55 * math.log(0.3048 * fv / (0.4 * ustar))
W = A_ft2 / R_ft
print(f"FV={fv:.7g} Dstar={Dstar:.7g} T={T:.7g} CE={CE:.7g} CD={CD:.7g}")
print(f"ACOF={CE * W * fv:.7g} BCOF={CD * W * fv:.7g}  (per second)")
