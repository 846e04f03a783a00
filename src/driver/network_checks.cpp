#include "driver/network_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "driver/loop_common.h"
#include "hydraulics/network/dsbc.h"
#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geobra.h"
#include "hydraulics/section/geomtry.h"
#include "input/errwar.h"
#include "state/physics.h"
#include "textio/units.h"

namespace corvala {

namespace {

std::size_t slot(int32_t I, int32_t L) { return static_cast<std::size_t>((L - 1) * JIMAX + I - 1); }

bool fail(Model& m, const ErrorNumber& e, Failure f, int32_t ID1, int32_t ID2, float value) {
  ERRWAR(m, e, m.IT, ID1, ID2, value);
  m.NFAIL = static_cast<int32_t>(f);
  m.FAILID1 = ID1;
  m.FAILID2 = ID2;
  m.FAILVAL = value;
  return false;
}

bool finite_section(const Model& m, int32_t I, int32_t L, float& bad) {
  const float v[] = {m.Y(I, L), m.Q(I, L), m.VEL(I, L)};
  if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) return true;
  bad = !std::isfinite(v[0]) ? v[0] : !std::isfinite(v[1]) ? v[1] : v[2];
  return false;
}

// Net discharge out of a continuity node beyond its series inflow.
double node_excess(const Model& m, int32_t N) {
  double out = m.NINQ(N) > 0 ? -static_cast<double>(m.QTR(m.NINQ(N))) : 0.0;
  for (int32_t j = 1; j <= std::min(m.KK(N), JKMAX); ++j) {
    const int32_t L = std::abs(m.LL(N, j));
    if (L < 1 || L > loop_links(m) || m.II(L) < 2) continue;
    out += m.LL(N, j) > 0 ? m.Q(m.II(L), L) : -m.Q(1, L);
  }
  return out;
}

// True when the bed of reach I-1..I (down to section I-1) is steep for discharge Q at
// section I: the uniform flow of the reach is supercritical, its normal depth below the
// critical depth found by bisection.
bool steep_reach(Model& m, int32_t I, int32_t L, float Q) {
  const float S0 = (m.TALWEG(I, L) - m.TALWEG(I - 1, L)) / m.REACH(I - 1, L);
  if (!(S0 > 0.0f && Q > 0.0f)) return false;
  float lo = m.TALWEG(I, L), hi = lo + 100.0f;
  for (int k = 0; k < 40; ++k) {
    const float mid = 0.5f * (lo + hi);
    const SectionProps p = network_section_at(m, I, L, mid);
    const bool above = p.A > 0.0f && m.GACC * p.A * p.A * p.A >= p.W * Q * Q;
    (above ? hi : lo) = mid;
  }
  return network_section_at(m, I, L, hi).K * std::sqrt(S0) >= Q;
}

// The section at the head of the highest steep reach of the network, for the stop line.
bool steep_section(Model& m, int32_t& link, int32_t& sec) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = std::min(m.II(L), JIMAX); I >= 2; --I) {
      const float q = std::isfinite(m.QP(I, L)) ? std::fabs(m.QP(I, L)) : 0.0f;
      if (steep_reach(m, I, L, q)) {
        link = L;
        sec = I;
        return true;
      }
    }
  return false;
}

// Link L's index from its name; 0 when no link has it.
int32_t link_named(const Model& m, int32_t name) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    if (m.LNKNAM(L) == name) return L;
  return 0;
}

