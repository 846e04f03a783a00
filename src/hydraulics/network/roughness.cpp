#include "hydraulics/network/roughness.h"

#include "hydraulics/network/frict1.h"
#include "hydraulics/network/grain_roughness.h"
#include "hydraulics/network/regime_roughness.h"
#include "hydraulics/network/relative_roughness.h"
#include "input/error_numbers.h"
#include "input/errwar.h"

namespace corvala {

namespace {

// Routine of each roughness code (IFFACT).
constexpr RoughnessFormula kRoughness[kRoughnessCodes + 1] = {
    nullptr,       // 0: the deck roughness is kept
    FRICT1,        // 1
    LIMERINOS,     // 2
    EINSTEIN,      // 3
    LANE,          // 4
    MAYERPETER,    // 5
    HUANGTYPE,     // 6
    STRICKLER,     // 7
    BRUSCHIN,      // 8
    JARRETT,       // 9
    LEOPOLD,       // 10
    SANLUISRIVER,  // 11
    BRAY,          // 12
    AHMAD,         // 13
    BLODGETT,      // 14
    ROBINSON,      // 15
    BARNES,        // 16
    DIETER,        // 17
    BROWNLIE,      // 18
    BENCHIEYEN,    // 19
    AHMET,         // 20
    ENGINEERING,   // 21
};

}  // namespace

RoughnessFormula roughness_formula(const Model& m, int32_t code) {
  if (code < 1 || code > kRoughnessCodes) return nullptr;
  if (code == 16 && m.release == Release::v36) return AUTOMATING;
  return kRoughness[code];
}

void roughness_update(Model& m) {
  if (m.IFFACT != 1 && m.IFRLAW != 1) return;
  if (const RoughnessFormula f = roughness_formula(m, m.IFFACT)) f(m);
}

namespace roughness {

void store(Model& m, int32_t I, int32_t L, float value) {
  if (value > 0.0f && std::isfinite(value)) {
    m.FFACT(I, L) = value;
    return;
  }
  if (m.roughness_warned(I, L) != 0) return;
  m.roughness_warned(I, L) = 1;
  // A value that is not a finite number is reported by the roughness kept: no listing line
  // may show one.
  ERRWAR(m, err::RoughnessKept, m.IT, m.LNKNAM(L), I,
         (std::isfinite(value) ? value : m.FFACT(I, L)) * roughness_deck_factor(m));
}

}  // namespace roughness
}  // namespace corvala
