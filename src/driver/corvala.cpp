#include "driver/corvala.h"

#include <exception>
#include <iostream>
#include <new>

#include "driver/end_files.h"
#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "driver/stop_signal.h"
#include "driver/time_loop.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

// The whole run; every way out is a stop.
[[noreturn]] void simulate(Model& m) {
  start_up(m);
  read_main_deck(m);
  prepare_model(m);
  run_time_loop(m);
  end_run(m);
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
  try {
    io.close_all();
  } catch (const textio::StopRun& cut) {
    // Files cut while closing are named after whatever stopped the run; a lost listing is no
    // normal end, but any other stop keeps its code.
    if (textio::exit_status(s) == 0) {
      s = cut;
    } else {
      textio::add_lines(s, cut.message);
    }
  }
  textio::report_stop(io.console(), s);
  io.console().flush();
  return textio::exit_status(s);
}

int run_program(Release release) {
  catch_stop_signals();
  ignore_file_size_signal();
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
