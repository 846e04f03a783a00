/*
 * Picks a transport routine by code, keeps two caches in the model, caps and totals class
 * capacities, and prints the capacity table. The fall-velocity cache holds the sizes, class count
 * and temperature of the last fill and is refilled only when one of them changes. The rating-curve
 * power is kept per working section, keyed on the exact bits of its base and exponent.
 * CapacityTail's constructor fixes the cap of a call from that power, and report_cap names each
 * capped class on the console.
 */
#include "sediment/formulas/transport.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "hydraulics/section/datatr.h"
#include "input/errwar.h"
#include "sediment/formulas/ackers1973.h"
#include "sediment/formulas/ashida1983.h"
#include "sediment/formulas/brownlie1981.h"
#include "sediment/formulas/enghans1967.h"
#include "sediment/formulas/fvel.h"
#include "sediment/formulas/kalinske1947.h"
#include "sediment/formulas/laursen1958.h"
#include "sediment/formulas/myptmu1948.h"
#include "sediment/formulas/parker1990.h"
#include "sediment/formulas/schoklitch1935.h"
#include "sediment/formulas/toffaleti1968.h"
#include "sediment/formulas/vanrijn1984.h"
#include "sediment/formulas/wu2000_bed.h"
#include "sediment/formulas/yang1973_1984.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Routine of each transport code.
constexpr TransportFormula kFormulas[kTransportCodes + 1] = {
    nullptr,                // 0: no formula
    YANG1973_1984,          // 1
    ACKERS1973,             // 2
    ENGHANS1967,            // 3
    MYPTMU1948,             // 4
    VANRIJN1984_1985,       // 5
    VANRIJN1984,            // 6
    SCHOKLITCH1935,         // 7
    TOFFALETI1968,          // 8
    LAURSEN1958,            // 9
    BROWNLIE1981,           // 10
    PARKER1990,             // 11
    WU2000_TOTAL,           // 12
    PARKERENGHANS,          // 13
    YANG1979_1984,          // 14
    ENGHANS1972,            // 15
    ACKERS_HR1990,          // 16
    SCHOKLITCH1943,         // 17
    ASHIDA1983,             // 18
    SCHOK,                  // 19
    WU2000_BED,             // 20
    WILCOCKCROWE2003,       // 21
    YELLOW1996,             // 22
    KALINSKE1947,           // 23
    ROTTNER1959,            // 24
    WANGPARKER_MYPTMU2006,  // 25
    LAURSEN_MADDEN1993,     // 26
};

// The three headings differ only in blanks. Heading A has none between FRACTION and BED.
// print_table picks one by the Heading value.
constexpr std::string_view kHeadingA =
    "I     DRL(I)      DRU(I)       dD(I)     FRACTIONBED MAT LOAD                          ";
constexpr std::string_view kHeadingB =
    "I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD                          ";
constexpr std::string_view kHeadingC =
    "I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD                           ";

}  // namespace

// The range check keeps the index inside the 27 entries of kFormulas. Entry 0 is nullptr anyway,
// so code 0 also selects nothing.
TransportFormula transport_formula(int32_t code) {
  if (code < 1 || code > kTransportCodes) return nullptr;
  return kFormulas[code];
}

