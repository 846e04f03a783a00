/*
 * Reads the release-3.6 pier cards into the section arrays of the sections they name and sets
 * IBRID to 1 there; a card outside the network is reported and the rest still load.
 */
#include "driver/pier_cards.h"

#include <algorithm>

#include "driver/startup.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

void read_pier_cards(Model& m) {
  if (m.release != Release::v36 || m.NPIERC <= 0) return;
  textio::UnitTable& io = *m.io;
  io.open(kScourBri, fixed_file::kScourBri.name, textio::Status::old, fixed_file::kScourBri.role);
  skip_comment(m, kScourBri);
  // Clamped so a link count above JLINKS cannot index past the link arrays; a negative count
  // rejects every card.
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t n = 1; n <= m.NPIERC; ++n) {
    Text<2> tag;
    int32_t L = 0, I = 0, idia = 0, iks = 0;
    float dia = 0.0f, ang = 0.0f, xx = 0.0f;
    textio::read_card(io, kScourBri, kPierCard, tag, L, I, idia, iks, dia, ang, xx);
    // The card addresses the section arrays by index: it must name a section of the network.
    if (L < 1 || L > links || I < 1 || I > std::clamp(m.II(L), 0, JIMAX)) {
      // The card has already been read, so skipping it leaves the next card in place.
      ERRWAR(m, err::PierCardOutsideNetwork, 0, L, I, 0.0f);
      continue;
    }
    m.IDIA(I, L) = idia;
    m.IKS(I, L) = iks;
    // Dividing by UFAC stores the deck-unit diameter in feet.
    m.DIA(I, L) = dia / m.UFAC;
    m.ANG(I, L) = ang;
    m.XX(I, L) = xx;
    m.IBRID(I, L) = 1;
  }
  io.close(kScourBri);
}

}  // namespace corvala
