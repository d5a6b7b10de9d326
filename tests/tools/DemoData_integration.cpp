// The demo game's data as the build packs it: the same sources give the same bytes, and the
// archive holds what the start-up and the behaviours look up by name, in the groups of the
// types they read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no byte is translated on the way. A file that does not open gives
// an empty vector instead of an error, so callers must check for emptiness themselves.
std::vector<char> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Reads the manifest anew on each call, so two packs share no result in memory, and returns the
// path of the archive written below the folder.
fs::path PackDemo(const fixtures::ScratchDirectory& folder) {
  formats::ReadManifest(ZR_DEMO_MANIFEST).Write(folder.path());
  return folder.path() / "RESOURCE" / "Resource.tdf";
}

TEST(DemoData, TwoPacksOfTheSourcesAreTheSameBytes) {
  fixtures::ScratchDirectory first, second;
  const std::vector<char> a = FileBytes(PackDemo(first));
  const std::vector<char> b = FileBytes(PackDemo(second));
  // Two archives that were never written would both read as empty and compare equal, so emptiness
  // is ruled out first.
  ASSERT_FALSE(a.empty());
  // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the contents of
  // both archives.
  EXPECT_TRUE(a == b) << "sizes " << a.size() << " and " << b.size();
}

TEST(DemoData, HoldsWhatTheGameLooksUpByName) {
  fixtures::ScratchDirectory folder;
  PackDemo(folder);
  CZR_NameServer names;
  // Opening takes the folder, not the archive's path, and fills names, which the lookups below
  // depend on. The stream stays open until the test closes it.
  std::FILE* archive = OpenResourceArchive(folder.path().string(), names);
  ASSERT_NE(archive, nullptr);
  const struct {
    const char* name;
    std::uint32_t typeKey;
  } kNeeded[] = {
      {"Lvl_Logo.lvl", 12},        {"Lvl_Screen.lvl", 12},       {"Lvl_MainInterface.lvl", 12},
      {"Lvl_Egypt_01.lvl", 12},    {"Msn_Egypt.msn", 1},         {"Ball.god", 7},
      {"Board.god", 7},            {"Ob_ShadowBrickPlane.god", 7}, {"Ob_ShadowBrick.god", 7},
      {"Ob_Fade.god", 7},          {"Ob_Wordletter.god", 7},     {"Ob_letter.god", 7},
      {"Ob_cursor_mouse.god", 7},  {"Ob_Face_Ufo.god", 7},       {"Ob_ExploshionOfBrick.god", 7},
      {"Ob_ExploshionFlare.god", 7}, {"Ob_SplintBr_1.god", 7},   {"Ob_SplintBr_5.god", 7},
      {"Ball.X", 19},              {"Font_GameField.fnt", 3},    {"SFX_FireBall.pts", 1},
      {"SFX_SpeedBall.pts", 1},    {"Effects", 11},              {"Automat_Ball", 6},
      {"Automat_Board", 6},        {"Brick_Automat", 6},         {"Automat_Shadow", 6},
      {"Word_Automat", 6},         {"Letters_Automat", 6},       {"Automat_Fade", 6},
      {"Cursor_Automat", 6},       {"GlobalGameScore", 13},      {"V_Nummber_Life", 13},
      {"CreateEnemyChekingData.dat", 1}, {"Frm_MianForm.frm", 8},
  };
  for (const auto& needed : kNeeded) {
    const ResourceID id = names.IdByName(needed.name);
    ASSERT_NE(id, kNoResource) << needed.name;
    // The upper 16 bits of an ID are its group number. The type key belongs to the group, so it is
    // compared there and not on the entry.
    const ResourceGroup* group = names.GetGroup(static_cast<std::uint16_t>(id >> 16));
    ASSERT_NE(group, nullptr) << needed.name;
    EXPECT_EQ(group->typeKey, needed.typeKey) << needed.name;
  }
  // The frame pass's fixed layer places: 20 out of the thumbnail, 22 on running while paused.
  EXPECT_EQ(names.CountOfType(11), 24);
  std::fclose(archive);
}

}  // namespace
