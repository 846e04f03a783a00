/*
 * Reads each boundary time's lateral-inflow record, checks that every lateral names a reach of
 * positive length, and turns each lateral's discharge and load into inflow per foot of reach and
 * sediment volume per sediment step. lateral_inflow runs the check after the read and before
 * dividing by REACH.
 */
#include "hydraulics/network/lateral_inflow.h"

#include <algorithm>
#include <cstdint>

#include "hydraulics/network/inflow_pass.h"
#include "input/error_numbers.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "state/limits.h"
#include "state/physics.h"
#include "state/text.h"
#include "textio/record.h"

namespace corvala {

// A negative NLAT gives no laterals, and a count above JNLAT is cut to the table size.
int32_t lateral_count(const Model& m) { return std::clamp(m.NLAT, 0, JNLAT); }

void check_laterals(Model& m) {
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t i = 1; i <= lateral_count(m); ++i) {
    const int32_t L = m.LATL(i);
    const int32_t I = m.LATI(i);
    const auto& e = err::LateralOutsideNetwork;
    const auto& z = err::LateralReachNoLength;
    // The section must lie within both the link's II sections and JIMAXM1.
    if (L < 1 || L > links || I < 1 || I > std::min(m.II(L), JIMAXM1))
      ERRWAR(m, static_cast<int32_t>(e.kind), e.no, m.IT, i, L, static_cast<float>(I));
    else if (!(m.REACH(I, L) > 0.0f))
      ERRWAR(m, static_cast<int32_t>(z.kind), z.no, m.IT, i, L, static_cast<float>(I));
  }
}

float lateral_inflow(Model& m, float tdat) {
  const int32_t n = lateral_count(m);
  Text<2> tag;
  float tlat = 0.0f;
  read_time_record(m, kLateralDeck, kLateralRecord, tdat, tag, tlat,
                   textio::seq(&m.RILI(1), 2 * n));

  check_laterals(m);
  for (int32_t i = 1; i <= n; ++i)
    m.RILI1(i) = m.RILI(2 * i - 1) / m.REACH(m.LATI(i), m.LATL(i)) / cube(m.UFAC);
  for (int32_t i = 1; i <= n; ++i) {
    // When AC1 and BC1 are both zero, the load as read is used, not the rating curve.
    if (m.AC1(i) == 0.0f && m.BC1(i) == 0.0f) {
      m.RILI2(i) =
          m.RILI(2 * i) * physics::kCubicFeetPerTonOfWater / m.SGRAV * m.DTSED * m.RATELAT(i);
    } else {
      // No discharge, no rating load.
      const float q = m.RILI(2 * i - 1);
      // A zero or negative discharge gives no rating load, so fpow never gets a negative base.
      const float qb = q > 0.0f ? fpow(q, m.BC1(i)) : 0.0f;
      m.RILI2(i) =
          m.AC1(i) * physics::kCubicFeetPerTonOfWater * m.RATELAT(i) * qb / m.SGRAV * m.DTSED;
    }
  }
  return tlat;
}

}  // namespace corvala
