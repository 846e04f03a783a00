#include "input/topolo.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "input/bounds.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

namespace {

void error(Model& m, const ErrorNumber& e, int32_t id1, int32_t id2) {
  ERRWAR(m, e, 0, id1, id2, 0.0f);
}

// Integer part (toward zero) of a code read in a real field, held inside the int32 range.
int32_t truncate_code(float v) {
  if (!(v < 2147483648.0f)) return INT32_MAX;
  if (!(v > -2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Loop bounds: the counts of the dimension card, never beyond the arrays.
int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }

// One link record, read and echoed to the echo log and both section files; stored when the
// model has room for it. Returns the name as read.
int32_t read_link(Model& m, int32_t L) {
  textio::UnitTable& io = *m.io;
  Text<2> tag;
  int32_t name = 0, ii = 0, mu = 0, md = 0;
  float ratep = 0.0f, altlk = 0.0f, code = 0.0f;
  textio::read_card(io, kMainDeck, kLinkCard, tag, name, ii, mu, md, ratep, altlk, code);
  textio::write_echo(io, kGeometryOut, kLinkCard, tag, name, ii, mu, md, ratep, altlk, code);
  textio::write_echo(io, kWsDepthOut, kLinkCard, tag, name, ii, mu, md, ratep, altlk, code);
  if (L > JLINKS) {
    error(m, err::LinkRecordOverCapacity, name, L);
    return name;
  }
  m.LNKNAM(L) = name;
  m.II(L) = ii;
  m.MU(L) = mu;
  m.MD(L) = md;
  m.RATEP(L) = ratep;
  check_bound(m, Bounded::RateFactor, kMainDeck, card_field(5), ratep, ratep);
  m.ALTLK(L) = altlk;
  m.ISEDL(L) = truncate_code(code);
  if (m.IPLINK != 0) textio::write(io, kMainListing, "(T2,6I10)", L, name, ii, mu, md);

  if (ii > m.IMAX || ii > JIMAX) error(m, err::LinkSectionsOverImax, name, ii);
  for (int32_t k = 1; k < L; ++k)
    if (m.LNKNAM(k) == std::abs(name)) error(m, err::LinkNameTwice, name, 0);
  if (ii <= 0) error(m, err::LinkWithoutSections, name, ii);
  // Every later loop over the sections of a link stays inside the section arrays.
  m.II(L) = std::clamp(ii, 0, JIMAX);
  return name;
}

// The link group, ended by a negative name. Returns the number of link records read.
int32_t read_links(Model& m) {
  textio::UnitTable& io = *m.io;
  m.NBSER = 0;
  m.NCBND = 0;
  if (m.IPLINK != 0)
    textio::write(io, kMainListing,
                  "('1',T30,'LINK TOPOLOGY',/,T30,13('-'),/,T20,'LINK',T30,'II',T40,'MU',T50,"
                  "'MD',T60,/,T20,50('-'))");
  skip_comment(m, kMainDeck);
  int32_t L = 0;
  int32_t name = 0;
  do {
    ++L;
    name = read_link(m, L);
  } while (name >= 0);

  if (m.IPNODE != 0)
    textio::write(io, kMainListing,
                  "('1',T30,'NODE TOPOLOGY',/,T30,13('-'),/,T8,'NODE',T13,'NINQ',T18,'NINQS',"
                  "T24,'MGROUP',T31,'MPOS',T36,'KK',T40,'LL(1)',T45,',LL(2),',T55,'.....',/,"
                  "T8,52('-'))");
  if (L <= JLINKS) m.LNKNAM(L) = std::abs(m.LNKNAM(L));
  if (L != m.LINKS) error(m, err::LinkCountDiffers, L, 0);
  return L;
}

// The last series of a boundary record a node names: its discharge or stage series and, with
// a sediment load given on the records (NINQS positive), the load series after its discharge
// series; NINQS itself counts as a series index as well.
int32_t record_series(int32_t ninq, int32_t ninqs) {
  const int32_t named = std::max(std::abs(ninq), ninqs);
  return ninq > 0 && ninqs > 0 ? std::max(named, ninq + 1) : named;
}

// Checks of a stored node, in the order the listing shows them; then the capacity checks.
void check_node(Model& m, int32_t N, int32_t kk_read) {
  const int32_t name = m.NODNAM(N);
  if (m.NUSDS(N) < 0 || m.NUSDS(N) > 2) error(m, err::NodeKindOutside, name, kk_read);
  if (kk_read > m.KMAX || kk_read > JKMAX) error(m, err::NodeLinksOverKmax, name, kk_read);
  if (m.MPOS(N) > m.MAXG) error(m, err::NodePositionOverMaxg, name, m.MPOS(N));
  if (m.NGROUP >= 1 && m.MGROUP(N) > m.NGROUP)
    error(m, err::NodeGroupOverNgroup, name, m.MGROUP(N));
  if (m.MPOS(N) <= 0) error(m, err::NodePositionBelowOne, name, m.MPOS(N));
  if (m.MGROUP(N) < 1) error(m, err::NodeGroupBelowOne, name, m.MGROUP(N));
  // The node's series, and with a sediment inflow the series after it, must exist.
  int32_t series = std::max(std::abs(m.NINQ(N)), m.NINQS(N));
  if (m.NINQ(N) > 0 && m.NINQS(N) != 0) series = std::max(series, m.NINQ(N) + 1);
  if (series > JNSER) error(m, err::BoundarySeriesOverCapacity, name, series);
  if (std::abs(m.NINC(N)) > JNODES) error(m, err::SuspendedPointOverCapacity, name, m.NINC(N));
}

// One node: its first record and its link list, both echoed; stored when the model has
// room for it. Returns the name as read.
int32_t read_node(Model& m, int32_t N) {
  textio::UnitTable& io = *m.io;
  Text<2> tag;
  int32_t name = 0, nusds = 0, ninq = 0, ninc = 0, ninqs = 0, mgroup = 0, mpos = 0, kk = 0;
  textio::read_card(io, kMainDeck, kNodeCard, tag, name, nusds, ninq, ninc, ninqs, mgroup, mpos);
  std::vector<int32_t> entries;
  {
    textio::Reader r(io, kMainDeck, kNodeCard, textio::ReadOptions{.echo = true});
    r >> tag >> kk;
    if (kk > 0) {
      entries.resize(static_cast<std::size_t>(kk));
      r.items(entries.data(), kk);
    }
    r.done();
  }
  if (N > JNODES) {
    error(m, err::NodeRecordOverCapacity, name, N);
    return name;
  }
  m.NODNAM(N) = name;
  m.NUSDS(N) = nusds;
  m.NINQ(N) = ninq;
  m.NINC(N) = ninc;
  m.NINQS(N) = ninqs;
  m.MGROUP(N) = mgroup;
  m.MPOS(N) = mpos;
  // A list longer than the node's row keeps its first JKMAX entries (error 10 below).
  m.KK(N) = std::min(kk, JKMAX);
  for (int32_t j = 1; j <= m.KK(N); ++j) m.LL(N, j) = entries[static_cast<std::size_t>(j - 1)];

  if (mgroup >= 1 && mgroup <= JNGROUP) m.NGSIZE(mgroup) = m.NGSIZE(mgroup) + 1;
  m.NBSER = std::max(m.NBSER, record_series(ninq, ninqs));
  m.NCBND = std::max(m.NCBND, std::abs(ninc));
  if (m.IPNODE != 0) {
    if (N > 1 && mgroup != m.MGROUP(N - 1)) textio::write(io, kMainListing, "(/)");
    textio::Writer w(io, kMainListing, "(T2,7I5,1(T42,10I5))");
    w << N << name << ninq << ninqs << mgroup << mpos << kk;
    w.items(entries.data(), static_cast<int32_t>(entries.size()));
    w.done();
  }
  check_node(m, N, kk);
  return name;
}

// The node group, ended by a negative name.
void read_nodes(Model& m) {
  for (int32_t g = 1; g <= JNGROUP; ++g) m.NGSIZE(g) = 0;
  skip_comment(m, kMainDeck);
  skip_comment(m, kMainDeck);
  int32_t N = 0;
  int32_t name = 0;
  do {
    ++N;
    name = read_node(m, N);
  } while (name >= 0);
  if (N <= JNODES) m.NODNAM(N) = std::abs(m.NODNAM(N));
  if (N != m.NODES) error(m, err::NodeCountDiffers, N, 0);
  // The boundary input reads NBSER series and NCBND points into arrays of 62 and 30.
  m.NBSER = std::min(m.NBSER, JNSER);
  m.NCBND = std::min(m.NCBND, JNODES);
}

// The last node (in deck order) bearing the name, 0 when none does.
int32_t last_node_named(const Model& m, int32_t name) {
  int32_t found = 0;
  for (int32_t n = 1; n <= node_count(m); ++n)
    if (m.NODNAM(n) == name) found = n;
  return found;
}

bool lists_link(const Model& m, int32_t N, int32_t link_name) {
  for (int32_t j = 1; j <= m.KK(N); ++j)
    if (std::abs(m.LL(N, j)) == link_name) return true;
  return false;
}

// The ends of every link: an existing node (the last of a name) that lists the link.
void check_link_ends(Model& m) {
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t name = m.LNKNAM(L);
    const int32_t iu = last_node_named(m, m.MU(L));
    const int32_t id = last_node_named(m, m.MD(L));
    if (iu == 0 || id == 0) error(m, err::LinkEndNodeUnknown, name, 0);
    if (iu != 0 && id != 0 && std::abs(m.MGROUP(iu) - m.MGROUP(id)) > 1)
      error(m, err::LinkEndGroupsApart, name, 0);
    if (iu != 0 && !lists_link(m, iu, name)) error(m, err::LinkMissingFromNode, name, iu);
    if (id != 0 && !lists_link(m, id, name)) error(m, err::LinkMissingFromNode, name, id);
  }
}

// The link entries of every node, checked against the first link of a name.
void check_node_entries(Model& m) {
  for (int32_t N = 1; N <= node_count(m); ++N) {
    const int32_t node = m.NODNAM(N);
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t entry = m.LL(N, j);
      int32_t L = 0;
      for (int32_t k = 1; k <= link_count(m) && L == 0; ++k)
        if (m.LNKNAM(k) == std::abs(entry)) L = k;
      if (L == 0) {
        error(m, err::NodeEntryUnknownLink, node, entry);
        continue;
      }
      if (node != m.MU(L) && node != m.MD(L)) error(m, err::NodeNotLinkEnd, node, entry);
      if ((entry > 0 && node != m.MU(L)) || (entry < 0 && node != m.MD(L)))
        ERRWAR(m, err::NodeEntrySignDisagrees, 0, node, entry, 0.0f);
    }
  }
}

// Names become indices (the last record of a name wins; no match gives 0).
void convert_names(Model& m) {
  for (int32_t L = 1; L <= link_count(m); ++L) {
    m.MU(L) = last_node_named(m, m.MU(L));
    m.MD(L) = last_node_named(m, m.MD(L));
  }
  for (int32_t N = 1; N <= node_count(m); ++N) {
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t entry = m.LL(N, j);
      int32_t found = 0;
      for (int32_t L = 1; L <= link_count(m); ++L)
        if (m.LNKNAM(L) == std::abs(entry)) found = L;
      m.LL(N, j) = entry < 0 ? -found : found;
    }
  }
}

