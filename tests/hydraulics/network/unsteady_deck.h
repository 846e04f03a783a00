// Decks of the unsteady solution: the steady case decks with the unsteady mode, a time unit
// of hours, the ramp and iteration controls and a boundary series given record by record.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/network/steady_deck.h"

namespace corvala::testing {
inline namespace unsteady_deck {

struct Unsteady {
  int iunst = 1;
  double tbeg = 0.0, tend = 10.0, delt = 1.0;  // hours
  double theta = 0.7;
  int mituns = 20, mitdyt = 5, ndtstp = 2, ndtstg = 5;
  double dyntol = 0.0, dytol0 = 0.05, dt0 = 0.25;
  // Boundary records: time (hours) and the value of every series.
  std::vector<std::pair<double, std::vector<double>>> records;
  // Output points (sections of link 1) whose series files point1.out, ... are written.
  int point1 = 1, point2 = 2;
};

inline std::string unsteady_main_deck(const Deck& d, const Unsteady& u) {
  std::istringstream in(main_deck(d));
  std::string out, line;
  bool records_done = false;
  while (std::getline(in, line)) {
    const std::string tag = line.substr(0, 2);
    if (line == "OP     1       1") {
      line = "OP     1" + ifmt(8, u.point1);
    } else if (line == "OP     1       2") {
      line = "OP     1" + ifmt(8, u.point2);
    } else if (tag == "TM") {
      line = "TM" + fmt("%6.2f", u.tbeg) + fmt("%8.2f", u.tend) + fmt("%8.4f", u.delt) +
             "      0.      0.      0.      0.      0.";
    } else if (tag == "CT") {
      line = "CT     0       1" + ifmt(8, u.iunst) + "       0       0       0       0";
    } else if (tag == "IT") {
      line = "IT" + ifmt(6, d.mithyd) + "       0       0" + ifmt(8, u.mituns) + ifmt(8, u.mitdyt) +
             ifmt(8, u.ndtstp) + ifmt(8, u.ndtstg) + "       0      20";
    } else if (tag == "TL") {
      line = "TL" + fmt("%6.4f", d.epshyd) + fmt("%8.4f", d.epsq) + "  50.000" +
             fmt("%8.4f", u.dyntol) + fmt("%8.4f", u.dytol0) + fmt("%8.4f", u.dt0) +
             fmt("%8.6f", d.dsa) + fmt("%8.4f", d.dsb);
    } else if (tag == "CN") {
      line = "CN 2.650    0.40" + fmt("%8.3f", u.theta) + "   0.500" + fmt("%8.5f", d.slopeds) +
             "   0.010   1.000   1.000";
    } else if (tag == "PT") {
      line = "PT" + fmt("%6.1f", u.tend);
    } else if (tag == "DT") {
      line = "DT 9999.      1.";
    } else if (tag == "BD") {
      if (records_done) continue;
      records_done = true;
      std::string r;
      for (const auto& [t, v] : u.records) {
        r += "BD" + fmt("%6.2f", t) + "    60.0";
        for (double x : v) r += fmt(x < 1000.0 ? "%8.4f" : "%8.2f", x);
        r += "\n";
      }
      out += r;
      continue;
    }
    out += line + "\n";
  }
  return out;
}

inline std::string write_unsteady_deck(const Deck& d, const Unsteady& u) {
  const std::string dir = write_deck(d);
  write_file(dir, "main.dat", unsteady_main_deck(d, u));
  return dir;
}

}  // namespace unsteady_deck
}  // namespace corvala::testing
