// Bridge piers and rock lines through the programs: the scour hole of a pier in a sand bed
// (pier_sand) and on rock (pier_rock), a channel scouring down onto a rock line (rock_floor), the
// release 3.6 pier path with a rock line (bridge_rock36) and the bridge-and-rock example. Hand
// values: hand_depth.py and hand_erosion.py in the case folders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;

using testing::lines_of;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

float field(const std::string& line, std::size_t from, std::size_t width) {
  return std::stof(line.substr(from, width));
}

// The (elevation, station) pairs of a "GR"/"RR" point record: F6.1 and then F8.2 fields.
void read_points(const std::string& l, std::vector<std::pair<float, float>>& pts) {
  std::size_t at = 2;
  for (bool first = true; at < l.size(); first = false) {
    const std::size_t w = first ? 6 : 8;
    const float e = field(l, at, w);
    at += w;
    pts.emplace_back(e, field(l, at, 8));
    at += 8;
  }
}

// Sections of a card-image file by label, one map per time line (or per file when it has
// none); a label that comes again starts a new map.
using Sections = std::map<int, std::vector<std::pair<float, float>>>;
std::vector<Sections> card_blocks(const std::string& text, const char* header) {
  std::vector<Sections> out;
  for (const testing::SectionBlock& b : testing::section_blocks(text, header)) {
    out.emplace_back();
    for (const auto& [label, shape] : b.sections) {
      if (out.back().count(label) != 0) out.emplace_back();
      auto& pts = out.back()[label];
      for (const auto& [e, x] : shape)
        pts.emplace_back(static_cast<float>(e), static_cast<float>(x));
    }
  }
  return out;
}

// Velocity and thalweg of section `pt` of link 1 in the print table of time `time`.
struct Row {
  float vel = NAN, thalweg = NAN;
};
Row table_row(const std::string& listing, int time, int pt) {
  namespace col = testing::print_column;
  for (const testing::PrintTable& t : testing::print_tables(listing)) {
    if (static_cast<int>(t.time) != time) continue;
    for (const testing::PrintRow& r : t.rows)
      if (r.link() == 1 && r.sec() == pt)
        return {static_cast<float>(r[col::kVelocity]), static_cast<float>(r[col::kThalweg])};
  }
  return {};
}

// Elevation of the lowest point at `station` of a section.
float ground_at(const std::vector<std::pair<float, float>>& pts, float station) {
  float z = INFINITY;
  for (const auto& [e, x] : pts)
    if (std::fabs(x - station) < 0.005f) z = std::min(z, e);
  return z;
}

TEST(PierRockCase, PierHoleReachesTheMethodDepthAndKeepsItAtTheSameFlow) {
  const CaseRun r = testing::run_case("pier_sand", 38);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.file("main.out"), "END OF SIMULATION"));
  const std::string echo = r.file("echo.out");
  // Four sediment steps of two sub-steps and three tubes; the pier edges lie in tube 2 only.
  EXPECT_EQ(count(echo, " \n Start bridge scouring computation.....\n"), 24);
  EXPECT_EQ(count(echo, "The number of bridge="), 8);
  EXPECT_EQ(count(echo,
                  " \nThe number of bridge=    1\n1.Numsec=  103 ,Tube no.=    2\n"
                  "2.calling bridge scouring...No. of formula=    2\n"
                  "3.Bridge scouring-depth  ys(m)= 0.23766E+01\n \n"),
            8)
      << echo;
  // The ramp lines (the label follows the sign of the bed change of the call).
  const struct {
    int p;
    const char* side;
    const char* depth;
  } ramps[] = {{9, "L", "0.00000E+00"},  {10, "L", "0.11883E+01"}, {11, "L", "0.23766E+01"},
               {14, "R", "0.23766E+01"}, {15, "R", "0.11883E+01"}, {16, "R", "0.00000E+00"}};
  for (const auto& c : ramps) {
    char head[40];
    std::snprintf(head, sizeof head, "Numsec=   103 ,point=%6d", c.p);
    int n = 0;
    for (const char* label : {" ,Raise , ys_", " ,Deepen, ys_"})
      n += count(echo, std::string(head) + label + c.side + "(m)=  " + c.depth + "\n");
    EXPECT_GE(n, 1) << head << c.side;
  }

  // geometry.out at every print time: the hole at the faces (49, 51) is the hand depth below
  // the bed at the ramp ends (45, 55), half of it at 47 and 53, nothing beyond the ramps.
  const float ys = 2.37661f, tol = 0.011f;
  const std::vector<Sections> geo = card_blocks(r.file("geometry.out"), "NS");
  ASSERT_EQ(geo.size(), 3u);
  for (const Sections& s : geo) {
    const auto& pts = s.at(103);
    const float bed = ground_at(pts, 45.0f);
    for (float x : {55.0f, 60.0f}) EXPECT_NEAR(ground_at(pts, x), bed, tol) << x;
    for (float x : {47.0f, 53.0f}) EXPECT_NEAR(bed - ground_at(pts, x), 0.5f * ys, tol) << x;
    for (float x : {49.0f, 51.0f}) EXPECT_NEAR(bed - ground_at(pts, x), ys, tol) << x;
  }
}