// What the failed check found, in words.
std::string what_failed(const Model& m) {
  const char* unit = m.UFAC == 1.0f ? "ft" : "m";
  const double v = m.FAILVAL;
  char buf[300];
  const Failure kind = static_cast<Failure>(m.NFAIL);
  if ((kind == Failure::BelowBed || kind == Failure::BedAboveStage) && std::isnan(v)) {
    std::snprintf(buf, sizeof buf, "the bed at link %d section %d is no number", m.FAILID1,
                  m.FAILID2);
    return buf;
  }
  switch (kind) {
    case Failure::OutletDry: {
      const int32_t L = link_named(m, m.FAILID2);
      const double bed = L != 0 ? static_cast<double>(m.TALWEG(1, L) * m.UFAC) : 0.0;
      const char* by = m.IDSBC == 2 || m.IDSBC == 4 ? "its rating" : "its stage series";
      std::snprintf(buf, sizeof buf,
                    "outlet node %d is held at %.3f %s by %s, at or below the bed of link %d at "
                    "its section 1, %.3f %s, where no discharge can leave",
                    m.FAILID1, v, unit, by, m.FAILID2, bed, unit);
      break;
    }
    case Failure::BelowBed:
      std::snprintf(buf, sizeof buf,
                    "the stage at link %d section %d lies %.4g %s below its thalweg", m.FAILID1,
                    m.FAILID2, -v, unit);
      break;
    case Failure::BedAboveStage:
      std::snprintf(buf, sizeof buf,
                    "it left the bed at link %d section %d %.4g %s above its stage, where the "
                    "flow passes",
                    m.FAILID1, m.FAILID2, -v, unit);
      break;
    case Failure::NotFinite:
      std::snprintf(buf, sizeof buf, "a stage, discharge or velocity at link %d section %d is %g",
                    m.FAILID1, m.FAILID2, v);
      break;
    case Failure::Clipped:
      std::snprintf(buf, sizeof buf,
                    "the stage correction of node %d is still clipped at %.4g %s in the last "
                    "iteration",
                    m.FAILID1, v, unit);
      break;
    case Failure::Balance:
      if (m.FAILID2 == 0)
        std::snprintf(buf, sizeof buf,
                      "the water balance of the step is off: node %d gains %.6g %s3", m.FAILID1, v,
                      unit);
      else
        std::snprintf(buf, sizeof buf,
                      "the water balance of the step is off: link %d, the reach below section "
                      "%d, gains %.6g %s3",
                      m.FAILID1, m.FAILID2, v, unit);
      break;
    default:
      return "the node equations are singular";
  }
  return buf;
}

// On a metric deck, a value that looks English, in words: water above 40 C (degrees
// Fahrenheit read as Celsius), or a bed falling more than 1 in 10 between neighbouring
// sections (river miles read as metres put the sections 1609 times closer). Empty when none
// does.
std::string english_looking(const Model& m) {
  if (m.IUNIT == 0) return "";
  char buf[200];
  constexpr float kWarmest = 40.0f;  // C: the warmest water of the viscosity fits
  if (physics::celsius(m.TEMPI) > kWarmest) {
    std::snprintf(buf, sizeof buf, "its water temperature is %.3g C",
                  static_cast<double>(physics::celsius(m.TEMPI)));
    return buf;
  }
  float steepest = 0.1f;
  int32_t at_L = 0, at_I = 0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I < std::min(m.II(L), JIMAX); ++I) {
      if (!(m.REACH(I, L) > 0.0f)) continue;
      const float slope = std::fabs(m.TALWEG(I + 1, L) - m.TALWEG(I, L)) / m.REACH(I, L);
      if (slope > steepest) {
        steepest = slope;
        at_L = L;
        at_I = I;
      }
    }
  if (at_L == 0) return "";
  const double fall = std::fabs(m.TALWEG(at_I + 1, at_L) - m.TALWEG(at_I, at_L)) * m.UFAC;
  std::snprintf(buf, sizeof buf, "its link %d falls %.3g m over the %.3g m from section %d to %d",
                m.LNKNAM(at_L), fall, static_cast<double>(m.REACH(at_I, at_L) * m.UFAC), at_I,
                at_I + 1);
  return buf;
}

// No section whose stage stands below its thalweg (or whose depth is no number); otherwise the
// one of the lowest depth is reported as `kind` (error 41) and false. After the sediment step a
// bed raised to the stage where more than the dry-link discharge passes (a link not dry) is no
// bed the water can pass over either.
bool below_bed(Model& m, Failure kind) {
  int32_t low_L = 0, low_I = 0;
  float low = 0.0f;
  const bool bed_step = kind == Failure::BedAboveStage;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I) {
      const float depth = m.Y(I, L) - m.TALWEG(I, L);
      if (std::isnan(depth)) return fail(m, err::SectionStateUnusable, kind, m.LNKNAM(L), I, depth);
      const bool shut = bed_step && depth == 0.0f && m.DRYBED(L) == 0 &&
                        std::fabs(m.Q(I, L)) > m.DRYQ && low_L == 0;
      if (depth < low || shut) {
        low = depth;
        low_L = L;
        low_I = I;
      }
    }
  return low_L == 0 ||
         fail(m, err::SectionStateUnusable, kind, m.LNKNAM(low_L), low_I, low * m.UFAC);
}

