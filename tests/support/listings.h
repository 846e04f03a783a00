// Readers of what a run writes, shared by the tests: the print tables of the main listing,
// the point series files, the card-image files of sections ("geometry.out") and the
// concentration file.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"

namespace corvala::testing {

// A column of a fixed-column line: its first column (from 1) and width.
struct Column {
  int first, width;
};

// A line of a listing read by its columns: the number in a column is 0 when the column is
// blank or past the end of the line, and NaN when it holds anything but a number (an
// overflow's asterisks), so that no assertion on it can pass.
struct ListingLine {
  std::string line;
  int grown = 0;  // characters by which the line's first field grew past its width
  double operator[](Column c) const {
    const std::size_t first = c.first - 1 + (c.first > 1 ? grown : 0);
    if (first >= line.size()) return 0.0;
    const std::string field = line.substr(first, c.width + (c.first == 1 ? grown : 0));
    if (field.find_first_not_of(' ') == std::string::npos) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    if (end == field.c_str() ||
        field.find_first_not_of(' ', end - field.c_str()) != std::string::npos)
      return std::numeric_limits<double>::quiet_NaN();
    return v;
  }
  std::string text(Column c) const { return line.substr(c.first - 1, c.width); }
};

// --- Print tables of the main listing ----------------------------------------------------

namespace print_column {
inline constexpr Column kLink{2, 5};
inline constexpr Column kSection{7, 3};
inline constexpr Column kStation{14, 9};
inline constexpr Column kStage{23, 9};
inline constexpr Column kDischarge{32, 10};
inline constexpr Column kVelocity{42, 7};
inline constexpr Column kHydraulicRadius{49, 6};
inline constexpr Column kWidth{55, 8};
inline constexpr Column kThalweg{63, 9};
inline constexpr Column kSedLoad{72, 10};   // SED LOAD, tons/day
inline constexpr Column kRoughness{82, 6};  // FFACT, F6.3
inline constexpr Column kLowering{88, 6};   // DEG: thalweg lowering, negative for a deposit
inline constexpr Column kFriction{109, 10};
}  // namespace print_column

struct PrintRow : ListingLine {
  int link() const { return static_cast<int>((*this)[print_column::kLink]); }
  int sec() const { return static_cast<int>((*this)[print_column::kSection]); }
};

// A print table: the time of the last time line (tTIME=) before it and its rows, every link's.
struct PrintTable {
  double time = -1.0;
  std::vector<PrintRow> rows;
};

// Every print table of a main listing, in the order printed. A table starts at its heading
// and ends at the first line that is neither blank, a dash line nor a row.
inline std::vector<PrintTable> print_tables(const std::string& listing) {
  std::vector<PrintTable> out;
  double time = -1.0;
  bool in_table = false;
  for (const std::string& l : lines_of(listing)) {
    const std::size_t t = l.find("tTIME=");
    if (t != std::string::npos) time = std::strtod(l.substr(t + 6, 6).c_str(), nullptr);
    if (has(l, "   LINK PT     STATION  STAGE")) {
      in_table = true;
      out.push_back({time, {}});
    } else if (in_table && l.size() > 130 && l[1] == ' ' && l[9] != '-') {
      out.back().rows.push_back({{l}});
    } else if (in_table && l.find_first_not_of(' ') != std::string::npos &&
               l.find("-----") == std::string::npos) {
      in_table = false;
    }
  }
  return out;
}

// --- Warning and error lines ---------------------------------------------------------------

struct WarningLine {
  int it, id1, id2;
  double param;
};

// The warning lines of number `no` on a main listing.
inline std::vector<WarningLine> warnings(const std::string& listing, int no) {
  std::vector<WarningLine> out;
  char tag[32];
  std::snprintf(tag, sizeof tag, "WARNING NO. %2d IT=", no);
  for (const std::string& l : lines_of(listing)) {
    const std::size_t at = l.find(tag);
    if (at == std::string::npos) continue;
    WarningLine w{};
    std::sscanf(l.c_str() + at, "WARNING NO. %*d IT=%d ID1=%d ID2=%d PARAM=%lf", &w.it, &w.id1,
                &w.id2, &w.param);
    out.push_back(w);
  }
  return out;
}

// --- Point series files ------------------------------------------------------------------

namespace series_column {
inline constexpr Column kTime{1, 8};
inline constexpr Column kStage{9, 8};
inline constexpr Column kDischarge{17, 8};
inline constexpr Column kThalweg{41, 8};
inline constexpr Column kLoad{49, 11};
inline constexpr Column kBedChange{60, 8};
inline constexpr Column kTubeVelocity{68, 12};  // "vel 1": the first stream tube's velocity
}  // namespace series_column

// The rows of a point series file: every record after the three header records. A time too
// wide for its column widens it, and the rest of its row moves right.
inline std::vector<ListingLine> point_series(const std::string& text) {
  std::vector<ListingLine> out;
  const std::vector<std::string> ls = lines_of(text);
  const auto width = static_cast<std::size_t>(series_column::kTime.width);
  for (std::size_t k = 3; k < ls.size(); ++k) {
    const std::string& l = ls[k];
    const std::size_t end = std::min(l.find(' ', l.find_first_not_of(' ')), l.size());
    out.push_back({l, end > width ? static_cast<int>(end - width) : 0});
  }
  return out;
}

// --- Card-image files of sections ("geometry.out", the rock-line files) ------------------

// A block of sections: the time of its time line (" ttime=", -1 for sections before any) and
// its sections as written, each with its label as written (in "geometry.out" the number of
// the cross-section record the section takes, negative on the block's last section).
struct SectionBlock {
  double time = -1.0;
  std::vector<std::pair<int, Shape>> sections;
};

// The blocks of a card-image file whose section headers are tagged `header` ("NS" in
// "geometry.out") and whose point records "GR" or "RR".
inline std::vector<SectionBlock> section_blocks(const std::string& text,
                                                const std::string& header = "NS") {
  std::vector<SectionBlock> out;
  for (const std::string& l : lines_of(text)) {
    const std::string tag = l.substr(0, 2);
    if (l.rfind(" ttime=", 0) == 0) {
      out.push_back({field(l, 7, 9), {}});
    } else if (tag == header) {
      if (out.empty()) out.emplace_back();
      out.back().sections.emplace_back(int_field(l, 2, 6), Shape{});
    } else if ((tag == "GR" || tag == "RR") && !out.empty() && !out.back().sections.empty()) {
      add_points(l, out.back().sections.back().second);
    }
  }
  return out;
}

// The sections of the last block of a card-image file, by the number of their record.
inline std::map<int, Shape> last_block(const std::string& text) {
  std::map<int, Shape> out;
  const std::vector<SectionBlock> blocks = section_blocks(text);
  if (!blocks.empty())
    for (const auto& [record, shape] : blocks.back().sections) out[std::abs(record)] = shape;
  return out;
}

// The area a section's bed lost from `before` to `after` (negative where it gained), and what
// the printed points resolve of it: half the last printed place of each point that moved
// (0.01, 0.1 for the first elevation of a record) over half the width to its neighbours. With
// `wet_below` a water level, the points under it count too: a point printed unmoved under
// the water may have moved up to half a unit.
struct AreaLost {
  double area = 0.0, resolution = 0.0;
};

inline AreaLost area_lost(const Shape& before, const Shape& after,
                          double wet_below = -std::numeric_limits<double>::infinity()) {
  double top = 0.0;
  for (const auto& p : before) top = std::max(top, p.first + 1.0);
  for (const auto& p : after) top = std::max(top, p.first + 1.0);
  AreaLost out{open_area(after, top) - open_area(before, top), 0.0};
  for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    if (before[i].first == after[i].first && before[i].first >= wet_below) continue;
    const double span =
        after[std::min(i + 1, after.size() - 1)].second - after[i > 0 ? i - 1 : 0].second;
    out.resolution += (i % 5 == 0 ? 0.05 : 0.005) * 0.5 * span;
  }
  return out;
}

