/*
 * Checks the fixed-width Text field: assign pads with blanks or cuts to the width, equality
 * compares as a blank-padded field and across widths, and a zero-filled field is not blank.
 */
#include "state/text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace corvala {
namespace {

TEST(Text, AssignPadsOrTruncates) {
  Text<8> t{};
  t.assign("CHEZY");
  EXPECT_EQ(t.view(), std::string_view("CHEZY   "));
  EXPECT_EQ(t.trimmed(), "CHEZY");
  // Longer text keeps only its first eight characters.
  t.assign("MANNINGSTRICKLER");
  EXPECT_EQ(t.view(), std::string_view("MANNINGS"));
  t.assign("");
  EXPECT_EQ(t.view(), std::string_view("        "));
  EXPECT_EQ(t.trimmed(), "");
}

TEST(Text, ComparesAsBlankPaddedField) {
  Text<8> t{};
  t.assign("MANNING");
  EXPECT_TRUE(t == "MANNING");
  EXPECT_TRUE(t == "MANNING ");
  EXPECT_FALSE(t == "manning");
  EXPECT_FALSE(t == "MANNINGS");
  EXPECT_FALSE(t == "MANNING  X");  // longer than the field
  EXPECT_FALSE(t == "MANN");

  Text<4> yes{};
  yes.assign("YES");
  Text<8> yes8{};
  yes8.assign("YES");
  // Fields of different widths compare equal when their trimmed texts match.
  EXPECT_TRUE(yes8 == yes);
  EXPECT_TRUE(yes == yes8.trimmed());
}

TEST(Text, ZeroCodesAreNotBlanks) {
  Text<4> t{};  // as in a fresh model state
  EXPECT_FALSE(t == "");
  EXPECT_FALSE(t == "    ");
  EXPECT_EQ(t.trimmed(), "");
}

}  // namespace
}  // namespace corvala
