// The direct pier-scour methods against values worked out independently
// (data/pier_reference.py), their branches and the quantities each one ignores.
#include "sediment/formulas/pier_direct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sediment/formulas/pier_fixture.h"

namespace corvala {
namespace {

using namespace pier_test;

constexpr Row kRows[] = {
    {2, 0, 0, 0, 0, 9.33840599f},    {2, 0, 1, 1, 1, 11.5871547f},
    {2, 0, 2, 2, 0, 6.88976338f},    {2, 0, 3, 3, 1, 15.7052642f},
    {2, 1, 0, 3, 1, 0.134219383f},   {2, 1, 1, 2, 0, 0.0588808805f},
    {2, 1, 2, 1, 1, 0.0990254426f},  {2, 1, 3, 0, 0, 0.0798073224f},
    {3, 0, 0, 0, 0, 11.261546f},     {3, 0, 1, 1, 1, 14.6749718f},
    {3, 0, 2, 2, 0, 5.90747688f},    {3, 0, 3, 3, 1, 9.15323579f},
    {3, 1, 0, 3, 1, 0.11541979f},    {3, 1, 1, 2, 0, 0.0812062182f},
    {3, 1, 2, 1, 1, 0.0878068752f},  {3, 1, 3, 0, 0, 0.0734566105f},
    {4, 0, 0, 0, 0, 10.6396671f},    {4, 0, 1, 1, 1, 18.3205681f},
    {4, 0, 2, 2, 0, 5.8758079f},     {4, 0, 3, 3, 1, 6.17280372f},
    {4, 1, 0, 3, 1, 0.184313134f},   {4, 1, 1, 2, 0, 0.144378557f},
    {4, 1, 2, 1, 1, 0.102822226f},   {4, 1, 3, 0, 0, 0.0715591178f},
    {5, 0, 0, 0, 0, 7.56905299f},    {5, 0, 1, 1, 1, 6.59800035f},
    {5, 0, 2, 2, 0, 2.04234048f},    {5, 0, 3, 3, 1, 19.2077305f},
    {5, 1, 0, 3, 1, 0.0842117384f},  {5, 1, 1, 2, 0, 0.0425643933f},
    {5, 1, 2, 1, 1, 0.0315661835f},  {5, 1, 3, 0, 0, 0.172136514f},
    {6, 0, 0, 0, 0, 2.00536174f},    {6, 0, 1, 1, 1, 3.95839351f},
    {6, 0, 2, 2, 0, 0.732514861f},   {6, 0, 3, 3, 1, 8.97140238f},
    {6, 1, 0, 3, 1, 0.0171408531f},  {6, 1, 1, 2, 0, 0.00279029883f},
    {6, 1, 2, 1, 1, 0.00626117939f}, {6, 1, 3, 0, 0, 0.00632400332f},
    {12, 0, 0, 0, 0, 22.1038894f},   {12, 0, 1, 1, 1, 32.4190379f},
    {12, 0, 2, 2, 0, 13.2623337f},   {12, 0, 3, 3, 1, 57.4701126f},
    {12, 1, 0, 3, 1, 0.364935219f},  {12, 1, 1, 2, 0, 0.0450000018f},
    {12, 1, 2, 1, 1, 0.205860893f},  {12, 1, 3, 0, 0, 0.1403597f},
    {13, 0, 0, 0, 0, 24.6062989f},   {13, 0, 1, 1, 1, 32.8083985f},
    {13, 0, 2, 2, 0, 16.4041993f},   {13, 0, 3, 3, 1, 49.2125978f},
    {13, 1, 0, 3, 1, 0.3125f},       {13, 1, 1, 2, 0, 0.104166667f},
    {13, 1, 2, 1, 1, 0.208333333f},  {13, 1, 3, 0, 0, 0.15625f},
    {14, 0, 0, 0, 0, 57.8316648f},   {14, 0, 1, 1, 1, 120.615951f},
    {14, 0, 2, 2, 0, 27.8837208f},   {14, 0, 3, 3, 1, 122.099768f},
    {14, 1, 0, 3, 1, 1.38909091f},   {14, 1, 1, 2, 0, 0.232241665f},
    {14, 1, 2, 1, 1, 0.728164272f},  {14, 1, 3, 0, 0, 0.37570735f},
    {16, 0, 0, 0, 0, 34.1834371f},   {16, 0, 1, 1, 1, 35.3112441f},
    {16, 0, 2, 2, 0, 13.8499652f},   {16, 0, 3, 3, 1, 36.6577683f},
    {16, 1, 0, 3, 1, 0.0898836949f}, {16, 1, 1, 2, 0, 0.00817056988f},
    {16, 1, 2, 1, 1, 0.0678864965f}, {16, 1, 3, 0, 0, 0.0532174084f},
};

class PierDirect : public PierCall {};

TEST_F(PierDirect, DepthsAgainstIndependentValues) {
  for (const Row& r : kRows) {
    Model& m = call(r.deck, r.tube, r.pier, r.bed);
    run(m, r.code);
    expect_depth(m.YSE(kI), r.yse,
                 "code " + std::to_string(r.code) + " deck " + std::to_string(r.deck) + " tube " +
                     std::to_string(r.tube));
    // The members that use the projected width print it; each ends with the report record.
    const bool dp = r.code == 3 || r.code == 5 || r.code == 14 || r.code == 16;
    EXPECT_EQ(count("Dp="), dp ? 1 : 0) << r.code;
    EXPECT_EQ(lines(kEchoLog).back().substr(0, 31), "3.Bridge scouring-depth  ys(m)=");
    EXPECT_EQ(m.NWARN, 0);
    SetUp();
  }
}

TEST_F(PierDirect, MelvilleDoublesUpToRelativeDepth26) {
  struct Case {
    float depth;  // ft, English deck
    double factor;
  };
  const Case cases[] = {
      {2.6f, 2.0 * 2.2457552},  // y / b exactly 2.6
      {2.0f, 2.0 * 2.2457552},
      {std::nextafter(2.6f, 3.0f), 2.4},
      {8.0f, 2.4},
  };
  for (const Case& c : cases) {
    Model& m = call(1, 0, 0, 0);
    m.NSCDIV = 1;
    m.WIDTH_BRIDGE(kRecord) = 1.0;
    m.FKS11(kRecord) = 1.5;
    m.HYDRAST(kI, kJ) = c.depth;
    run(m, 12);
    EXPECT_NEAR(m.YSE(kI), 1.5 * c.factor, 2e-6) << c.depth;
  }
}

TEST_F(PierDirect, AnsarFallsWhereTheProjectedWidthReaches22) {
  struct Case {
    float b;
    double ys;
  };
  const Case cases[] = {
      {2.2f, 7.2 * std::pow(2.2, 0.4)},                         // about 9.87
      {std::nextafter(2.2f, 0.0f), 1.72 * std::pow(2.2, 3.0)},  // about 18.3
      {1.0f, 1.72},
      {4.0f, 7.2 * std::pow(4.0, 0.4)},
  };
  // A metric deck: the relation takes and gives metres.
  for (const Case& c : cases) {
    Model& m = call(0, 0, 0, 0);
    m.NSCDIV = 1;
    m.WIDTH_BRIDGE(kRecord) = c.b;
    m.ANG11(kRecord) = 0.0;
    run(m, 16);
    EXPECT_NEAR(m.UFAC * m.YSE(kI), c.ys, 2e-5 * c.ys) << c.b;
  }
}

TEST_F(PierDirect, WhatEachMemberIgnores) {
  // Larras and Chitale: the same depth for every tube; Shen and Ansar: for every depth;
  // Larras, Aronchelam, Coleman, Melville, Chitale: for every angle of attack.
  struct Case {
    int32_t code;
    bool tube, depth, angle;
  };
  const Case cases[] = {{2, true, true, true},    {13, true, true, true},  {5, false, true, false},
                        {16, false, true, false}, {4, false, false, true}, {6, false, false, true},
                        {12, false, false, true}};
  for (const Case& c : cases) {
    Model& m = call(0, 0, 0, 0);
    run(m, c.code);
    const float base = m.YSE(kI);
    if (c.tube) {
      set_tube(m, kTubes[3]);
      run(m, c.code);
      EXPECT_EQ(m.YSE(kI), base) << c.code << " tube";
      set_tube(m, kTubes[0]);
    }
    if (c.depth) {
      m.HYDRAST(kI, kJ) = 20.0f;
      run(m, c.code);
      EXPECT_EQ(m.YSE(kI), base) << c.code << " depth";
      m.HYDRAST(kI, kJ) = kTubes[0].HYDRAST;
    }
    if (c.angle) {
      m.ANG11(kRecord) = 40.0;
      run(m, c.code);
      EXPECT_EQ(m.YSE(kI), base) << c.code << " angle";
    }
    SetUp();
  }
}

TEST_F(PierDirect, ColemanScalesWithWidthAndVelocity) {
  // ys = V^0.2 b^1.8 / (0.36 g) in metres and m/s: the depth as the method has always given
  // it (X^2 / g). An English deck: a 2-ft pier at 3 ft/s.
  Model& m = call(1, 0, 0, 0);
  m.NSCDIV = 1;
  m.WIDTH_BRIDGE(kRecord) = 2.0;
  m.VELST(kI, kJ) = 3.0f;
  run(m, 6);
  const double ft = 0.3048;
  EXPECT_NEAR(m.YSE(kI), std::pow(3.0 * ft, 0.2) * std::pow(2.0 * ft, 1.8) / (0.36 * 9.81) / ft,
              2e-6);
  const float base = m.YSE(kI);
  m.WIDTH_BRIDGE(kRecord) = 4.0;
  run(m, 6);
  EXPECT_NEAR(m.YSE(kI) / base, std::pow(2.0, 1.8), 2e-6);
}

TEST_F(PierDirect, BreusersOnAUniformBedWithARoundPier) {
  // b = L: no angle factor; d84 = d16: no gradation factor. ys = 2 b 2.3 Ky K1 1.1.
  Model& m = call(1, 2, 1, 2);  // y 3 ft, b = L = 2 ft at 30 degrees, K1 1.1
  m.NSCDIV = 1;
  run(m, 14);
  const double Ky = 0.78 * std::pow(1.5, 0.255);
  EXPECT_NEAR(m.YSE(kI), 2 * 2.0 * 2.3 * Ky * 1.1 * 1.1, 2e-5);
}

}  // namespace
}  // namespace corvala
