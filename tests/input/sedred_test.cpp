/*
 * Tests SEDRED, which reads the bed-material and tributary groups of the sediment deck. It turns
 * each cumulative curve into class fractions and a median size, then copies them to sections by
 * sediment type and to tributary nodes by name. The fixture fixes three size classes and two links
 * whose sections carry types 1, 1, 2 and 2, 0, 3; deck() writes both groups and a NEXT record that
 * must be left unread. Checks cover the listing, the echo, the median rule through median_size_mm,
 * decreasing curves, unknown nodes, and curves continued onto a second record.
 */
#include "input/sedred.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/network_decks.h"

namespace corvala {
namespace {

using testing::card;
using testing::lines_of;
using testing::Report;

// Tag, then the type in columns 3-8, then the curve as nine 8-wide values per record from column
// 9; the repeated group puts values past the ninth on continuation records.
std::string bed_card(int type, std::vector<float> cdf) {
  return card("(A2,I6,(T9,9F8.2))", "BM", type,
              textio::seq(cdf.data(), static_cast<int32_t>(cdf.size())));
}
// Like bed_card, but with the node name in columns 9-16 and eight values per record from column
// 17.
std::string tributary_card(int node, int type, std::vector<float> cdf) {
  return card("(A2,I6,I8,(T17,8F8.2))", "TR", node, type,
              textio::seq(cdf.data(), static_cast<int32_t>(cdf.size())));
}

class Sedred : public testing::NetworkFixture {
 protected:
  // Three classes with bounds 0.1, 0.2, 0.4, 0.8 mm; two links of three sections with
  // sediment types 1, 1, 2 and 2, 0, 3; nodes named 101..105.
  Model& classes(std::vector<float> bounds = {0.1f, 0.2f, 0.4f, 0.8f}) {
    Model& m = setup();
    // One class fewer than there are bounds.
    m.NFRAC = static_cast<int32_t>(bounds.size()) - 1;
    for (std::size_t k = 0; k < bounds.size(); ++k) m.DS(static_cast<int>(k) + 1) = bounds[k];
    m.LINKS = 2;
    const int types[2][3] = {{1, 1, 2}, {2, 0, 3}};
    for (int L = 1; L <= 2; ++L) {
      m.II(L) = 3;
      for (int I = 1; I <= 3; ++I) m.NSED(I, L) = types[L - 1][I - 1];
    }
    for (int N = 1; N <= 5; ++N) m.NODNAM(N) = 100 + N;
    return m;
  }
  // A comment card heads each group, and each card already ends with its own newline.
  void deck(const std::vector<std::string>& bed, const std::vector<std::string>& tributary) {
    std::string s = "C  BED MATERIAL\n";
    for (const auto& c : bed) s += c;
    s += "C  TRIBUTARIES\n";
    for (const auto& c : tributary) s += c;
    sediment_deck(s + "NEXT\n");
  }
};

TEST_F(Sedred, MedianFractionsAndTheSectionsOfEachType) {
  Model& m = classes();
  m.D50R(3, 2) = 9.0f;  // a section no curve reaches keeps 0
  const std::vector<std::string> bed = {bed_card(1, {0.0f, 0.3f, 0.7f, 1.0f}),
                                        bed_card(-2, {0.0f, 0.1f, 0.2f, 1.0f})};
  // A negative node also ends the tributary group; the curve goes to the node named 103, which is
  // index 3.
  const std::vector<std::string> trib = {tributary_card(-103, 1, {0.0f, 0.5f, 0.5f, 1.0f})};
  deck(bed, trib);
  SEDRED(m);

  EXPECT_EQ(m.NERR, 0);
  // The median in millimetres divided by 304.8: type 1 crosses 0.5 between bound 0.2 (CDF 0.3) and
  // bound 0.4 (CDF 0.7), giving 0.2 + 0.2 * 0.2 / 0.4 = 0.3.
  EXPECT_FLOAT_EQ(m.D50R(1, 1), 0.3f / 304.8f);
  EXPECT_FLOAT_EQ(m.D50R(2, 1), 0.3f / 304.8f);
  EXPECT_FLOAT_EQ(m.D50R(3, 1), 0.55f / 304.8f);  // type 2: 0.4 + 0.4 * 0.3 / 0.8
  EXPECT_FLOAT_EQ(m.D50R(1, 2), 0.55f / 304.8f);
  EXPECT_EQ(m.D50R(2, 2), 0.0f);  // type 0 has no curve
  EXPECT_EQ(m.D50R(3, 2), 0.0f);
  // Fractions are successive CDF differences (0.3-0, 0.7-0.3, 1-0.7); PT and PTPT hold them
  // indexed by section, class and link.
  const float want1[] = {0.3f, 0.4f, 0.3f}, want2[] = {0.1f, 0.1f, 0.8f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(m.PT(2, k, 1), want1[k - 1]) << k;
    EXPECT_FLOAT_EQ(m.PTPT(2, k, 1), want1[k - 1]) << k;
    EXPECT_FLOAT_EQ(m.PTPT(1, k, 2), want2[k - 1]) << k;
    EXPECT_FLOAT_EQ(m.PTRIB(k, 3), (std::vector<float>{0.5f, 0.0f, 0.5f})[k - 1]) << k;
  }

  // Medians are listed in millimetres. The tributary's 0.400 arises because CDF 0.5 at bound 0.4
  // is not above 0.5, so interpolation toward 0.8 gets zero weight.
  const std::vector<std::string> want = {
      "1                            BED SEDIMENT DISTRIBUTIONS",
      "                             ----------------------------", "", "",
      "    SEDIMENT TYPE:    1 CDF:  0.000 0.300 0.700 1.000",
      "      D50R=   0.300 PDF:        0.300 0.400 0.300", "",
      "    SEDIMENT TYPE:    2 CDF:  0.000 0.100 0.200 1.000",
      "      D50R=   0.550 PDF:        0.100 0.100 0.800", "", "",
      "                             TRIBUTARY SEDIMENT DISTRIBUTION",
      "                             ----------------------------------------", "", "",
      // The curve tabulates back to column 30, over the end of " CDF:".
      "    NODNAM:  103 TYPE:    1 C 0.000 0.500 0.500 1.000",
      "      D50R=   0.400 PDF:        0.500 0.000 0.500"};
  EXPECT_EQ(lines_of(out(kMainListing)), want);
  std::string all;
  for (const auto& c : bed) all += c;
  for (const auto& c : trib) all += c;
  // The echo holds only the data cards, not the comment cards.
  EXPECT_EQ(out(kEchoLog), all);
  std::string next;
  ASSERT_TRUE(units().read_record(kSedimentDeck, next));
  EXPECT_EQ(next, "NEXT");
}

TEST_F(Sedred, MedianRule) {
  struct Case {
    const char* what;
    std::vector<float> cdf;
    float d50_mm;
  };
  // In the second case the first CDF above 0.5 is 1.0 at bound 0.4; interpolating from bound 0.2,
  // where the CDF is exactly 0.5, gives 0.2.
  const Case cases[] = {
      {"interpolated between the bounds around 0.5", {0.0f, 0.3f, 0.7f, 1.0f}, 0.3f},
      {"exactly 0.5 is not above it", {0.0f, 0.5f, 1.0f, 1.0f}, 0.2f},
      {"never above 0.5: the coarsest bound", {0.5f, 0.5f, 0.5f, 0.5f}, 0.8f},
      {"above 0.5 from the start: the finest bound", {0.6f, 0.8f, 0.9f, 1.0f}, 0.1f},
  };
  for (const Case& c : cases) {
    Model& m = classes();
    // median_size_mm uses the Model's DS bounds with the given CDF array.
    EXPECT_FLOAT_EQ(median_size_mm(m, c.cdf.data()), c.d50_mm) << c.what;
  }
}

TEST_F(Sedred, DecreasingCurveIsAnErrorPerNegativeClass) {
  Model& m = classes();
  // The bed curve drops in class 2 (0.4 - 0.6 = -0.2); the tributary curve drops as well.
  deck({bed_card(-1, {0.0f, 0.6f, 0.4f, 1.0f})},
       {tributary_card(-101, 0, {0.0f, 0.9f, 0.4f, 1.0f})});
  SEDRED(m);
  const std::vector<Report> got = listed();
  ASSERT_EQ(got, (std::vector<Report>{{2, 23, 2, 0, 0}}));  // tributary curves are not tested
  EXPECT_FLOAT_EQ(got[0].param, -0.2f);
  // The negative fraction is stored as it is, next to its report.
  EXPECT_FLOAT_EQ(m.PT(1, 1, 1), 0.6f);
  EXPECT_FLOAT_EQ(m.PT(1, 2, 1), -0.2f);
  EXPECT_FLOAT_EQ(m.PT(1, 3, 1), 0.6f);
  EXPECT_EQ(m.NERR, 1);
}

TEST_F(Sedred, UnknownTributaryNodeIsDropped) {
  Model& m = classes();
  // Preset, so the later card for node 102 visibly overwrites it.
  m.PTRIB(1, 2) = 0.25f;
  deck({bed_card(0, {0.0f, 0.2f, 0.6f, 1.0f})},
       {tributary_card(99, 1, {0.0f, 0.5f, 0.5f, 1.0f}),
        tributary_card(-102, 1, {0.0f, 0.5f, 0.5f, 1.0f})});
  SEDRED(m);
  // Node 99 is unknown: error 24 carries its name, and reading goes on to the next card.
  EXPECT_EQ(listed(), (std::vector<Report>{{2, 24, 99, 0, 0}}));
  EXPECT_FLOAT_EQ(m.PTRIB(1, 2), 0.5f);
  for (int N : {1, 3, 4, 5}) EXPECT_EQ(m.PTRIB(1, N), 0.0f) << N;
  // Type 0 ends the bed group and goes to the sections of type 0.
  EXPECT_FLOAT_EQ(m.PTPT(2, 3, 2), 0.4f);
}

TEST_F(Sedred, TwelveClassesContinueOnASecondRecord) {
  std::vector<float> bounds;
  // Bounds 0.0625 * 2^k for k = 0..12: thirteen bounds for twelve classes.
  for (int k = 0; k <= 12; ++k) bounds.push_back(0.0625f * static_cast<float>(1 << k));
  Model& m = classes(bounds);
  std::vector<float> cdf;
  // A CDF of k/12, so each class fraction is 1/12.
  for (int k = 0; k <= 12; ++k) cdf.push_back(static_cast<float>(k) / 12.0f);
  const std::string bed = bed_card(-1, cdf), trib = tributary_card(-105, 4, cdf);
  ASSERT_EQ(lines_of(bed).size(), 2u);   // nine values, then four from column 9
  ASSERT_EQ(lines_of(trib).size(), 2u);  // eight values, then five from column 17
  // The continuation record is blank through column 8.
  EXPECT_EQ(lines_of(bed)[1].substr(0, 8), "        ");
  deck({bed}, {trib});
  SEDRED(m);
  EXPECT_EQ(m.NERR, 0);
  // Continuation records echo unchanged.
  EXPECT_EQ(out(kEchoLog), bed + trib);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_NEAR(m.PTPT(1, k, 1), 1.0f / 12.0f, 1e-2f) << k;
    EXPECT_NEAR(m.PTRIB(k, 5), 1.0f / 12.0f, 1e-2f) << k;
  }
}

}  // namespace
}  // namespace corvala
