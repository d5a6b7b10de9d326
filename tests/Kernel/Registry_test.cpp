/*
 * Checks CZR_Registry, which keeps registry-like keys and typed values in a text file. A key works
 * only between Create and Close or Delete, and what it wrote can be read by another key object on
 * the same file. The fixture gives each test a scratch directory, so the keys of one test share a
 * store.
 */
#include "Kernel/ZR_Registry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Kernel/ZR_Exeption.h"
#include "fixtures/ScratchDirectory.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  std::string Store() const { return (scratch_.path() / "settings.txt").string(); }
  fixtures::ScratchDirectory scratch_;
};

TEST_F(Registry, ValuesSurviveInTheStoreFile) {
  {
    CZR_Registry key(Store(), "Software\\Maker\\Game");
    ASSERT_TRUE(key.Create());
    EXPECT_TRUE(key.WriteString("Player", "Вася"));
    EXPECT_TRUE(key.WriteByte("Sound", 0xAB));
    EXPECT_TRUE(key.WriteWord("Width", 800));
    EXPECT_TRUE(key.WriteDword("Score", 0x12345678));
    EXPECT_TRUE(key.Flush());
  }
  // Key paths and value names are found whatever their case: the path here and "player" below
  // differ from what was written.
  CZR_Registry key(Store(), "software\\MAKER\\game");
  ASSERT_TRUE(key.Create());
  std::string player;
  std::uint8_t sound = 0;
  std::uint16_t width = 0;
  std::uint32_t score = 0;
  EXPECT_TRUE(key.ReadString("player", player));
  EXPECT_EQ(player, "Вася");
  EXPECT_TRUE(key.ReadByte("Sound", sound));
  EXPECT_EQ(sound, 0xAB);
  EXPECT_TRUE(key.ReadWord("Width", width));
  EXPECT_EQ(width, 800);
  EXPECT_TRUE(key.ReadDword("Score", score));
  EXPECT_EQ(score, 0x12345678u);
  // Score was written with 32 bits, so reading it as a word fails and does not give the low half.
  EXPECT_FALSE(key.ReadWord("Score", width)) << "a value is read only at its own size";
  EXPECT_FALSE(key.ReadDword("Missing", score));
}

TEST_F(Registry, EveryOperationNeedsAnOpenKey) {
  CZR_Registry key(Store(), "Game");
  std::string text;
  std::uint8_t byte = 0;
  EXPECT_FALSE(key.WriteString("a", "b"));
  EXPECT_FALSE(key.WriteByte("a", 1));
  EXPECT_FALSE(key.ReadString("a", text));
  EXPECT_FALSE(key.ReadByte("a", byte));
  EXPECT_FALSE(key.Flush());
  EXPECT_FALSE(key.Delete());
  EXPECT_FALSE(key.Close());
  ASSERT_TRUE(key.Create());
  EXPECT_TRUE(key.Close());
  EXPECT_FALSE(key.WriteByte("a", 1));
}

TEST_F(Registry, DeleteRemovesTheKeyAndTheKeysUnderIt) {
  {
    CZR_Registry child(Store(), "Game\\Child");
    ASSERT_TRUE(child.Create());
    child.WriteByte("Value", 1);
    // Games begins with the same letters as Game but is not under it, so a delete that compared
    // bare prefixes would wrongly remove it.
    CZR_Registry sibling(Store(), "Games");
    child.Close();
    ASSERT_TRUE(sibling.Create());
    sibling.WriteByte("Value", 2);
  }
  CZR_Registry game(Store(), "Game");
  ASSERT_TRUE(game.Create());
  EXPECT_TRUE(game.Delete());
  EXPECT_FALSE(game.IsOpen());
  CZR_Registry child(Store(), "Game\\Child");
  // Create succeeds for a deleted key by making it anew, so only the missing value shows that the
  // delete reached the child.
  ASSERT_TRUE(child.Create());
  std::uint8_t value = 0;
  EXPECT_FALSE(child.ReadByte("Value", value));
  child.Close();
  CZR_Registry sibling(Store(), "Games");
  ASSERT_TRUE(sibling.Create());
  EXPECT_TRUE(sibling.ReadByte("Value", value));
  EXPECT_EQ(value, 2);
}

TEST_F(Registry, LongTextsAreCutAtTheReadBuffer) {
  CZR_Registry key(Store(), "Game");
  ASSERT_TRUE(key.Create());
  key.WriteString("Long", std::string(3000, 'x').c_str());
  std::string text;
  ASSERT_TRUE(key.ReadString("Long", text));
  EXPECT_EQ(text, std::string(2047, 'x'));
  // Tabs separate the fields of a line in the store, so a name containing one is refused.
  EXPECT_FALSE(key.WriteByte("tab\tname", 1));
}

TEST_F(Registry, ADamagedStoreIsFatal) {
  // In turn: a value before any key, a character that is not a hex digit, an unknown kind of line,
  // and an odd number of hex digits.
  for (const char* damaged :
       {"V\tName\t00\n", "K\tGame\nV\tName\t0g\n", "K\tGame\nX\n", "K\tGame\nV\tName\t123\n"}) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Create reads it.
    std::ofstream(Store(), std::ios::trunc) << damaged;
    CZR_Registry key(Store(), "Game");
    try {
      key.Create();
      ADD_FAILURE() << "accepted " << damaged;
    } catch (const CZR_FatalExeption& e) {
      EXPECT_EQ(e.Message().value_or(""), "Settings file " + Store() + " is corrupted");
    }
  }
}

}  // namespace
