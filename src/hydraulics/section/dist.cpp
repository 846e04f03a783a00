#include "hydraulics/section/dist.h"

#include "state/physics.h"

namespace corvala {

namespace {
using physics::kFootPerMm;
constexpr int32_t kSizes = 7;
constexpr float kPercentile[kSizes] = {0.16f, 0.5f, 0.65f, 0.75f, 0.84f, 0.9f, 0.95f};
}  // namespace

void DIST(Model& m, float& D90, int32_t I) {
  const int32_t L = m.CURLINK;
  const int32_t n = m.II(L) - I + 1;  // network section of working section I
  const int32_t sizes = m.release == Release::v36 ? kSizes - 1 : kSizes;

  auto store = [&](int32_t j, float size) {
    switch (j) {
      case 0:
        m.D16(n, L) = size;
        m.D16S = size;
        break;
      case 1:
        m.D50(I) = size;
        m.D50M(n, L) = size;
        break;
      case 2:
        m.D65(n, L) = size;
        break;
      case 3:
        m.D75(n, L) = size;
        break;
      case 4:
        m.D84(n, L) = size;
        m.D84S = size;
        break;
      case 5:
        D90 = size;
        m.D90M(n, L) = size;
        break;
      default:
        m.D95(I) = size;
        m.D95M(n, L) = size;
        break;
    }
  };

  // The percentiles ascend, so those reached always form a leading run: `next` is the first
  // one not yet reached.
  int32_t next = 0;
  float cum = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float pk = m.PN(I, k);
    cum = cum + pk;
    for (; next < sizes && !(kPercentile[next] > cum); ++next) {
      float size;
      if (cum == 1.0f && cum - pk == 0.0f) {
        size = m.DD(k);  // the whole material in this class
      } else {
        const float within = ((kPercentile[next] - cum) + pk) / pk;
        size = (m.DS(k) + (m.DS(k + 1) - m.DS(k)) * within) * kFootPerMm;
      }
      store(next, size);
    }
    if (next == sizes) return;
  }
  const float top = m.DS(m.NFRAC + 1) * kFootPerMm;
  for (; next < sizes; ++next) store(next, top);
}

}  // namespace corvala
