/*
 * Checks the record formatter and the readers against their layouts. format_record turns a layout
 * and items into output lines, and read, Reader, try_read and the card readers fill items from the
 * records of a unit in a UnitTable. console and list_line write list-form lines. The reading tests
 * open a deck as a string on unit 5, and the card tests compare what was echoed to the log opened
 * in SetUp. Stops are caught with stop_of and checked by code and message text.
 */
#include "textio/record.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "textio/stop_helpers.h"

namespace corvala::textio {
namespace {

using testing::stop_of;
using Lines = std::vector<std::string>;

// ---- output layouts -----------------------------------------------------------------

TEST(WriteLayout, SpacingLiteralsAndRecords) {
  // A slash ends a record, so this gives an empty line and then a line holding one blank.
  EXPECT_EQ(format_record("(/,1X)"), (Lines{"", " "}));
  // I5 writes 12345 in columns 1-5, T2 moves back to column 2, and the literal replaces the 2
  // there.
  EXPECT_EQ(format_record("(I5,T2,'X')", 12345), (Lines{"1X345"}));  // T to the left overwrites
  // T5 puts 'A' in column 5, 3X skips columns 6-8, and I2 writes " 7" in columns 9-10.
  EXPECT_EQ(format_record("(T5,'A',3X,I2)", 7), (Lines{"    A    7"}));
  // A doubled quote inside a literal stands for one quote. A count before a literal repeats it
  // (3'-' is ---), and a count before a group repeats the group (abab).
  EXPECT_EQ(format_record("('it''s',I2,3'-',2('ab'))", 5), (Lines{"it's 5---abab"}));
  // A double-quoted literal follows the same rule: "" inside it gives one quote.
  EXPECT_EQ(format_record("(\"q\"\"\",I1)", 1), (Lines{"q\"1"}));
  // T10 after a one-character literal fills columns 2-9 with blanks.
  EXPECT_EQ(format_record("('1',T10,'PAGE')"), (Lines{"1        PAGE"}));
  // Each slash ends a record, so the two slashes in a row leave an empty record between 2 and 3.
  EXPECT_EQ(format_record("(I2/I2//I2)", 1, 2, 3), (Lines{" 1", " 2", "", " 3"}));
  // 2/ after the last item ends two records, which gives two empty lines after "  4".
  EXPECT_EQ(format_record("(2X,I1,2/)", 4), (Lines{"  4", "", ""}));
  // Descriptors may be in lower case, and blanks between items are ignored.
  EXPECT_EQ(format_record("(a2, i3 ,f5.1)", "ab", 12, 1.5), (Lines{"ab 12  1.5"}));
}

// Once no items are left, output ends at the next data field, and literals before that field are
// still written.
TEST(WriteLayout, EndsAtTheNextFieldOnceItemsRunOut) {
  // With no items at all, the first field ends the output at once and leaves one empty record.
  EXPECT_EQ(format_record("(A2,I6)"), (Lines{""}));
  EXPECT_EQ(format_record("('HEADER')"), (Lines{"HEADER"}));
  // With one item, ' B=' is written before the second I2, and the output ends at that I2.
  EXPECT_EQ(format_record("('A=',I2,' B=',I2,' C=',I2)", 1), (Lines{"A= 1 B="}));
  // The group's second pass writes its 'x' again before it stops at the I2 that has no item.
  EXPECT_EQ(format_record("(3('x',I2))", 1), (Lines{"x 1x"}));
  // No data field stands before the slash and 'done', so both are written after the last item.
  EXPECT_EQ(format_record("(I2,/,'done')", 1), (Lines{" 1", "done"}));
}

// When items remain at the end of the layout, a new record starts and the layout reverts to the
// last group closed at top level, with that group's repeat count. Items after the group follow it
// again, and without any group the whole layout repeats.
TEST(WriteLayout, ReversionToTheLastGroupWithItsRepeatCount) {
  struct Case {
    const char* fmt;
    int n;  // items 1..n
    Lines want;
  };
  // Worked case 2 with 8 items: I2=1, then (I3,I1) twice gives 2,3,4,5 and the line " 1  23  45".
  // Reverting to 2(I3,I1) gives 6,7,8 and the line "  67  8".
  const Case cases[] = {
      {"(2I3)", 5, {"  1  2", "  3  4", "  5"}},
      {"(I2,2(I3,I1))", 8, {" 1  23  45", "  67  8"}},
      {"(I1,(I1,2(I1)),I2)", 9, {"1234 5", "678 9"}},
      {"(I1,(I2),(I3))", 4, {"1 2  3", "  4"}},
      {"(A2,I6,1(T9,9I8))", 0, {""}},
  };
  for (const Case& c : cases) {
    // iota fills 1..n, and seq passes all n values as one list item.
    std::vector<int32_t> v(static_cast<std::size_t>(c.n));
    std::iota(v.begin(), v.end(), 1);
    EXPECT_EQ(format_record(c.fmt, seq(v.data(), c.n)), c.want) << c.fmt;
  }
}

TEST(WriteLayout, PrintedOutputTimesTenPerLine) {
  std::vector<float> t(25);
  for (int k = 0; k < 25; ++k) t[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(k + 1);
  // After the two empty records, the heading and the first ten times share one record. Each
  // further ten times revert to (T30,10F10.4) on a new record, so the 25 times fill three lines.
  const Lines r =
      format_record("(/,/,T5,'PRINTED OUTPUT times:',(T30,10F10.4))", seq(t.data(), 25));
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], "");
  EXPECT_EQ(r[1], "");
  EXPECT_EQ(r[2].substr(0, 29), "    PRINTED OUTPUT times:    ");
  // T30 starts the first field after 29 columns, and ten F10.4 fields add 100 columns.
  EXPECT_EQ(r[2].size(), 29u + 100u);
  EXPECT_EQ(r[3].size(), 29u + 100u);
  EXPECT_EQ(r[4].size(), 29u + 50u);
  EXPECT_EQ(r[2].substr(29, 10), "    0.5000");
  // The reverted record is 29 blanks followed by times 11-20, exactly as they are written alone.
  EXPECT_EQ(r[3], std::string(29, ' ') + format_record("(10F10.4)", seq(&t[10], 10))[0]);
  // 29 + 4*10 = 69 is the start of the fifth field of the last record, which holds the 25th time,
  // 12.5.
  EXPECT_EQ(r[4].substr(69), "   12.5000");
}

// An item of the wrong kind for its field stops the run with code 1, and the message names the
// field and the kind.
TEST(WriteLayout, ItemsMustMatchTheirFields) {
  EXPECT_NE(stop_of([] { format_record("(F8.2)", 3); }).message.find("F field for an integer"),
            std::string::npos);
  EXPECT_EQ(stop_of([] { format_record("(I8)", 1.5f); }).code, 1);
  EXPECT_EQ(stop_of([] { format_record("(A8)", 1); }).code, 1);
  // Any item given to a layout that has no data field stops the run.
  EXPECT_EQ(stop_of([] { format_record("('no fields')", 1); }).code, 1);
  EXPECT_EQ(stop_of([] { format_record("(I2,('x'))", 1, 2); }).code, 1);  // would never end
}

TEST(WriteLayout, MalformedLayoutsStop) {
  // These cases cover: no parentheses, no closing parenthesis, an unknown letter, F without
  // decimals, E with zero decimals, zero width, a count on a tab, an open quote, text after the
  // layout, nesting nine deep, and a missing comma.
  for (const char* f : {"I5", "(I5", "(Q5)", "(F8)", "(E8.0)", "(I0)", "(2T5)", "(I5,'open)",
                        "(I5)x", "(((((((((I1)))))))))", "(I5 I5)"}) {
    const StopRun s = stop_of([&] { format_record(f, 1); });
    EXPECT_NE(s.message.find("malformed layout"), std::string::npos) << f;
  }
}

// ---- reading ------------------------------------------------------------------------

class ReadTest : public ::testing::Test {
 protected:
  // The echo log is in memory for every test here, so the card tests can compare it through
  // io.output(kEchoLog).
  void SetUp() override { io.open_memory(kEchoLog, "echo.log"); }
  // Opens the text as the records of unit 5, under the name deck.dat.
  void deck(const std::string& text) { io.open_string(5, text, "deck.dat"); }
  UnitTable io;
};

TEST_F(ReadTest, FieldsByColumnShortRecordsAndTheRestIgnored) {
  deck(
      "AB     3    1.25     125\n"
      "XY  -1 2\n"
      "next\n");
  Text<2> tag;
  int32_t n = 0;
  float a = 0, b = 0, c = 9;
  // I6 reads columns 3-8 as 3. The F8.2 fields take columns 9-16 and 17-24. '     125' has no
  // point, so .2 places two decimals and it reads as 1.25.
  read(io, 5, "(A2,I6,3F8.2)", tag, n, a, b, c);
  EXPECT_EQ(tag, "AB");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(a, 1.25f);
  EXPECT_EQ(b, 1.25f);
  EXPECT_EQ(c, 0.0f);  // beyond the end of the record
  int32_t m = 0;
  // 2X skips XY, and I6 reads '  -1 2' as -12, so blanks inside an integer field are ignored.
  read(io, 5, "(2X,I6)", m);
  EXPECT_EQ(m, -12);
  std::string s;
  read(io, 5, "(A3)", s);  // the rest of the previous record was not read
  EXPECT_EQ(s, "nex");
  // Three records have been read on unit 5.
  EXPECT_EQ(io.records(5), 3);
}

TEST_F(ReadTest, TextWidths) {
  deck("abcdef\nab\n");
  Text<4> w6, w2, w4, alone;
  Text<8> rest;
  // Each T1 returns to column 1, so all four fields read from the start of 'abcdef'.
  read(io, 5, "(A6,T1,A2,T1,A4,T1,A)", w6, w2, w4, alone);
  EXPECT_EQ(w6, "cdef");  // w > n: the rightmost n characters
  EXPECT_EQ(w2, "ab");    // w < n: blank-padded
  EXPECT_EQ(w4, "abcd");
  // A with no width takes the width of its item, which is four for Text<4>.
  EXPECT_EQ(alone, "abcd");
  char raw[3];
  // raw is filled to its three characters, with no terminating zero.
  read(io, 5, "(A8,T1,A3)", rest, raw);
  EXPECT_EQ(rest, "ab");  // a short record reads as blanks
  EXPECT_EQ(std::string(raw, 3), "ab ");
}

TEST_F(ReadTest, ListsContinueOnFurtherRecordsFromTheLastGroup) {
  deck(
      "T1    12       1       2       3       4       5       6       7       8       9\n"
      "zzzzzzzz      10      11      12\n"
      "T2   1.5     2.5     3.5     4.5     5.5     6.5     7.5     8.5     9.5    10.5\n"
      "  11.5\n");
  Text<2> tag;
  int32_t n = 0;
  std::vector<int32_t> ids(12);
  // The group (T9,9I8) reverts on the next record, so columns 1-8 of the continuation ('zzzzzzzz')
  // are skipped there.
  Reader r(io, 5, "(A2,I6,1(T9,9I8))");
  r >> tag >> n;
  // n, which was just read as 12, tells items how many values to fill.
  r.items(ids.data(), n);
  r.done();
  for (int k = 0; k < 12; ++k) EXPECT_EQ(ids[static_cast<std::size_t>(k)], k + 1);

  std::vector<double> x(11);
  // The first record gives the tag and 10 reals. The eleventh real comes from the next record,
  // where the layout reverts to the group. A point in the field wins over the .0 decimals.
  read(io, 5, "(A2,(T3,F6.0,9F8.0))", tag, seq(x.data(), 11));
  EXPECT_EQ(tag, "T2");
  EXPECT_EQ(x[0], 1.5);
  EXPECT_EQ(x[9], 10.5);
  EXPECT_EQ(x[10], 11.5);
}

TEST_F(ReadTest, SlicesWithAStride) {
  deck("   1   2   3\n");
  int32_t m[2][3] = {};
  // The array is row-major, so a stride of 2 from m[0][1] reaches m[0][1], m[1][0] and m[1][2].
  read(io, 5, "(3I4)", seq(&m[0][1], 3, 2));  // every other element from m[0][1]
  EXPECT_EQ(m[0][1], 1);
  EXPECT_EQ(m[1][0], 2);
  EXPECT_EQ(m[1][2], 3);
}

TEST_F(ReadTest, EndOfFile) {
  deck("   7\n");
  int32_t a = 0, b = -1;
  EXPECT_TRUE(try_read(io, 5, "(I4)", a));
  EXPECT_EQ(a, 7);
  // At end of file try_read returns false and leaves its items untouched.
  EXPECT_FALSE(try_read(io, 5, "(I4)", b));
  EXPECT_EQ(b, -1);  // nothing taken
  // read stops at end of file instead, naming the file, the unit and the last record read.
  const StopRun s = stop_of([&] { read(io, 5, "(I4)", b); });
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.message.find("end of file \"deck.dat\" (unit 5) after record 1"), std::string::npos)
      << s.message;
  // A list that runs out of records inside its continuation.
  deck("   1   2\n");
  int32_t v[3];
  // Three items under (2I4) need a second record, which this deck does not have.
  EXPECT_NE(stop_of([&] { read(io, 5, "(2I4)", seq(v, 3)); }).message.find("end of"),
            std::string::npos);
  // A comment line at the end of the deck.
  deck("");
  EXPECT_EQ(stop_of([&] { skip_comment(io, 5); }).code, 1);
}

