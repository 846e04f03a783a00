// Decks and a shared model for the tests of the network, section and sediment readers: a
// small valid network (four links, five nodes, one junction, two inflows), cards built in
// their own layouts, in-memory units and the reports ERRWAR wrote on the main listing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "support/case_run.h"
#include "support/model_fixture.h"
#include "textio/record.h"

namespace corvala::testing {

// One card (and its continuation records) written in `fmt`, each record ending in a newline.
template <class... T>
std::string card(std::string_view fmt, const T&... items) {
  std::string s;
  for (const std::string& r : textio::format_record(fmt, items...)) s += r + "\n";
  return s;
}

inline constexpr const char* kLinkFmt = "(A2,I6,3I8,6F8.2)";
inline constexpr const char* kNodeFmt = "(A2,I6,1(T9,9I8))";
inline constexpr const char* kCard1Fmt = "(A2,I6,9I8)";
inline constexpr const char* kCard2Fmt = "(A2,F6.0,2F8.3,F8.1,7F8.3)";

inline std::string link_card(int name, int ii, int mu, int md, float code = 0.0f) {
  return card(kLinkFmt, "LK", name, ii, mu, md, 1.0f, 0.0f, code);
}
inline std::string node_cards(int name, int kind, int ninq, int ninc, int ninqs, int group, int pos,
                              const std::vector<int>& links) {
  std::string s = card(kNodeFmt, "ND", name, kind, ninq, ninc, ninqs, group, pos);
  std::vector<std::string> recs;
  {
    const textio::Layout lay = textio::Layout::parse(kNodeFmt);
    textio::Writer w(lay, recs);
    w << "NL" << static_cast<int>(links.size());
    w.items(links.data(), static_cast<int32_t>(links.size()));
    w.done();
  }
  for (const std::string& r : recs) s += r + "\n";
  return s;
}

// The two section cards of section I of a link, written as they echo (whole miles: the
// river distance is written and echoed F6.0).
inline std::string section_cards(int link, int I, int nsec, float rm, float talweg, float y,
                                 float q, float n = 0.03f, int nsed = 1) {
  return card(kCard1Fmt, "S1", link, I, nsec, nsed, 1, 0) +
         card(kCard2Fmt, "S2", rm, talweg, y, q, n, 1.0f, 1.0f, 0.0f);
}

// The network of the tests: nodes 101, 102 (inflows) -> 103 (junction) -> 104 -> 105
// (outlet); links 10 (101->103), 20 (102->103), 30 (103->104), 40 (104->105).
struct NetworkDeck {
  std::vector<std::string> links = {link_card(10, 3, 101, 103), link_card(20, 2, 102, 103),
                                    link_card(30, 3, 103, 104), link_card(-40, 2, 104, 105)};
  std::vector<std::string> nodes = {
      node_cards(101, 0, 1, 1, 0, 1, 1, {10}), node_cards(102, 0, 3, 2, 0, 1, 2, {20}),
      node_cards(103, 1, 0, 0, 0, 1, 3, {-10, -20, 30}),
      node_cards(104, 1, 0, 0, 0, 1, 4, {-30, 40}), node_cards(-105, 2, -5, 0, 0, 1, 5, {-40})};
  // Section cards; stages continuous at every node, one cross section at node 104.
  std::vector<std::string> sections = {section_cards(10, 1, 11, 3.0f, 90.0f, 100.0f, 500.0f),
                                       section_cards(10, 2, 12, 4.0f, 91.0f, 100.5f, 500.0f),
                                       section_cards(10, 3, 13, 5.0f, 92.0f, 101.0f, 500.0f),
                                       section_cards(20, 1, 21, 3.0f, 90.5f, 100.0f, 300.0f),
                                       section_cards(20, 2, 22, 4.0f, 91.5f, 101.0f, 300.0f),
                                       section_cards(30, 1, 31, 1.0f, 88.0f, 99.0f, 800.0f),
                                       section_cards(30, 2, 32, 2.0f, 89.0f, 99.5f, 800.0f),
                                       section_cards(30, 3, 33, 3.0f, 89.5f, 100.0f, 800.0f),
                                       section_cards(40, 1, 41, 0.0f, 86.0f, 98.0f, 800.0f),
                                       section_cards(-40, 2, 31, 1.0f, 87.0f, 99.0f, 800.0f)};

  std::string network_text() const {
    std::string s = "C  LINK TOPOLOGY\n";
    for (const auto& l : links) s += l;
    s += "C  NODE TOPOLOGY\nC  NODE RECORDS AND LINK LISTS\n";
    for (const auto& n : nodes) s += n;
    return s;
  }
  std::string text() const {
    std::string s = network_text() + "C  SECTION PROPERTIES\nC  TWO CARDS PER SECTION\n";
    for (const auto& c : sections) s += c;
    return s;
  }
};

// A report ERRWAR wrote: kind 1 warning, 2 error.
struct Report {
  int kind, no, id1, id2;
  float param;
  bool operator==(const Report& o) const {
    return kind == o.kind && no == o.no && id1 == o.id1 && id2 == o.id2;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << (r.kind == 1 ? "W" : "E") << r.no << "(" << r.id1 << "," << r.id2 << ")";
}

// The reports on a main listing, in order.
inline std::vector<Report> reports(const std::string& listing) {
  std::vector<Report> out;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    Report r{};
    int it = 0;
    const char* p = nullptr;
    if ((p = std::strstr(line.c_str(), "ERROR NO.")) != nullptr) {
      r.kind = 2;
      std::sscanf(p, "ERROR NO. %d IT= %d ID1= %d ID2= %d PARAM= %f", &r.no, &it, &r.id1, &r.id2,
                  &r.param);
    } else if ((p = std::strstr(line.c_str(), "WARNING NO.")) != nullptr) {
      r.kind = 1;
      std::sscanf(p, "WARNING NO. %d IT= %d ID1= %d ID2= %d PARAM= %f", &r.no, &it, &r.id1, &r.id2,
                  &r.param);
    } else {
      continue;
    }
    out.push_back(r);
  }
  return out;
}

// A fresh shared model with the dimension card of the test network, and the units they use
// in memory: unit 5 reads `main_deck`, unit 2 `sediment_deck`, unit 11 `suspended_deck`.
class NetworkFixture : public SharedModel {
 protected:
  Model& setup(Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &units_.io;
    // The dimension card of the test network and the defaults of the constants card.
    m.NODES = 5;
    m.KMAX = 3;
    m.LINKS = 4;
    m.IMAX = 10;
    m.MAXG = 5;
    m.NGROUP = 1;
    m.UFAC = m.DFAC = m.QFAC = 1.0f;
    m.FFIMP = 0.025f;
    m.ALIMP = 1.0f;
    m.BEIMP = 1.0f;
    m.FXIMP = 5.93f;
    m.FZIMP = 0.23f;
    for (int u : {kEchoLog, kMainListing, kGeometryOut, kWsDepthOut, kSedimentListing})
      units_.io.open_memory(u);
    return m;
  }
  void main_deck(const std::string& text) { units_.io.open_string(kMainDeck, text); }
  void sediment_deck(const std::string& text) { units_.io.open_string(kSedimentDeck, text); }
  void suspended_deck(const std::string& text) { units_.io.open_string(kSuspendedDeck, text); }
  std::string out(int unit) { return units_.io.output(unit); }
  textio::UnitTable& units() { return units_.io; }
  std::string console() const { return units_.console.str(); }
  std::vector<Report> listed() { return reports(out(kMainListing)); }

 private:
  MemoryUnits units_;
};

}  // namespace corvala::testing