namespace transport {

void table_fall_velocities(Model& m) {
  const float tc = celsius(m);
  // Clamping to 0..JNFRAC keeps the loops and the memcmp inside the cache arrays. A negative NFRAC
  // gives n = 0, a memcmp of zero bytes, and an empty copy.
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  // The sizes are compared bit for bit (the same bits give the same velocities), in one pass.
  const bool kept =
      m.table_fv_classes == n && m.table_fv_celsius == tc &&
      std::memcmp(m.table_fv_size, m.DX.data(), sizeof(float) * static_cast<size_t>(n)) == 0;
  if (!kept) {
    for (int32_t k = 1; k <= n; ++k) {
      // FVEL's velocity is divided by centimetres per foot, giving ft/s.
      m.table_fv[k - 1] = FVEL(m.DX(k), tc, FVTAB) / kCmPerFoot;
      m.table_fv_size[k - 1] = m.DX(k);
    }
    m.table_fv_classes = n;
    m.table_fv_celsius = tc;
    // The generation counter rises once per refill.
    ++m.table_fv_gen;
  }
  // FV is filled from the cache on every call, whether it was refilled or kept.
  std::copy_n(m.table_fv, n, m.FV.data());
}

namespace {

// |Q1(I)|^BC of link CURLINK, the discharge in the deck's unit (cfs or m3/s) as the rating
// cards give it. Every tube of a section takes the same power, so it is kept per working
// section while the discharge and the exponent stay the same.
float rating_power(Model& m, int32_t I) {
  const float base = deck_discharge(m, std::fabs(m.Q1(I)));
  const float bc = m.BC(m.CURLINK);
  // A section number outside 1..JIMAX has no cache slot, so its power is computed each time.
  if (I < 1 || I > JIMAX) return std::pow(base, bc);
  const int32_t i = I - 1;
  // Comparing bits rather than values lets a NaN base match itself, so it is not recomputed on
  // every tube. +0 and -0 count as different.
  if (!m.rating_taken[i] ||
      std::bit_cast<uint32_t>(m.rating_base[i]) != std::bit_cast<uint32_t>(base) ||
      std::bit_cast<uint32_t>(m.rating_bc[i]) != std::bit_cast<uint32_t>(bc)) {
    m.rating_pow[i] = std::pow(base, bc);
    m.rating_base[i] = base;
    m.rating_bc[i] = bc;
    m.rating_taken[i] = true;
  }
  return m.rating_pow[i];
}

}  // namespace

CapacityTail::CapacityTail(Model& m, int32_t I) : m_(m), I_(I) {
  m.QTISUM = 0.0f;
  // Release 3.6 has no cap: share_ and limit_ stay 0 and are never read.
  capped_ = m.release != Release::v36;
  if (capped_) {
    const float qr = m.AC(m.CURLINK) * rating_power(m, I);
    // For example, AC = 2, |Q1|^BC = 50 and NFRAC = 5 give QR = 100, a share of 20 and a limit of
    // 2000. A class capacity of 2500 is then replaced by 20.
    share_ = qr / static_cast<float>(m.NFRAC);
    limit_ = share_ * 100.0f;
  }
}

void CapacityTail::report_cap(int32_t k, float q) {
  // A formula evaluated on its own, without the run's files, has nowhere to list.
  if (m_.io == nullptr) return;
  const int32_t section = net_section(m_, I_);
  const int32_t link = m_.LNKNAM(m_.CURLINK);
  // When report_per_place declines, because this section was already reported, the console line is
  // skipped as well.
  if (!report_per_place(m_, err::RatingCapHeld, link, section, q)) return;
  std::ostringstream os;
  os.precision(7);
  os << " warning 14: link " << link << " section " << section << " size class " << k
     << ": capacity " << q << " tons/day above 100 times the rating-curve share " << share_
     << " tons/day; the share is taken";
  m_.io->console() << os.str() << '\n';
}

bool tables_due(const Model& m) {
  if (m.ISEDPR == 0) return false;
  // In release 3.6, ISEDPR alone is not enough; the print level must also be at least 2.
  return m.release != Release::v36 || m.IPRT >= 2;
}

void print_table(Model& m, Heading heading, std::string_view label, bool two_blank_after) {
  if (!tables_due(m)) return;
  textio::UnitTable& io = *m.io;
  const std::string_view text = heading == Heading::A   ? kHeadingA
                                : heading == Heading::B ? kHeadingB
                                                        : kHeadingC;
  textio::write(io, kSedimentListing, "(7X,A,/,/)", text);
  const std::string_view row =
      heading == Heading::C ? "(I5,3F12.7,F12.3,F12.2)" : "(I8,3F12.7,F12.3,F12.2)";
  // The class bounds in mm as the deck gives them, the diameter in the deck's length unit.
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    textio::write(io, kSedimentListing, row, k, m.DRL(k), m.DRU(k), m.UFAC * m.DD(k), m.FB(k),
                  m.QTI(k));
  }
  if (two_blank_after) {
    // The two trailing slashes of the format add the two empty records.
    textio::write(io, kSedimentListing, "(5X,A,E20.8,'TONS/DAY',/,/)", label, m.QTISUM);
  } else {
    textio::write(io, kSedimentListing, "(5X,A,E20.8,'TONS/DAY')", label, m.QTISUM);
  }
}

}  // namespace transport
}  // namespace corvala