TEST_F(ReadTest, BadFieldNamesFileRecordColumnsAndText) {
  io.add_memory_file("main.dat", "comment\nAB     3  12x.45\n");
  io.open(1005, "main.dat", Status::old, "main deck");
  // Skips the first record, so the card is record 2.
  skip_comment(io, 1005);
  Text<2> tag;
  int32_t n;
  float x;
  // F8.2 sees '  12x.45' in columns 9-16. The message gives the role, file, unit, record, columns,
  // field text and layout.
  const StopRun s = stop_of([&] { read(io, 1005, "(A2,I6,F8.2)", tag, n, x); });
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.message,
            "bad real field (not a number) in main deck \"main.dat\" (unit 1005), record 2, "
            "columns 9-16: \"  12x.45\" (layout (A2,I6,F8.2))");
  io.open_string(6, "   1.5", "ints.dat");
  EXPECT_NE(stop_of([&] { read(io, 6, "(I6)", n); }).message.find("columns 1-6: \"   1.5\""),
            std::string::npos);
}

// A nonzero value outside 1.0E-15..1.0E+10 in magnitude would overflow or vanish in the
// 32-bit arithmetic of the run: it ends the run at its field, whatever the kind of real.
TEST_F(ReadTest, ValuesBeyondTheModelsMagnitudesStop) {
  struct Case {
    const char* field;
    const char* why;  // "" when the value is read
  };
  const Case cases[] = {{" 1.0E10", ""},
                        {"-1.0E10", ""},
                        {" 1.0E-15", ""},
                        {"      0.", ""},
                        {" -0.0E40", ""},
                        {" 2.0E10", "magnitude above 1.0E+10"},
                        {"  -9.E30", "magnitude above 1.0E+10"},
                        {" 1.E-16", "magnitude below 1.0E-15"},
                        {"-1.E-30", "magnitude below 1.0E-15"}};
  for (const Case& c : cases) {
    for (const bool dbl : {false, true}) {
      io.open_string(6, std::string("AB") + c.field, "values.dat");
      Text<2> tag;
      float f = 0;
      double d = 0;
      const StopRun s = stop_of([&] {
        if (dbl)
          read(io, 6, "(A2,F8.2)", tag, d);
        else
          read(io, 6, "(A2,F8.2)", tag, f);
        // When the read succeeds, the throw makes stop_of return an empty stop, so the message has
        // nothing to match.
        throw StopRun{};
      });
      // An accepted value must give no 'bad real field (' at all. A rejected one must start its
      // message with that text and the reason.
      EXPECT_EQ(s.message.find(std::string("bad real field (") + c.why),
                std::string(c.why).empty() ? std::string::npos : 0u)
          << c.field << " " << s.message;
    }
  }
}

