/*
 * Checks LooksLikeUtf8 against a table of byte strings, one named test for each row. A row gives
 * the text, the bytes that come after it and the expected answer, and the single test body
 * compares the two.
 */
#include "uikit/utf8check.h"
#include <ostream>

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

struct Utf8Case {
  // Also the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // The second string lets a sequence cut at the end of the first be completed: E2 82 passes with
  // AC and a letter after it, but not with AC alone.
  std::string text, following;
  bool utf8;
};

// Test names stay readable in the test list.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf8CheckTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8CheckTest, Decides) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(LooksLikeUtf8(c.text, c.following), c.utf8);
}

// "\xAC" and "a" are separate literals because a hex escape would take the letter as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8CheckTest,
    testing::Values(
        Utf8Case{"Empty", "", "\xC3\xA9", false}, Utf8Case{"Ascii", "plain text", "", false},
        Utf8Case{"TwoByte", "caf\xC3\xA9 ok", "", true}, Utf8Case{"SingleByteCodePage", "caf\xE9x", "", false},
        Utf8Case{"OverlongLead", "a\xC0\xAF", "", false}, Utf8Case{"ThreeByteSecondTooLow", "\xE0\x80\x80", "", false},
        Utf8Case{"FourByte", "\xF0\x9F\x98\x80", "", true}, Utf8Case{"F4", "\xF4\x8F\xBF\xBF", "", true},
        Utf8Case{"BadThirdByte", "\xE2\x82x", "", false}, Utf8Case{"StrayContinuation", "price \xA3 5", "", false},
        Utf8Case{"NoClassF5", "ok \xF5\x80\x80\x80", "", false},
        Utf8Case{"CutCompleted", "x\xE2\x82",
                 "\xAC"
                 "a",
                 true},
        Utf8Case{"CutFollowingShort", "x\xE2\x82", "\xAC", false}, Utf8Case{"CutNoFollowing", "x\xE2\x82", "", false},
        // The appended bytes are examined too: here the second one is no continuation.
        Utf8Case{"CutLeadOnly", "x\xE2",
                 "\x82"
                 "a",
                 false},
        Utf8Case{"CutLeadOnlyCompleted", "x\xE2", "\x82\xAC", true}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

}  // namespace
}  // namespace qx
