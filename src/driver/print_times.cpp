#include "driver/print_times.h"

#include <algorithm>
#include <cstdint>

#include "driver/startup.h"
#include "input/errwar.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Print times: TOUT keeps the first JNITOUT; every value read is echoed and listed, so a
// longer list (already an error) still leaves the deck at the next group.
void read_tout(Model& m) {
  textio::UnitTable& io = *m.io;
  constexpr const char* kLayout = "(A2,(T3,F6.0,9F8.0))";
  textio::skip_comment(io, kMainDeck);
  textio::Reader r(io, kMainDeck, kLayout);
  textio::Writer echo(io, kEchoLog, kLayout);
  textio::Writer geometry(io, kGeometryOut, kLayout);
  textio::Writer depth(io, kWsDepthOut, kLayout);
  textio::Writer listing(io, kMainListing, "(/,/,T5,'PRINTED OUTPUT times:',(T30,10F10.4))");
  Text<2> tag;
  r >> tag;
  echo << tag;
  geometry << tag;
  depth << tag;
  for (int32_t k = 1; k <= m.NITOUT; ++k) {
    float t = 0.0f;
    r >> t;
    if (k <= JNITOUT) m.TOUT(k) = t;
    echo << t;
    geometry << t;
    depth << t;
    listing << t;
  }
  r.done();
  echo.done();
  geometry.done();
  depth.done();
  listing.done();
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
  for (int32_t k = 1; k <= n; ++k) m.DTCHG(k) = m.DTCHG(k) / m.UPD;
}

}  // namespace

void read_print_times(Model& m) {
  if (m.NITOUT >= 1) read_tout(m);
  if (m.NBDT >= 1) read_dtchg(m);
}

}  // namespace corvala
