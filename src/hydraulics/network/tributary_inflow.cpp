#include "hydraulics/network/tributary_inflow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "input/errwar.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "state/limits.h"
#include "state/physics.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Rouse number w / (0.4 u*) of size class k at link L's shear velocity USTAR(L); a class that
// does not settle has Rouse number 0, even in still water.
float rouse_number(const Model& m, int32_t L, int32_t k) {
  return m.FV(k) == 0.0f ? 0.0f : m.FV(k) / 0.4f / m.USTAR(L);
}

// A class that settles out of suspension at link L: Rouse number 5 or more.
bool settles(const Model& m, int32_t L, int32_t k) { return rouse_number(m, L, k) >= 5.0f; }

int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

// Shear velocity at the upstream section of L and the first class whose Rouse number
// exceeds 5. A friction slope against the flow still shears the bed: its magnitude is used.
void rouse_split(Model& m, InflowPass& pass, int32_t N, int32_t L) {
  const int32_t I = m.II(L);
  m.USTAR(L) = std::sqrt(std::fabs(m.RH(I, L) * physics::kGravityHydraulics * m.SF(I, L)));
  const int32_t nf = class_count(m);
  m.KZ(L) = nf;
  for (int32_t k = 1; k <= nf; ++k) {
    pass.rouse = rouse_number(m, L, k);
    if (settles(m, L, k)) {
      m.KZ(L) = k;
      break;
    }
  }
  if (m.SUSALL != 0.0f) m.KZ(L) = nf;
  float sum = 0.0f;
  for (int32_t k = 1; k <= m.KZ(L); ++k) sum = sum + m.PTRIB(k, N);
  m.SUMKZ(L) = sum;
  // Both shares stay present; fractions summing a rounding above 1 keep the bed's share too.
  m.RATE(L) = sum <= 0.0f ? 0.01f : (sum >= 1.0f ? 0.99f : sum);
}

// Whether the suspended transport takes a share of node N's load: from the record's own
// concentration (a given concentration stands for it), or as the classes' shares of the load,
// which needs water to carry them; which classes the water carries is decided at each step.
enum class Share { none, given, split };
Share suspended_share(const Model& m, int32_t N, int32_t J) {
  if (m.iso != 1 || m.NINC(N) == 0) return Share::none;
  if (m.NINC(N) > 0 || m.ITRIB < 0) return Share::given;
  if (m.QTRIB(J) > 0.0f && m.DTSED > 0.0f) return Share::split;
  return Share::none;
}

}  // namespace

bool suspended_class(const Model& m, int32_t L, int32_t k) {
  if (m.SUSALL != 0.0f) return true;
  for (int32_t j = 1; j <= std::min(k, class_count(m)); ++j) {
    if (settles(m, L, j)) return false;
  }
  return true;
}

int32_t first_leaving_link(const Model& m, int32_t N) {
  const int32_t kk = std::clamp(m.KK(N), 0, JKMAX);
  for (int32_t j = 1; j <= kk; ++j) {
    const int32_t L = m.LL(N, j);
    if (L > 0 && L <= std::min(m.LINKS, JLINKS)) return L;
  }
  return 0;
}

bool rated_load(const Model& m, int32_t N) { return m.ITRIB > 0 && m.NINQS(N) < 0; }

int32_t load_series(const Model& m, int32_t N) {
  const int32_t J = m.NINQ(N);
  if (J <= 0 || J + 1 > JNSER || first_leaving_link(m, N) == 0) return 0;
  // A load given on the records (NINQS positive) is tons/day in any run.
  return rated_load(m, N) || m.NINQS(N) > 0 ? J + 1 : 0;
}

float tributary_rating_load(const Model& m, int32_t L, float q) {
  if (m.TEST(L) != 0.0f) return m.AC(L) + m.BC(L) * q + m.TEST(L) * q * q;
  if (q <= 0.0f) return 0.0f;
  return m.AC(L) * fpow(q, m.BC(L));
}

void tributary_inflow(Model& m, InflowPass& pass) {
  textio::UnitTable& io = *m.io;
  const int32_t nodes = node_count(m);
  const int32_t links = std::min(m.LINKS, JLINKS);

  for (int32_t N = 1; N <= nodes; ++N) {
    if (m.NINQ(N) <= 0) continue;
    const int32_t kk = std::clamp(m.KK(N), 0, JKMAX);
    for (int32_t j = 1; j <= kk; ++j) {
      const int32_t L = m.LL(N, j);
      if (L > 0 && L <= links) rouse_split(m, pass, N, L);
    }
  }

  if (m.ITRIB > 0)
    textio::list_line(io, kEchoLog, "concentration from rating curve", " computation");
  for (int32_t N = 1; N <= nodes; ++N) {
    const int32_t J = m.NINQ(N);
    pass.split[static_cast<std::size_t>(N)] = false;
    if (J > 0 && m.NINQS(N) < 0 && m.ITRIB <= 0)
      report_once(m, err::RatingLoadInGivenLoadRun, m.NODNAM(N), m.NINQS(N),
                  static_cast<float>(m.ITRIB));
    if (load_series(m, N) == 0) continue;
    const bool rating = rated_load(m, N);
    const int32_t L = first_leaving_link(m, N);
    float load = 0.0f;  // ft3 of sediment per sediment step
    float& tons = pass.tons[static_cast<std::size_t>(N)];
    if (rating) {
      const float q = m.IUNIT != 0 ? m.QFAC * m.QTRIB(J) : m.QTRIB(J);
      tons = tributary_rating_load(m, L, q);
      load = tons * physics::kCubicFeetPerTonOfWater * m.RATEP(L) / m.SGRAV * m.DTSED;
    } else {
      tons = m.QTRIB(J + 1);
      load = m.QTRIB(J + 1) * physics::kCubicFeetPerTonOfWater / m.SGRAV * m.DTSED * m.RATEP(L);
    }
    pass.load[static_cast<std::size_t>(N)] = load;
    const Share share = suspended_share(m, N, J);
    // The whole load stays in the series: the bed-material routing takes the shares of the
    // classes that are not suspended from it, the concentrations those of the others.
    m.QTRIB(J + 1) = load;
    if (share == Share::split) {
      pass.split[static_cast<std::size_t>(N)] = true;
      pass.suspended_rate[static_cast<std::size_t>(N)] = load / (m.DTSED * 86400.0f);
    }
  }

  for (int32_t N = 1; N <= nodes; ++N) {
    const int32_t J = m.NINQ(N);
    if (J > 0 && J <= JNSER) m.QTR3(J) = m.QTRIB(J);
  }
}

}  // namespace corvala
