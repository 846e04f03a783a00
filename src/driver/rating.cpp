#include "driver/rating.h"

#include <algorithm>
#include <cstdint>

#include "driver/startup.h"
#include "input/card_error.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

void read_rating_coefficients(Model& m) {
  if (m.ITRIB < 1 && m.ISEDI < 1) return;
  textio::UnitTable& io = *m.io;
  textio::write(io, kMainListing, "(/,10X,'COEFFICIENTS AC,BC',/,T10,18('-'))");
  skip_comment(m, kSedimentDeck);
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t L = 1; L <= links; ++L) {
    // The card belongs to link L by its position; its first number is only echoed.
    Text<2> tag;
    float label = 0.0f;
    {
      textio::Reader r(io, kSedimentDeck, kRatingCard, textio::ReadOptions{.echo = true});
      r >> tag >> label >> m.AC(L) >> m.BC(L) >> m.TEST(L);
      r.done();
      note_unread_values(m, kSedimentDeck, r);
    }
    // Two values per line: AC and BC, then TEST alone.
    textio::write(io, kMainListing, "(15X,2G8.2)", m.AC(L), m.BC(L), m.TEST(L));
  }
}

}  // namespace corvala
