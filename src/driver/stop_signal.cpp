#include "driver/stop_signal.h"

#include <csignal>
#include <sstream>
#include <string>

#include "input/errwar.h"
#include "textio/stop.h"

namespace corvala {

namespace {

// The stop code of a run ended by SIGINT or SIGTERM.
constexpr int kSignalStop = 1015;

// The signal that came, 0 while none has. A handler may only set such a flag: the run reads
// it at a point where stopping leaves every file whole. One per process, as signals are.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int sig) { g_stop_signal = sig; }

}  // namespace

void catch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = note_stop_signal;
  sigemptyset(&sa.sa_mask);
  // A write the signal interrupts goes on; the second signal takes the default action.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &sa, nullptr);
}

void ignore_file_size_signal() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGXFSZ, &sa, nullptr);
}

void stop_if_signalled(Model& m) {
  const int sig = g_stop_signal;
  if (sig == 0) return;
  const float time = clock_time(m);
  ERRWAR(m, err::RunStoppedBySignal, m.IT, sig, 0, time);
  std::ostringstream l;
  l << "the run was stopped by " << (sig == SIGINT ? "SIGINT" : "SIGTERM") << " at the end of step "
    << m.IT << ", time " << time << " (input time units): every output holds the steps up to it";
  throw textio::StopRun{kSignalStop, {}, l.str()};
}

}  // namespace corvala
