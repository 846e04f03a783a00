// A loaded link for the width-adjustment tests: working sections built from point lists,
// with their stage, station, discharge, stream-tube boundaries and bank limits, the listings
// in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hydraulics/section/readdat.h"
#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing::width {

struct Pt {
  float x, z;  // ft: station and elevation
};

class WidthFixture : public SharedModel {
 protected:
  static constexpr int32_t kLink = 3;

  void SetUp() override { reset(Release::v38); }

  Model& reset(Release release) {
    units_ = std::make_unique<MemoryUnits>();
    Model& m = fresh(release);
    units_->io.open_memory(kMainListing);
    units_->io.open_memory(kSedimentListing);
    units_->io.open_memory(kEchoLog);
    m.io = &units_->io;
    m.FRLAW.assign("MANNING");
    m.IFRLAW = 1;
    m.IT = 5;
    m.ITM1 = 4;
    m.CURLINK = kLink;
    m.UFAC = 1.0f;
    m.QFAC = 1.0f;
    m.NFRAC = 1;
    m.POROS = 0.4f;
    m.NMIN = 1;
    m_ = &m;
    return m;
  }
  Model& model() { return *m_; }

  // Working section J: the points, stage ws, station sta (ft) and discharge q; roughness n;
  // no division lines; bank limits far away. The walls come from CROSSEC.
  void section(int32_t J, const std::vector<Pt>& pts, float ws, float sta, float q,
               float n = 0.03f) {
    Model& m = model();
    const auto np = static_cast<int32_t>(pts.size());
    m.NPOINTS(J) = np;
    m.BOTTOM(J, 1) = static_cast<float>(np);
    for (int32_t i = 0; i < np; ++i) {
      m.CROSLOC(J, i + 3) = pts[i].x;
      m.BOTTOM(J, i + 3) = pts[i].z;
    }
    for (int32_t p = 1; p <= np + 3; ++p) m.RN(J, p) = n;
    m.NDIV(J) = 0;
    m.NDIVI(J) = 0;
    m.WSE(J) = ws;
    m.STA(J) = sta;
    m.QTEM(J) = q;
    m.XLTI(J) = -1.0e4f;
    m.XRGHTI(J) = 1.0e4f;
    if (J > m.NSECW) m.NSECW = J;
    if (J > m.II(kLink)) m.II(kLink) = J;
    CROSSEC(m);
  }

  // Tube boundaries of section J, nstube = size - 1.
  void tubes(int32_t J, const std::vector<float>& bounds) {
    Model& m = model();
    m.nstube = static_cast<int32_t>(bounds.size()) - 1;
    m.NSTUBE1 = m.nstube + 1;
    for (std::size_t b = 0; b < bounds.size(); ++b)
      m.YLOC(J, static_cast<int32_t>(b + 1)) = bounds[b];
  }

  std::vector<Pt> points(int32_t J) const {
    std::vector<Pt> v;
    const auto np = static_cast<int32_t>(m_->BOTTOM(J, 1));
    for (int32_t p = 3; p <= np + 2; ++p) v.push_back({m_->CROSLOC(J, p), m_->BOTTOM(J, p)});
    return v;
  }

  std::string console() const { return units_->console.str(); }
  std::string sediment_listing() { return units_->io.output(kSedimentListing); }
  std::string main_listing() { return units_->io.output(kMainListing); }

  std::unique_ptr<MemoryUnits> units_;
  Model* m_ = nullptr;
};

}  // namespace corvala::testing::width
