#include "driver/print_times.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "driver/startup.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Print times: TOUT keeps the first JNITOUT; every value read is echoed and listed, so a
// longer list (already an error) still leaves the deck at the next group. The whole card is
// read before anything is written, so a card that fails to read leaves no part of itself.
void read_tout(Model& m) {
  textio::UnitTable& io = *m.io;
  skip_comment(m, kMainDeck);
  Text<2> tag;
  std::vector<float> times;
  {
    textio::Reader r(io, kMainDeck, kPrintTimesCard);
    r >> tag;
    for (int32_t k = 1; k <= m.NITOUT; ++k) {
      float t = 0.0f;
      r >> t;
      times.push_back(t);
    }
    r.done();
  }
  const auto n = static_cast<int32_t>(times.size());
  for (int32_t k = 1; k <= std::min(n, JNITOUT); ++k) m.TOUT(k) = times[k - 1];
  for (const int unit : {kEchoLog, kGeometryOut, kWsDepthOut})
    textio::write_echo(io, unit, kPrintTimesCard, tag, textio::seq(times.data(), n));
  // Times past the field's width grow it rather than print as asterisks.
  textio::Writer(io, kMainListing, "(/,/,T5,'PRINTED OUTPUT times:',(T30,10F10.4))",
                 textio::Fit::grow)
      << textio::seq(times.data(), n);
}

// The steps of the run (from the times and steps as read): the step of the time card from the
// start, then each time-step change from its own time, taken in order, to the next change or
// the end. When they come to more than a run may ask for, the card whose step takes the most of
// them is reported at that step: the time card (0) or change j. A run without length or
// without a positive step is reported with the time card or the change.
void check_step_count(Model& m, int32_t n) {
  const double end = m.TENDIN;
  double at = m.TBEGIN;
  double step = m.DTHR;
  if (!(step > 0.0) || !(end > at)) return;
  double steps = 0.0, most = -1.0;
  int32_t worst = 0;
  const auto cover = [&](double until, int32_t card) {
    const double own = (until - at) / step;
    steps += own;
    if (own > most) {
      most = own;
      worst = card;
    }
    at = until;
  };
  for (int32_t j = 1; 2 * j <= n; ++j) {
    cover(std::clamp(static_cast<double>(m.DTCHGIN(2 * j - 1)), at, end), j - 1);
    step = m.DTCHGIN(2 * j);
    if (!(step > 0.0)) return;  // error 70
  }
  cover(end, n / 2);
  if (!(steps + 2.0 > kMaxSteps)) return;
  if (worst == 0)
    card_error(m, err::StepsBeyondBound, kMainDeck, m.time_card, card_field(3), m.DTHR);
  else
    card_error(m, err::StepsBeyondBound, kMainDeck, card_field(2 * worst), m.DTCHGIN(2 * worst));
}

// Time-step changes: pairs (time, new step) in input time units, then in days.
void read_dtchg(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t n = std::min(m.NBDT, JNBDT);
  skip_comment(m, kMainDeck);
  Text<2> tag;
  textio::read_card(io, kMainDeck, kStepChangeCard, tag, textio::seq(&m.DTCHG(1), n));
  textio::Writer(io, kMainListing, "(/,/,T5,'TIME STEP CHANGES:',(T30,10F10.4))", textio::Fit::grow)
      << textio::seq(&m.DTCHG(1), n);
  // A step that is not positive would stop the clock of the time loop.
  for (int32_t j = 1; 2 * j <= n; ++j)
    if (m.DTCHG(2 * j) <= 0.0f) ERRWAR(m, err::StepChangeNotPositive, 0, j, 0, m.DTCHG(2 * j));
  for (int32_t k = 1; k <= n; ++k) {
    m.DTCHGIN(k) = m.DTCHG(k);
    m.DTCHG(k) = m.DTCHG(k) / m.UPD;
  }
  check_step_count(m, n);
}

// The print times that no pass falls on: a copy of the clock runs the passes as the time
// loop will (its steps and time-step changes, its end), and a print time more than half a
// step before the first pass or after the last is listed once as warning 22. Not judged
// where a step is not positive (errors 69, 70); steps beyond their bound (error 59) are
// followed no further than it.
void unreached_print_times(Model& m) {
  const int32_t n = std::min(m.NITOUT, JNITOUT);
  if (n < 1 || !(m.DTHR > 0.0f) || !(m.DELT > 0.0f)) return;
  for (int32_t j = 1; 2 * j <= std::min(m.NBDT, JNBDT); ++j)
    if (!(m.DTCHG(2 * j) > 0.0f)) return;
  TimeControl t = m;
  int32_t change = 1;
  start_clock(t);
  double before = 0.0, first = 0.0, last = 0.0, after = 0.0;
  int64_t passes = 0;
  while (passes <= kMaxSteps + 2 && advance_pass(t, change, m.NBDT)) {
    if (passes++ == 0) {
      before = previous_pass(t);
      first = clock_units(t);
    }
    last = clock_units(t);
    after = next_pass(t, change, m.NBDT);
  }
  for (int32_t k = 1; k <= n; ++k) {
    const double tout = m.TOUT(k);
    const bool early = tout < first && !(std::fabs(first - tout) < std::fabs(before - tout));
    const bool late = tout > last && std::fabs(after - tout) < std::fabs(last - tout);
    if (passes == 0 || early || late) ERRWAR(m, err::PrintTimeUnreached, 0, k, 0, m.TOUT(k));
  }
}

}  // namespace

void read_print_times(Model& m) {
  if (m.NITOUT >= 1) read_tout(m);
  if (m.NBDT >= 1) read_dtchg(m);
  unreached_print_times(m);
}

}  // namespace corvala
