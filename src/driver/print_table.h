// Print-time outputs: the print-time test, the mean concentrations and, on the main
// listing, the step line or the print table of the whole network.
#pragma once

#include "state/model.h"

namespace corvala {

// True when the pass's simulated time matches a print time (or, in 3.8, every step prints).
bool print_time(const Model& m);

// The step line (IPRINT 0) or the mean concentrations of every section and the print table.
// The Froude number FR2 carries over from pass to pass: a pass without the table leaves it
// as the table would have (the mean concentrations have no reader but the table).
void print_outputs(Model& m);

}  // namespace corvala
