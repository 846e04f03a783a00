#include "input/points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "input/bounds.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

constexpr int32_t kEndOfList = -9999;

// The two section cards and, when iso = 1, the suspended-load card, as read.
struct SectionCards {
  int64_t first = 0, second = 0;  // records of the two cards in the main deck
  int32_t name = 0, I = 0, nsec = 0, nsed = 0, ityp = 0, iswit = 0;
  float rm = 0.0f, talweg = 0.0f, y = 0.0f, q = 0.0f, ffact = 0.0f, alpha = 0.0f, beta = 0.0f,
        altsec = 0.0f;
  float cbod = 0.0f, fx = 0.0f, fz = 0.0f;
};

// The values of a second section card, as read, against their physical bounds (the stage
// and the discharge in the model's units).
void check_second_card(Model& m, const SectionCards& c) {
  const Bounded roughness = m.IFRLAW == 2   ? Bounded::ChezyC
                            : m.IFRLAW == 3 ? Bounded::DarcyF
                                            : Bounded::ManningN;
  const struct {
    Bounded field;
    int32_t k;
    float value, as_read;
  } values[] = {{Bounded::Stage, 3, c.y / m.UFAC, c.y},
                {Bounded::Discharge, 4, c.q / m.QFAC, c.q},
                {roughness, 5, c.ffact, c.ffact},
                {Bounded::EnergyCoefficient, 6, c.alpha, c.alpha},
                {Bounded::MomentumCoefficient, 7, c.beta, c.beta}};
  for (const auto& v : values)
    check_bound(m, v.field, kMainDeck, c.second, card_field(v.k), v.value, v.as_read);
}

// Reads and echoes the cards of one section, then converts them to internal units.
SectionCards read_section(Model& m) {
  textio::UnitTable& io = *m.io;
  SectionCards c;
  Text<2> tag;
  textio::read_card(io, kMainDeck, kSectionCard1, tag, c.name, c.I, c.nsec, c.nsed, c.ityp,
                    c.iswit);
  c.first = io.records(kMainDeck);
  textio::read_card(io, kMainDeck, kSectionCard2, tag, c.rm, c.talweg, c.y, c.q, c.ffact, c.alpha,
                    c.beta, c.altsec);
  c.second = io.records(kMainDeck);
  // A blank second card leaves the section without thalweg, stage and discharge (the end
  // record's may stay blank: it is not stored).
  if (c.name != kEndOfList && c.rm == 0.0f && c.talweg == 0.0f && c.y == 0.0f && c.q == 0.0f &&
      c.ffact == 0.0f && c.alpha == 0.0f && c.beta == 0.0f && c.altsec == 0.0f)
    card_error(m, err::CardLeftBlank, kMainDeck, {3, card_field(8).last}, 0.0f);
  if (c.name != kEndOfList) check_second_card(m, c);
  if (m.iso == 1) {
    int32_t link = 0, section = 0;
    textio::read_card(io, kSuspendedDeck, kSuspendedSectionCard, tag, link, section, c.cbod, c.fx,
                      c.fz);
    c.cbod = c.cbod / 1000000.0f;
    if (m.IUNIT != 0) {
      c.fx = c.fx / (m.UFAC * m.UFAC);
      c.fz = c.fz / (m.UFAC * m.UFAC);
    }
  }
  c.rm = c.rm / m.DFAC;
  c.talweg = c.talweg / m.UFAC;
  c.y = c.y / m.UFAC;
  c.q = c.q / m.QFAC;
  return c;
}

// A coefficient read as zero or less takes its implied value, with the warning naming it.
void take_implied_if_not_positive(Model& m, float& value, float implied, const ErrorNumber& e,
                                  int32_t I, int32_t link) {
  if (!(value <= 0.0f)) return;
  ERRWAR(m, e, 0, I, link, value);
  value = implied;
}

