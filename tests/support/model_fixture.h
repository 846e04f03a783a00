// A model state shared by the tests of a process (a fresh one costs about a second under the
// sanitizers), and in-memory file units for driving a reader directly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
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

  // The shared state with the records the deck readers fill cleared again, as a fresh
  // state has them, and the given release.
  static Model& fresh(Release release) {
    Model& m = *model_;
    clear<Dimensions>(m);
    clear<TimeControl>(m);
    clear<Constants>(m);
    clear<Switches>(m);
    clear<OutputControl>(m);
    clear<BoundarySeries>(m);
    clear<DriverVars>(m);
    m.release = release;
    m.io = nullptr;
    return m;
  }

  // One record of the state back to zero, as a fresh state has it.
  template <class Record>
  static void clear(Model& m) {
    std::memset(static_cast<void*>(static_cast<Record*>(&m)), 0, sizeof(Record));
  }
  // One array of the state back to zero.
  template <class A>
  static void zero(A& a) {
    std::fill(a.data(), a.data() + A::size,
              typename std::remove_reference_t<decltype(*a.data())>{});
  }

 private:
  inline static ModelPtr model_;
};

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