TEST_F(ReadTest, CardsAreEchoedAsReadUnderTheirLayout) {
  deck(
      "comment line\n"
      "AB     3     125  2.5E1 ignored\n"
      "CD     4       5       6\n"
      "      12\n"
      "GH     1.5\n");
  skip_comment(io, 5);  // not echoed
  Text<2> tag;
  int32_t n = 0;
  float a = 0, b = 0;
  // The card is echoed under its own layout: 125 comes back as 1.25, 2.5E1 as 25.00, and the text
  // past the last field is dropped.
  read_card(io, 5, "(A2,I6,2F8.2)", tag, n, a, b);
  EXPECT_EQ(a, 1.25f);
  EXPECT_EQ(b, 25.0f);
  int32_t v[2];
  // Reads with the first layout but echoes under the second, which gives 'CD   4   5   6'.
  read_card_echo(io, 5, "(A2,I6,2I8)", "(A2,3I4)", tag, n, seq(v, 2));
  {
    // Setting echo in ReadOptions makes a plain Reader echo as well.
    Reader r(io, 5, "(A2,I6)", ReadOptions{.echo = true});
    r >> tag >> n;
    EXPECT_TRUE(r.done());
    EXPECT_EQ(tag, "  ");  // any two characters are a tag, blanks too
  }
  double d = 0;
  EXPECT_TRUE(try_read_card(io, 5, "(A2,F8.1)", tag, d));
  EXPECT_FALSE(try_read_card(io, 5, "(A2,F8.1)", tag, d));  // end of file: no echo
  EXPECT_EQ(io.output(kEchoLog),
            "AB     3    1.25   25.00\n"
            "CD   4   5   6\n"
            "      12\n"
            "GH     1.5\n");
}

