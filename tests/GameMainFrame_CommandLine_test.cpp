// The first level named on the command line.
#include <gtest/gtest.h>

#include <string>

#include "ZR_GameMainFrame_Child.h"

namespace {

// Cuts the first level's name out of the whole command line. It begins after the last "L:", even
// one inside a word or the program's path, and ends at a space or tab. Quotes stay in it, 511
// characters are the most it keeps, and with no "L:" or nothing after it the name is empty.
TEST(CommandLine, TheLastCapitalLAndColonNamesTheFirstLevel) {
  const struct {
    std::string line;
    std::string name;
  } cases[] = {
      {"/games/VaskDrift", ""},
      {"/games/VaskDrift L:Lvl_Egypt_01.lvl -x", "Lvl_Egypt_01.lvl"},
      {"/games/VaskDrift L:Lvl_A.lvl L:Lvl_B.lvl", "Lvl_B.lvl"},
      {"/games/VaskDrift l:Lvl_A.lvl", ""},
      {"/games/VaskDrift L:\"Lvl_A.lvl\"", "\"Lvl_A.lvl\""},
      {"/games/VaskDrift LL:Lvl_A.lvl", "Lvl_A.lvl"},
      {"/games/VaskDrift L:L:Lvl_A.lvl", "Lvl_A.lvl"},
      {"/games/VaskDrift L:Lvl_A.lvl L:", ""},
      {"/games/VaskDrift L:Lvl_A.lvl\tmore", "Lvl_A.lvl"},
      {"/gamesL:Lvl_A.lvl/VaskDrift", "Lvl_A.lvl/VaskDrift"},
      {"VaskDrift L:" + std::string(600, 'x'), std::string(511, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(StartLevelNameOf(c.line), c.name) << c.line;
}

}  // namespace
