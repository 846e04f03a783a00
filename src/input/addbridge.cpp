#include "input/addbridge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "input/card_error.h"
#include "input/errwar.h"
#include "input/readcro.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

using textio::UnitTable;

// Echo-log labels, in Big5 as the users of the file read them.
constexpr std::string_view kLabelHowMany =  // "how many sections get piers?"
    "\xA6\xB3\xB4\x58\xAD\xD3\xC2\x5F\xAD\xB1\xAD\x6E\xB4\xD3\xA4\x4A\xBE\xF4\xBC\x5B\xA9\x4F\x3F";
constexpr std::string_view kLabelEnter =  // "enter the pier data of the sections:"
    "\xBD\xD0\xBF\xE9\xA4\x4A\xC2\x5F\xAD\xB1\xBE\xF4\xBC\x5B\xB8\xEA\xB0\x54\xA1\x47";
constexpr std::string_view
    kLabelFields =  // "section, distance from left bank, piers, width, spacing"
    "\xC2\x5F\xAD\xB1\xBD\x73\xB8\xB9\xA1\x42\xB0\x5F\xA9\x6C\xC2\x49\xC2\xF7\xA5\xAA\xB3\xF6\xB6"
    "\x5A\xC2\xF7\xA1\x42\xB4\x58\xAE\x79\xA1\x42\xBC\x5B\xBC\x65\xA1\x42\xB6\xA1\xB6\x5A";
constexpr std::string_view kLabelOrdinal = "\xB2\xC4";  // "number ..."
constexpr std::string_view kLabelBridgeSection =        // "... bridge section"
    "\xAD\xD3\xBE\xF4\xC2\x5F\xAD\xB1";

// The first elevation has the width of the other fields, so that every elevation of a
// section comes back from the work file at two decimals.
constexpr const char* kOutPoints = "(A2,F8.2,9F8.2)";

constexpr int32_t kMaxPiers = JNPIERE / 4;  // four edge points per pier
constexpr int32_t kMaxRecords36 = 600;

// A section in the deck's length unit, points 1..NP.
struct Section {
  int32_t NP = 0;
  double XD[JCELLS + 1] = {};
  double YD[JCELLS + 1] = {};
};

// Ground elevation at station x within the section's station range: the point at x, or the
// line between the points on either side of it.
double ground_at(const Section& s, double x) {
  int32_t p = 1;
  while (s.XD[p] < x) ++p;
  if (s.XD[p] == x) return s.YD[p];
  return s.YD[p - 1] + (s.YD[p] - s.YD[p - 1]) * (x - s.XD[p - 1]) / (s.XD[p] - s.XD[p - 1]);
}

void write_section(Model& m, int32_t k, int32_t I, int32_t L, const Section& s) {
  UnitTable& io = *m.io;
  // Limits too wide for F8.0 (a deck's 99999999) in their shortest form within the field.
  textio::write_fit(io, kBridgeOut, kBridgeOutHeader, textio::Fit::implied, kBridgeOutTag,
                    m.NO_SEC(k), s.NP, 0.0f, 1.0f, m.UFAC * m.XLF(I, L), m.UFAC * m.XRT(I, L),
                    m.UFAC * m.XBT(I, L), m.UFAC * m.XTP(I, L), m.CLOSS1(I, L));
  const int32_t records = point_records(s.NP);
  for (int32_t r = 1; r <= records; ++r) {
    textio::Writer w(io, kBridgeOut, kOutPoints);
    w << "GR";
    for (int32_t p = 5 * r - 4; p <= std::min(5 * r, s.NP); ++p) w << s.YD[p] << s.XD[p];
    w.done();
  }
}

