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

// Lines added below a stop's message (files cut while closing) each get their own console
// line after a blank; a stop without a message gets them as its message, its code kept.
TEST(Stops, AddedLinesAreShownOneALine) {
  StopRun failed{1, {}, "cannot write the main listing"};
  add_lines(failed, "cannot write the echo log\ncannot write the envelope file");
  StopRun numeric{1000, {}, {}};
  add_lines(numeric, "cannot write the echo log");
  add_lines(numeric, "");
  std::ostringstream os;
  report_stop(os, failed);
  report_stop(os, numeric);
  EXPECT_EQ(os.str(),
            " cannot write the main listing\n cannot write the echo log\n cannot write the "
            "envelope file\nSTOP 1\n cannot write the echo log\nSTOP 1000\n");
}

}  // namespace
}  // namespace corvala::textio
