// The close of the preparation: the physical-data check table, the viscosity table, node
// stages and counters of the time loop, the preparatory summary with its stop, and the
// parameter headers of the listings.
#pragma once

#include "driver/geometry_checks.h"
#include "state/model.h"

namespace corvala {

// The first record of the parameter header of the listings: 39 characters under A38, the
// last one cut, as the listings have always shown it.
inline constexpr const char* kParameterLabel = "nstube,iunst,isedi,iso,ised,ttend,tnalt";
inline constexpr const char* kParameterLayout = "(A38)";

// The parameter header of the cross-section listing (unit 8), when IXSPR is set; written
// before the cross sections are read.
void write_section_listing_header(Model& m);

// The "PHYSICAL DATA CHECKS" table on the main listing, lengths in the deck's unit.
void write_physical_data_table(Model& m, const PhysicalRanges& r);

// After the print times: the viscosity table, the node stages from the link ends, the
// counters of the time loop, the summary line with the error and warning counts (stop
// 1000 when any error was counted), then the parameter headers of the main listing, the
// sediment listing (ISEDPR) and the concentration file (iso = 1 and ICONPR).
void finish_preparation(Model& m);

}  // namespace corvala
