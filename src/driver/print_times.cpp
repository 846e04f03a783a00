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

// The print times that no pass falls on, and those that fall on the pass of an earlier one:
// a copy of the clock runs the passes as the time loop will (its steps and time-step changes,
// its end) and takes the print times in rising order, each falling on its nearest pass as the
// loop's test finds it. A print time more than half a step before the first pass or after the
// last falls on none; one that falls on a pass an earlier print time of the list falls on
// shares that pass's one print. Each is listed once as warning 22. Not judged where a step is
// not positive (errors 69, 70); steps beyond their bound (error 59) are followed no further
// than it.
void print_times_without_own_pass(Model& m) {
  const int32_t n = std::min(m.NITOUT, JNITOUT);
  if (n < 1 || !(m.DTHR > 0.0f) || !(m.DELT > 0.0f)) return;
  for (int32_t j = 1; 2 * j <= std::min(m.NBDT, JNBDT); ++j)
    if (!(m.DTCHG(2 * j) > 0.0f)) return;
  std::vector<int32_t> order(static_cast<std::size_t>(n));
  for (int32_t k = 1; k <= n; ++k) order[static_cast<std::size_t>(k - 1)] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return m.TOUT(a) < m.TOUT(b); });
  std::vector<int64_t> pass_of(static_cast<std::size_t>(n) + 1, 0);  // 0: no pass
  TimeControl t = m;
  int32_t change = 1;
  start_clock(t);
  int64_t passes = 0;
  std::size_t next = 0;  // the first print time, in rising order, not yet placed
  while (next < order.size() && passes <= kMaxSteps + 2 && advance_pass(t, change, m.NBDT)) {
    ++passes;
    while (next < order.size()) {
      const float tout = m.TOUT(order[next]);
      if (at_print_time(t, change, m.NBDT, tout)) {
        pass_of[static_cast<std::size_t>(order[next])] = passes;
      } else if (!(tout < clock_units(t))) {
        break;  // a later pass is nearer
      }
      ++next;  // placed, or before this pass and nearer to none: before the first
    }
  }
  for (int32_t k = 1; k <= n; ++k) {
    const int64_t pass = pass_of[static_cast<std::size_t>(k)];
    int32_t earlier = 0;
    for (int32_t j = 1; pass != 0 && j < k && earlier == 0; ++j)
      if (pass_of[static_cast<std::size_t>(j)] == pass) earlier = j;
    if (pass == 0 || earlier != 0) ERRWAR(m, err::PrintTimeUnreached, 0, k, earlier, m.TOUT(k));
  }
}

}  // namespace

void read_print_times(Model& m) {
  if (m.NITOUT >= 1) read_tout(m);
  if (m.NBDT >= 1) read_dtchg(m);
  print_times_without_own_pass(m);
}

}  // namespace corvala
