#!/usr/bin/env python3
"""Bedrock erosion of one point worked out by hand, in double precision, for
scour_bedrock_test.cpp. Shares no code with the program.

Erodibility index and critical stream power of the rock, hydraulic erosion E1 against it,
and two saltation-abrasion terms (E2 from the supply rate, E3 from the load concentration),
all in metres and seconds; each term capped by the active layer, the rock lowered by E1+E3
(abrasion switch 0) or E1+E2, back in feet. Run it to print the table of the test."""
import math

FT = 0.3048  # m per ft: the relations are SI for English and metric decks alike


def fall_velocity(d50_ft, temp_f, visc_before):
    tc = (temp_f - 32.0) / 1.8
    if tc < 10:
        nu = 1.93e-5 * math.exp(-0.03 * tc)
    elif 10 < tc <= 25:
        nu = 1.41e-5 * math.exp(0.02666 * (10 - tc))
    elif 25 < tc <= 40:
        nu = 9.6e-6 * math.exp(0.0207 * (25 - tc))
    else:
        nu = visc_before
    d = d50_ft
    return (math.sqrt(35.387 * d**3 + 36 * nu**2) - 6 * nu) / d, nu


def erosion(c):
    dt = c["spu"] * c["dtsed"] * c["upd"]
    cap = c["altsec"] * c["ddmax"] * FT
    cr = c["sgrav"] / 2.7
    ucs = c["par"][2]
    ms = cr * 0.78 * ucs**1.05 if ucs <= 10 else cr * ucs
    kb = 1000 * (100 * c["d50p"] * FT) ** 3
    k = ms * kb * (c["par"][3] / c["par"][4]) * c["par"][5]
    pc = 0.48 * k**0.44 if k <= 0.1 else k**0.75
    tau = 9810 * c["R"] * FT * c["S"]
    tauc = (pc * math.sqrt(1000) / 7.66 * (0.1 * c["d84"] / c["R"]) ** (1 / 6)) ** (2 / 3)
    if tauc > tau:
        tau = 1.01 * tauc
    x = tau / tauc - 1
    e1 = min(c["par"][6] * c["V"] * FT * x * dt, cap)

    ustar = math.sqrt(32.2 * c["R"] * c["S"]) * FT
    ws, _ = fall_velocity(c["d50"], c["tempf"], c["visc"])
    ws *= FT
    if ustar > ws:
        ustar = 0.99 * ws
    r = ustar / ws
    wi = 0.8 * ustar * x**0.18 * math.sqrt(1 - r * r)
    ls = 8 * c["d50p"] * FT * x**0.88 / math.sqrt(1 - r * r)
    conc = c["qbt"] / c["q1"] / c["sgrav"]
    qs = c["qbt_up"] * 907.18474 / 86400 / c["W"] / c["nstube"] / FT
    exposed = max(0.0, 1 - c["qbt_up"] / c["qbt"])
    p = c["par"]
    strength = p[10] * p[8] ** 2
    e2 = min(p[7] * wi**2 * qs * exposed * dt / (strength * ls), cap)
    e3 = min(p[1] * p[9] * p[7] * wi**3 * conc * dt / strength, cap)
    a = min((e1 + e2) / FT, c["altsec"] * c["ddmax"])
    b = min((e1 + e3) / FT, c["altsec"] * c["ddmax"])
    return x, e1, e2, e3, (b if c["abrsw"] == 0 else a)


BASE = dict(spu=86400.0, dtsed=0.1, upd=1.0, altsec=2.0, ddmax=0.05, sgrav=2.65,
            d50p=0.01, d84=0.03, d50=0.02, R=3.0, S=0.002, V=4.0, W=20.0, nstube=2,
            tempf=68.0, visc=1.0e-5, qbt=500.0, qbt_up=300.0, q1=200.0, abrsw=0,
            # par[1..10] = ROCKPAR1..ROCKPAR10
            par=[None, 10.0, 5.0, 1.5, 2.0, 0.8, 2.0e-7, 300.0, 7.0, 5.0, 1.0e6])


def case(**kw):
    c = dict(BASE)
    c["par"] = list(BASE["par"])
    for key, v in kw.items():
        if key.startswith("p"):
            c["par"][int(key[1:])] = v
        else:
            c[key] = v
    return c


CASES = [
    ("base", case()),
    ("abrasion by supply", case(abrsw=1)),
    ("strong rock: stress below critical", case(p2=60.0, S=0.0004)),
    ("uniaxial strength exactly 10", case(p2=10.0)),
    ("weak rock, index at most 0.1", case(p2=0.5, d50p=0.002, p5=0.1)),
    ("supply above the load", case(abrsw=1, qbt_up=700.0)),
    ("fast flow: shear velocity cut to the fall velocity", case(S=0.02, d50=0.001)),
    ("hydraulic erosion capped", case(p6=1.0e-3)),
    ("cold water", case(tempf=40.0)),
]

if __name__ == "__main__":
    for name, c in CASES:
        x, e1, e2, e3, low = erosion(c)
        print(f"// {name}: X={x:.9g}")
        print(f"    {{{e1:.9g}, {e2:.9g}, {e3:.9g}, {low:.9g}}},")
