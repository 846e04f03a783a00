// A shared model for the tests of the preparation steps: the arrays those steps read and
// write cleared, English unit factors, and the listings in memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "support/model_fixture.h"

namespace corvala::testing {

class PrepFixture : public SharedModel {
 protected:
  Model& setup(Release release = Release::v38) {
    Model& m = fresh(release);
    m.UFAC = m.DFAC = m.QFAC = 1.0f;
    m.IFRLAW = 1;
    m.io = &units_.io;
    for (int u : {kEchoLog, kMainListing, kSedimentListing, kSectionListing, kConcentrationFile})
      units_.io.open_memory(u);
    return m;
  }

  std::string out(int unit) { return units_.io.output(unit); }
  textio::UnitTable& units() { return units_.io; }

 private:
  MemoryUnits units_;
};

// The records of a text, without their line ends.
inline std::vector<std::string> records_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t e = text.find('\n', p);
    if (e == std::string::npos) {
      out.push_back(text.substr(p));
      break;
    }
    out.push_back(text.substr(p, e - p));
    p = e + 1;
  }
  return out;
}

}  // namespace corvala::testing
