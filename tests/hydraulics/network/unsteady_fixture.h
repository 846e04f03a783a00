// One link of rectangular sections set by hand for the unsteady solver's unit tests.
#pragma once

#include <cstdint>

#include "hydraulics/section/section_fixture.h"
#include "state/model.h"

namespace corvala::testing {
inline namespace unsteady_fixture {

// Link 1 of n sections 1000 ft apart, a rectangle b ft wide with its bed falling 0.5 ft per
// reach downstream, Manning's n 0.03, nodes 1 (downstream) and 2 (upstream). Stage and
// discharge of section I are y(I), q(I); previous-step values as given.
template <class Stage, class Flow>
void set_unsteady_link(Model& m, int32_t n, float b, Stage y, Flow q) {
  m.LINKS = 1;
  m.NODES = 2;
  m.II(1) = n;
  m.MD(1) = 1;
  m.MU(1) = 2;
  m.LNKNAM(1) = 1;
  m.IFRLAW = 1;
  m.GACC = 32.174f;
  m.SPU = 3600.0f;
  m.DT = 0.25f;
  m.THETA = 0.6f;
  m.PSI = 0.5f;
  m.iunst = 1;
  m.TTIME = 1.0f;
  for (int32_t I = 1; I <= n; ++I) {
    const float z = 100.0f + 0.5f * static_cast<float>(I - 1);
    set_net_section(m, I, 1, rectangle(b, 30, z), 1000.0f / 5280.0f * static_cast<float>(I - 1));
    m.FFACT(I, 1) = 0.03f;
    m.ALPHA(I, 1) = 1.0f;
    m.BETA(I, 1) = 0.5f;
    m.REACH(I, 1) = 1000.0f;
    m.Y(I, 1) = y(I);
    m.Q(I, 1) = q(I);
  }
}

}  // namespace unsteady_fixture
}  // namespace corvala::testing
