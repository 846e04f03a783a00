// The pier-scour step of a tube: the method of the section's bridge record gives the tube its
// depth (the reference values of the pier-scour methods, data/pier_reference.py of the
// formula tests), the tube test on the pier faces, the echo-log lines, the switch, a section
// without a record and a method code that selects nothing; release 3.6 folding the factor
// method's depth into the tube's bed change.
#include "sediment/routing/pier_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sediment/formulas/pier_fixture.h"

namespace corvala {
namespace {

using namespace pier_test;

inline namespace pier_step_test {

constexpr int32_t kLabel = 31;

class PierStep : public PierCall {
 protected:
  // The fixture's call state with a bridge of one pier (faces at 12 and 14 ft) at network
  // section kN, in tube kJ of working section kI (tube kJ spans 10..14 ft).
  Model& bridge(int32_t code, int32_t deck = 0, int32_t tube = 0, int32_t pier = 0, int32_t bed = 0,
                Release release = Release::v38) {
    Model& m = call(deck, tube, pier, bed, release);
    m.IPIER = 1;
    m.nstube = 4;
    for (int32_t J = 1; J <= kSecs; ++J)
      for (int32_t b = 1; b <= 5; ++b) m.YLOC(J, b) = 2.0f + 4.0f * static_cast<float>(b - 1);
    m.IBRID(kN, kLink) = 1;
    m.IDIA(kN, kLink) = 1;
    m.POSB(kN, kLink, 1) = 12.0f;
    m.POSB(kN, kLink, 2) = 14.0f;
    m.NBRIDGE = kRecord + 1;
    for (int32_t k : {kRecord, kRecord + 1}) {
      m.NO_I(k) = kN;
      m.NO_L(k) = kLink;
      m.IBRINO(k) = 99;  // the later record must not be taken
    }
    m.NO_SEC(kRecord) = kLabel;
    m.IBRINO(kRecord) = code;
    m.IBCUR = 0;
    return m;
  }
  // Echo-log lines written by the method between the step's own lines.
  static std::vector<std::string> head(int32_t code) {
    return {" ",
            " Start bridge scouring computation.....",
            " ",
            "The number of bridge=    7",
            "1.Numsec=   31 ,Tube no.=    3",
            "2.calling bridge scouring...No. of formula=" +
                std::string(code < 10 ? "    " : "   ") + std::to_string(code)};
  }
};

TEST_F(PierStep, MethodDepthOfTheSectionsRecord) {
  const Row rows[] = {{1, 0, 0, 0, 0, 3.41845963f},
                      {1, 1, 1, 2, 0, 0.0534687436f},
                      {11, 0, 1, 1, 1, 10.5620649f},
                      {11, 1, 3, 0, 0, 0.0638181254f}};
  for (const Row& r : rows) {
    Model& m = bridge(r.code, r.deck, r.tube, r.pier, r.bed);
    pier_scour_step(m, kJ);
    const std::string what = "code " + std::to_string(r.code) + " deck " + std::to_string(r.deck);
    expect_depth(m.BRIBE(kN, kLink, kJ), r.yse, what);
    EXPECT_EQ(m.BRIBE(kN, kLink, kJ), m.YSE(kI)) << what;
    EXPECT_EQ(m.IBCUR, kRecord) << what;
    const std::vector<std::string> log = lines(kEchoLog);
    const std::vector<std::string> want = head(r.code);
    ASSERT_GT(log.size(), want.size() + 1) << what;
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), want) << what;
    EXPECT_EQ(log.end()[-2].substr(0, 31), "3.Bridge scouring-depth  ys(m)=") << what;
    EXPECT_EQ(log.back(), " ") << what;
    EXPECT_EQ(m.NWARN, 0) << what;
    SetUp();
  }
}

TEST_F(PierStep, TubesThatHoldAPierFace) {
  struct Case {
    const char* name;
    float face1, face2;
    int32_t tube;
    bool scoured;
  };
  const Case cases[] = {
      {"both faces inside", 11.0f, 13.0f, kJ, true},
      {"a face on the lower boundary", 10.0f, 9.0f, kJ, true},
      {"a face on the upper boundary", 14.0f, 15.0f, kJ, true},
      {"the same face from the next tube", 14.0f, 15.0f, kJ + 1, true},
      {"faces outside the tube", 6.0f, 16.0f, kJ, false},
  };
  for (const Case& c : cases) {
    Model& m = bridge(1);
    m.HYDRAST(kI, c.tube) = m.HYDRAST(kI, kJ);
    m.VELST(kI, c.tube) = m.VELST(kI, kJ);
    m.SFAVEST(kI, c.tube) = m.SFAVEST(kI, kJ);
    m.POSB(kN, kLink, 1) = c.face1;
    m.POSB(kN, kLink, 2) = c.face2;
    m.BRIBE(kN, kLink, c.tube) = -1.0f;  // a tube not handled keeps its depth
    pier_scour_step(m, c.tube);
    if (c.scoured) {
      expect_depth(m.BRIBE(kN, kLink, c.tube), 3.41845963f, c.name);
    } else {
      EXPECT_EQ(m.BRIBE(kN, kLink, c.tube), -1.0f) << c.name;
      EXPECT_EQ(lines(kEchoLog).size(), 3u) << c.name;
    }
    SetUp();
  }
}

TEST_F(PierStep, SwitchOffAndLinksWithoutBridges) {
  Model& m = bridge(1);
  m.IPIER = 0;
  m.BRIBE(kN, kLink, kJ) = -1.0f;
  pier_scour_step(m, kJ);
  EXPECT_TRUE(lines(kEchoLog).empty());
  EXPECT_EQ(m.BRIBE(kN, kLink, kJ), -1.0f);

  m.IPIER = 1;
  m.IBRID(kN, kLink) = 0;
  pier_scour_step(m, kJ);
  pier_scour_step(m, kJ);
  const std::string start = " Start bridge scouring computation.....";
  EXPECT_EQ(lines(kEchoLog), (std::vector<std::string>{" ", start, " ", " ", start, " "}));
}

TEST_F(PierStep, NoPierScourWithoutAUsableRecord) {
  // A pier section no bridge record names: reported once, no depth.
  Model& m = bridge(1);
  m.NO_I(kRecord) = kN + 1;
  m.NO_I(kRecord + 1) = kN + 1;
  m.BRIBE(kN, kLink, kJ) = 2.5f;
  pier_scour_step(m, kJ);
  pier_scour_step(m, kJ);
  EXPECT_EQ(m.BRIBE(kN, kLink, kJ), 0.0f);
  EXPECT_EQ(m.NWARN, 1);
  const std::string start = " Start bridge scouring computation.....";
  EXPECT_EQ(lines(kEchoLog), (std::vector<std::string>{" ", start, " il.gt.isdn", " ", " ", start,
                                                       " il.gt.isdn", " "}));
  EXPECT_NE(lines(kMainListing).back().find("85"), std::string::npos);

  // A method code that selects no method: the lines of the record, no depth, reported once.
  SetUp();
  Model& c = bridge(20);
  c.YSE(kI) = 1.5f;
  c.BRIBE(kN, kLink, kJ) = 2.5f;
  pier_scour_step(c, kJ);
  pier_scour_step(c, kJ);
  EXPECT_EQ(c.BRIBE(kN, kLink, kJ), 0.0f);
  EXPECT_EQ(c.NWARN, 1);
  std::vector<std::string> want = head(20);
  want.push_back(" ");
  const std::vector<std::string> log = lines(kEchoLog);
  ASSERT_EQ(log.size(), 2 * want.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), want);
  EXPECT_NE(lines(kMainListing).back().find("86"), std::string::npos);
}

