#include "driver/print_times.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "driver/startup.h"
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
  constexpr const char* kLayout = "(A2,(T3,F6.0,9F8.0))";
  textio::skip_comment(io, kMainDeck);
  Text<2> tag;
  std::vector<float> times;
  {
    textio::Reader r(io, kMainDeck, kLayout);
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
    textio::write_echo(io, unit, kLayout, tag, textio::seq(times.data(), n));
  textio::write(io, kMainListing, "(/,/,T5,'PRINTED OUTPUT times:',(T30,10F10.4))",
                textio::seq(times.data(), n));
}

// Time-step changes: pairs (time, new step) in input time units, then in days.
void read_dtchg(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t n = std::min(m.NBDT, JNBDT);
  textio::skip_comment(io, kMainDeck);
  Text<2> tag;
  textio::read_card(io, kMainDeck, "(A2,F6.0,9F8.1)", tag, textio::seq(&m.DTCHG(1), n));
  textio::write(io, kMainListing, "(/,/,T5,'TIME STEP CHANGES:',(T30,10F10.4))",
                textio::seq(&m.DTCHG(1), n));
  // A step that is not positive would stop the clock of the time loop.
  for (int32_t j = 1; 2 * j <= n; ++j)
    if (m.DTCHG(2 * j) <= 0.0f) ERRWAR(m, err::StepChangeNotPositive, 0, j, 0, m.DTCHG(2 * j));
  for (int32_t k = 1; k <= n; ++k) {
    m.DTCHGIN(k) = m.DTCHG(k);
    m.DTCHG(k) = m.DTCHG(k) / m.UPD;
  }
}

}  // namespace

void read_print_times(Model& m) {
  if (m.NITOUT >= 1) read_tout(m);
  if (m.NBDT >= 1) read_dtchg(m);
}

}  // namespace corvala