// A directed edge between node indices, made by link `link`.
struct Edge {
  int32_t from, to, link;
};

// Depth-first search for an edge that closes a directed cycle; -1 when there is none.
class CycleSearch {
 public:
  CycleSearch(const std::vector<Edge>& edges, int32_t nodes) : edges_(edges), state_(nodes + 1) {}
  int32_t find() {
    for (std::size_t n = 1; n < state_.size(); ++n)
      if (state_[n] == 0) {
        const int32_t e = visit(static_cast<int32_t>(n));
        if (e >= 0) return e;
      }
    return -1;
  }

 private:
  // 0 unvisited, 1 on the current path, 2 finished. The depth is at most the node count.
  int32_t visit(int32_t n) {
    state_[static_cast<std::size_t>(n)] = 1;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      if (edges_[e].from != n) continue;
      const auto next = static_cast<std::size_t>(edges_[e].to);
      if (state_[next] == 1) return static_cast<int32_t>(e);
      if (state_[next] == 0) {
        const int32_t found = visit(edges_[e].to);
        if (found >= 0) return found;
      }
    }
    state_[static_cast<std::size_t>(n)] = 2;
    return -1;
  }
  const std::vector<Edge>& edges_;
  std::vector<int8_t> state_;
};

// A directed cycle would make the initial sweep, which walks from a node down its leaving
// links, recurse for ever. Both the link ends (MU -> MD) and the walk itself (node -> MD of
// each link it lists as leaving) are searched; one error for the first cycle found.
void check_cycles(Model& m) {
  const int32_t nodes = node_count(m);
  auto valid = [&](int32_t n) { return n >= 1 && n <= nodes; };
  std::vector<Edge> ends, walk;
  for (int32_t L = 1; L <= link_count(m); ++L)
    if (valid(m.MU(L)) && valid(m.MD(L))) ends.push_back({m.MU(L), m.MD(L), L});
  for (int32_t N = 1; N <= nodes; ++N)
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t K = m.LL(N, j);
      if (K > 0 && valid(m.MD(K))) walk.push_back({N, m.MD(K), K});
    }
  for (const std::vector<Edge>* edges : {&ends, &walk}) {
    const int32_t e = CycleSearch(*edges, nodes).find();
    if (e < 0) continue;
    const Edge& closing = (*edges)[static_cast<std::size_t>(e)];
    error(m, err::DirectedCycle, m.LNKNAM(closing.link), m.NODNAM(closing.from));
    return;
  }
}

