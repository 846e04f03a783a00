// Runs a piece of code that must end the run, and returns the stop it threw.
#pragma once

#include <gtest/gtest.h>

#include "textio/stop.h"

namespace corvala::textio::testing {

template <class F>
StopRun stop_of(F&& f) {
  try {
    f();
  } catch (const StopRun& s) {
    return s;
  }
  ADD_FAILURE() << "the run did not stop";
  return StopRun{-1, {}, {}};
}

}  // namespace corvala::textio::testing
