#include "input/sedred.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "input/card_error.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "state/physics.h"
#include "textio/record.h"

namespace corvala {

namespace {

// The cumulative curve of one card, PTYP(k) in element k-1; after class_fractions the
// fractions of the classes.
using Curve = std::array<float, JNFRAC1>;

using physics::kMmPerFoot;
constexpr const char* kMedianLine = "(T7,'D50R=',F8.3,' PDF:',(T32,15F6.3))";

// Class counts of the curve: NFRAC + 1 bounds (READSED keeps NFRAC within 0..20).
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

// PTYP(k) = PTYP(k+1) - PTYP(k), k = 1..NFRAC in increasing order.
void class_fractions(const Model& m, Curve& p) {
  for (int32_t k = 1; k <= class_count(m); ++k) p[k - 1] = p[k] - p[k - 1];
}

// A cumulative fraction lies in 0..1; each one outside is reported at its field. The curve
// stood on the records just read, `per_record` values a record from column `first_col`.
void check_curve(Model& m, const Curve& p, int32_t per_record, int32_t first_col) {
  const int32_t values = class_count(m) + 1;
  const int64_t first_record = m.io->records(kSedimentDeck) - (values - 1) / per_record;
  for (int32_t j = 0; j < values; ++j) {
    if (p[j] >= 0.0f && p[j] <= 1.0f) continue;
    const int32_t col = first_col + 8 * (j % per_record);
    card_error(m, err::SizeFractionOutside, kSedimentDeck, first_record + j / per_record,
               {col, col + 7}, p[j]);
  }
}

void print_median(Model& m, float d50_mm, const Curve& p) {
  textio::Writer w(*m.io, kMainListing, kMedianLine);
  w << d50_mm;
  w.items(p.data(), class_count(m));
  w.done();
}

// The bed-material group: each curve goes to every section of the matching sediment type.
void read_bed_material(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t n = class_count(m);
  for (int32_t L = 1; L <= JLINKS; ++L)
    for (int32_t I = 1; I <= JIMAX; ++I) m.D50R(I, L) = 0.0f;
  textio::write(io, kMainListing, "('1',T30,'BED SEDIMENT DISTRIBUTIONS',/,T30,28('-'),/)");
  skip_comment(m, kSedimentDeck);
  int32_t type = 0;
  do {
    Text<2> tag;
    Curve p{};
    {
      textio::Reader r(io, kSedimentDeck, kBedMaterialCard, textio::ReadOptions{.echo = true});
      r >> tag >> type;
      r.items(p.data(), n + 1);
      r.done();
      note_unread_values(m, kSedimentDeck, r);
    }
    check_curve(m, p, 9, 9);
    const int32_t abs_type = std::abs(type);
    {
      textio::Writer w(io, kMainListing, "(/,T5,'SEDIMENT TYPE:',I5,' CDF:',(T30,15F6.3))");
      w << abs_type;
      w.items(p.data(), n + 1);
      w.done();
    }
    const float d50_mm = median_size_mm(m, p.data());
    const float d50 = d50_mm / kMmPerFoot;
    class_fractions(m, p);
    for (int32_t k = 1; k <= n; ++k)
      if (p[k - 1] < 0.0f) ERRWAR(m, err::NegativeSizeFraction, 0, k, 0, p[k - 1]);
    print_median(m, d50_mm, p);
    for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L)
      for (int32_t I = 1; I <= m.II(L); ++I) {
        if (m.NSED(I, L) != abs_type) continue;
        for (int32_t k = 1; k <= n; ++k) {
          m.PT(I, k, L) = p[k - 1];
          m.PTPT(I, k, L) = p[k - 1];
        }
        m.D50R(I, L) = d50;
      }
  } while (type > 0);
}

// The tributary group: each curve gives the inflowing sediment of the node it names.
void read_tributaries(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t n = class_count(m);
  textio::write(io, kMainListing, "(/,/,T30,'TRIBUTARY SEDIMENT DISTRIBUTION',/,T30,40('-'),/)");
  skip_comment(m, kSedimentDeck);
  int32_t node = 0;
  do {
    Text<2> tag;
    int32_t type = 0;
    Curve p{};
    {
      textio::Reader r(io, kSedimentDeck, kTributaryCard, textio::ReadOptions{.echo = true});
      r >> tag >> node >> type;
      r.items(p.data(), n + 1);
      r.done();
      note_unread_values(m, kSedimentDeck, r);
    }
    check_curve(m, p, 8, 17);
    // The type is only printed (I5); a number beyond is a slip of the card.
    if (type < 0 || type > 99999)
      card_error(m, err::TributaryTypeOutside, kSedimentDeck, m.io->records(kSedimentDeck) - n / 8,
                 card_field(2), static_cast<float>(type));
    const int32_t abs_node = std::abs(node);
    {
      textio::Writer w(io, kMainListing, "(/,T5,'NODNAM:',I5,' TYPE:',I5,' CDF:',(T30,15F6.3))");
      w << abs_node << type;
      w.items(p.data(), n + 1);
      w.done();
    }
    const float d50_mm = median_size_mm(m, p.data());
    class_fractions(m, p);
    print_median(m, d50_mm, p);
    int32_t found = 0;
    for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES) && found == 0; ++N)
      if (m.NODNAM(N) == abs_node) found = N;
    if (found == 0) {
      ERRWAR(m, err::TributaryNodeUnknown, 0, abs_node, 0, 0.0f);
      continue;
    }
    for (int32_t k = 1; k <= n; ++k) m.PTRIB(k, found) = p[k - 1];
  } while (node > 0);
}

}  // namespace

float median_size_mm(const Model& m, const float* ptyp) {
  const int32_t bounds = class_count(m) + 1;
  for (int32_t k = 1; k <= bounds; ++k) {
    if (!(ptyp[k - 1] > 0.5f)) continue;
    // Already the first bound passes the median: no bound below it to interpolate from.
    if (k == 1) return m.DS(1);
    const float lo = ptyp[k - 2];
    return m.DS(k - 1) + (m.DS(k) - m.DS(k - 1)) * (0.5f - lo) / (ptyp[k - 1] - lo);
  }
  return m.DS(bounds);
}

void SEDRED(Model& m) {
  read_bed_material(m);
  read_tributaries(m);
}

}  // namespace corvala
