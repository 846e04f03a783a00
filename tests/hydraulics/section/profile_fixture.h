// Prismatic channels and small networks built by hand for the steady-profile tests, with the
// listings kept in memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "hydraulics/section/section_fixture.h"
#include "hydraulics/section/stepmtd.h"
#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing {

constexpr double kGrav = 32.2;  // gravity of the profile routines

// Closed forms of a trapezoidal channel (bottom width b, side slopes z horizontal to 1
// vertical; z = 0 is a rectangle) whose conveyance is the sum of its strips: the bed strip
// (radius = depth) and two bank wedges, each with its own hydraulic radius.
struct Prism {
  double b, z, n;
  double area(double y) const { return b * y + z * y * y; }
  double top(double y) const { return b + 2 * z * y; }
  static double strip(double a, double r, double n) {
    return 1.486 * a * std::pow(r, 0.666667) / n;
  }
  double kbed(double y) const { return strip(b * y, y, n); }
  double kwedge(double y) const {
    if (z == 0) return 0;
    const double a = 0.5 * z * y * y;
    return strip(a, a / (y * std::sqrt(1 + z * z)), n);
  }
  double conveyance(double y) const { return kbed(y) + 2 * kwedge(y); }
  // Energy coefficient sum(k^3/a^2) / (K^3/A^2) of the strips.
  double alpha(double y) const {
    const double kb = kbed(y), kw = kwedge(y), ab = b * y, aw = 0.5 * z * y * y;
    double s = kb * kb * kb / (ab * ab);
    if (z != 0) s += 2 * kw * kw * kw / (aw * aw);
    const double K = conveyance(y), A = area(y);
    return s / (K * K * K / (A * A));
  }
  double froude2(double Q, double y) const {
    const double A = area(y);
    return alpha(y) * Q * Q * top(y) / (kGrav * A * A * A);
  }
  // Depth where f (increasing in y) reaches 0, by bisection in double precision.
  static double root(const std::function<double(double)>& f) {
    double lo = 1e-4, hi = 200;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (f(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
  double normal_depth(double Q, double S0) const {
    return root([&](double y) { return conveyance(y) * std::sqrt(S0) - Q; });
  }
  double critical_depth(double Q) const {
    return root([&](double y) { return 1 - froude2(Q, y); });
  }
  // Points of the section with its bed at z0 and banks h high.
  std::vector<Pt> points(float z0, float h) const {
    const auto zh = static_cast<float>(z * h);
    const auto bw = static_cast<float>(b);
    return {{0.0f, z0 + h}, {zh, z0}, {zh + bw, z0}, {2 * zh + bw, z0 + h}};
  }
};

// A shared state with the listings in memory. Every test builds its links afresh.
class ProfileModel : public SharedModel {
 protected:
  void SetUp() override { reset(); }
  // The state and the memory files as a new test finds them.
  void reset() {
    units_.console.str("");
    Model& m = fresh(Release::v38);
    units_.io.open_memory(kMainListing);
    units_.io.open_memory(kSedimentListing);
    units_.io.open_memory(kEchoLog);
    units_.io.open_memory(kWsDepthOut);
    m.io = &units_.io;
    m.FRLAW.assign("MANNING");
    m.IFRLAW = 1;
    m.IT = 1;
    m.UFAC = 1.0f;
    m.QFAC = 1.0f;
    m_ = &m;
  }
  Model& model() { return *m_; }
  std::string listing() { return units_.io.output(kMainListing); }
  std::string console() const { return units_.console.str(); }

  // Link L of n sections dx ft apart (section 1 at the downstream end, river distance 0),
  // each with the points of `shape` on its bed bed(I), roughness n and discharge Q, the
  // stage of every section at its bed + y0. Nodes: MD(L) = down, MU(L) = up.
  void channel(int32_t L, int32_t n, float dx, const std::function<float(int32_t)>& bed,
               const Prism& shape, float Q, float y0, int32_t up, int32_t down,
               float bank = 30.0f) {
    Model& m = model();
    m.II(L) = n;
    m.MU(L) = up;
    m.MD(L) = down;
    for (int32_t I = 1; I <= n; ++I) {
      const float rm = static_cast<float>(I - 1) * dx / 5280.0f;
      set_net_section(m, I, L, shape.points(bed(I), bank), rm);
      if (I < n) m.REACH(I, L) = dx;
      m.FFACT(I, L) = static_cast<float>(shape.n);
      m.Q(I, L) = Q;
      m.Y(I, L) = bed(I) + y0;
      m.ISWIT1(I, L) = 0;
      m.ITYP1(I, L) = 0;
      m.CLOSS1(I, L) = 0.0f;
      m.NDIV1(I, L) = 1;
      m.DL1(I, L, 1) = m.CROBRA(I, L, 3 + 3);
    }
  }
  // One link of n sections dx ft apart on a bed of slope S0 (100 ft at the outlet), its
  // outlet held at depth y_out, loaded into the working sections by one profile computation:
  // the sections, their stage limits and bed slopes, critical and normal stages are then in
  // place for a routine of a single step. Working section J is network section n - J + 1.
  void loaded_link(int32_t n, float dx, const Prism& shape, float Q, float S0, float y_out) {
    Model& m = model();
    const auto bed = [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; };
    channel(1, n, dx, bed, shape, Q, y_out, 1, 2);
    node(1, {1});
    node(2, {-1});
    m.ISWIT1(1, 1) = 1;
    m.CURLINK = 1;
    STEPMTD(m, 1);
  }
  // Every working section of the loaded link at discharge Q, its search bracket back at the
  // section's stage limit, ready for a search routine called afresh.
  void search_afresh(float Q) {
    Model& m = model();
    for (int32_t J = 1; J <= m.NSECW; ++J) {
      m.QTEM(J) = Q;
      m.WSMX(J) = m.WSEMAX(J);
    }
  }
  // Node N joins the links listed (+L leaves N, -L enters N).
  void node(int32_t N, std::vector<int32_t> links) {
    Model& m = model();
    m.KK(N) = static_cast<int32_t>(links.size());
    for (std::size_t j = 0; j < links.size(); ++j) m.LL(N, static_cast<int32_t>(j + 1)) = links[j];
  }

  MemoryUnits units_;
  Model* m_ = nullptr;
};

}  // namespace corvala::testing
