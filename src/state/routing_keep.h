// Values the sediment step keeps between calls: the fall velocities it last took, which the
// capacity of every tube and section reads again at the same temperature and class sizes, the
// per-class terms of the formulas and the rating-curve cap that depend on the section only, the
// logarithms of the bed-exchange deposition, which the routing takes twice at the same tube
// shear velocity.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct RoutingKeep {
  // Rubey's fall velocities as FALLVEL last gave them: the viscosity of the temperature
  // `rubey_tempf` (when it has a fit), and FV(1..rubey_classes) for the viscosity
  // `rubey_viscosity` and the sizes DD(.) they were taken at. No classes: none taken yet.
  float rubey_tempf;
  float rubey_fit_viscosity;
  bool rubey_fit;  // the temperature has a viscosity fit (up to 40 C)
  bool rubey_fit_taken;
  int32_t rubey_classes;
  float rubey_viscosity;
  float rubey_size[JNFRAC];
  float rubey_fv[JNFRAC];

  // The fall velocities of the formulas' table, FV(1..table_fv_classes) at the formula
  // temperature `table_fv_celsius` and the sizes DX(.) they were taken at; table_fv_gen counts
  // the sets taken.
  int32_t table_fv_classes;
  float table_fv_celsius;
  float table_fv_size[JNFRAC];
  float table_fv[JNFRAC];
  int32_t table_fv_gen;

  // Parker's hiding factors (d / D50)^-0.905 of every class of working section J, taken at the
  // median size parker_d50[J-1] with the class sizes of set parker_taken[J-1]; the sizes
  // DX(1..parker_classes) of set parker_gen (counted from 1).
  int32_t parker_gen;
  int32_t parker_classes;
  float parker_dx[JNFRAC];
  int32_t parker_taken[JIMAX];
  float parker_d50[JIMAX];
  float parker_h[JIMAX][JNFRAC];

  // The power |Q1|^BC (Q1 in the deck's unit) of the rating-curve cap of working section J,
  // the same for every tube of the section: taken at the base rating_base[J-1] and exponent
  // rating_bc[J-1] (compared bit for bit) when rating_taken[J-1] is set.
  bool rating_taken[JIMAX];
  float rating_base[JIMAX];
  float rating_bc[JIMAX];
  float rating_pow[JIMAX];

  // Yang's log10(w d / nu) of every class, taken with the table velocities of set `yang_gen`
  // (none: 0) and the viscosity `yang_nu` (ft2/s in mm).
  int32_t yang_gen;
  float yang_nu;
  float yang_l1[JNFRAC];

  // SOMAIN's fall velocities FV(1..deposition_classes) of generation `deposition_gen` (counted
  // from 1, each new set of velocities the next), and for working section J and tube t the
  // logarithms ln(0.3048 FV(k) / (0.4 u*)) of every class, taken at shear velocity
  // deposition_ustar[J-1][t-1] (m/s) with the velocities of generation
  // deposition_taken[J-1][t-1] (0: none taken).
  int32_t deposition_gen;
  int32_t deposition_classes;
  float deposition_fv[JNFRAC];
  int32_t deposition_taken[JIMAX][JNTUBE];
  float deposition_ustar[JIMAX][JNTUBE];
  float deposition_log[JIMAX][JNTUBE][JNFRAC];

  // ft: (I,L,p) the part of the bed shifts of point cell p that its single-precision
  // elevation does not resolve (under half its last place), carried into the next shift so
  // that changes too small for an elevation of thousands of feet still reach the bed.
  FArray<float, JIMAX, JLINKS, JCELLS> bed_rest;
};

}  // namespace corvala
