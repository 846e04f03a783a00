#include <gtest/gtest.h>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::run_in;
using testing::scratch_dir;
using testing::write_file;

TEST(StartUp, MissingControlFileIsNamed) {
  for (int release : {38, 36}) {
    const auto r = run_in(scratch_dir(), release);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find("corv.dat"), std::string::npos) << r.console;
  }
}

TEST(StartUp, MissingInputDeckIsNamedWithItsRole) {
  const std::string dir = scratch_dir();
  write_file(dir, "corv.dat", "files.lst           trailing text is not part of the name\n");
  write_file(dir, "files.lst", "nodeck.dat\nmain.out\n");
  const auto r = run_in(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("nodeck.dat"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("main deck"), std::string::npos) << r.console;
}

TEST(StartUp, OpensTheListedFilesAndWritesTheBanner) {
  const std::string dir = scratch_dir();
  write_file(dir, "corv.dat", "files.lst\n");
  // Names followed by blanks open the files of those names.
  write_file(dir, "files.lst",
             "main.dat            \nmain.out\nsed.dat\nsed.out\necho.out\nxsec.out\n");
  write_file(dir, "main.dat", "");
  write_file(dir, "sed.dat", "");
  write_file(dir, "main.out", "an old listing that must be replaced\n");
  const auto r = run_in(dir, 36);
  for (const char* f :
       {"main.out", "sed.out", "echo.out", "xsec.out", "geometry.out", "ws_depth.out"})
    EXPECT_TRUE(r.has(f)) << f;
  const std::string listing = r.file("main.out");
  EXPECT_EQ(listing.find("an old listing"), std::string::npos);
  EXPECT_EQ(listing.rfind("\n \n", 0), 0u) << "an empty record, then one blank";
  EXPECT_NE(listing.find(" *  SCOUR AND DEPOSITION IN RIVER AND RESERVOIRS *    *"),
            std::string::npos);
  EXPECT_NE(listing.find("\n               **************************************************\n"),
            std::string::npos);
}

}  // namespace
}  // namespace corvala
