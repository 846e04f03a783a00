#include "driver/corvala.h"

#include <exception>
#include <iostream>
#include <new>

#include "driver/startup.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

// The whole run; every way out is a stop.
[[noreturn]] void simulate(Model& m) {
  start_up(m);
  textio::fail("the main deck reader is not yet part of this build: the run ends after start-up");
}

}  // namespace

int run_model(Model& m) {
  textio::UnitTable& io = *m.io;
  textio::StopRun s;
  try {
    simulate(m);
  } catch (const textio::StopRun& stop) {
    s = stop;
  } catch (const std::bad_alloc&) {
    s = textio::StopRun{1, {}, "out of memory"};
  } catch (const std::exception& e) {
    s = textio::StopRun{1, {}, std::string("internal error: ") + e.what()};
  }
  io.close_all();
  textio::report_stop(io.console(), s);
  io.console().flush();
  return textio::exit_status(s);
}

int run_program(Release release) {
  ModelPtr m;
  try {
    m = new_model();
  } catch (const std::bad_alloc&) {
    std::cerr << " the model state could not be allocated\n";
    return 1;
  }
  textio::UnitTable io;
  m->release = release;
  m->io = &io;
  return run_model(*m);
}

}  // namespace corvala