TEST_F(PierStep, Release36FoldsTheDepthIntoTheBedChange) {
  // The factor method's depth with 0.5 ft of earlier scour at the pier is 4.7396718 ft still
  // to come (the formula tests' reference).
  struct Case {
    float BE, BE_after, YSEB_after, YSE_after;
  };
  const float ys = 4.7396718f;
  const Case cases[] = {
      {-6.0f, 0.0f, 0.5f, ys},            // a scour past the pier depth is cancelled
      {-1.0f, -1.0f, 1.5f, ys - 1.0f},    // a scour counts against the depth to come
      {0.25f, 0.25f, 0.25f, ys + 0.25f},  // a deposit gives some of it back
  };
  for (const Case& c : cases) {
    Model& m = bridge(1, 1, 0, 0, 0, Release::v36);
    m.IPIER = 0;  // release 3.6 has no switch
    m.NBRIDGE = 0;
    m.DIA(kN, kLink) = 3.0f;
    m.ANG(kN, kLink) = 10.0f;
    m.IKS(kN, kLink) = 2;
    m.XX(kN, kLink) = 1.0f;
    m.YSEB(kI) = 0.5f;
    m.BE(kI) = c.BE;
    m.BE(kI + 1) = -3.0f;    // a section without piers is left alone
    pier_scour_step(m, kJ);  // nothing before the sections in release 3.6
    EXPECT_EQ(m.BE(kI), c.BE);
    fold_pier_section(m, kI, kJ);
    fold_pier_section(m, kI + 1, kJ);
    const std::string what = "BE " + std::to_string(c.BE);
    EXPECT_EQ(m.BE(kI), c.BE_after) << what;
    EXPECT_FLOAT_EQ(m.YSEB(kI), c.YSEB_after) << what;
    expect_depth(m.YSE(kI), c.YSE_after, what);
    EXPECT_EQ(m.BE(kI + 1), -3.0f) << what;
    EXPECT_TRUE(lines(kEchoLog).empty()) << what;
    SetUp();
  }
}

}  // namespace pier_step_test
}  // namespace
}  // namespace corvala
