/*
 * Writes each rock line's surface to the rock-line-end unit when rock_time says this step is due:
 * write_rock_surfaces checks the time once, then write_line writes a header card and the point
 * records for every rock line up to the clamped count.
 */
#include "driver/rock_surfaces.h"

#include "driver/loop_common.h"

namespace corvala {

namespace {

bool rock_time(const Model& m) {
  const int32_t n = std::min(m.NITOUT, JNITOUT);
  // With no print times, only a non-v36 run with IPRTALL 1 writes.
  if (n < 1) return m.release != Release::v36 && m.IPRTALL == 1;
  // A v36 run writes at its last or its first print time.
  if (m.release == Release::v36) return at_print_time(m, m.TOUT(n)) || at_print_time(m, m.TOUT(1));
  return at_print_time(m, m.TOUT(n)) || m.IPRTALL == 1;
}

void write_line(Model& m, int32_t j) {
  textio::UnitTable& io = *m.io;
  const int32_t I = m.IROCKIK(j);
  const int32_t L = m.IROCKLK(j);
  // A rock line that matches no section has no rock surface to show.
  if (I < 1 || L < 1) return;
  const int32_t NP = m.NPROCK(j);
  textio::write(io, kRockLineEnd, kRockSurfaceHeader, kRockSurfaceTag, m.NAMROCK(j), NP,
                m.ROCKBEDC(j), m.ROCKWIDC(j), m.ROCKCLF(j), m.ROCKCRT(j), m.ROCKCBT(j),
                m.ROCKCTP(j), m.ROCKCLOSSP(j));
  // Records of five points each, rounded up: NP 7 gives 2.39, so 2 records; NP 10 gives 2.99, so
  // 2.
  const int32_t records = static_cast<int32_t>(static_cast<float>(NP) / 5.0f + 0.99f);
  for (int32_t r = 1; r <= records; ++r) {
    textio::Writer w(io, kRockLineEnd, "(A2,F6.1,9F8.2)");
    w << "RR";
    // Record r takes points 5r-4 to 5r, held from index 3, each pair scaled by UFAC.
    for (int32_t p = 5 * r - 4; p <= std::min(5 * r, NP); ++p)
      w << m.ROCKBOTTOM(I, L, p + 2) * m.UFAC << m.ROCKCROSS(I, L, p + 2) * m.UFAC;
    w.done();
  }
}

}  // namespace

void write_rock_surfaces(Model& m) {
  if (!rock_time(m)) return;
  for (int32_t j = 1; j <= std::clamp(m.NROCK, 0, JNROCK); ++j) write_line(m, j);
}

}  // namespace corvala
