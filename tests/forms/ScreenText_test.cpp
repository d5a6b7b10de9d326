// The texts the screens fill: only the expected %d and %s take values, cut to the buffer;
// and the level statistics: the line's format, the 200 slots and the flush rule.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Kernel/ZR_Log.h"
#include "fixtures/ScratchDirectory.h"
#include "forms/ZR_LevelStatistics.h"
#include "forms/ZR_ScreenText.h"

namespace {

TEST(ScreenText, OnlyTheExpectedSpecifiersTakeValues) {
  struct Case {
    const char* pattern;
    const char* filled;
  } cases[] = {
      {"Welcome, %s!", "Welcome, Ada!"},
      {"%s %n %x 100%", "Ada %n %x 100%"},  // no other specifier is read
      {"%d: %s", "%d: Ada"},                  // a number is not expected, the name is
      {"%s and %s", "Ada and %s"},            // one value fills one specifier
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    FillText(c.pattern, {"Ada"}, out, sizeof out);
    EXPECT_STREQ(out, c.filled) << c.pattern;
  }
  char out[64];
  FillText("Level %d-%d: %s", {2, 8, "Sands"}, out, sizeof out);
  EXPECT_STREQ(out, "Level 2-8: Sands");
}

TEST(ScreenText, ALongTextIsCutToTheBuffer) {
  const std::string name(600, 'n');
  char out[512];
  FillText("%s", {name.c_str()}, out, sizeof out);
  EXPECT_EQ(std::string(out), name.substr(0, 511));
}

struct Statistics : ::testing::Test {
  Statistics() { ClearStatistics(); }
  ~Statistics() override { ClearStatistics(); }
  std::string Flushed() {
    const std::string path = (folder.path() / "run.log").string();
    {
      CZR_Log log(path);
      log.Open();
      FlushStatistics();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::size_t header = all.find(kStatisticsHeader);
    return header == std::string::npos ? "" : all.substr(header, all.find("END SESSION", header) - header);
  }
  fixtures::ScratchDirectory folder;
};

TEST_F(Statistics, ARunWithoutLinesWritesNothing) { EXPECT_EQ(Flushed(), ""); }

TEST_F(Statistics, TwoHundredLinesAreKeptInTheirOrderAndMoreAreDropped) {
  std::string expected = std::string(kStatisticsHeader) + "\n";
  for (int i = 0; i < 210; ++i) {
    const std::string line = FormatStatisticsLine({1, i + 1, 61000.0f, 3, i, 0, 0, 0, 0});
    AddStatisticsLine(line.c_str());
    if (i < 200) expected += line + "\n";
  }
  EXPECT_EQ(Flushed(), expected);
}

TEST_F(Statistics, ALineTellsStageLevelAndTimeWithinTheHour) {
  EXPECT_EQ(FormatStatisticsLine({2, 23, 65999.0f, 3, 100, 20, 5, 1, 2}), "2_23 | 1 | 5 | 3 | 100 | 20 | 5 | 1 | 2");
  EXPECT_EQ(FormatStatisticsLine({1, 1, 3725000.0f, 0, 0, 0, 0, 0, 0}), "1_1 | 2 | 5 | 0 | 0 | 0 | 0 | 0 | 0");
}

}  // namespace