// Builds the piers of record k into section (I,L) and writes the section to "bridge.out".
// Returns false, with the error reported and nothing written, when they do not fit.
bool build_piers(Model& m, int32_t k, int32_t I, int32_t L, const Text<2>& tag) {
  Section s;
  s.NP = std::clamp(m.NPOS(I, L), 0, kMaxSectionPoints);
  for (int32_t p = 1; p <= s.NP; ++p) {
    s.XD[p] = static_cast<double>(m.UFAC * m.CROBRA(I, L, p + 2));
    s.YD[p] = static_cast<double>(m.UFAC * m.BOTBRA(I, L, p + 2));
  }

  // Bank tops: the first highest point of each half; the crest is the higher of the two.
  const int32_t H = s.NP / 2;
  int32_t iL = 1;
  for (int32_t p = 2; p <= H; ++p) {
    if (s.YD[p] > s.YD[iL]) iL = p;
  }
  int32_t iR = H + 1;
  for (int32_t p = H + 2; p <= s.NP; ++p) {
    if (s.YD[p] > s.YD[iR]) iR = p;
  }
  const double YC = std::max(s.YD[iL], s.YD[iR]);
  if (m.release == Release::v36) {
    textio::write(*m.io, kEchoLog, kBridgeRecord36, tag, m.NO_SEC(k), s.XD[iR] - s.XD[iL] - 25.0,
                  m.NO_BRIDGE(k), m.WIDTH_BRIDGE(k), m.DIS_CROSS(k));
  }

  // Four edge points per pier: ground and top at the left face, top and ground at the right.
  const int32_t piers = std::max(m.NO_BRIDGE(k), 0);
  const double W = m.WIDTH_BRIDGE(k);
  double XT[JNPIERE + 1] = {};
  double YT[JNPIERE + 1] = {};
  for (int32_t j = 1; j <= piers; ++j) {
    const double xl = s.XD[iL] + m.DIS_BEGIN(k) - 0.5 * W + (j - 1) * m.DIS_CROSS(k);
    const double xr = xl + W;
    for (const double face : {xl, xr}) {
      if (s.NP < 1 || face < s.XD[1] || face > s.XD[s.NP]) {
        ERRWAR(m, err::PierFaceOutsideSection, 0, k, m.NO_SEC(k), static_cast<float>(face));
        return false;
      }
    }
    XT[4 * j - 3] = XT[4 * j - 2] = xl;
    XT[4 * j - 1] = XT[4 * j] = xr;
    YT[4 * j - 2] = YT[4 * j - 1] = YC;
    YT[4 * j - 3] = ground_at(s, xl);
    YT[4 * j] = ground_at(s, xr);
  }
  const int32_t edges = 4 * piers;

  // Points on a face give way to the edge points; points inside a pier rise to the crest.
  // A point is on a face within what the stations resolve after a change of unit: a
  // hundred-thousandth of the section's largest station, whatever the unit.
  const double on_face =
      s.NP < 1 ? 0.0 : 1.0e-5 * std::max(std::fabs(s.XD[1]), std::fabs(s.XD[s.NP]));
  const auto at_face = [&](double x) {
    return std::any_of(XT + 1, XT + edges + 1,
                       [&](double f) { return std::fabs(x - f) <= on_face; });
  };
  Section b;
  for (int32_t p = 1; p <= s.NP; ++p) {
    const double x = s.XD[p];
    if (at_face(x)) continue;
    double y = s.YD[p];
    for (int32_t j = 1; j <= piers; ++j) {
      if (XT[4 * j - 3] < x && x < XT[4 * j]) y = YC;
    }
    ++b.NP;
    b.XD[b.NP] = x;
    b.YD[b.NP] = y;
  }
  if (b.NP + edges > kMaxSectionPoints) {
    ERRWAR(m, err::BridgeOverCapacity, 0, kMaxSectionPoints, m.NO_SEC(k),
           static_cast<float>(b.NP + edges));
    return false;
  }
  for (int32_t q = 1; q <= edges; ++q) {
    int32_t at = 1;
    while (at <= b.NP && b.XD[at] <= XT[q]) ++at;
    for (int32_t p = b.NP; p >= at; --p) {
      b.XD[p + 1] = b.XD[p];
      b.YD[p + 1] = b.YD[p];
    }
    b.XD[at] = XT[q];
    b.YD[at] = YT[q];
    ++b.NP;
  }
  write_section(m, k, I, L, b);
  return true;
}

