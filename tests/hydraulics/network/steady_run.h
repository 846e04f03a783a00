// The program run in this process on a scratch folder, so that the stages and discharges it
// leaves can be compared at full precision.
#pragma once

#include <unistd.h>

#include <sstream>
#include <string>

#include "driver/corvala.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala::testing {
inline namespace steady_run {

struct InProcessRun {
  ModelPtr model = new_model();
  int status = -1;
  std::string console;
  Model& m() { return *model; }
};

inline void run_in_process(InProcessRun& r, const std::string& dir,
                           Release release = Release::v38) {
  char here[4096];
  const bool have_here = getcwd(here, sizeof here) != nullptr;
  if (chdir(dir.c_str()) != 0) return;
  textio::UnitTable io;
  std::ostringstream console;
  io.set_console(console);
  r.model->release = release;
  r.model->io = &io;
  r.status = run_model(*r.model);
  r.model->io = nullptr;
  r.console = console.str();
  if (have_here && chdir(here) != 0) r.status = -2;
}

}  // namespace steady_run
}  // namespace corvala::testing
