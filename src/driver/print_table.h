// Print-time outputs: the print-time test, the mean concentrations and, on the main
// listing, the step line or the print table of the whole network.
#pragma once

#include "state/model.h"

namespace corvala {

// True when the pass's elapsed time matches a print time (or, in 3.8, every step prints).
bool print_time(const Model& m);

// Mean concentrations of every section, then the step line (IPRINT 0) or the print table.
// The table's loop runs in every pass, so the Froude number FR2 carries over.
void print_outputs(Model& m);

}  // namespace corvala
