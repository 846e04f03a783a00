// Section geometry of the initial state and the input checks that go with it: properties
// at the initial stage, previous-step copies, friction slope, errors 17, 4, 5 and 19, and
// the ranges of the physical data for the check table.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Minimum and maximum of the physical data over every section (reach: below the upstream
// end only), started from the marks that any real value replaces.
struct PhysicalRanges {
  float talweg_min = 9999.0f, talweg_max = -9999.0f;
  float friction_min = 9999.0f, friction_max = -9999.0f;
  float d50_min = 9999.0f, d50_max = -9999.0f;
  float acf_min = 9999.0f, acf_max = -9999.0f;
  float reach_min = 999999.0f, reach_max = -999999.0f;
};

// For every link (marked wet) and section: GEOBRA at the initial stage (a section without
// points gets no properties), SF = Q^2/K^2, previous-step values equal to the current ones,
// then the checks, reported through ERRWAR and counted: 17 no cross-section record, 4 no
// roughness, 5 no median bed size with sediment routing on, 19 a reach of zero length (5
// and 19 below the upstream end only). A section without conveyance gets SF = 0; unless 17
// or 4 already explain it, it is reported as warning 32. Returns the ranges of the data.
PhysicalRanges check_section_geometry(Model& m);

}  // namespace corvala