// The lowest discharge of series J about the pass: the boundary record before the pass's time
// (when one was read before it), the pass's own value and the record after; its time (input
// time units) in t.
float lowest_inflow(const Model& m, int32_t J, float& t) {
  float q = m.QTR(J);
  t = clock_time(m);
  if (m.TBNDP > -9999.0f && m.QTR1(J) < q) {
    q = m.QTR1(J);
    t = m.TBNDP * m.UPD;
  }
  if (m.QTRIB(J) < q) {
    q = m.QTRIB(J);
    t = m.TBND * m.UPD;
  }
  return q;
}

// An inflow node whose series gives less than the dry-link discharge DRYQ about the pass's
// time: its link runs nearly dry. Reported (error 88) with the node, the series and the time,
// and in words for the stop line; empty when no node does.
std::string dry_inflow(Model& m) {
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    const int32_t J = m.NINQ(N);
    if (J < 1 || J > JNSER) continue;
    float t = 0.0f;
    const float q = lowest_inflow(m, J, t);
    if (!(q < m.DRYQ)) continue;
    ERRWAR(m, err::InflowTooLowToCarry, m.IT, m.NODNAM(N), J, t);
    const char* unit = m.IUNIT != 0 ? "m3/s" : "cfs";
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "; node %d brings %.4g %s from its series %d at time %g, below the dry-link "
                  "discharge DRYQ of %.4g %s: a link running nearly dry, which the network "
                  "solvers do not carry through, is a likely cause; the water-surface modes "
                  "(iunst 3 and 4) carry it",
                  m.NODNAM(N), static_cast<double>(q * m.QFAC), unit, J, static_cast<double>(t),
                  static_cast<double>(m.DRYQ * m.QFAC), unit);
    return buf;
  }
  return "";
}

// The storage per unit length that section I of link L cannot tell apart (ft2): its top width
// times one unit in the last place of its single-precision stage, now and at the step before.
double stage_storage(const Model& m, int32_t I, int32_t L) {
  const auto place = [](float y) {
    const float a = std::fabs(y);
    return static_cast<double>(std::nextafter(a, std::numeric_limits<float>::infinity()) - a);
  };
  const double w = std::fabs(static_cast<double>(m.WIDTH(I, L)));
  return std::isfinite(w) ? w * (place(m.Y(I, L)) + place(m.YP(I, L))) : 0.0;
}

}  // namespace

StepBalance::StepBalance(const Model& m)
    : reach(static_cast<std::size_t>(loop_links(m)) * JIMAX, 0.0),
      node(static_cast<std::size_t>(loop_nodes(m)) + 1, 0.0) {}

void add_solution_balance(Model& m, StepBalance& b, bool stored) {
  const double dt = static_cast<double>(m.DT) * m.SPU, th = m.THETA, psi = m.PSI;
  double largest = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    const int32_t n = std::min(m.II(L), JIMAX);
    for (int32_t I = 1; I <= n; ++I)
      largest = raise_max<double>(raise_max<double>(largest, std::fabs(m.Q(I, L))),
                                  std::fabs(m.QP(I, L)));
    for (int32_t I = 1; I < n; ++I) {
      const double X = m.REACH(I, L);
      const double flow = th * (m.Q(I + 1, L) - m.Q(I, L)) +
                          (1.0 - th) * (m.QP(I + 1, L) - m.QP(I, L)) + m.RI(I, L) * X;
      const double dA = stored ? (1.0 - psi) * (m.AREA(I, L) - m.AREAP(I, L)) +
                                     psi * (m.AREA(I + 1, L) - m.AREAP(I + 1, L))
                               : 0.0;
      b.reach[slot(I, L)] += X * dA - dt * flow;
      if (stored)
        b.resolved += X * ((1.0 - psi) * stage_storage(m, I, L) + psi * stage_storage(m, I + 1, L));
    }
  }
  for (int32_t N = 1; N <= loop_nodes(m); ++N)
    if (!stage_imposed(m, N)) b.node[static_cast<std::size_t>(N)] += dt * node_excess(m, N);
  b.carried += dt * largest;
  b.settled += dt * m.DQTHR;
}

