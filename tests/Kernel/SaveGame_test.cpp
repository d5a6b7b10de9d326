// The save file on disk as the game frame loads and saves it: the first run, the players in
// the list's order, the current player, files of another version kept aside, and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FatalMessage.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_SaveFile.h"
#include "Kernel/ZR_SaveFileFormat.h"
#include "Kernel/ZR_SaveGame.h"
#include "fixtures/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is written out and closed by the end of the statement and
// can be read right after.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The frame's side of a save: the block, the profiles, the list's names, the hall of fame.
class SavedGame {
 public:
  SavedGame() {
    InitSaveBlock(m_block);
    InitHallOfFame(m_hallOfFame);
  }
  // Takes what a read gave, the list showing the players in file order.
  explicit SavedGame(SaveContents read) : m_block(*read.block), m_hallOfFame(read.hallOfFame) {
    // The name is copied into the list before the move, because afterwards the pointer in
    // read.profiles is null.
    for (auto& profile : read.profiles) {
      m_list.push_back(profile->name);
      m_profiles.push_back(std::move(profile));
    }
  }

  // Profiles are held by pointer, so the reference returned stays valid when later calls make the
  // vector grow. The name is copied without a length check and must fit its field.
  PlayerProfile& Add(const char* name) {
    m_profiles.push_back(std::make_unique<PlayerProfile>());
    InitPlayerProfile(*m_profiles.back());
    std::strcpy(m_profiles.back()->name, name);
    m_list.push_back(name);
    return *m_profiles.back();
  }
  // Changes the shown names and leaves the profiles alone, so a test can let the two disagree in
  // order or letter case.
  void ListInOrder(std::vector<std::string> names) { m_list = std::move(names); }

  void Save(const PlayerProfile* current = nullptr) { SaveGameFile(SaveFilePath(), Parts(current)); }
  bool SaveAtTeardown() { return SaveGameFileAtTeardown(SaveFilePath(), Parts(nullptr)); }

  SaveBlock& Block() { return m_block; }
  HallOfFame& Hall() { return m_hallOfFame; }

 private:
  // The pointer arrays are rebuilt for each save, since Add and ListInOrder can move the strings
  // the old pointers led to. They are members and not locals, so they outlast the return.
  SaveGameParts Parts(const PlayerProfile* current) {
    m_names.clear();
    for (const std::string& name : m_list) m_names.push_back(name.c_str());
    m_pointers.clear();
    for (const auto& profile : m_profiles) m_pointers.push_back(profile.get());
    return {m_block, current, m_names, m_pointers, m_hallOfFame};
  }

  SaveBlock m_block;
  HallOfFame m_hallOfFame;
  std::vector<std::unique_ptr<PlayerProfile>> m_profiles;
  std::vector<std::string> m_list;
  std::vector<const char*> m_names;
  std::vector<const PlayerProfile*> m_pointers;
};

class SaveGameTest : public testing::Test {
 protected:
  // The tests look at this path directly while the game code goes through SaveFilePath(), so both
  // have to name the same file.
  fs::path File(const char* suffix = "") const { return scratch.path() / (std::string("Save.cdf") + suffix); }

  fixtures::ScratchDirectory scratch;
};

TEST_F(SaveGameTest, AFirstRunStartsWithTheDefaultsAndWritesTheBlockAndTheHallOfFame) {
  SaveContents read = ReadSaveFile(SaveFilePath());
  EXPECT_EQ(read.state, SaveImageState::kNone);
  EXPECT_TRUE(read.profiles.empty());
  SavedGame game(std::move(read));
  game.Save();
  // A file without players is the block of 16732 bytes followed by ten hall-of-fame records of
  // 524: 16732 + 5240 = 21972. Neither the temporary file nor a backup may be left beside it.
  EXPECT_EQ(fs::file_size(File()), 21972u);
  EXPECT_FALSE(fs::exists(File(".tmp")));
  EXPECT_FALSE(fs::exists(File(".bak")));
}

