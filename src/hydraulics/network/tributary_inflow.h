// Sediment brought in by the tributary and upstream inflow nodes, one step of every record
// pass of the boundary input.
#pragma once

#include "hydraulics/network/inflow_pass.h"
#include "state/model.h"

namespace corvala {

// For the record just read, at its temperature's fall velocities FV:
// - per link leaving an inflow node, the shear velocity USTAR at its upstream section, the
//   first class KZ whose Rouse number exceeds 5 (NFRAC when none, or with SUSALL), the
//   inflow fraction SUMKZ of classes 1..KZ and RATE (kept in 0.01..0.99), listed only;
// - per inflow node with a sediment inflow of the run's kind (ITRIB > 0 rating curve for
//   NINQS < 0, else given loads for NINQS > 0), the whole tributary load in ft3 of sediment
//   per sediment step into the sediment series J+1 (the bed-material routing takes the
//   non-suspended classes' shares from it), and, when the suspended transport takes the
//   suspended classes' share from the load (pass.split), that share per second;
// - QTR3(J) = the record's discharge of every node series.
void tributary_inflow(Model& m, InflowPass& pass);

// Whether node N's load comes from the rating curve of its first leaving link (ITRIB > 0 and
// NINQS negative); a load given on the records (NINQS positive) is read as tons/day.
bool rated_load(const Model& m, int32_t N);

// The series J+1 into which tributary_inflow puts node N's load (ft3 per sediment step), or 0
// when the node's load is not converted there.
int32_t load_series(const Model& m, int32_t N);

// Sediment load in tons per day of link L's rating curve at discharge q (deck units):
// AC + BC q + TEST q^2 when TEST is not 0, else AC q^BC (0 for a discharge that is not
// positive).
float tributary_rating_load(const Model& m, int32_t L, float q);

}  // namespace corvala