// Defaults and scour zones of a release 3.8 record, with their echo.
void scour_zones(Model& m, int32_t k) {
  UnitTable& io = *m.io;
  if (m.FKS11(k) == 0.0) m.FKS11(k) = 1.0;
  if (m.WBRI(k) == 0.0) m.WBRI(k) = m.WIDTH_BRIDGE(k);
  if (m.IBRINO(k) < 1) {
    m.IBRINO(k) = 1;
  } else if (m.IBRINO(k) >= 20) {
    m.IBRINO(k) = 19;
  }
  textio::list_line(io, kEchoLog, "startpt_L ,endpt_L, startpt_R,  endpt_R");
  const double W = m.WIDTH_BRIDGE(k);
  for (int32_t j = 1; j <= m.NO_BRIDGE(k); ++j) {
    const double c = m.DIS_BEGIN(k) + (j - 1) * m.DIS_CROSS(k);
    m.STARTPT_L(k, j) = c - (m.COEF_BW(k) + 0.5) * W;
    m.ENDPT_L(k, j) = c - 0.5 * W;
    m.STARTPT_R(k, j) = c + 0.5 * W;
    m.ENDPT_R(k, j) = c + (m.COEF_BW(k) + 0.5) * W;
    textio::write(io, kEchoLog, "(4F10.2)", m.STARTPT_L(k, j), m.ENDPT_L(k, j), m.STARTPT_R(k, j),
                  m.ENDPT_R(k, j));
  }
}

// Steps 12 and 13 (release 3.8): pier data and pier faces of every bridge section.
void give_pier_data(Model& m) {
  UnitTable& io = *m.io;
  if (m.IPIER != 0 && m.IBRSW != 0) {
    for (int32_t k = 1; k <= m.NBRIDGE; ++k) {
      const int32_t I = m.NO_I(k), L = m.NO_L(k);
      if (I == 0) continue;
      m.IBRID(I, L) = 1;
      m.IDIA(I, L) = m.NO_BRIDGE(k);
      m.IKS(I, L) = static_cast<int32_t>(m.FKS11(k));
      m.DIA(I, L) = static_cast<float>(m.WIDTH_BRIDGE(k) / m.UFAC);
      m.ANG(I, L) = static_cast<float>(m.ANG11(k));
      m.XX(I, L) = static_cast<float>(m.COEF_BW(k));
    }
  }
  for (int32_t k = 1; k <= m.NBRIDGE; ++k) {
    textio::list_line(io, kEchoLog, "no_isdn=", k);
    const int32_t I = m.NO_I(k), L = m.NO_L(k);
    const int32_t piers = I == 0 ? 0 : std::clamp(m.IDIA(I, L), 0, JCELLS / 2);
    {
      textio::Writer w(io, kEchoLog, "(10F8.2)");
      for (int32_t j = 1; j <= piers; ++j) {
        m.POSB(I, L, 2 * j - 1) = static_cast<float>(m.ENDPT_L(k, j));
        m.POSB(I, L, 2 * j) = static_cast<float>(m.STARTPT_R(k, j));
        w << m.POSB(I, L, 2 * j - 1) << m.POSB(I, L, 2 * j);
      }
      w.done();
    }
    for (int32_t c = 1; c <= 2 * piers; ++c) m.POSB(I, L, c) = m.POSB(I, L, c) / m.UFAC;
  }
}

// Step 14: the modified sections back from "bridge.out" into the geometry store.
void read_back(Model& m, const bool* built) {
  UnitTable& io = *m.io;
  io.open(kBridgeOut, fixed_file::kBridgeOut.name, textio::Status::unknown);
  for (int32_t k = 1; k <= m.NBRIDGE; ++k) {
    if (!built[k]) continue;
    Text<2> tag;
    int32_t number = 0, np = 0;
    textio::read(io, kBridgeOut, kBridgeOutHeader, tag, number, np);
    int32_t I = 0, L = 0;
    if (np < 0 || np > kMaxSectionPoints || !find_section_by_insec(m, number, I, L)) {
      textio::fail("\"bridge.out\" does not hold the section of bridge record " +
                   std::to_string(k) + " as written");
    }
    Section s;
    s.NP = np;
    const int32_t records = point_records(np);
    for (int32_t r = 1; r <= records; ++r) {
      const int32_t first = 5 * r - 4;
      const int32_t count = std::min(5, np - first + 1);
      textio::Reader rd(io, kBridgeOut, kOutPoints);
      rd >> tag;
      for (int32_t c = 0; c < count; ++c) rd >> s.YD[first + c] >> s.XD[first + c];
      rd.done();
    }
    for (int32_t p = 1; p <= np; ++p) {
      m.BOTBRA(I, L, p + 2) = static_cast<float>(s.YD[p] / m.UFAC);
      m.CROBRA(I, L, p + 2) = static_cast<float>(s.XD[p] / m.UFAC);
    }
    m.NPOS(I, L) = np;
    m.BOTBRA(I, L, 1) = static_cast<float>(np);
    m.CROBRA(I, L, 2) = np > 0 ? m.CROBRA(I, L, 3) : 0.0f;
    m.CROBRA(I, L, np + 3) = m.CROBRA(I, L, np + 2) + 1.0f;
    m.BOTBRA(I, L, 2) = 99999.0f;
    m.BOTBRA(I, L, np + 3) = 99999.0f;
  }
}

}  // namespace