TEST_F(SaveGameTest, PlayersAreWrittenInTheListsOrderAndReadBackByteForByte) {
  SavedGame game;
  game.Add("Ann").totalScore = 1;
  game.Add("Bo").totalScore = 2;
  PlayerProfile& cy = game.Add("Cy");
  cy.totalScore = 3;
  // Names are matched without regard to case, but the file keeps the profile's own spelling: "cy"
  // leads to "Cy", "ANN" to "Ann". The scores 3, 1, 2 show that whole profiles moved and not just
  // their names.
  game.ListInOrder({"cy", "ANN", "Bo"});  // the chosen player moved up, letter case aside
  game.Save(&cy);

  SaveContents read = ReadSaveFile(SaveFilePath());
  ASSERT_EQ(read.state, SaveImageState::kRead);
  EXPECT_EQ(read.block->playerCount, 3);
  EXPECT_STREQ(read.block->currentPlayer, "Cy");
  ASSERT_EQ(read.profiles.size(), 3u);
  const char* names[] = {"Cy", "Ann", "Bo"};
  const std::uint32_t scores[] = {3, 1, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(read.profiles[i]->name, names[i]);
    EXPECT_EQ(read.profiles[i]->totalScore, scores[i]);
  }
  const Bytes first = FileBytes(File());
  SavedGame again(std::move(read));
  // No current player is passed this time and the bytes must still be the same, so a null pointer
  // has to leave the name that was read into the block.
  again.Save();
  EXPECT_EQ(FileBytes(File()), first);
}

TEST_F(SaveGameTest, EveryProfileIsWrittenOnceWhateverTheListHolds) {
  PlayerProfile bob{}, bobUpper{}, eve{}, zed{};
  std::strcpy(bob.name, "bob");
  std::strcpy(bobUpper.name, "BOB");
  std::strcpy(eve.name, "Eve");
  std::strcpy(zed.name, "Zed");
  const PlayerProfile* profiles[] = {&bob, &bobUpper, nullptr, &eve, &zed};
  // Two players equal but for letter case, a name without a profile, a profile off the list.
  const char* list[] = {"Eve", "Bob", "Nobody", "Bob", nullptr};
  // Eve comes first; the first "Bob" takes bob and the second bobUpper, as a profile once placed
  // is not taken again. "Nobody" and the null entries on both sides are passed over, and Zed, whom
  // the list does not name, follows at the end so that no player is lost.
  const std::vector<const PlayerProfile*> ordered = ProfilesInListOrder(list, profiles);
  EXPECT_EQ(ordered, (std::vector<const PlayerProfile*>{&eve, &bob, &bobUpper, &zed}));
}

TEST_F(SaveGameTest, TheCurrentPlayerIsTheLastProfileOfItsNameIgnoringCase) {
  PlayerProfile first{}, second{}, other{};
  std::strcpy(first.name, "Ann");
  std::strcpy(second.name, "ANN");
  std::strcpy(other.name, "Bo");
  // Both Anns match "ann", and the other player stands between them, so picking the first match
  // would give a different pointer.
  PlayerProfile* profiles[] = {&first, &other, &second};
  SaveBlock block;
  InitSaveBlock(block);
  // Set to 3 so that the checks can tell a count left alone from one put back to 0.
  block.playerCount = 3;
  std::strcpy(block.currentPlayer, "ann");
  EXPECT_EQ(ChooseCurrentPlayer(block, profiles), &second);
  std::strcpy(block.currentPlayer, "Cy");
  EXPECT_EQ(ChooseCurrentPlayer(block, profiles), nullptr);
  EXPECT_EQ(block.playerCount, 3) << "a name matching nobody leaves the count";
  block.currentPlayer[0] = '\0';
  EXPECT_EQ(ChooseCurrentPlayer(block, profiles), nullptr);
  EXPECT_EQ(block.playerCount, 0) << "no current player: the save counts again";
}