// Every kind of item a reader fills is echoed as read: integers of each width, reals of both
// precisions, texts, char arrays and strings, scalars and runs with a stride.
TEST_F(ReadTest, EveryKindOfItemIsEchoedAsRead) {
  // Each field's text is one that writes back unchanged under that field.
  const std::string card = "AB  -7  300 -40000 9000000000  1.5 2.25XYZ  helloP Q R    8   9\n";
  deck(card);
  Text<2> tag;
  int8_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
  int64_t d = 0;
  float e = 0;
  double f = 0;
  char g[3] = {};
  std::string h;
  Text<2> t[6];
  int16_t v[4] = {};
  // Every item is echoed under its own field, so the log equals the card. seq(t,3,2) fills t[0],
  // t[2] and t[4], and seq(v,2,2) fills v[0] and v[2].
  read_card(io, 5, "(A2,I4,I5,I7,I11,F5.1,F5.2,A3,A7,3A2,2I4)", tag, a, b, c, d, e, f, g, h,
            seq(t, 3, 2), seq(v, 2, 2));
  EXPECT_EQ(d, 9000000000);
  EXPECT_EQ(t[4], "R ");
  EXPECT_EQ(v[2], 9);
  EXPECT_EQ(io.output(kEchoLog), card);
}

// ---- list-form lines ----------------------------------------------------------------

TEST(ListLines, ConsoleAndFileLines) {
  UnitTable io;
  std::ostringstream con;
  io.set_console(con);
  Text<4> name;
  name.assign("LK");
  // Each line and each text item start with a blank. Here integers fill 12 columns and reals 16.
  console(io, "IT=", 5, "Q=", 1.5f, name, 0.1);
  EXPECT_EQ(con.str(), " IT=           5 Q=             1.5 LK               0.1\n");
  io.open_memory(3);
  list_line(io, 3, "no_isdn=", -2);
  EXPECT_EQ(io.output(3), " no_isdn=          -2\n");
}

}  // namespace
}  // namespace corvala::textio
