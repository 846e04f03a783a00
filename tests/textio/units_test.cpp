/*
 * Exercises UnitTable, the table of numbered units. It opens files on disk or in memory with old
 * or unknown status, writes and reads records, closes one unit or all, and caches parsed layouts.
 * The disk tests work in a fresh temporary folder per test, created in SetUp and removed in
 * TearDown. A failure ends the run with a StopRun whose message names the role given at open, the
 * file and the unit. The tests catch these with stop_of.
 */
#include "textio/units.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "textio/layout.h"
#include "textio/record.h"
#include "textio/stop_helpers.h"

namespace corvala::textio {
namespace {

namespace fs = std::filesystem;
using testing::stop_of;

// A fresh working folder for each test.
class DiskUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and separate tests out of each other's
    // folders. remove_all clears any folder already there under that name.
    dir = fs::temp_directory_path() /
          ("corvala_textio_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  // Reads in binary, so line ends are compared byte for byte.
  static std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Writes in binary, so a \r\n stays exactly as given.
  static void put(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(DiskUnits, MissingOldFileStopsNamingFileAndRole) {
  UnitTable io;
  const StopRun s = stop_of([&] { io.open(5, path("deck.dat"), Status::old, "main deck"); });
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.message.find("main deck"), std::string::npos);
  EXPECT_NE(s.message.find("deck.dat"), std::string::npos);
  // A failed open leaves the unit closed.
  EXPECT_FALSE(io.is_open(5));
}

TEST_F(DiskUnits, OutputsAreCreatedOrReplacedAndFlushedOnClose) {
  put(path("old.out"), "stale\nlines\n");
  put(path("kept.out"), "stale\n");
  UnitTable io;
  // Status::unknown creates a missing file and empties an existing one.
  io.open(4, path("list.out"), Status::unknown, "main listing");
  io.open(8, path("old.out"), Status::unknown);
  io.open(9, path("kept.out"), Status::unknown);
  EXPECT_TRUE(fs::exists(path("list.out")));  // created at once
  // Enough records to pass through the output buffer several times.
  for (int32_t k = 1; k <= 20000; ++k) write(io, 4, "(I6,F8.2)", k, 0.5f);
  write(io, 8, "('new')");
  EXPECT_EQ(io.records(4), 20000);
  EXPECT_EQ(io.name(8), path("old.out"));
  io.close(9);  // never written: left empty
  io.close_all();
  EXPECT_FALSE(io.is_open(4));
  const std::string list = slurp(path("list.out"));
  // Each record is I6 plus F8.2, 14 characters, and a line end, so 15 bytes.
  EXPECT_EQ(list.size(), 20000u * 15u);
  EXPECT_EQ(list.substr(list.size() - 15), " 20000    0.50\n");
  // The old contents were replaced, not appended to.
  EXPECT_EQ(slurp(path("old.out")), "new\n");
  EXPECT_EQ(slurp(path("kept.out")), "");
}

// Files too large for the file-size limit (its signal ignored, so the write fails as on a full
// disk) while every unit is closed: each is named once, in the order of units, with its record
// of the file list; the file that fits is whole and every unit is closed.
TEST_F(DiskUnits, ClosingNamesEveryFileItCouldNotWrite) {
  struct Limit {
    // Limit lowers the file-size limit and ignores SIGXFSZ for its lifetime, and its destructor
    // restores both.
    rlimit old{};
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    explicit Limit(rlim_t bytes) {
      ::getrlimit(RLIMIT_FSIZE, &old);
      const rlimit lower{bytes, old.rlim_max};
      ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~Limit() {
      ::setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, old_handler);
    }
  };
  UnitTable io;
  // The last argument is the file list record, which the close messages quote.
  io.open(9, path("cross.out"), Status::unknown, "cross-section listing", 6);
  io.open(7, path("small.out"), Status::unknown, "point listing", 7);
  io.open(4, path("main.out"), Status::unknown, "main listing", 2);
  const std::string row(99, 'x');
  StopRun s;
  {
    const Limit limit(4096);
    for (int k = 0; k < 60; ++k) {  // 6,000 bytes each: more than the limit, less than a block
      io.write_record(9, row);
      io.write_record(4, row);
    }
    io.write_record(7, row);
    // close_all writes out what is still buffered. main.out and cross.out run past 4096 bytes, and
    // small.out fits.
    s = stop_of([&] { io.close_all(); });
  }
  EXPECT_EQ(s.code, 1);
  // The messages follow unit order (4, then 9), not opening order, and are joined by line ends.
  EXPECT_EQ(s.message, "cannot write the main listing \"" + path("main.out") +
                           "\" (file list record 2, unit 4): File too large\n"
                           "cannot write the cross-section listing \"" +
                           path("cross.out") + "\" (file list record 6, unit 9): File too large");
  EXPECT_EQ(slurp(path("small.out")), row + "\n");
  // main.out keeps exactly the bytes that fitted under the limit.
  EXPECT_EQ(fs::file_size(path("main.out")), 4096u);
  for (int unit : {4, 7, 9}) EXPECT_FALSE(io.is_open(unit)) << unit;
}

TEST_F(DiskUnits, WorkFileRoundTripThroughUnknownStatus) {
  UnitTable io;
  // A written and closed file is opened again with the same status, and reading it does not empty
  // it.
  io.open(715, path("bridge.out"), Status::unknown, "bridge work file");
  write(io, 715, "(A2,I6,2F8.2)", "XS", 3, 1.0, 2.5);
  io.close(715);
  io.open(715, path("bridge.out"), Status::unknown, "bridge work file");
  Text<2> tag;
  int32_t n = 0;
  float a = 0, b = 0;
  read(io, 715, "(A2,I6,2F8.2)", tag, n, a, b);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(b, 2.5f);
  io.close(715);
  // The file still holds the one record written, unchanged by the read.
  EXPECT_EQ(slurp(path("bridge.out")), "XS     3    1.00    2.50\n");
}

TEST_F(DiskUnits, CrlfRecordsAndAFinalRecordWithoutLineEnd) {
  // '\r\n' ends a record like '\n', and a last record without a line end is still read.
  put(path("deck.dat"), "  12\r\n  34");
  UnitTable io;
  io.open(5, path("deck.dat"), Status::old, "main deck");
  int32_t a = 0, b = 0;
  std::string line;
  read(io, 5, "(I4)", a);
  ASSERT_TRUE(io.read_record(5, line));
  EXPECT_EQ(line, "  34");
  // read_record returns false at end of file.
  EXPECT_FALSE(io.read_record(5, line));
  EXPECT_EQ(a, 12);
  (void)b;
}

// An input, even one read and closed, is never opened as an output under any name that leads
// to it; the input stays as it was.
TEST_F(DiskUnits, AnInputIsNeverOpenedAsAnOutput) {
  put(path("deck.dat"), "C  FIRST\nC  SECOND\n");
  // The hard link and the symbolic link are further names for the deck file.
  fs::create_hard_link(path("deck.dat"), path("hard.out"));
  fs::create_symlink(path("deck.dat"), path("soft.out"));
  UnitTable io;
  io.open(5, path("deck.dat"), Status::old, "main deck");
  std::string line;
  ASSERT_TRUE(io.read_record(5, line));
  ASSERT_TRUE(io.read_record(5, line));
  // Rewinding also resets the record count to zero.
  io.rewind(5);  // back to the first record
  EXPECT_EQ(io.records(5), 0);
  ASSERT_TRUE(io.read_record(5, line));
  EXPECT_EQ(line, "C  FIRST");
  io.close(5);
  // All four names reach deck.dat: the plain path, one with a '.' part, the hard link and the
  // symbolic link. Each open as an output stops and names the input's role.
  for (const std::string& name :
       {path("deck.dat"), (dir / "." / "deck.dat").string(), path("hard.out"), path("soft.out")}) {
    SCOPED_TRACE(name);
    const StopRun s = stop_of([&] { io.open(4, name, Status::unknown, "main listing"); });
    EXPECT_NE(
        s.message.find("the main listing \"" + name + "\" (unit 4) is the file of the main deck"),
        std::string::npos)
        << s.message;
    EXPECT_FALSE(io.is_open(4));
  }
  io.close_all();
  EXPECT_EQ(slurp(path("deck.dat")), "C  FIRST\nC  SECOND\n");
}

TEST(MemoryUnits, FilesInMemoryAndUnitsThatAreNotOpen) {
  UnitTable io;
  // In memory-only mode, opens see only files added with add_memory_file or written in memory.
  // files.lst was never added, so opening it as old stops.
  io.set_memory_only(true);
  io.add_memory_file("corv.dat", "files.lst\n");
  std::string name;
  io.open(98, "corv.dat", Status::old, "control file");
  read(io, 98, "(A20)", name);
  // A20 pads the 9-character text with 11 blanks.
  EXPECT_EQ(name, "files.lst           ");
  io.close(98);
  EXPECT_EQ(stop_of([&] { io.open(23, "files.lst", Status::old, "file list"); }).code, 1);
  io.open(4, "main.out", Status::unknown, "main listing");
  write(io, 4, "(A)", "line");
  io.close_all();
  // A closed output is kept as a memory file under its name.
  ASSERT_NE(io.memory_file("main.out"), nullptr);
  EXPECT_EQ(*io.memory_file("main.out"), "line\n");
  EXPECT_EQ(io.output(4), "line\n");  // still readable after the unit closed
  // Writing to a unit that was never opened stops, and the message names the unit.
  EXPECT_NE(stop_of([&] { write(io, 17, "(I2)", 1); }).message.find("unit 17"), std::string::npos);
}

TEST(LayoutCache, ParsedOnceAndReusedByText) {
  UnitTable io;
  const std::string a = "(A2,I6,9I8)";
  const std::string b = "(A2,I6,9I8)";
  // The cache is keyed by text, so a second string with equal text gets the same Layout. Parsing
  // another layout in between does not move it.
  const Layout& la = io.layout(a);
  io.layout("(I5)");
  EXPECT_EQ(&io.layout(b), &la);
  // The cached layout keeps its source text.
  EXPECT_EQ(la.text(), a);
}

}  // namespace
}  // namespace corvala::textio