// One erosion line: fixed text, the rock line's link and label, the point and the depth (m).
struct Erosion {
  std::string tag;
  int sec = 0, npt = 0;
  float depth = NAN;
};
bool parse_erosion(const std::string& l, Erosion& e) {
  if (l.size() != 55 || l.rfind("    lk=     1 sec=", 0) != 0 || l.substr(24, 5) != " npt=" ||
      l.back() != 'm')
    return false;
  e.sec = std::stoi(l.substr(18, 6));
  e.npt = std::stoi(l.substr(29, 6));
  e.tag = l.substr(35, 7);
  e.depth = field(l, 42, 12);
  return e.tag == " hy E1=" || e.tag == " qs E2=" || e.tag == " ab E3=";
}

std::vector<std::string> erosion_lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : lines_of(text))
    if (l.rfind("    lk=", 0) == 0) out.push_back(l);
  return out;
}

// The rock lines of "rockscour.dat" as read, from the first header on.
std::string rock_lines(const std::string& folder) {
  const std::string deck = testing::case_file(folder, "rockscour.dat");
  return deck.substr(deck.find("XS   104"));
}

// One erosion call: its time line and its three terms, checked for their layout.
struct Call {
  int time = 0;
  Erosion e[3];
};
std::vector<Call> erosion_calls(const std::vector<std::string>& lines) {
  std::vector<Call> out;
  EXPECT_EQ(lines.size() % 5, 0u);
  for (std::size_t i = 0; i + 4 < lines.size(); i += 5) {
    Call c;
    EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[i + 1].rfind("ttime=", 0), 0u) << lines[i + 1];
    EXPECT_EQ(lines[i + 1].size(), 14u);
    c.time = std::stoi(lines[i + 1].substr(6));
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(parse_erosion(lines[i + 2 + k], c.e[k])) << lines[i + 2 + k];
    EXPECT_EQ(c.e[0].tag + c.e[1].tag + c.e[2].tag, " hy E1= qs E2= ab E3=");
    out.push_back(c);
  }
  return out;
}

// "rockline_end.out" as it must read at print time `time`: the rock lines as read, "RS" on the
// headers, every point lowered by the hydraulic erosion listed up to that time.
std::string rock_surfaces(const std::string& read, const std::vector<Call>& calls, int time) {
  std::string out;
  int sec = 0, npt = 0;
  for (const std::string& l : lines_of(read)) {
    if (l.rfind("XS", 0) == 0) {
      out += "RS" + l.substr(2) + "\n";
      sec = std::stoi(l.substr(2, 6));
      npt = 0;
      continue;
    }
    std::vector<std::pair<float, float>> pts;
    read_points(l, pts);
    std::string rec = "RR";
    for (auto [z, x] : pts) {
      ++npt;
      for (const Call& c : calls)
        if (c.time <= time && c.e[0].sec == sec && c.e[0].npt == npt) z -= c.e[0].depth / 0.3048f;
      char buf[24];
      std::snprintf(buf, sizeof buf, rec.size() == 2 ? "%6.1f%8.2f" : "%8.2f%8.2f", z, x);
      rec += buf;
    }
    out += rec + "\n";
  }
  return out;
}