// --- Concentration file -----------------------------------------------------------------

// One block of the concentration file (one a "this is suspended process !" line): per
// section, keyed I + 1000 (L - 1), per tube, the values of the size classes.
using ConcentrationBlock = std::map<int, std::vector<std::vector<double>>>;

// With `only` a section's key, the blocks hold that section alone (the others are skipped
// unread, which keeps a file of thousands of steps quick to scan).
inline std::vector<ConcentrationBlock> concentration_blocks(const std::string& text, int only = 0) {
  std::vector<ConcentrationBlock> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("this is suspended process !", 0) == 0) {
      out.emplace_back();
      continue;
    }
    if (out.empty() || line.size() != 32) continue;
    std::istringstream head(line);
    int L = 0, I = 0, tubes = 0, classes = 0;
    head >> L >> I >> tubes >> classes;
    const int key = I + 1000 * (L - 1);
    if (only != 0 && key != only) {
      for (int t = 0; t < tubes && std::getline(in, line); ++t) {
      }
      continue;
    }
    auto& section = out.back()[key];
    for (int t = 0; t < tubes && std::getline(in, line); ++t) {
      std::istringstream values(line);
      section.emplace_back();
      for (double v = 0.0; values >> v;) section.back().push_back(v);
    }
  }
  return out;
}

// A section's concentration in a block: its classes summed, its tubes (equal discharges)
// averaged; 0 for a section the block does not hold.
inline double section_concentration(const ConcentrationBlock& b, int key) {
  const auto it = b.find(key);
  if (it == b.end() || it->second.empty()) return 0.0;
  double c = 0.0;
  for (const auto& tube : it->second)
    for (double v : tube) c += v;
  return c / static_cast<double>(it->second.size());
}

}  // namespace corvala::testing
