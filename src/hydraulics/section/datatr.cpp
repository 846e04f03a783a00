#include "hydraulics/section/datatr.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "hydraulics/section/dist.h"
#include "hydraulics/section/geobra.h"
#include "state/lanes.h"

namespace corvala {

namespace {

// Division lines a working section holds; the tube split and the stream tubes read no more.
constexpr int32_t kWorkDivLines = 10;

// The point cells of the first n sections of link L: section k holds cells 1..last[k]
// (NP + 2); `fewest` and `most` are the least and the largest of them.
struct LinkCells {
  int32_t fewest = 0;
  int32_t most = 0;
  std::array<int32_t, JIMAX + 1> last;
};

LinkCells link_cells(const Model& m, int32_t L, int32_t n) {
  LinkCells lc;
  lc.fewest = n >= 1 ? m.NPOS(1, L) + 2 : 0;
  for (int32_t k = 1; k <= n; ++k) {
    lc.last[k] = m.NPOS(k, L) + 2;
    lc.fewest = std::min(lc.fewest, lc.last[k]);
    lc.most = std::max(lc.most, lc.last[k]);
  }
  return lc;
}

// to[n - 1 - i] = from[i] for i = 0..n-1, four at a time: network and working sections run
// opposite ways.
void copy_reversed(const float* from, float* to, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const lanes::Vec v = lanes::load(from + i);
    lanes::store(to + n - 4 - i, __builtin_shufflevector(v, v, 3, 2, 1, 0));
  }
  for (; i < n; ++i) to[n - 1 - i] = from[i];
}

enum class Way { load, store };

// Copies one per-point value between network sections k = k0..n (net(k, c), the sections
// along the arrays' first index) and working sections n - k + 1 (work(J, c)) at every cell
// c >= first that the section holds: into the working sections on a load, back on a store.
template <class Net, class Work>
void copy_points(const LinkCells& lc, int32_t k0, int32_t n, int32_t first, Way way, Net net,
                 Work work) {
  const int32_t count = n - k0 + 1;
  for (int32_t c = first; c <= lc.most; ++c) {
    if (c <= lc.fewest) {
      // Every section holds the cell: one run each way.
      if (count < 1) continue;
      if (way == Way::load) {
        copy_reversed(&net(k0, c), &work(1, c), count);
      } else {
        copy_reversed(&work(1, c), &net(k0, c), count);
      }
      continue;
    }
    for (int32_t k = k0; k <= n; ++k) {
      if (c > lc.last[k]) continue;
      if (way == Way::load) {
        work(n - k + 1, c) = net(k, c);
      } else {
        net(k, c) = work(n - k + 1, c);
      }
    }
  }
}

// The first cell of the layer thicknesses that is ever read: cells 1 and 2 (the section's
// station and left wall) hold no point, and only the fractions there are read (the bed
// composition of the section).
constexpr int32_t kFirstPointCell = 3;

// Whether a load copies the per-point bed layers and the lateral sediment inflow.
enum class Layers { copied, left };

// The bed composition of every point of link L into the working sections (network section k
// into working section n - k + 1); with Layers::left only the sections' compositions P and
// PN. On the first sediment pass the per-point store starts from the input composition
// instead, whatever the load.
void load_compositions(Model& m, int32_t L, int32_t n, Layers layers) {
  const LinkCells lc = link_cells(m, L, n);
  for (int32_t s = 1; s <= m.NFRAC; ++s) {
    if (m.ITM1 == 1) {
      for (int32_t k = 1; k <= n; ++k) m.P(n - k + 1, s) = m.PTPT(k, s, L);
      for (int32_t c = 1; c <= lc.most; ++c)
        for (int32_t k = 1; k <= n; ++k)
          if (c <= lc.last[k]) m.PNNP(k, c, s, L) = m.PTPT(k, s, L);
      continue;
    }
    for (int32_t k = 1; k <= n; ++k) {
      m.P(n - k + 1, s) = m.PNNP(k, 1, s, L);
      m.PN(n - k + 1, s) = m.PNNP(k, 1, s, L);
    }
    if (layers == Layers::left) continue;
    copy_points(
        lc, 1, n, 1, Way::load, [&](int32_t k, int32_t c) -> float& { return m.PNNP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.PNN(J, c, s); });
    copy_points(
        lc, 1, n, kFirstPointCell, Way::load,
        [&](int32_t k, int32_t c) -> float& { return m.TKANP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.TKAN(J, c, s); });
    copy_points(
        lc, 1, n, kFirstPointCell, Way::load,
        [&](int32_t k, int32_t c) -> float& { return m.TKINP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.TKIN(J, c, s); });
  }
}

// The working compositions of the first `used` working sections (network sections
// n - used + 1..n) back into the per-point store.
void store_compositions(Model& m, int32_t L, int32_t n, int32_t used) {
  const LinkCells lc = link_cells(m, L, n);
  const int32_t k0 = n - used + 1;
  for (int32_t s = 1; s <= m.NFRAC; ++s) {
    copy_points(
        lc, k0, n, 1, Way::store,
        [&](int32_t k, int32_t c) -> float& { return m.PNNP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.PNN(J, c, s); });
    copy_points(
        lc, k0, n, kFirstPointCell, Way::store,
        [&](int32_t k, int32_t c) -> float& { return m.TKANP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.TKAN(J, c, s); });
    copy_points(
        lc, k0, n, kFirstPointCell, Way::store,
        [&](int32_t k, int32_t c) -> float& { return m.TKINP(k, c, s, L); },
        [&](int32_t J, int32_t c) -> float& { return m.TKIN(J, c, s); });
  }
}

// The lateral sediment inflow of every working section and tube: the section's inflow in
// the composition of its first cell, shared equally by the tubes.
void load_lateral_inflow(Model& m, int32_t L, int32_t n) {
  const int32_t ntube = m.nstube;
  if (ntube < 1) return;
  for (int32_t s = 1; s <= m.NFRAC; ++s)
    for (int32_t k = 1; k <= n; ++k) {
      const float share = m.QLTR(k, L) * m.PNNP(k, 1, s, L) / static_cast<float>(ntube);
      for (int32_t t = 1; t <= ntube; ++t) m.QLT(n - k + 1, t, s) = share;
    }
}

void load(Model& m, int32_t L, Layers layers) {
  const int32_t n = m.II(L);
  m.NSECW = loaded_sections(m, L);

  for (int32_t I = 1; I <= n; ++I) {
    m.AVTALW1(I, L) = network_mean_bed(m, I, L);
  }

  load_compositions(m, L, n, layers);
  if (layers == Layers::copied) load_lateral_inflow(m, L, n);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t J = n - k + 1;
    const int32_t NP = m.NPOS(k, L);
    m.NPOINTS(J) = NP;
    m.YSE(J) = m.YSEA(k, L);
    m.YSEB(J) = m.YSEBI(k, L);

    const float rough = m.FFACT(k, L);
    for (int32_t c = 1; c <= NP + 3; ++c) {
      m.CROSLOC(J, c) = m.CROBRA(k, L, c);
      m.BOTTOM(J, c) = m.BOTBRA(k, L, c);
      m.RN(J, c) = rough;
    }

    const int32_t ndiv = std::clamp(m.NDIV1(k, L), 0, kWorkDivLines);
    m.NDIV(J) = ndiv;
    m.NDIVI(J) = ndiv;
    for (int32_t d = 1; d <= ndiv; ++d) m.DL(J, d) = m.DL1(k, L, d);

    m.D50(J) = m.D50PP(k, L);
    m.WSE(J) = m.Y(k, L);
    m.STA(J) = m.RM(k, L) * 5280.0f;
    m.Z(J) = m.TALWEG(k, L);
    m.CLOSS(J) = m.CLOSS1(k, L);
    m.ITYP(J) = m.ITYP1(k, L);
    m.ISWITCH(J) = m.ISWIT1(k, L);

    if (k < n) {
      // Fall of the mean bed from the next section upstream, per foot.
      const float reach = m.REACH(k, L);
      const float slope = reach != 0.0f ? (m.AVTALW1(k + 1, L) - m.AVTALW1(k, L)) / reach : 0.0f;
      m.S0(J) = slope;
      m.S00(k, L) = slope;
    }

    if (m.IT >= 2) {
      m.XLTI(J) = m.XLF(k, L);
      m.XRGHTI(J) = m.XRT(k, L);
      m.CBLI(J) = m.XBT(k, L);
      m.CBHI(J) = m.XTP(k, L);
    }
  }

