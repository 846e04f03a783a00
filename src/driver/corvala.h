// The simulation driver: one run of the model in the current folder.
#pragma once

#include "state/model.h"

namespace corvala {

// Runs the model from start-up to its stop. Returns the program's exit status: 0 for the
// normal end (stop 9999), 1 for any other stop. The stop is shown on `m.io`'s console.
int run_model(Model& m);

// What a program's main does: a fresh state of the given release, its files, the run.
int run_program(Release release);

}  // namespace corvala