TEST(PierRockCase, BedStopsOnTheRockAndTheRockErodesAtTheHydraulicRate) {
  const CaseRun r = testing::run_case("rock_floor", 38);
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "END OF SIMULATION"));
  EXPECT_EQ(r.file("rockline_start.out"), rock_lines("rock_floor"));

  // rockline.out: per call an empty record, the time line and the three terms; the console
  // carries the same erosion lines in the same order.
  const std::string rock = r.file("rockline.out");
  const std::vector<Call> calls = erosion_calls(lines_of(rock));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(erosion_lines(r.console), erosion_lines(rock));
  // E1 metres per call for 1 ft/s of tube velocity (hand_erosion.py); the abrasion terms are 0.
  const float per_velocity = 1.316736e-3f;
  std::map<std::pair<int, int>, float> eroded;  // (section, point): total, ft
  int checked = 0;
  for (const Call& c : calls) {
    EXPECT_EQ(c.e[1].depth, 0.0f);
    EXPECT_EQ(c.e[2].depth, 0.0f);
    EXPECT_GT(c.e[0].depth, 0.0f);
    eroded[{c.e[0].sec, c.e[0].npt}] += c.e[0].depth / 0.3048f;
    const Row row = table_row(listing, c.time, std::abs(c.e[0].sec) - 100);
    if (std::isnan(row.vel)) continue;  // not a print time
    EXPECT_NEAR(c.e[0].depth, per_velocity * row.vel, 2e-3f * c.e[0].depth) << c.time;
    ++checked;
  }
  EXPECT_GT(checked, 0);

  // The rock surfaces at the last print time: lowered by the listed erosion, never raised; the
  // bed rests on them.
  const std::vector<Sections> start = card_blocks(r.file("rockline_start.out"), "XS");
  const std::vector<Sections> end = card_blocks(r.file("rockline_end.out"), "RS");
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(r.file("rockline_end.out"), rock_surfaces(rock_lines("rock_floor"), calls, 4));
  const std::vector<Sections> geo = card_blocks(r.file("geometry.out"), "NS");
  ASSERT_FALSE(geo.empty());
  for (int sec : {104, -105}) {
    const auto& before = start[0].at(sec);
    const auto& after = end[0].at(sec);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t p = 0; p < after.size(); ++p) {
      const int npt = static_cast<int>(p) + 1;
      // The first elevation of a point record is printed with one decimal.
      const float tol = p % 5 == 0 ? 0.051f : 0.006f;
      EXPECT_LE(after[p].first, before[p].first) << sec << " " << npt;
      const auto it = eroded.find({sec, npt});
      const float drop = it == eroded.end() ? 0.0f : it->second;
      EXPECT_NEAR(after[p].first, before[p].first - drop, tol) << sec << " " << npt;
      for (const Sections& g : geo)
        EXPECT_GE(g.at(sec)[p].first, after[p].first - tol) << sec << " " << npt;
      EXPECT_NEAR(geo.back().at(sec)[p].first, after[p].first, tol) << sec << " " << npt;
    }
    EXPECT_GT(eroded[std::make_pair(sec, 6)], 0.05f);
  }
}