bool sections_sound(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I) {
      float bad = 0.0f;
      if (!finite_section(m, I, L, bad))
        return fail(m, err::SectionStateUnusable, Failure::NotFinite, m.LNKNAM(L), I, bad);
    }
  return below_bed(m, Failure::BelowBed);
}

void check_stages_within_survey(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I) {
      const int32_t np = std::min(m.NPOS(I, L), JCELLS - 3);
      if (m.ABOVE_SURVEY(I, L) != 0 || np < 1) continue;
      float top = m.BOTBRA(I, L, 3), low = top;
      for (int32_t p = 4; p <= np + 2; ++p) {
        top = std::max(top, m.BOTBRA(I, L, p));
        low = std::min(low, m.BOTBRA(I, L, p));
      }
      if (!(m.Y(I, L) - top > top - low)) continue;
      m.ABOVE_SURVEY(I, L) = 1;
      ERRWAR(m, err::StageAboveSurvey, m.IT, m.LNKNAM(L), I, m.Y(I, L) * m.UFAC);
      std::ostringstream msg;
      msg << "WARNING NO. " << err::StageAboveSurvey.no << ": section " << I << " of link "
          << m.LNKNAM(L) << ", stage " << m.Y(I, L) * m.UFAC
          << " above the highest point of its survey, " << top * m.UFAC;
      textio::console(*m.io, msg.str());
    }
}

bool bed_sound(Model& m) { return below_bed(m, Failure::BedAboveStage); }

bool solution_sound(Model& m) {
  if (!sections_sound(m)) return false;
  for (int32_t N = 1; N <= loop_nodes(m); ++N)
    if (std::fabs(m.DYN(N)) >= 1.0f)
      return fail(m, err::SolutionNotReached, Failure::Clipped, m.NODNAM(N), 0, m.DYN(N) * m.UFAC);
  return true;
}

bool balance_sound(Model& m, const StepBalance& b) {
  double total = 0.0, worst = 0.0;
  int32_t id1 = 0, id2 = 0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I < std::min(m.II(L), JIMAX); ++I) {
      const double v = b.reach[slot(I, L)];
      total += std::fabs(v);
      if (std::fabs(v) > std::fabs(worst)) {
        worst = v;
        id1 = m.LNKNAM(L);
        id2 = I + 1;
      }
    }
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    const double v = b.node[static_cast<std::size_t>(N)];
    total += std::fabs(v);
    if (std::fabs(v) > std::fabs(worst)) {
      worst = v;
      id1 = m.NODNAM(N);
      id2 = 0;
    }
  }
  if (!(total > std::fmax(0.01 * b.carried, b.settled) + b.resolved)) return true;
  const double f = static_cast<double>(m.UFAC);
  return fail(m, err::SolutionNotReached, Failure::Balance, id1, id2,
              static_cast<float>(worst * f * f * f));
}

std::string failure_line(Model& m) {
  const Failure kind = static_cast<Failure>(m.NFAIL);
  const bool singular = kind == Failure::None || kind == Failure::Singular;
  const bool profile = m.iunst == 3 || m.iunst == 4;
  const char* where = kind == Failure::BedAboveStage ? "the sediment step of pass "
                      : profile                      ? "the water-surface computation of pass "
                                                     : "the network solution of pass ";
  std::string line = where + std::to_string(m.IT) +
                     (singular ? " failed: " : " cannot be continued: ") + what_failed(m);
  const std::string english = english_looking(m);
  if (!english.empty()) {
    line += "; the deck is metric (IUNIT " + std::to_string(m.IUNIT) + "), yet " + english +
            ": English values read with the metric switch on are a likely cause";
    return line;
  }
  int32_t L = 0, I = 0;
  const bool network = !profile && kind != Failure::BedAboveStage && kind != Failure::OutletDry;
  if (network) {
    const std::string dry = dry_inflow(m);
    if (!dry.empty()) return line + dry;
  }
  if (network && steep_section(m, L, I)) {
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "; the bed below link %d section %d is steep for its discharge "
                  "(supercritical flow), which the network solvers do not treat: the "
                  "water-surface modes (iunst 3 and 4) handle the change of regime",
                  m.LNKNAM(L), I);
    line += buf;
  }
  return line;
}

}  // namespace corvala
