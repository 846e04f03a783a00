#include "input/addbridge.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/readcro_fixture.h"

namespace corvala {
namespace {

using xsec_test::card;
using xsec_test::error_line;
using xsec_test::stop_code;

constexpr const char* kRecord38 = "(A2,I6,F8.2,I8,6F8.2,I8)";
constexpr const char* kRecord36 = "(A2,I6,F8.2,I8,7F8.2)";

struct Bridge {
  int32_t no_sec = 5;
  float dis_begin = 0.0f;
  int32_t piers = 0;
  float width = 0.0f, dis_cross = 0.0f, fks = 0.0f, wbri = 0.0f, ang = 0.0f, coef = 0.0f;
  int32_t ibrino = 0;

  std::string text(Release release) const {
    if (release == Release::v36) {
      return card(kRecord36, "BR", no_sec, dis_begin, piers, width, dis_cross);
    }
    return card(kRecord38, "BR", no_sec, dis_begin, piers, width, dis_cross, fks, wbri, ang, coef,
                ibrino);
  }
};

using Points = std::vector<std::pair<float, float>>;  // (station, elevation)

class AddBridge : public xsec_test::SectionReaders {
 protected:
  // Section (I,L) with the given points in feet, as the cross-section reader leaves it, the
  // first section of cross-section number `number`.
  static void section(Model& m, int32_t I, int32_t L, int32_t number, const Points& p) {
    const int32_t n = static_cast<int32_t>(p.size());
    m.INSEC(I, L) = number;
    m.NSEC(I, L) = 1;
    m.NPOS(I, L) = n;
    m.CROBRA(I, L, 1) = m.RM(I, L) * 5280.0f;
    m.BOTBRA(I, L, 1) = static_cast<float>(n);
    for (int32_t c = 0; c < n; ++c) {
      m.CROBRA(I, L, c + 3) = p[static_cast<std::size_t>(c)].first;
      m.BOTBRA(I, L, c + 3) = p[static_cast<std::size_t>(c)].second;
    }
    m.CROBRA(I, L, 2) = m.CROBRA(I, L, 3);
    m.BOTBRA(I, L, 2) = m.BOTBRA(I, L, n + 3) = 99999.0f;
    m.CROBRA(I, L, n + 3) = m.CROBRA(I, L, n + 2) + 1.0f;
  }

  void bridge_file(Release release, const std::vector<Bridge>& records, int32_t count = -1) {
    std::string text =
        "C  BRIDGES\n" +
        card("(A2,I6)", "NB", count >= 0 ? count : static_cast<int32_t>(records.size())) +
        "C  PIERS\n";
    for (const Bridge& b : records) text += b.text(release);
    u.io.add_memory_file("bridge.dat", text);
  }

  std::string bridge_out() {
    const std::string* s = u.io.memory_file("bridge.out");
    return s != nullptr ? *s : std::string();
  }

  // A stage-free network of two links; section (1,1) is number 5.
  Model& bridge_network(Release release, const Points& p, float ufac = 1.0f) {
    Model& m = network(release, {{5, 6}, {7}}, ufac);
    section(m, 1, 1, 5, p);
    m.IBRSW = 1;
    return m;
  }
};

// Stations 0..50 ft with a thalweg at 25 ft; the bank tops are the end points (12 ft).
const Points kValley = {{0, 12}, {10, 4}, {20, 1}, {25, 0}, {30, 1}, {40, 4}, {50, 12}};

TEST_F(AddBridge, PiersBecomeBlocksOfTheSectionAsWorkedOutByHand) {
  for (const Release release : {Release::v38, Release::v36}) {
    SCOPED_TRACE(static_cast<int>(release));
    Model& m = bridge_network(release, kValley);
    m.IPIER = 1;
    const float rm_station = m.CROBRA(1, 1, 1);
    // Two piers 4 ft wide, centres 20 and 32 ft from the left bank top.
    const Bridge b{5, 20.0f, 2, 4.0f, 12.0f, 0.0f, 0.0f, 15.0f, 1.5f, 0};
    bridge_file(release, {b});
    ADDBRIDGE(m);

    // Pier 1 (18..22): ground interpolated at both faces, the point at 20 raised to the
    // crest. Pier 2 (30..34): the point on its left face gives way to the two edge points.
    const Points want = {{0, 12}, {10, 4}, {18, 1.6f}, {18, 12}, {20, 12},   {22, 12}, {22, 0.6f},
                         {25, 0}, {30, 1}, {30, 12},   {34, 12}, {34, 2.2f}, {40, 4},  {50, 12}};
    EXPECT_EQ(stored(m, 1, 1), want);
    EXPECT_EQ(m.BOTBRA(1, 1, 1), 14.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 1), rm_station);
    EXPECT_EQ(m.CROBRA(1, 1, 2), 0.0f);
    EXPECT_EQ(m.BOTBRA(1, 1, 2), 99999.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 17), 51.0f);
    EXPECT_EQ(m.BOTBRA(1, 1, 17), 99999.0f);
    EXPECT_EQ(bridge_out(),
              "NS     5      14    0.00      1.      0.      0.      0.      0.      0.\n"
              "GR   12.00    0.00    4.00   10.00    1.60   18.00   12.00   18.00   12.00   20.00\n"
              "GR   12.00   22.00    0.60   22.00    0.00   25.00    1.00   30.00   12.00   30.00\n"
              "GR   12.00   34.00    2.20   34.00    4.00   40.00   12.00   50.00\n");
    EXPECT_FALSE(u.io.is_open(kBridgeFile));
    EXPECT_FALSE(u.io.is_open(kBridgeOut));
    EXPECT_EQ(m.NERR, 0);