  // The upstream end has no section above it: it takes its neighbour's slope.
  if (n >= 2) {
    m.S0(1) = m.S0(2);
    m.S00(n, L) = m.S00(n - 1, L);
  } else if (n == 1) {
    m.S0(1) = 0.0f;
    m.S00(1, L) = 0.0f;
  }
}

void store(Model& m, int32_t L) {
  const int32_t n = m.II(L);
  const int32_t used = loaded_sections(m, L);  // before any TALWEG is rewritten
  m.NSECW = n;
  forget_section_evals(m, L);

  for (int32_t J = 1; J <= used; ++J) {
    const int32_t I = n - J + 1;
    const int32_t NP = m.NPOS(I, L);
    m.YSEA(I, L) = m.YSE(J);
    m.YSEBI(I, L) = m.YSEB(J);

    float low = m.BOTTOM(J, 3);
    for (int32_t c = 1; c <= NP + 3; ++c) {
      m.CROBRA(I, L, c) = m.CROSLOC(J, c);
      m.BOTBRA(I, L, c) = m.BOTTOM(J, c);
      if (c >= 3 && m.BOTTOM(J, c) < low) low = m.BOTTOM(J, c);
    }
    m.TALWEG(I, L) = low;
    if (m.IBEDLV == 3) {
      m.AVTALW(I, L) = mean_bed(
          NP, [&](int32_t c) { return m.CROSLOC(J, c); }, [&](int32_t c) { return m.BOTTOM(J, c); },
          low);
    }

    float d90 = 0.0f;
    DIST(m, d90, J);
    m.D50PP(I, L) = m.D50(J);
    if (m.ITM1 <= 1) {
      m.D50P(I, L) = m.D50R(I, L);
      m.D50PP(I, L) = m.D50R(I, L);
    }
  }
  store_compositions(m, L, n, used);
}

}  // namespace

bool junction_shortened(const Model& m, int32_t L) {
  const int32_t N = m.MD(L);
  if (N < 1 || N > JNODES || m.KK(N) != 2) return false;
  const int32_t l1 = std::abs(m.LL(N, 1));
  const int32_t l2 = std::abs(m.LL(N, 2));
  if (l1 < 1 || l1 > JLINKS || l2 < 1 || l2 > JLINKS || m.II(l2) < 1) return false;
  return m.TALWEG(1, l1) == m.TALWEG(m.II(l2), l2);
}

void DATATR(Model& m, int32_t DIR) {
  const int32_t L = m.CURLINK;
  m.ITM1 = m.IT - 1;
  if (DIR == -1) {
    store(m, L);
  } else {
    load(m, L, Layers::copied);
  }
}

void load_without_layers(Model& m) {
  m.ITM1 = m.IT - 1;
  load(m, m.CURLINK, Layers::left);
}

}  // namespace corvala
