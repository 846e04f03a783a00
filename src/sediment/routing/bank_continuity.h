// Bank path of the sediment continuity: a width-flagged bank tube turns the imbalance of each
// size class into a lateral advance (narrowing) or retreat (widening) of its bank instead of
// a rise or fall of its bed; and the lateral shift of the flagged tube's points that follows.
#pragma once

#include <array>
#include <cstdint>

#include "state/limits.h"
#include "state/model.h"

namespace corvala {

// What the bank path takes from the section's continuity: the downstream and upstream reach
// lengths dx1, dx2 (ft) and, per size class k = 1..NFRAC, the imbalance I(k) - S(k) (ft3
// over the step: inflow minus outflow plus lateral inflow, less the suspended storage of the
// flux form).
struct BankTerms {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  std::array<float, JNFRAC + 1> net{};  // net[k], k = 1..NFRAC
};

// The bank path of section j, tube T: the narrowing block when ISWCN(j,T) = 1 (also with both
// flags), else the widening block. Writes DBE(1..NFRAC) and BE(j), the lateral change (ft,
// positive when the bank advances into the channel). A zero bank-face area stops the run
// (2999). Tube 1 retreats toward XLTI(j), every other tube toward XRGHTI(j).
void bank_continuity(Model& m, int32_t j, int32_t T, const BankTerms& b);

// Retreat x (ft) of a bank of face height Hm whose bank segment is Lb ft long and rises Sb
// ft per ft, for an eroded area V (ft2): the root of V - A(x) by bisection, starting on
// [0, xmax] and widening the upper end twice by 500 ft; 0 when no bracket holds the root.
// tol is the residual that ends the search (0.01 for the left bank, 0 for the right).
float bank_retreat(float V, float Hm, float Lb, float Sb, float xmax, float tol);

// Eroded area of a retreat x for the bank above: Hm x + Sb x^2/2 within the bank segment,
// Hm x + Sb x (x - Lb/2) beyond it.
float bank_eroded_area(float x, float Hm, float Lb, float Sb);

// The bed change of a flagged bank tube: with BE(J) >= 0 and ISWCN(J,T) set, NARROW by dz;
// with BE(J) < 0 and ISWCW(J,T) set, WIDEN by dz. Returns true when the bank moved (the
// section is done). Otherwise a flagged tube's dz is rescaled from a lateral to a vertical
// change (times the tube depth over the bank tube's width) and the caller goes on with
// RAISE or DEEPEN; an unflagged tube's dz is left as it is.
bool move_bank(Model& m, int32_t J, int32_t T, float& dz);

}  // namespace corvala