    textio::ListLine label, at, isdn;
    label << "\xC2\x5F\xAD\xB1\xBD\x73\xB8\xB9\xA1\x42\xB0\x5F\xA9\x6C\xC2\x49\xC2\xF7\xA5\xAA"
             "\xB3\xF6\xB6\x5A\xC2\xF7\xA1\x42\xB4\x58\xAE\x79\xA1\x42\xBC\x5B\xBC\x65\xA1\x42"
             "\xB6\xA1\xB6\x5A"
          << "\xB2\xC4" << 1 << "\xAD\xD3\xBE\xF4\xC2\x5F\xAD\xB1";
    at << "i=" << 1 << ",l=" << 1;
    isdn << "no_isdn=" << 1;
    const std::string head =
        " \xA6\xB3\xB4\x58\xAD\xD3\xC2\x5F\xAD\xB1\xAD\x6E\xB4\xD3\xA4\x4A\xBE\xF4\xBC\x5B\xA9"
        "\x4F\x3F\n"
        "NB     1\n"
        " \xBD\xD0\xBF\xE9\xA4\x4A\xC2\x5F\xAD\xB1\xBE\xF4\xBC\x5B\xB8\xEA\xB0\x54\xA1\x47\n" +
        label.str() + "\n" + b.text(release);
    if (release == Release::v38) {
      // Echo of the record as read, the scour zones, and the pier faces from the left bank.
      EXPECT_EQ(echo(), head +
                            " startpt_L ,endpt_L, startpt_R,  endpt_R\n"
                            "     12.00     18.00     22.00     28.00\n"
                            "     24.00     30.00     34.00     40.00\n" +
                            at.str() + "\n" + isdn.str() +
                            "\n"
                            "   18.00   22.00   30.00   34.00\n");
      EXPECT_EQ(m.NO_I(1), 1);
      EXPECT_EQ(m.NO_L(1), 1);
      EXPECT_EQ(m.ENDPT_R(1, 2), 40.0);
      EXPECT_EQ(m.IBRID(1, 1), 1);
      EXPECT_EQ(m.IDIA(1, 1), 2);
      EXPECT_EQ(m.DIA(1, 1), 4.0f);
      EXPECT_EQ(m.ANG(1, 1), 15.0f);
      EXPECT_EQ(m.XX(1, 1), 1.5f);
      EXPECT_EQ(m.POSB(1, 1, 1), 18.0f);
      EXPECT_EQ(m.POSB(1, 1, 4), 34.0f);
    } else {
      // The distance between the bank tops less 25 in place of the first distance; no
      // scour zones and no pier data of the section.
      EXPECT_EQ(echo(), head + at.str() + "\n" + card(kRecord36, "BR", 5, 25.0f, 2, 4.0f, 12.0f));
      EXPECT_EQ(m.NO_I(1), 0);
      EXPECT_EQ(m.IBRID(1, 1), 0);
      EXPECT_EQ(m.POSB(1, 1, 1), 0.0f);
    }
  }
}