// Stores the cards at (I,L), takes the defaults of missing coefficients with their warnings
// and writes the section-table line.
void store_section(Model& m, const SectionCards& c, int32_t I, int32_t L,
                   FArray<float, JIMAX, JLINKS>& TALWGI) {
  m.NSEC(I, L) = c.nsec;
  m.NSED(I, L) = c.nsed;
  m.ITYP1(I, L) = c.ityp;
  m.ISWIT1(I, L) = c.iswit;
  m.RM(I, L) = c.rm;
  m.TALWEG(I, L) = c.talweg;
  TALWGI(I, L) = c.talweg;
  m.CBOD(I, L) = c.cbod;
  m.FX(I, L) = c.fx;
  m.FZ(I, L) = c.fz;
  m.Y(I, L) = c.y;
  m.Q(I, L) = c.q;
  m.FFACT(I, L) = c.ffact;
  m.ALPHA(I, L) = c.alpha;
  m.BETA(I, L) = c.beta;
  m.ALTSEC(I, L) = c.altsec;

  const int32_t link = m.LNKNAM(L);
  if (m.FX(I, L) <= 0.0f) m.FX(I, L) = m.FXIMP;
  if (m.FZ(I, L) <= 0.0f) m.FZ(I, L) = m.FZIMP;
  take_implied_if_not_positive(m, m.FFACT(I, L), m.FFIMP, err::RoughnessNotPositive, I, link);
  const float rough = m.FFACT(I, L);
  m.FFACT(I, L) = rough / roughness_deck_factor(m);
  take_implied_if_not_positive(m, m.ALPHA(I, L), m.ALIMP, err::EnergyCoefficientNotPositive, I,
                               link);
  take_implied_if_not_positive(m, m.BETA(I, L), m.BEIMP, err::MomentumCoefficientNotPositive, I,
                               link);
  if (m.BETA(I, L) < 0.5f) ERRWAR(m, err::MomentumCoefficientLow, 0, I, link, m.BETA(I, L));

  // A value past its field (one that warning 37 lists) grows the field rather than print as
  // asterisks.
  if (m.IPOINT != 0)
    textio::Writer(*m.io, kMainListing, "(4I5,2F10.3,3F5.2,2F10.3)", textio::Fit::grow)
        << c.name << I << c.nsec << c.nsed << m.RM(I, L) * m.DFAC << m.TALWEG(I, L) * m.UFAC
        << rough << m.ALPHA(I, L) << m.BETA(I, L) << m.Y(I, L) * m.UFAC << m.Q(I, L) * m.QFAC;
  m.NSEC(I, L) = -m.NSEC(I, L);
  if (m.release == Release::v36)
    textio::list_line(*m.io, kEchoLog, "nsec(", I, L, ")=", m.NSEC(I, L));
}

// The first link (in index order) bearing the name, 0 when none does.
int32_t link_named(const Model& m, int32_t name) {
  for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L)
    if (m.LNKNAM(L) == name) return L;
  return 0;
}

// Record of the second card of every section stored (0 for a section no card gave), for the
// checks made once the list is read.
class SecondCards {
 public:
  int64_t& at(int32_t I, int32_t L) { return records_[(L - 1) * JIMAX + (I - 1)]; }
  int64_t at(int32_t I, int32_t L) const { return records_[(L - 1) * JIMAX + (I - 1)]; }

 private:
  std::vector<int64_t> records_ = std::vector<int64_t>(JIMAX * JLINKS, 0);
};

// The river miles of link L run one way, up or down the link: the reach lengths take the
// distance either way, so a mile that turns against the others (a sign flipped, a digit
// dropped) would make the link longer or shorter without a word. The way is that of most
// steps between the miles of the usual sign (a flipped sign must not sway it), of the link's
// ends on a tie. The first reach against it is reported at the section whose mile breaks the
// order: the end of the reach without which the miles around it run the right way, the one of
// the unusual sign where both would do. Equal miles are error 19; a section no card gave has
// error 17.
void check_mile_order(Model& m, int32_t L, const SecondCards& cards) {
  const int32_t ii = std::min(m.II(L), JIMAX);
  if (ii < 3) return;
  for (int32_t I = 1; I <= ii; ++I)
    if (cards.at(I, L) == 0) return;
  const auto rm = [&](int32_t I) { return m.RM(I, L); };
  int32_t negative = 0;
  for (int32_t I = 1; I <= ii; ++I) negative += rm(I) < 0.0f ? 1 : 0;
  const auto usual = [&](int32_t I) { return (rm(I) < 0.0f) == (2 * negative > ii); };
  int32_t up = 0, down = 0, before = 0;
  for (int32_t I = 1; I <= ii; ++I) {
    if (!usual(I)) continue;
    if (before > 0) {
      up += rm(I) > rm(before) ? 1 : 0;
      down += rm(I) < rm(before) ? 1 : 0;
    }
    before = I;
  }
  const bool rising = up != down ? up > down : rm(ii) >= rm(1);
  const auto against = [&](int32_t a, int32_t b) { return rising ? rm(b) < rm(a) : rm(b) > rm(a); };
  for (int32_t I = 1; I < ii; ++I) {
    if (!against(I, I + 1)) continue;
    const bool without_lower = I == 1 || !against(I - 1, I + 1);
    const bool without_upper = I + 1 == ii || !against(I, I + 2);
    const int32_t off =
        without_lower && (!without_upper || (!usual(I) && usual(I + 1))) ? I : I + 1;
    card_error(m, err::MilesNotOneWay, kMainDeck, cards.at(off, L), card_field(1),
               rm(off) * m.DFAC);
    return;
  }
}

