// The bundled example, prepared in process: every link survives a load and store unchanged,
// and the initial sweep gives continuous discharges and stages at every junction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "hydraulics/section/datatr.h"
#include "hydraulics/section/search1.h"
#include "hydraulics/section/search2.h"
#include "hydraulics/section/stepmtd.h"
#include "state/model.h"
#include "support/case_run.h"
#include "textio/units.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;

class ExampleNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = testing::scratch_dir();
    fs::copy(fs::path(CORVALA_SOURCE_DIR) / "examples" / "river", dir, fs::copy_options::recursive);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    model_ = new_model();
    model_->release = Release::v38;
    model_->io = &io_;
    io_.set_console(console_);
    start_up(*model_);
    read_main_deck(*model_);
    prepare_model(*model_);
    ASSERT_EQ(model_->NERR, 0);
  }
  void TearDown() override { io_.close_all(); }

  Model& m() { return *model_; }

  textio::UnitTable io_;
  std::ostringstream console_;
  ModelPtr model_;
};

// Thalweg and point cells of every section of link L, in one list.
std::vector<float> link_geometry(const Model& md, int32_t L) {
  std::vector<float> g;
  for (int32_t I = 1; I <= md.II(L); ++I) {
    g.push_back(md.TALWEG(I, L));
    for (int32_t p = 1; p <= md.NPOS(I, L) + 3; ++p) {
      g.push_back(md.CROBRA(I, L, p));
      g.push_back(md.BOTBRA(I, L, p));
    }
  }
  return g;
}

TEST_F(ExampleNetwork, LoadAndStoreKeepEveryLinksGeometry) {
  Model& md = m();
  for (int32_t L = 1; L <= md.LINKS; ++L) {
    const std::vector<float> before = link_geometry(md, L);
    md.CURLINK = L;
    DATATR(md, 1);
    DATATR(md, -1);
    EXPECT_EQ(link_geometry(md, L), before) << "link " << L;
    EXPECT_EQ(md.NSECW, md.II(L));
  }
}

TEST_F(ExampleNetwork, SweepIsContinuousAtEveryJunction) {
  Model& md = m();
  // Junction discharges first, from the sources down.
  for (int32_t L = 1; L <= md.LINKS; ++L) md.LM(L) = 0;
  for (int32_t N = 1; N <= md.NODES; ++N)
    for (int32_t j = 1; j <= md.KK(N); ++j) {
      const int32_t K = md.LL(N, j);
      if (K < 0 && md.LM(-K) == 0) SEARCH1(md, -K);
    }
  // Then the profiles from the outlet up, each link's upstream stage handed on.
  md.ISTART = 1;
  for (int32_t N = 1; N <= md.NODES; ++N) md.ML(N) = 0;
  for (int32_t L = 1; L <= md.LINKS; ++L) {
    md.CURLINK = L;
    if (md.ML(md.MD(L)) == 0) SEARCH2(md, L);
    md.CURLINK = L;
    STEPMTD(md, 0);
    const int32_t NU = md.MU(L);
    for (int32_t j = 1; j <= md.KK(NU); ++j)
      if (md.LL(NU, j) < 0) md.Y(1, -md.LL(NU, j)) = md.Y(md.II(L), L);
    md.ML(NU) = 1;
  }
  for (int32_t N = 1; N <= md.NODES; ++N) {
    float q_in = 0.0f, q_out = 0.0f;
    int32_t n_in = 0, n_out = 0;
    for (int32_t j = 1; j <= md.KK(N); ++j) {
      const int32_t K = md.LL(N, j);
      if (K < 0) {
        q_in += md.Q(1, -K);
        ++n_in;
      } else {
        q_out += md.Q(md.II(K), K);
        ++n_out;
      }
    }
    if (n_in == 0 || n_out == 0) continue;  // a source or an outlet
    EXPECT_NEAR(q_in, q_out, 1e-3f * std::max(1.0f, q_out)) << "node " << md.NODNAM(N);
    // Every link arriving at the node ends at the stage the leaving links start from.
    for (int32_t j = 1; j <= md.KK(N); ++j) {
      const int32_t K = md.LL(N, j);
      if (K >= 0) continue;
      for (int32_t i = 1; i <= md.KK(N); ++i) {
        const int32_t out = md.LL(N, i);
        if (out > 0) {
          EXPECT_NEAR(md.Y(1, -K), md.Y(md.II(out), out), 0.01f) << md.NODNAM(N);
        }
      }
    }
  }
  // Water stands in every section and rises upstream along every link.
  for (int32_t L = 1; L <= md.LINKS; ++L) {
    EXPECT_GT(md.Y(md.II(L), L), md.Y(1, L)) << "link " << L;
    for (int32_t I = 1; I <= md.II(L); ++I) {
      EXPECT_TRUE(std::isfinite(md.Y(I, L)));
      EXPECT_GT(md.Y(I, L), md.TALWEG(I, L)) << "link " << L << " section " << I;
    }
  }
}

}  // namespace
}  // namespace corvala
