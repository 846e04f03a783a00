#include "sediment/routing/point_floor.h"

#include <algorithm>

#include "input/errwar.h"
#include "sediment/routing/scour_bedrock.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

constexpr const char* kRampLine = "(A7,I6,A8,I6,A19,E12.5)";

const char* ramp_label(PointMove s, bool left) {
  if (s == PointMove::raise) return left ? " ,Raise , ys_L(m)= " : " ,Raise , ys_R(m)= ";
  return left ? " ,Deepen, ys_L(m)= " : " ,Deepen, ys_R(m)= ";
}

// Depth of one ramp from S to E at X: full x (X - S) / (E - S) rising to the pier face, or
// full x (E - X) / (E - S) falling from it; false when X is off the ramp. A ramp of zero
// length holds no point: reported once for the record.
bool on_ramp(Model& m, int32_t k, int32_t pier, double S, double E, double X, float full,
             bool rising, float& ys) {
  if (!(S <= X && X <= E)) return false;
  if (E == S) {
    if (m.pier_ramp_warned(k) == 0) {
      m.pier_ramp_warned(k) = 1;
      ERRWAR(m, err::PierRampZeroLength, m.IT, k, pier, static_cast<float>(S * m.UFAC));
    }
    return false;
  }
  const double f = full;
  ys = static_cast<float>(rising ? f * (X - S) / (E - S) : f * (E - X) / (E - S));
  return true;
}

void cut_pier_hole(Model& m, PointRules& r, int32_t J, int32_t T, int32_t p) {
  const double X = m.CROSLOC(J, p);
  const float target = ramp_depth(m, r.bridge, X, m.BRIBE(r.I, r.L, T), p, r.shift);
  float& cut = m.pier_cut(r.I, r.L, p);
  r.cut_p = p;
  r.cut_before = cut;
  if (target > cut) {
    m.BOTTOM(J, p) = m.BOTTOM(J, p) - (target - cut);
    cut = target;
  }
}

void rock_floor(Model& m, const PointRules& r, int32_t J, int32_t T, int32_t p) {
  // The rock surface is given cell by cell for the points of the rock line; the wall and any
  // cell beyond them hold no rock.
  const int32_t points = static_cast<int32_t>(m.ROCKBOTTOM(r.I, r.L, 1));
  if (p > points + 2) {
    if (m.rock_cells_warned(r.R) == 0) {
      m.rock_cells_warned(r.R) = 1;
      ERRWAR(m, err::RockLineShort, m.IT, r.R, p - 2, static_cast<float>(points));
    }
    return;
  }
  const float rock = m.ROCKBOTTOM(r.I, r.L, p);
  if (!(rock > m.BOTTOM(J, p))) return;
  m.BOTTOM(J, p) = rock;
  if (m.ROCKSW != 0) SCOUR_BEDROCK(m, r.R, J, T, p);
}

}  // namespace

int32_t bridge_record_at(const Model& m, int32_t I, int32_t L) {
  const int32_t n = std::clamp(m.NBRIDGE, 0, JNBRIDGE);
  for (int32_t k = 1; k <= n; ++k)
    if (m.NO_I(k) == I && m.NO_L(k) == L) return k;
  return 0;
}

int32_t rock_record_at(const Model& m, int32_t I, int32_t L) {
  const int32_t n = std::clamp(m.NROCK, 0, JNROCK);
  for (int32_t k = 1; k <= n; ++k)
    if (m.IROCKIK(k) == I && m.IROCKLK(k) == L) return k;
  return 0;
}

PointRules point_rules(Model& m, int32_t J, PointMove shift) {
  PointRules r;
  r.shift = shift;
  r.L = m.CURLINK;
  r.I = m.II(r.L) - J + 1;
  const bool v36 = m.release == Release::v36;
  if (!v36) m.IBCUR = bridge_record_at(m, r.I, r.L);
  if (r.I < 1 || r.I > JIMAX) return r;  // no network section: neither floor nor ramps
  if (!v36 && m.IPIER != 0) r.bridge = m.IBCUR;
  if (!(v36 && shift == PointMove::raise)) r.R = rock_record_at(m, r.I, r.L);
  return r;
}

void floor_and_ramps(Model& m, PointRules& r, int32_t J, int32_t T, int32_t p) {
  if (r.bridge != 0) cut_pier_hole(m, r, J, T, p);
  if (r.R != 0) rock_floor(m, r, J, T, p);
}

void point_change_dropped(Model& m, const PointRules& r, int32_t p) {
  if (r.bridge != 0 && r.cut_p == p) m.pier_cut(r.I, r.L, p) = r.cut_before;
}

float ramp_depth(Model& m, int32_t k, double X, float full, int32_t p, PointMove label_shift) {
  const int32_t piers = std::clamp(m.NO_BRIDGE(k), 0, JNPIERE);
  const double u = m.UFAC;
  float depth = 0.0f;
  for (int32_t j = 1; j <= piers; ++j) {
    float ys = 0.0f;
    if (on_ramp(m, k, j, m.STARTPT_L(k, j) / u, m.ENDPT_L(k, j) / u, X, full, true, ys)) {
      textio::write(*m.io, kEchoLog, kRampLine, "Numsec=", m.NO_SEC(k), " ,point=", p,
                    ramp_label(label_shift, true), m.UFAC * ys);
      depth = depth + ys;
    }
    if (on_ramp(m, k, j, m.STARTPT_R(k, j) / u, m.ENDPT_R(k, j) / u, X, full, false, ys)) {
      textio::write(*m.io, kEchoLog, kRampLine, "Numsec=", m.NO_SEC(k), " ,point=", p,
                    ramp_label(label_shift, false), m.UFAC * ys);
      depth = depth + ys;
    }
  }
  return depth;
}

}  // namespace corvala