// The suspended-sediment boundary codes on the echo log.
void write_ninc_table(Model& m) {
  textio::UnitTable& io = *m.io;
  textio::write(io, kEchoLog, "(/,T30,'WATER QUALITY OUTPUT',/,/)");
  textio::write(io, kEchoLog, "(T30,'NODE TOPOLOGY',/,T30,13('-'),/,T10,'NODE',1X,'NINc')");
  for (int32_t N = 1; N <= node_count(m); ++N)
    textio::write(io, kEchoLog, "(T2,18(I5,2X))", N, m.NODNAM(N), m.NINC(N));
}

}  // namespace

void TOPOLO(Model& m) {
  read_links(m);
  read_nodes(m);
  check_link_ends(m);
  check_node_entries(m);
  convert_names(m);
  if (m.iso == 1) write_ninc_table(m);
  check_cycles(m);
}

void check_output_points(Model& m) {
  for (int32_t k = 1; k <= std::clamp(m.NTEXT, 0, JNTEXT); ++k) {
    const int32_t L = m.ITEXL(k);
    const int32_t I = m.ITEXI(k);
    const bool link_ok = L >= 1 && L <= link_count(m);
    if (link_ok && I >= 1 && I <= m.II(L)) continue;
    ERRWAR(m, err::OutputPointOutsideNetwork, 0, k, L, static_cast<float>(I));
    textio::UnitTable& io = *m.io;
    std::ostringstream msg;
    msg << "ERROR NO. " << err::OutputPointOutsideNetwork.no << " in the " << io.role(kMainDeck)
        << " \"" << io.name(kMainDeck) << "\", record " << m.point_card_record + k - 1
        << ", columns 3-16: output point " << k << " names link " << L << ", section " << I
        << (link_ok ? "; the link has " + std::to_string(m.II(L)) + " sections"
                    : "; the network has links 1 to " + std::to_string(link_count(m)));
    textio::console(io, msg.str());
  }
}

}  // namespace corvala
