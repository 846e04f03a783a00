// A small network for the boundary-record tests: node 1 takes discharge series 1 (its
// sediment in series 2) into link 1 of three sections, node 2 at the outlet takes its stage
// from series 3. Decks and listings live in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "state/model.h"
#include "support/case_run.h"
#include "support/model_fixture.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala::testing {

class InflowFixture : public SharedModel {
 protected:
  Model& base(Release r = Release::v38) {
    Model& m = fresh(r);
    m.io = &units_.io;
    units_.io.open_memory(kEchoLog, "echo.out");
    units_.io.open_memory(kMainListing, "main.out");
    m.TBND = -9999.0f;
    m.UPD = 1.0f;
    m.UFAC = m.QFAC = m.DFAC = 1.0f;
    m.SGRAV = 2.65f;
    m.DTSED = 1.0f;
    m.DTHR = 1.0f;
    m.NODES = 2;
    m.LINKS = 1;
    m.II(1) = 3;
    m.MU(1) = 1;
    m.MD(1) = 2;
    m.KK(1) = 1;
    m.LL(1, 1) = 1;
    m.KK(2) = 1;
    m.LL(2, 1) = -1;
    m.NINQ(1) = 1;
    m.NINQ(2) = -3;
    m.NBSER = 3;
    m.RATEP(1) = 1.0f;
    m.REACH(1, 1) = 500.0f;
    m.REACH(2, 1) = 500.0f;
    m.REACH(3, 1) = 500.0f;
    return m;
  }

  // An input deck in memory on `unit`, opened as the run opens it.
  void deck(int unit, const std::string& text, const std::string& name = "main.dat",
            const std::string& role = "main deck") {
    units_.io.add_memory_file(name, text);
    units_.io.open(unit, name, textio::Status::old, role);
  }
  std::string echo() { return units_.io.output(kEchoLog); }
  std::string listing() { return units_.io.output(kMainListing); }

  // The stop a call ends with (code -1 when it returns).
  static textio::StopRun stop_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const textio::StopRun& s) {
      return s;
    }
    return textio::StopRun{-1, {}, {}};
  }

  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
  }

  MemoryUnits units_;
};

// A main-deck boundary record: tag, time F6, temperature F8, values F8.2 (8 per record, the
// continuation records blank in columns 1 to 16).
inline std::string bd(float t, float temp, const std::vector<float>& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "BD%6.1f%8.1f", t, temp);
  std::string s = buf;
  for (std::size_t j = 0; j < v.size(); ++j) {
    if (j > 0 && j % 8 == 0) s += "\n" + std::string(16, ' ');
    std::snprintf(buf, sizeof buf, "%8.2f", v[j]);
    s += buf;
  }
  return s + "\n";
}

// A suspended-load or lateral-inflow record: tag, time F6, values F8.2 (9 per record).
inline std::string rec9(const char* tag, float t, const std::vector<float>& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%6.2f", tag, t);
  std::string s = buf;
  for (std::size_t j = 0; j < v.size(); ++j) {
    if (j > 0 && j % 9 == 0) s += "\n" + std::string(8, ' ');
    std::snprintf(buf, sizeof buf, "%8.2f", v[j]);
    s += buf;
  }
  return s + "\n";
}

}  // namespace corvala::testing