TEST(PierRockCase, Release36FoldsThePierDepthIntoTheBedChangeAndErodesRock) {
  const CaseRun r = testing::run_case("bridge_rock36", 36);
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "END OF SIMULATION"));
  const std::string echo = r.file("echo.out");
  EXPECT_TRUE(has(echo, "PC     1       3       1       1    0.05    0.00    1.00\n"));
  EXPECT_TRUE(has(echo, "PF  50.0   50.05\n"));
  // The pier built into section 103 through the work file; the bank-top distance less 25.
  EXPECT_TRUE(has(echo, "BR   103   75.00       1    0.05    0.00\n"));
  EXPECT_TRUE(has(r.file("bridge.out"), "NS   103      17"));
  EXPECT_FALSE(has(echo, "bridge scouring"));
  EXPECT_FALSE(has(echo, "ys_L"));

  // The factor method bounds the scour of the pier section at its depth, at most 2.3 pier
  // widths (every other factor is 1 or less); the sections beside it scour on.
  const float start = 101.0f;
  const float drop3 = start - table_row(listing, 4, 3).thalweg;
  EXPECT_GT(drop3, 0.0f);
  EXPECT_LE(drop3, 2.3f * 0.05f);
  EXPECT_GT(100.5f - table_row(listing, 4, 2).thalweg, 2.0f * drop3);
  EXPECT_GT(101.5f - table_row(listing, 4, 4).thalweg, 2.0f * drop3);

  // No "rockline.out": the erosion records follow the rock lines as read in
  // "rockline_start.out"; the surfaces go to "rockline_end.out" at the first and last print time.
  EXPECT_FALSE(r.has("rockline.out"));
  const std::string rock_start = r.file("rockline_start.out");
  const std::string lines_read = rock_lines("bridge_rock36");
  ASSERT_EQ(rock_start.substr(0, lines_read.size()), lines_read);
  const std::vector<Call> calls = erosion_calls(lines_of(rock_start.substr(lines_read.size())));
  EXPECT_FALSE(calls.empty());
  EXPECT_EQ(erosion_lines(r.console), erosion_lines(rock_start));
  EXPECT_EQ(r.file("rockline_end.out"),
            rock_surfaces(lines_read, calls, 1) + rock_surfaces(lines_read, calls, 4));
}

// The example folder runs to its end with a hole beside each pier and the rock lowered; its
// vertical left walls stand at station 0.00 in the section files, never -0.00.
TEST(PierRockCase, BridgeRockExampleShowsTheHolesAndTheRockErosion) {
  const CaseRun r = testing::run_case(std::string(CORVALA_SOURCE_DIR) + "/examples/bridge_rock");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.file("bridge_rock.out"), "END OF SIMULATION"));
  for (const char* file : {"geometry.out", "ws_depth.out"})
    EXPECT_FALSE(has(r.file(file), "   -0.00")) << file;
  const std::vector<Sections> geo = card_blocks(r.file("geometry.out"), "NS");
  ASSERT_EQ(geo.size(), 3u);
  const auto& bridge = geo.back().at(104);
  for (float face : {33.5f, 36.5f, 63.5f, 66.5f})
    EXPECT_GT(ground_at(bridge, 50.0f) - ground_at(bridge, face), 1.0f) << face;
  const std::vector<Sections> start = card_blocks(r.file("rockline_start.out"), "XS");
  const std::vector<Sections> end = card_blocks(r.file("rockline_end.out"), "RS");
  ASSERT_EQ(end.size(), 1u);
  for (int sec : {106, -107}) EXPECT_LT(end[0].at(sec)[9].first, start[0].at(sec)[9].first - 0.1f);
}

