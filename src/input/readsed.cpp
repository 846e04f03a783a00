#include "input/readsed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "input/card_error.h"
#include "input/errwar.h"
#include "input/sedred.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

namespace {

constexpr const char* kScalarEcho = "(A2,F6.2,9F8.2)";
// Sediment sub-steps per time step: each is a full sediment pass over the network.
constexpr int32_t kMaxSubSteps = 1000;

// Integer part (toward zero) of a count read in a real field, held inside the int32 range.
int32_t truncate_count(float v) {
  if (!(v < 2147483648.0f)) return INT32_MAX;
  if (!(v > -2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// One scalar card after its comment line: the first value, and the second when asked for.
float read_scalar(Model& m, float* second = nullptr) {
  textio::UnitTable& io = *m.io;
  Text<2> tag;
  float first = 0.0f;
  skip_comment(m, kSedimentDeck);
  if (second != nullptr)
    textio::read_card_echo(io, kSedimentDeck, kScalarCard, kScalarEcho, tag, first, *second);
  else
    textio::read_card_echo(io, kSedimentDeck, kScalarCard, kScalarEcho, tag, first);
  return first;
}

// Scalar card 4: default formula and active layer, given to the links and sections
// that carry none of their own.
void read_defaults(Model& m) {
  float altl = 0.0f;
  m.ised = truncate_count(read_scalar(m, &altl));
  m.tnalt = altl == 0.0f ? 50.0f : altl;
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t L = 1; L <= links; ++L)
    if (m.ALTLK(L) == 0.0f) m.ALTLK(L) = m.tnalt;
  for (int32_t L = 1; L <= links; ++L)
    for (int32_t I = 1; I <= JIMAX; ++I)
      if (m.ALTSEC(I, L) == 0.0f) m.ALTSEC(I, L) = m.ALTLK(L);
}

// Scalar card 5. A class count beyond the arrays cannot be read on: every later card of
// the deck is laid out by it.
void read_class_count(Model& m) {
  m.NFRAC = truncate_count(read_scalar(m));
  if (m.NFRAC > JNFRAC) textio::console(*m.io, "Nf.gt.Nnf", m.NFRAC);
  if (m.NFRAC < 0 || m.NFRAC > JNFRAC) {
    ERRWAR(m, err::SizeClassesOutside, 0, JNFRAC, 0, static_cast<float>(m.NFRAC));
    textio::console(*m.io, "NUMBER OF SIZE CLASSES OUTSIDE 0 TO 20: THE SEDIMENT DECK ENDS HERE");
    textio::stop(1000);
  }
}

// mm: the smallest bound no size class may reach (a grain of 10 m).
constexpr float kLargestBound = 10000.0f;

// The size-class cards: bounds in mm, representative diameters in mm and ft.
void read_size_classes(Model& m) {
  textio::UnitTable& io = *m.io;
  skip_comment(m, kSedimentDeck);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    Text<2> tag;
    textio::read_card_echo(io, kSedimentDeck, kScalarCard, kScalarEcho, tag, m.DRL(k), m.DRU(k));
    const float bad = !(m.DRL(k) > 0.0f) ? m.DRL(k) : m.DRU(k);
    if (m.DRL(k) > 0.0f && m.DRU(k) > 0.0f) {
      m.DX(k) = std::sqrt(m.DRL(k) * m.DRU(k));
      // The upper bound is at fault in either case: below the lower, or at least as large.
      if (m.DRU(k) < m.DRL(k) || std::max(m.DRL(k), m.DRU(k)) >= kLargestBound)
        card_error(m, err::SizeClassBoundsUnusable, kSedimentDeck, card_field(2), m.DRU(k));
    } else {
      ERRWAR(m, err::SizeClassBoundNotPositive, 0, k,
             static_cast<int32_t>(io.records(kSedimentDeck)), bad);
      m.DX(k) = 0.0f;
    }
    m.DD(k) = m.DX(k) * physics::kFootPerMm;
    m.DS(k) = m.DRL(k);
    m.DS(k + 1) = m.DRU(k);
  }
}

}  // namespace

void READSED(Model& m) {
  textio::UnitTable& io = *m.io;
  m.BEDOPT.assign("THALWEG ");
  m.ROUTSW.assign(m.ISEDI >= 1 ? "YES " : "NO  ");

  Text<8> titles[3][7];
  for (auto& title : titles) {
    Text<2> tag;
    textio::read_card(io, kSedimentDeck, kSedimentTitleCard, tag, textio::seq(title, 7));
  }

  m.IPRT0 = truncate_count(read_scalar(m));
  m.IPRT = m.IPRT0;

  const int32_t tubes = truncate_count(read_scalar(m));
  if (tubes < 1 || tubes > JNTUBE)
    ERRWAR(m, err::TubeCountOutside, 0, JNTUBE, 0, static_cast<float>(tubes));
  // Every pass divides by the tube count and loops over the tube arrays.
  m.nstube = std::clamp(tubes, 1, JNTUBE);
  m.NSTUBE1 = m.nstube + 1;

  m.NSUBST = truncate_count(read_scalar(m));
  if (m.ISEDI >= 1 && m.NSUBST < 1) {
    ERRWAR(m, err::SubStepsBelowOne, 0, 1, 0, static_cast<float>(m.NSUBST));
    m.NSUBST = 1;
  }
  if (m.ISEDI >= 1 && m.NSUBST > kMaxSubSteps)
    card_error(m, err::CountOverLimit, kSedimentDeck, card_field(1), static_cast<float>(m.NSUBST));
  m.DTSED = m.DELT;

  read_defaults(m);
  read_class_count(m);

  if (m.ISEDI >= 1) {
    read_size_classes(m);
    SEDRED(m);
    if (m.ISEDPR != 0) {
      textio::write(io, kSedimentListing, kSedimentTitleFrame);
      for (auto& title : titles)
        textio::write(io, kSedimentListing, "(15X,7A8)", textio::seq(title, 7));
      textio::write(io, kSedimentListing, kSedimentTitleFrame);
    }
  }
  m.MINSW = 0;
  m.NMIN = 1;
}

}  // namespace corvala
