// A run stopped from outside (SIGINT, SIGTERM) ends through the normal stop at the end of the
// pass it is in: every row of every output is whole, the main listing and the console say so.
#pragma once

#include "state/model.h"

namespace corvala {

// From here on SIGINT and SIGTERM only note that the run is to stop (the first of them;
// a second one ends the program at once, as without this).
void catch_stop_signals();

// From here on a write past the file-size limit fails with EFBIG, as on a full disk, instead
// of SIGXFSZ ending the program before it can name the file.
void ignore_file_size_signal();

// At the end of a pass: when a stop signal has come, warning 68 on the main listing and the
// stop 1015 with a console line naming the signal, the step and its time.
void stop_if_signalled(Model& m);

}  // namespace corvala