// The end of a node's link entry at the node: link g and section s (II(g) for a link that
// leaves the node, 1 for one that enters it).
struct LinkEnd {
  int32_t g, s;
};

// Junction pass: the stages of the link ends at every node become their mean.
void make_node_stages_continuous(Model& m) {
  for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES); ++N) {
    std::vector<LinkEnd> ends;
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t entry = m.LL(N, j);
      const int32_t g = std::abs(entry);
      if (g < 1 || g > JLINKS) continue;  // an entry that named no link (error 15)
      const int32_t s = entry >= 0 ? m.II(g) : 1;
      if (s >= 1) ends.push_back({g, s});
    }
    if (ends.empty()) continue;
    const float reference = m.Y(ends[0].s, ends[0].g);
    float sum = 0.0f;
    for (const LinkEnd& e : ends) {
      const float y = m.Y(e.s, e.g);
      if (y != reference)
        ERRWAR(m, err::NodeStagesDiffer, 0, m.NODNAM(N), m.LNKNAM(e.g), y * m.UFAC);
      sum = sum + y;
    }
    const float mean = sum / static_cast<float>(ends.size());
    for (const LinkEnd& e : ends) m.Y(e.s, e.g) = mean;
    if (m.KK(N) == 2 && ends.size() == 2 &&
        m.NSEC(ends[0].s, ends[0].g) != m.NSEC(ends[1].s, ends[1].g))
      ERRWAR(m, err::NodeEndRecordsDiffer, 0, m.NODNAM(N), 0, 0.0f);
  }
}

}  // namespace

void POINTS(Model& m, FArray<float, JIMAX, JLINKS>& TALWGI) {
  textio::UnitTable& io = *m.io;
  for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L)
    for (int32_t I = 1; I <= std::clamp(m.IMAX, 0, JIMAX); ++I) m.FFACT(I, L) = 0.0f;
  if (m.IPOINT != 0) {
    textio::write(io, kMainListing,
                  "('1',T30,'POINT PROPERTIES',/,T30,18('-'),/,T2,'LINK',T10,'PT.',T12,'NSEC',"
                  "T17,'NSED',T25,'RM',T35,'TALWG',T40,' FACT',T45,' APHA',T50,' BETA',T60,'Y',"
                  "T70,'Q',/,T2,75('-'))");
    if (m.iso == 1)
      textio::write(io, kEchoLog,
                    "('1',T30,'POINT PROPERTIES',/,T29,18('-'),/,1X,'LINK',3X,'PT.',2X,"
                    "'con(m**3/m**3)')");
  }
  skip_comment(m, kMainDeck);
  skip_comment(m, kMainDeck);
  if (m.iso == 1) skip_comment(m, kSuspendedDeck);

  SecondCards cards;
  int32_t name = 0;
  do {
    const SectionCards c = read_section(m);
    name = c.name;
    if (name == kEndOfList) break;
    const int32_t L = link_named(m, std::abs(name));
    if (L == 0) {
      ERRWAR(m, err::SectionLinkUnknown, 0, name, 0, 0.0f);
    } else if (c.I < 1 || c.I > JIMAX) {
      ERRWAR(m, err::SectionIndexOutside, 0, name, c.I, 0.0f);
    } else {
      // A section beyond the count of its link card would be dropped by every later step.
      if (c.I > m.II(L))
        card_error(m, err::SectionBeyondLinkCount, kMainDeck, c.first, card_field(2),
                   static_cast<float>(c.I));
      store_section(m, c, c.I, L, TALWGI);
      cards.at(c.I, L) = c.second;
    }
  } while (name > 0);
  for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L) check_mile_order(m, L, cards);
  if (name != kEndOfList) make_node_stages_continuous(m);
}

void set_reach_lengths(Model& m) {
  for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L) {
    const int32_t ii = m.II(L);
    if (ii == 1) ERRWAR(m, err::LinkWithoutReach, 0, m.LNKNAM(L), ii, 0.0f);
    if (ii < 2) continue;
    for (int32_t I = 1; I <= ii - 1; ++I)
      m.REACH(I, L) = std::fabs(m.RM(I + 1, L) - m.RM(I, L)) * 5280.0f;
    if (ii <= JIMAXM1) m.REACH(ii, L) = m.REACH(ii - 1, L);
  }
}

}  // namespace corvala
