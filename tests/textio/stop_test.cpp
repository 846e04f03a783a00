#include "textio/stop.h"

#include <gtest/gtest.h>

#include <sstream>

#include "textio/stop_helpers.h"

namespace corvala::textio {
namespace {

using testing::stop_of;

TEST(Stops, CodesTextsAndExitStatus) {
  const StopRun n = stop_of([] { stop(1984); });
  EXPECT_EQ(n.code, 1984);
  const StopRun t = stop_of([] { stop_text("nu1.gt.itexil"); });
  EXPECT_EQ(t.text, "nu1.gt.itexil");
  const StopRun f = stop_of([] { fail("bad deck"); });
  EXPECT_EQ(f.code, 1);
  EXPECT_EQ(f.message, "bad deck");
  EXPECT_EQ(exit_status(StopRun{9999, {}, {}}), 0);
  EXPECT_EQ(exit_status(n), 1);
  EXPECT_EQ(exit_status(t), 1);
  std::ostringstream os;
  report_stop(os, f);
  report_stop(os, t);
  EXPECT_EQ(os.str(), " bad deck\nSTOP 1\nSTOP nu1.gt.itexil\n");
}

}  // namespace
}  // namespace corvala::textio