// A pier on rock: the rock line of section 103 carries the section's points as the pier leaves
// them, 1 ft under the bed. The hole (2.38 ft, hand_depth.py) stops on the rock at the pier faces
// and erodes it there; the ramp points halfway (1.19 ft) stop on it too, eroding it less.
TEST(PierRockCase, PierHoleStopsOnTheRockUnderIt) {
  const CaseRun r = testing::run_case("pier_rock", 38);
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "END OF SIMULATION"));
  // Its rating card (AC 0.01) holds every capacity of release 3.8 (warning 14, and its count).
  for (const std::string& l : testing::lines_of(listing))
    if (has(l, "WARNING NO."))
      EXPECT_TRUE(has(l, "WARNING NO. 14 ") || has(l, "WARNING NO.  1 IT=  6 ID1=   14")) << l;
  const std::vector<Sections> start = card_blocks(r.file("rockline_start.out"), "XS");
  const std::vector<Sections> end = card_blocks(r.file("rockline_end.out"), "RS");
  ASSERT_EQ(end.size(), 1u);
  const auto& before = start[0].at(103);
  const auto& after = end[0].at(103);
  ASSERT_EQ(after.size(), 20u);
  for (std::size_t p = 0; p < after.size(); ++p) EXPECT_LE(after[p].first, before[p].first) << p;
  for (float face : {49.0f, 51.0f}) EXPECT_LT(ground_at(after, face), 100.0f - 0.005f) << face;
  const std::vector<Sections> geo = card_blocks(r.file("geometry.out"), "NS");
  ASSERT_EQ(geo.size(), 3u);
  for (const Sections& s : geo) {
    const auto& pts = s.at(103);
    const float bed = ground_at(pts, 45.0f);
    // The holes' material, billed to the tube's bed, raises its wetted points with the holes
    // (0.21 ft): the faces stand that much above the rock they reached.
    for (float x : {47.0f, 53.0f}) EXPECT_NEAR(bed - ground_at(pts, x), 1.0f, 0.03f) << x;
    for (float x : {49.0f, 51.0f}) {
      EXPECT_GE(ground_at(pts, x), ground_at(after, x)) << x;
      EXPECT_LT(ground_at(pts, x), ground_at(after, x) + 0.25f) << x;
      EXPECT_LT(bed - ground_at(pts, x), 1.1f) << x;
    }
  }

  // The same rock line with the points of the section as read: from the right pier face on its
  // cells stand at other stations than the section's points, which then get no floor (warning
  // 21) instead of the elevation of another place (the wall top of the rock line among them).
  const std::string deck = testing::case_file("pier_rock", "rockscour.dat");
  const std::string dir = testing::scratch_dir();
  for (const char* f :
       {"corv.dat", "files.lst", "lat.dat", "sus.dat", "sed.dat", "bridge.dat", "main.dat"})
    testing::write_file(dir, f, testing::case_file("pier_rock", f));
  testing::write_file(
      dir, "rockscour.dat",
      deck.substr(0, deck.find("XS   103")) +
          "XS   103      18    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n"
          "RR 109.0    0.00  100.00    0.00  100.00   10.00  100.00   20.00  100.00   30.00\n"
          "RR 100.0   40.00  100.00   45.00  100.00   47.00  100.00   49.00  100.00   51.00\n"
          "RR 100.0   53.00  100.00   55.00  100.00   60.00  100.00   70.00  100.00   80.00\n"
          "RR 100.0   90.00  100.00  100.00  109.00  100.00\n");
  const CaseRun moved = testing::run_in(dir, 38);
  ASSERT_EQ(moved.status, 0) << moved.console;
  const std::string warned = moved.file("main.out");
  EXPECT_TRUE(has(warned, "END OF SIMULATION"));
  EXPECT_EQ(count(warned, "WARNING NO. 21 IT="), 1) << warned;
  const auto pts = card_blocks(moved.file("geometry.out"), "NS").back().at(103);
  const float bed = ground_at(pts, 45.0f);
  EXPECT_NEAR(bed - ground_at(pts, 49.0f), 1.0f, 0.1f);        // on the rock
  EXPECT_NEAR(bed - ground_at(pts, 51.0f), 2.37661f, 0.011f);  // no rock known under it
  // Beyond the tube of the holes (90) the bed stays; the tube holds the holes' material.
  EXPECT_NEAR(ground_at(pts, 90.0f), 101.0f, 0.011f);
  EXPECT_GT(bed, 101.0f);
}

// Three piers 2 ft wide, Shen's holes cut whole (pier_clear, units_decks.py), clear water: the
// first step's routing table. The holes stay in the bridge section's bed (network section 4):
// the load leaving it is about what enters (2500 t/d against 2200), not the holes' material on
// top (6500 t/d), and the section below it does not rise (0.89 ft: a dam that then backs the
// water up).
TEST(PierRockCase, HolesStayInTheirSectionInTheFirstStep) {
  const CaseRun r = testing::run_case("pier_clear", 38);
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string sed = r.file("sed.out");
  const std::size_t table = sed.find("SEDIMENT ROUTING RESULTS FOR STREAM");
  ASSERT_NE(table, std::string::npos);
  std::map<int, std::pair<double, double>> rows;  // section -> load (t/d), change (ft)
  for (const std::string& l : lines_of(sed.substr(table))) {
    if (l.find("DEPTH") == std::string::npos && l.find("HEIGHT") == std::string::npos) continue;
    const int sec = std::stoi(l.substr(5, 5));
    if (rows.count(sec)) break;
    rows[sec] = {field(l, 10, 10), field(l, 20, 9)};
  }
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_LT(rows[4].first, 1.5 * rows[5].first) << "load leaving the bridge section";
  EXPECT_LT(rows[3].second, 0.1) << "rise of the section below the bridge";
}

}  // namespace
}  // namespace corvala