TEST_F(SaveGameTest, AFileOfAnotherVersionIsKeptAsABackupWhenTheGameSaves) {
  // Eight bytes are far less than a save block, so the read refuses them and starts with no
  // players.
  const Bytes foreign = {'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'};
  WriteBytes(File(), foreign);
  const SaveContents read = ReadSaveFile(SaveFilePath());
  EXPECT_EQ(read.state, SaveImageState::kRefused);
  EXPECT_TRUE(read.profiles.empty());

  SavedGame game;
  game.Add("Ann");
  game.Save();
  EXPECT_EQ(FileBytes(File(".bak")), foreign);
  EXPECT_EQ(fs::file_size(File()), save_file::FileSize(1));
  // The file is the game's own now: the next save replaces it and keeps the backup as it is.
  game.Add("Bo");
  game.Save();
  EXPECT_EQ(fs::file_size(File()), save_file::FileSize(2));
  EXPECT_EQ(FileBytes(File(".bak")), foreign);
}

TEST_F(SaveGameTest, AFailedWriteIsFatalAndLeavesTheFileAsItWas) {
  SavedGame game;
  game.Add("Ann");
  game.Save();
  const Bytes saved = FileBytes(File());
  game.Add("Bo");
  // Blocks the save at two points by putting a directory where it needs a file: first at the
  // temporary file's name, then at the save file's own.
  for (const char* blocked : {".tmp", ""}) {
    fs::path folder = File(blocked);
    // The real save is moved aside to make room for the directory, and moved back below before its
    // bytes are compared.
    if (*blocked == '\0') {
      fs::rename(File(), File(".kept"));
      folder = File();
    }
    fs::create_directory(folder);
    // The module name and line are part of what the exception reports; the teardown test finds the
    // same pair in the log text.
    const std::string message = FatalMessage([&] { game.Save(); }, [](const CZR_FatalExeption& e) {
      EXPECT_EQ(e.File(), "ZR_GameMainFrame_Child");
      EXPECT_EQ(e.Line(), 670);
      EXPECT_FALSE(e.UserMessage());
    });
    EXPECT_EQ(message, "Can not Create Tmp file") << blocked;
    // The failed save must not clear the obstacle away, nor leave a temporary file behind.
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove(folder);
    if (*blocked == '\0') fs::rename(File(".kept"), File());
    EXPECT_FALSE(fs::exists(File(".tmp"))) << blocked;
    EXPECT_EQ(FileBytes(File()), saved) << blocked;
  }
}

TEST_F(SaveGameTest, MorePlayersThanTheFileCountsAreRefusedAndTheFileKept) {
  SavedGame game;
  game.Add("Ann");
  game.Save();
  const Bytes saved = FileBytes(File());
  // With Ann this makes 65536 players, one more than the 16-bit count in the block can hold;
  // written anyway, it would wrap to 0.
  for (std::size_t i = 0; i < 0xFFFF; ++i) game.Add(("P" + std::to_string(i)).c_str());
  EXPECT_EQ(FatalMessage([&] { game.Save(); }), "Too many players to save");
  EXPECT_EQ(FileBytes(File()), saved);
}

TEST_F(SaveGameTest, ASaveAtTeardownLogsItsFailureInsteadOfThrowing) {
  const fs::path logPath = scratch.path() / "Exception.log";
  {
    // The log lives in this inner scope, so it is destroyed before its file is read below.
    CZR_Log log(logPath.string());
    log.Open();
    // A directory in the save file's place makes the first save fail. Once it is removed the same
    // object saves normally, so a failure leaves nothing behind that blocks the next try.
    fs::create_directory(File());
    SavedGame game;
    EXPECT_FALSE(game.SaveAtTeardown());
    fs::remove(File());
    EXPECT_TRUE(game.SaveAtTeardown());
  }
  const Bytes log = FileBytes(logPath);
  const std::string text(log.begin(), log.end());
  EXPECT_NE(text.find("Save file not written: Line 670 in module ZR_GameMainFrame_Child throw "
                      "exception:\nCan not Create Tmp file\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(fs::file_size(File()), 21972u);
}

}  // namespace
