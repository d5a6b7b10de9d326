/*
 * Checks the printf-style formatter, above all where it cuts long results, and the clock text with
 * and without seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Kernel/ZR_FormatString.h"

namespace {

TEST(FormatString, FormatsLikePrintf) {
  EXPECT_EQ(FormatString("%d.%d.%d.%d", 1, 0, 0, 1), "1.0.0.1");
  EXPECT_EQ(FormatString("ID=%d flags=%x %s", -1, 0x2au, "tex"), "ID=-1 flags=2a tex");
  EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(FormatString, CutsLongResultsAt1023Characters) {
  const std::string exact(1023, 'a');
  EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
  const std::string longer = std::string(1500, 'b') + "tail";
  // The opening bracket takes one of the 1023 characters, which leaves 1022 for the text; the
  // closing bracket is lost.
  EXPECT_EQ(FormatString("<%s>", longer.c_str()), "<" + longer.substr(0, 1022));
}

TEST(DateTimeText, SecondsOnlyWhenAsked) {
  // Three spaces part date and time. Only what follows them is returned, so the date can't affect
  // the count of colons: two with seconds, one without.
  auto timePart = [](const std::string& text) {
    size_t gap = text.find("   ");
    EXPECT_NE(gap, std::string::npos) << text;
    EXPECT_GT(gap, 0u) << "no date before the gap: " << text;
    return gap == std::string::npos ? std::string() : text.substr(gap + 3);
  };
  std::string withSeconds = timePart(DateTimeText(true));
  std::string withoutSeconds = timePart(DateTimeText(false));
  EXPECT_EQ(std::count(withSeconds.begin(), withSeconds.end(), ':'), 2) << withSeconds;
  EXPECT_EQ(std::count(withoutSeconds.begin(), withoutSeconds.end(), ':'), 1) << withoutSeconds;
}

}  // namespace