TEST_F(AddBridge, DefaultsScourZonesAndSectionData) {
  struct Case {
    float fks, wbri;
    int32_t ibrino;
    double want_fks, want_wbri;
    int32_t want_ibrino;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0, 1.0, 2.0, 1},   {2.7f, 3.0f, -5, 2.7, 3.0, 1},
      {1.0f, 0.0f, 20, 1.0, 2.0, 19}, {1.0f, 0.0f, 25, 1.0, 2.0, 19},
      {1.0f, 0.0f, 19, 1.0, 2.0, 19}, {1.0f, 0.0f, 7, 1.0, 2.0, 7},
  };
  for (const int32_t ipier : {0, 1}) {
    SCOPED_TRACE(ipier);
    Model& m = bridge_network(Release::v38, kValley, 0.3048f);
    m.IPIER = ipier;
    std::vector<Bridge> records;
    for (const Case& c : cases)
      records.push_back({5, 10.0f, 0, 2.0f, 0.0f, c.fks, c.wbri, 0.0f, 1.5f, c.ibrino});
    records.push_back({5, 10.0f, 1, 2.0f, 0.0f, 2.7f, 0.0f, 0.0f, 1.5f, 3});
    bridge_file(Release::v38, records);
    ADDBRIDGE(m);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const int32_t r = static_cast<int32_t>(k) + 1;
      EXPECT_EQ(m.FKS11(r), cases[k].want_fks) << r;
      EXPECT_EQ(m.WBRI(r), cases[k].want_wbri) << r;
      EXPECT_EQ(m.IBRINO(r), cases[k].want_ibrino) << r;
    }
    // One pier, 10 from the left bank top, 2 wide, ramps of 1.5 widths: 6..9 and 11..14.
    EXPECT_EQ(m.STARTPT_L(7, 1), 6.0);
    EXPECT_EQ(m.ENDPT_L(7, 1), 9.0);
    EXPECT_EQ(m.STARTPT_R(7, 1), 11.0);
    EXPECT_EQ(m.ENDPT_R(7, 1), 14.0);
    // The last record for a section sets its data.
    const std::string e = echo();
    if (ipier == 1) {
      EXPECT_EQ(m.IBRID(1, 1), 1);
      EXPECT_EQ(m.IDIA(1, 1), 1);
      EXPECT_EQ(m.IKS(1, 1), 2);  // 2.7 truncated
      EXPECT_EQ(m.DIA(1, 1), static_cast<float>(2.0 / 0.3048f));
      EXPECT_EQ(m.POSB(1, 1, 1), static_cast<float>(9.0) / 0.3048f);
      EXPECT_EQ(m.POSB(1, 1, 2), static_cast<float>(11.0) / 0.3048f);
    } else {
      EXPECT_EQ(m.IBRID(1, 1), 0);
      EXPECT_EQ(m.IDIA(1, 1), 0);
      EXPECT_EQ(m.DIA(1, 1), 0.0f);
      EXPECT_EQ(m.POSB(1, 1, 1), 0.0f);
      textio::ListLine isdn;
      isdn << "no_isdn=" << 7;
      EXPECT_NE(e.find(isdn.str() + "\n\n"), std::string::npos);  // an empty list of faces
    }
    EXPECT_EQ(m.NPOS(1, 1), 11);  // the seven points and one pier
  }
}

TEST_F(AddBridge, ASectionWithoutPiersPassesThroughUnchanged) {
  Model& m = bridge_network(Release::v38, kValley);
  bridge_file(Release::v38, {{5, 10.0f, 0, 2.0f}});
  ADDBRIDGE(m);
  EXPECT_EQ(stored(m, 1, 1), kValley);
  EXPECT_NE(echo().find(" startpt_L ,endpt_L, startpt_R,  endpt_R\n i="), std::string::npos);
}

