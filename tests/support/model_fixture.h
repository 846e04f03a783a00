// A model state shared by the tests of a process (a fresh one costs about a second under the
// sanitizers), and in-memory file units for driving a reader directly.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "state/model.h"
#include "textio/units.h"

namespace corvala::testing {

class SharedModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!model_) model_ = new_model();
  }

  // The shared state as a new model has it (the state layer's one reset), with the given
  // release and no file units.
  static Model& fresh(Release release) {
    Model& m = *model_;
    reset_model(m);
    m.release = release;
    return m;
  }

 private:
  inline static ModelPtr model_;
};

// The clock of a run at the first step length `dthr` (input units) from time 0, after
// `completed` steps: what the time loop leaves before any time-step change.
inline void set_clock(Model& m, int32_t completed, float dthr) {
  m.ITM1 = completed;
  m.DTHR = dthr;
  m.TCLOCK = 0.0;
  m.STEPIN = dthr;
  m.NCLOCK = completed;
}

// File units kept in memory: every file opened by name comes from (or goes to) memory, and
// console lines are captured.
struct MemoryUnits {
  textio::UnitTable io;
  std::ostringstream console;
  MemoryUnits() {
    io.set_memory_only(true);
    io.set_console(console);
  }
};

}  // namespace corvala::testing
