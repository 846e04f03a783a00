// Reading the fixed-column cards of decks and listings in tests: numeric fields, the point
// records of cross sections and the totals of the formula tables.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace corvala::testing {

// The number in columns at .. at + width of a card (0 when blank or past its end).
inline double field(const std::string& line, std::size_t at, std::size_t width) {
  if (at >= line.size()) return 0.0;
  const std::string f = line.substr(at, width);
  return f.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(f);
}

inline int int_field(const std::string& line, std::size_t at, std::size_t width) {
  return static_cast<int>(field(line, at, width));
}

// A section's points as (elevation, station).
using Shape = std::vector<std::pair<double, double>>;

// The points of a point card, laid out as (A2,F6.1,9F8.2).
inline void add_points(const std::string& card, Shape& shape) {
  std::vector<double> v{field(card, 2, 6)};
  for (std::size_t at = 8; at + 1 < card.size(); at += 8) v.push_back(field(card, at, 8));
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) shape.emplace_back(v[i], v[i + 1]);
}

// Open area of a section below the level `top`: what the bed gives up or takes, against the
// same area at another time.
inline double open_area(const Shape& s, double top) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const double z0 = s[i].first < top ? s[i].first : top;
    const double z1 = s[i + 1].first < top ? s[i + 1].first : top;
    a += (s[i + 1].second - s[i].second) * (top - 0.5 * (z0 + z1));
  }
  return a;
}

// The totals of the formula tables on a sediment listing, in the order of the calls (t/d).
inline std::vector<double> capacities(const std::string& sed) {
  std::vector<double> out;
  std::size_t from = 0;
  while (from < sed.size()) {
    std::size_t end = sed.find('\n', from);
    if (end == std::string::npos) end = sed.size();
    const std::string l = sed.substr(from, end - from);
    from = end + 1;
    const std::size_t at = l.find("TONS/DAY");
    if (at == std::string::npos) continue;
    const std::size_t eq = l.rfind('=', at);
    out.push_back(std::stod(l.substr(eq + 1, at - eq - 1)));
  }
  return out;
}

}  // namespace corvala::testing