TEST_F(AddBridge, ElevationsOfAThousandFeetAndMoreComeBackWhole) {
  struct Case {
    float ufac;
    Points p;
  };
  const Case cases[] = {
      {1.0f,
       {{0, 1234.56f},
        {10, 1000.25f},
        {20, 999.99f},
        {30, 1001.5f},
        {40, 1234.56f},
        {50, -150.25f},
        {60, 12345.67f}}},
      {0.3048f, {{0, 4000.0f}, {10, 3280.84f}, {20, 3500.0f}, {30, 3990.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ufac);
    Model& m = bridge_network(Release::v38, c.p, c.ufac);
    bridge_file(Release::v38, {{5, 0.0f, 0}});
    ADDBRIDGE(m);
    EXPECT_EQ(bridge_out().find('*'), std::string::npos) << bridge_out();
    const auto got = stored(m, 1, 1);
    ASSERT_EQ(got.size(), c.p.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      // Two decimals of the deck unit survive the work file.
      EXPECT_NEAR(got[k].second * c.ufac, c.p[k].second * c.ufac, 0.0051) << k;
      EXPECT_NEAR(got[k].first * c.ufac, c.p[k].first * c.ufac, 0.0051) << k;
    }
    if (c.ufac == 1.0f) {
      EXPECT_EQ(got[0].second, 1234.56f);
    }
  }
}

TEST_F(AddBridge, RecordsThatCannotBeBuiltAreReportedAndLeaveTheirSection) {
  Model& m = bridge_network(Release::v38, kValley);
  Points wide;
  for (int p = 0; p < 597; ++p) wide.emplace_back(static_cast<float>(p), 1.0f);
  section(m, 1, 2, 7, wide);
  const std::vector<Bridge> records = {
      {77, 10.0f, 1, 2.0f},             // no section carries 77
      {5, 49.5f, 1, 2.0f},              // right face at 50.5, beyond the last point
      {5, 0.5f, 1, 2.0f},               // left face at -0.5, before the first point
      {5, 10.0f, 151, 0.1f, 0.2f},      // more piers than the edge points can hold
      {7, 100.5f, 1, 0.5f},             // 597 points and four edges
      {0, 10.0f, 1, 2.0f},              // a blank number: no section's
      {-5, 10.0f, 1, 2.0f},             // |INSEC| never equals a negative number
      {5, 25.0f, 1, 2.0f, 0.0f, 1.0f},  // built
  };
  bridge_file(Release::v38, records);
  ADDBRIDGE(m);
  const std::string out = listing();
  for (const std::string& want : {error_line(err::BridgeWithoutSection.no, 1, 77, 0.0f),
                                  error_line(err::PierFaceOutsideSection.no, 2, 5, 50.5f),
                                  error_line(err::PierFaceOutsideSection.no, 3, 5, -0.5f),
                                  error_line(err::BridgeOverCapacity.no, 150, 5, 151.0f),
                                  error_line(err::BridgeOverCapacity.no, 597, 7, 601.0f),
                                  error_line(err::BridgeWithoutSection.no, 6, 0, 0.0f),
                                  error_line(err::BridgeWithoutSection.no, 7, -5, 0.0f)}) {
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  }
  EXPECT_EQ(m.NERR, 7);
  EXPECT_EQ(m.NO_I(1), 0);
  EXPECT_EQ(m.NO_I(6), 0);
  EXPECT_EQ(m.NO_I(7), 0);
  EXPECT_EQ(m.NPOS(2, 1), 0);    // a section that holds INSEC 0 got nothing
  EXPECT_EQ(m.NPOS(1, 2), 597);  // left as it was
  EXPECT_EQ(m.BOTBRA(1, 2, 103), 1.0f);
  // Only the last record went through the work file, and its section has the pier.
  EXPECT_EQ(bridge_out().find("NS     5      11"), 0u);
  EXPECT_EQ(bridge_out().find("NS", 1), std::string::npos);
  EXPECT_EQ(m.NPOS(1, 1), 11);
}

TEST_F(AddBridge, MoreRecordsThanTheTablesHoldAreReported) {
  for (const Release release : {Release::v38, Release::v36}) {
    SCOPED_TRACE(static_cast<int>(release));
    const int32_t capacity = release == Release::v36 ? 600 : 1000;
    Model& m = bridge_network(release, kValley);
    bridge_file(release, std::vector<Bridge>(static_cast<std::size_t>(capacity), Bridge{}),
                capacity + 1);
    ADDBRIDGE(m);
    EXPECT_NE(listing().find(error_line(err::BridgeOverCapacity.no, capacity, 0,
                                        static_cast<float>(capacity + 1))),
              std::string::npos);
    EXPECT_EQ(m.NBRIDGE, capacity);
    EXPECT_EQ(m.NERR, 1);
  }
}

}  // namespace
}  // namespace corvala