void ADDBRIDGE(Model& m) {
  UnitTable& io = *m.io;
  const bool v36 = m.release == Release::v36;
  io.open(kBridgeFile, fixed_file::kBridge.name, textio::Status::old, fixed_file::kBridge.role);
  io.open(kBridgeOut, fixed_file::kBridgeOut.name, textio::Status::unknown);

  Text<2> tag;
  skip_comment(m, kBridgeFile);
  textio::list_line(io, kEchoLog, kLabelHowMany);
  textio::read_card(io, kBridgeFile, kBridgeCountCard, tag, m.NBRIDGE);
  check_count(m, kBridgeFile, 1, m.NBRIDGE, -1);
  textio::list_line(io, kEchoLog, kLabelEnter);
  skip_comment(m, kBridgeFile);
  const int32_t capacity = v36 ? kMaxRecords36 : JNBRIDGE;
  if (m.NBRIDGE > capacity) {
    ERRWAR(m, err::BridgeOverCapacity, 0, capacity, 0, static_cast<float>(m.NBRIDGE));
    m.NBRIDGE = capacity;  // the records beyond are not read
  }

  bool built[JNBRIDGE + 1] = {};
  for (int32_t k = 1; k <= m.NBRIDGE; ++k) {
    textio::list_line(io, kEchoLog, kLabelFields, kLabelOrdinal, k, kLabelBridgeSection);
    if (v36) {
      textio::read_card(io, kBridgeFile, kBridgeRecord36, tag, m.NO_SEC(k), m.DIS_BEGIN(k),
                        m.NO_BRIDGE(k), m.WIDTH_BRIDGE(k), m.DIS_CROSS(k));
    } else {
      textio::read_card(io, kBridgeFile, kBridgeRecord38, tag, m.NO_SEC(k), m.DIS_BEGIN(k),
                        m.NO_BRIDGE(k), m.WIDTH_BRIDGE(k), m.DIS_CROSS(k), m.FKS11(k), m.WBRI(k),
                        m.ANG11(k), m.COEF_BW(k), m.IBRINO(k));
      m.NO_I(k) = 0;
      m.NO_L(k) = 0;
    }
    if (m.NO_BRIDGE(k) > kMaxPiers) {
      ERRWAR(m, err::BridgeOverCapacity, 0, kMaxPiers, m.NO_SEC(k),
             static_cast<float>(m.NO_BRIDGE(k)));
      continue;
    }
    if (!v36) scour_zones(m, k);

    // The number is compared as read with |INSEC|: a negative one names no section.
    int32_t I = 0, L = 0;
    const bool found = m.NO_SEC(k) > 0 && find_section_by_insec(m, m.NO_SEC(k), I, L);
    textio::list_line(io, kEchoLog, "i=", I, ",l=", L);
    if (!found) {
      ERRWAR(m, err::BridgeWithoutSection, 0, k, m.NO_SEC(k), 0.0f);
      continue;
    }
    if (!v36) {
      m.NO_I(k) = I;
      m.NO_L(k) = L;
    }
    built[k] = build_piers(m, k, I, L, tag);
  }
  io.close(kBridgeOut);

  if (!v36) give_pier_data(m);
  read_back(m, built);
  io.close(kBridgeOut);
  io.close(kBridgeFile);
}

}  // namespace corvala
