// A small network for the readers of records in the cross-section layout (cross sections,
// bedrock lines, bridge piers): links whose sections name cross-section numbers as the
// section-property reader leaves them, in-memory units, and cards built in their layouts.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/error_numbers.h"
#include "input/readcro.h"
#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala::xsec_test {

// One card (and its continuation records), each record ending in a newline.
template <class... T>
std::string card(std::string_view fmt, const T&... items) {
  std::string s;
  for (const std::string& r : textio::format_record(fmt, items...)) s += r + "\n";
  return s;
}

struct Point {
  float elev, sta;
};

// A header and its point records in the cross-section layout.
struct Line {
  Line(int32_t n, std::vector<Point> p) : number(n), points(std::move(p)) {}

  int32_t number = 0;
  std::vector<Point> points;
  float shift = 0.0f, factor = 1.0f;
  float xl = 0.0f, xr = 0.0f, xb = 0.0f, xt = 0.0f, closs = 0.0f;
  std::optional<int32_t> np;  // the header's point count when it differs from the points given

  std::string header() const {
    const int32_t n = np.value_or(static_cast<int32_t>(points.size()));
    return card(kSectionHeaderCard, "XS", number, n, shift, factor, xl, xr, xb, xt, closs);
  }
  std::string point_cards() const {
    std::string s;
    for (std::size_t p = 0; p < points.size(); p += 5) {
      std::vector<float> v;
      for (std::size_t q = p; q < points.size() && q < p + 5; ++q) {
        v.push_back(points[q].elev);
        v.push_back(points[q].sta);
      }
      s += card(kSectionPointCard, "GR", textio::seq(v.data(), static_cast<int32_t>(v.size())));
    }
    return s;
  }
  std::string text() const { return header() + point_cards(); }
};

// Points at the given stations and elevations.
inline std::vector<Point> points(const std::vector<float>& sta, const std::vector<float>& elev) {
  std::vector<Point> p;
  for (std::size_t k = 0; k < sta.size(); ++k) p.push_back({elev[k], sta[k]});
  return p;
}

// An ERRWAR error line as it stands on the main listing (without the empty record before it).
inline std::string error_line(int32_t no, int32_t id1, int32_t id2, float param) {
  return textio::format_record(
      "(1X,20('*'),' ERROR NO. ',I2,' IT=',I3,' ID1=',I5,' ID2=',I5,' PARAM=',G20.10)", no, 0, id1,
      id2, param)[0];
}

// The stop code a call ends with (0 when it returns).
template <class F>
int stop_code(F&& f) {
  try {
    f();
  } catch (const textio::StopRun& s) {
    if (!s.message.empty()) ADD_FAILURE() << s.message;
    return s.code;
  }
  return 0;
}

class SectionReaders : public testing::SharedModel {
 protected:
  static constexpr int32_t kLinksUsed = 4;
  static constexpr int32_t kSectionsUsed = 8;
  static constexpr int32_t kRecordsUsed = 8;

  testing::MemoryUnits u;

  // Links whose sections name the given cross-section numbers (NSEC negated), river
  // distance L + 0.1 I miles and stage 100 ft; the network and reader state cleared.
  Model& network(Release release, const std::vector<std::vector<int32_t>>& links,
                 float ufac = 1.0f) {
    Model& m = fresh(release);
    m.io = &u.io;
    m.UFAC = ufac;
    clear_sections(m);
    m.LINKS = static_cast<int32_t>(links.size());
    for (int32_t L = 1; L <= m.LINKS; ++L) {
      const std::vector<int32_t>& s = links[static_cast<std::size_t>(L - 1)];
      m.II(L) = static_cast<int32_t>(s.size());
      m.LNKNAM(L) = 10 * L;
      for (int32_t I = 1; I <= m.II(L); ++I) {
        m.NSEC(I, L) = -s[static_cast<std::size_t>(I - 1)];
        m.RM(I, L) = static_cast<float>(L) + 0.1f * static_cast<float>(I);
        m.Y(I, L) = 100.0f;
      }
    }
    u.io.open_memory(kEchoLog, "echo.log");
    u.io.open_memory(kMainListing, "main.lst");
    u.io.open_memory(kSectionListing, "xsec.lst");
    return m;
  }

  // The main deck: two comment lines, then the given records.
  void main_deck(const std::string& records, int comments = 2) {
    std::string text;
    for (int c = 0; c < comments; ++c) text += "C  CROSS SECTIONS\n";
    u.io.open_string(kMainDeck, text + records, "main.dat");
  }

  std::string listing() { return u.io.output(kMainListing); }
  std::string echo() { return u.io.output(kEchoLog); }

  // The points of section (I,L) as stored: (station, elevation) of cells 3..NP+2.
  static std::vector<std::pair<float, float>> stored(Model& m, int32_t I, int32_t L) {
    std::vector<std::pair<float, float>> v;
    for (int32_t c = 3; c <= m.NPOS(I, L) + 2; ++c)
      v.emplace_back(m.CROBRA(I, L, c), m.BOTBRA(I, L, c));
    return v;
  }

 private:
  static void clear_sections(Model& m) {
    for (int32_t L = 1; L <= JLINKS; ++L) m.II(L) = 0;
    for (int32_t L = 1; L <= kLinksUsed; ++L) {
      for (int32_t I = 1; I <= kSectionsUsed; ++I) {
        m.NSEC(I, L) = m.INSEC(I, L) = m.NPOS(I, L) = m.NDIV1(I, L) = 0;
        m.TALWEG(I, L) = m.XLF(I, L) = m.XRT(I, L) = m.XBT(I, L) = m.XTP(I, L) = 0.0f;
        m.CLOSS1(I, L) = m.RM(I, L) = m.Y(I, L) = 0.0f;
        m.IBRID(I, L) = m.IDIA(I, L) = m.IKS(I, L) = 0;
        m.DIA(I, L) = m.ANG(I, L) = m.XX(I, L) = 0.0f;
        for (int32_t c = 1; c <= JCELLS; ++c) {
          m.CROBRA(I, L, c) = m.BOTBRA(I, L, c) = m.POSB(I, L, c) = 0.0f;
          m.ROCKCROSS(I, L, c) = m.ROCKBOTTOM(I, L, c) = 0.0f;
        }
        for (int32_t d = 1; d <= JNDIV; ++d) m.DL1(I, L, d) = 0.0f;
      }
    }
    for (int32_t k = 1; k <= kRecordsUsed; ++k) {
      m.NO_SEC(k) = m.NO_I(k) = m.NO_L(k) = m.NO_BRIDGE(k) = m.IBRINO(k) = 0;
      m.NAMROCK(k) = m.IROCKLK(k) = m.IROCKIK(k) = m.NPROCK(k) = 0;
      for (int32_t j = 1; j <= JNPIERE; ++j) {
        m.STARTPT_L(k, j) = m.ENDPT_L(k, j) = m.STARTPT_R(k, j) = m.ENDPT_R(k, j) = 0.0;
      }
    }
  }
};

}  // namespace corvala::xsec_test
