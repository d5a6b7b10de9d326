// The save file's bytes: where each field lies, the defaults, the round trip, and what a
// damaged or foreign image gives.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "Kernel/ZR_SaveFileFormat.h"
#include "Kernel/ZR_SaveImage.h"

namespace {

using Image = std::vector<std::uint8_t>;

// The plain little-endian value of width bytes at the offset.
std::uint32_t PlainAt(const Image& image, std::size_t offset, std::size_t width) {
  // Each byte is turned back to its plain value before it is shifted into place: plain bytes EF,
  // BE give 0xBEEF. The width may be 4 at most, and at() throws when the offset runs past the
  // image.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{save_file::PlainByte(image.at(offset + i))} << (8 * i);
  return value;
}

void SetPlain(Image& image, std::size_t offset, std::uint32_t value, std::size_t width) {
  // The reverse of PlainAt: the lowest byte goes first, each one stored in its encoded form, so a
  // test can change a field without breaking the encoding.
  for (std::size_t i = 0; i < width; ++i) image.at(offset + i) = save_file::StoredByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string PlainText(const Image& image, std::size_t offset) {
  std::string text;
  // Stops at the first plain zero, which is not a zero in the stored image. Text without an end
  // runs on into the next fields until at() throws.
  for (std::size_t at = offset; save_file::PlainByte(image.at(at)) != 0; ++at) text.push_back(static_cast<char>(save_file::PlainByte(image.at(at))));
  return text;
}

// The three parts of a save, with defaults filled in on construction. AddProfile keeps the block's
// player count in step with the profiles, because the decoder refuses an image where the two
// differ.
struct Records {
  Records() {
    InitSaveBlock(block);
    InitHallOfFame(hallOfFame);
  }
  PlayerProfile& AddProfile(const char* name) {
    profiles.push_back(std::make_unique<PlayerProfile>());
    InitPlayerProfile(*profiles.back());
    std::strcpy(profiles.back()->name, name);
    block.playerCount = static_cast<std::uint16_t>(profiles.size());
    return *profiles.back();
  }
  // The encoder gets bare pointers in the order the profiles were added; they are borrowed for the
  // call and stay owned by this struct.
  Image Encode() const {
    std::vector<const PlayerProfile*> ordered;
    for (const auto& profile : profiles) ordered.push_back(profile.get());
    return EncodeSaveImage(block, ordered, hallOfFame);
  }

  SaveBlock block;
  std::vector<std::unique_ptr<PlayerProfile>> profiles;
  HallOfFame hallOfFame;
};

TEST(SaveImage, EveryFieldLiesAtItsOffsetOffsetByTheConstant) {
  Records r;
  r.block.playerCount = 1;
  std::strcpy(r.block.currentPlayer, "Ann");
  r.block.signedUp = 1;
  std::strcpy(r.block.email, "a@b");
  // Index 120 is the last time before the holders' names begin: 760 + 120 * 4 = 1240, and the
  // names start at 1244.
  r.block.bestTimes[120] = 2.5f;
  std::strcpy(r.block.bestTimeHolders[120], "Top");
  PlayerProfile& p = r.AddProfile("Ann");
  // The values differ from field to field where the type allows it, so that two swapped fields are
  // noticed.
  p.runScore = -7;
  p.runLives = 3;
  p.runLevelIndex = 41;
  p.highestStage = 2;
  p.completedGroups[5] = 0xBEEF;
  p.highestLevelIndex = 44;
  p.currentStage = 5;
  p.stage1Open = 0x11;
  p.stage4Open = 0x44;
  p.wonThisRun = 0x77;
  p.totalScore = 123456;
  p.totalTime = 1.5f;
  p.totalPrizes = 9;
  p.totalBricks = 10;
  p.soundVolume = -300;
  p.musicVolume = -4000;
  p.brightness = 7000;
  p.helpShown[1] = 1;
  HallOfFameRecord& row = r.hallOfFame[9];
  std::strcpy(row.playerName, "Bo");
  std::strcpy(row.stageText, "Egypt");
  row.score = 0xCAFE;
  row.time = 3.0f;
  row.levelNumber = 17;

  const Image image = r.Encode();
  ASSERT_EQ(image.size(), save_file::FileSize(1));
  const std::size_t profile = save_file::kBlockSize;
  // The ninth index is checked, so the offset skips one profile and nine whole records; a wrong
  // record size would show nine times over.
  const std::size_t hall = profile + save_file::kProfileSize + 9 * save_file::kHallOfFameRecordSize;
  // Each row gives an offset, a width and the plain value expected there. Signed numbers and
  // floats are compared by their bits, so -7 is expected as 0xFFFFFFF9. Rows for values not set
  // above, such as the -1.0 at 760 and the 5000 in the profile, check the defaults.
  const struct {
    std::size_t offset, width;
    std::uint32_t value;
  } fields[] = {
      {0, 2, 1},
      {514, 1, 1},
      {752, 1, 1},
      {753, 1, 1},
      {756, 4, save_file::kVersionBits},
      {760, 4, std::bit_cast<std::uint32_t>(-1.0f)},
      {1240, 4, std::bit_cast<std::uint32_t>(2.5f)},
      {profile + 256, 4, static_cast<std::uint32_t>(-7)},
      {profile + 260, 4, 3},
      {profile + 264, 2, 41},
      {profile + 268, 2, 2},
      {profile + 280, 2, 0xBEEF},
      {profile + 282, 2, 44},
      {profile + 284, 2, 5},
      {profile + 286, 1, 0x11},
      {profile + 287, 1, 0x44},
      {profile + 292, 1, 0x77},
      {profile + 294, 2, 0x0101},
      {profile + 296, 4, 5000},
      {profile + 308, 4, 123456},
      {profile + 312, 4, std::bit_cast<std::uint32_t>(1.5f)},
      {profile + 316, 4, 9},
      {profile + 320, 4, 10},
      {profile + 324, 4, 0x01010101},  // hints, shadows, effects, sound
      {profile + 328, 3, 0x000001},    // music on, camera and expected time off
      {profile + 332, 4, static_cast<std::uint32_t>(-300)},
      {profile + 336, 4, static_cast<std::uint32_t>(-4000)},
      {profile + 340, 4, 7000},
      {profile + 345, 1, 1},
      {hall + 512, 4, 0xCAFE},
      {hall + 516, 4, std::bit_cast<std::uint32_t>(3.0f)},
      {hall + 520, 4, 17},
  };
  for (const auto& f : fields) EXPECT_EQ(PlainAt(image, f.offset, f.width), f.value) << "at " << f.offset;
  EXPECT_EQ(PlainText(image, 2), "Ann");
  EXPECT_EQ(PlainText(image, 624), "a@b");
  // Each holder has 128 bytes, so the last name starts at 1244 + 15360 = 16604 and ends at 16732,
  // where the block ends and the first profile begins.
  EXPECT_EQ(PlainText(image, 1244 + 120 * 128), "Top");
  EXPECT_EQ(PlainText(image, profile), "Ann");
  EXPECT_EQ(PlainText(image, hall), "Bo");
  EXPECT_EQ(PlainText(image, hall + 256), "Egypt");
  // This is the high byte of the player count 1, plainly 0, so a zero here would mean that the
  // bytes were stored without encoding.
  EXPECT_NE(image[1], 0) << "stored bytes carry the offset";
}

TEST(SaveImage, ARoundTripGivesBackEveryByte) {
  Records r;
  for (const char* name : {"Ann", "Bo", "Cy"}) r.AddProfile(name).totalScore = static_cast<std::uint32_t>(std::strlen(name));
  r.block.unset515[7] = 0xAB;  // bytes nothing reads come back as they were
  r.profiles[1]->unused351[32] = 0xCD;
  const Image image = r.Encode();
  const SaveContents read = DecodeSaveImage(image);
  ASSERT_EQ(read.state, SaveImageState::kRead);
  ASSERT_EQ(read.profiles.size(), 3u);
  EXPECT_STREQ(read.profiles[2]->name, "Cy");
  // Encoding what was decoded and comparing whole images catches a field that either side drops,
  // without naming each one.
  std::vector<const PlayerProfile*> ordered;
  for (const auto& profile : read.profiles) ordered.push_back(profile.get());
  EXPECT_EQ(EncodeSaveImage(*read.block, ordered, read.hallOfFame), image);
}

// Only a whole file of this version is read: the count must match the profiles that follow,
// or the hall of fame would be read as players and a cut file would make up the missing ones.
TEST(SaveImage, AForeignOrDamagedImageGivesTheDefaults) {
  Records r;
  r.AddProfile("Ann");
  r.AddProfile("Bo");
  const Image whole = r.Encode();
  struct Case {
    const char* what;
    Image image;
  };
  // Even an empty image is refused and not reported as kNone, the state a missing file gives. The
  // 1000 bytes of the second case end inside the block of 16732.
  std::vector<Case> cases = {{"empty", {}}, {"shorter than the block", Image(whole.begin(), whole.begin() + 1000)}};
  Image version = whole;
  // Only the version changes here; size and count still agree, so the refusal can come from
  // nothing else.
  SetPlain(version, save_file::kVersionOffset, std::bit_cast<std::uint32_t>(1.15f), 4);
  cases.push_back({"another version", version});
  Image inflated = whole;
  // Two profiles follow, but the count says 20, far more than the image has room for.
  SetPlain(inflated, save_file::kPlayerCountOffset, 20, 2);
  cases.push_back({"count above the profiles", inflated});
  Image deflated = whole;
  // With a count of 1 the second profile would be taken for the start of the hall of fame.
  SetPlain(deflated, save_file::kPlayerCountOffset, 1, 2);
  cases.push_back({"count below the profiles", deflated});
  cases.push_back({"cut in the hall of fame", Image(whole.begin(), whole.end() - 1)});
  Image longer = whole;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer});
  // A refusal must leave nothing half read: no profiles, a count of 0, the current version, and
  // the defaults of -1 for times and 0 for scores.
  for (const Case& c : cases) {
    const SaveContents read = DecodeSaveImage(c.image);
    EXPECT_EQ(read.state, SaveImageState::kRefused) << c.what;
    EXPECT_TRUE(read.profiles.empty()) << c.what;
    EXPECT_EQ(read.block->playerCount, 0) << c.what;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.block->version), save_file::kVersionBits) << c.what;
    EXPECT_EQ(read.block->bestTimes[0], -1.0f) << c.what;
    EXPECT_EQ(read.hallOfFame[0].score, 0u) << c.what;
  }
}

TEST(SaveImage, TextsAreCutToTheirFieldsAndSettingsBroughtWithinBounds) {
  Records r;
  r.AddProfile("x");
  r.AddProfile("y");
  // Encoded while still valid and spoiled afterwards, since the records themselves could not hold
  // texts without an end.
  Image image = r.Encode();
  const std::size_t profile = save_file::kBlockSize;
  const std::size_t hall = profile + 2 * save_file::kProfileSize;
  // Every byte of the texts non-zero, as in a damaged file.
  const auto fill = [&image](std::size_t at, std::size_t length, char c) {
    for (std::size_t i = 0; i < length; ++i) SetPlain(image, at + i, static_cast<std::uint8_t>(c), 1);
  };
  // The lengths are those of the whole fields, so no terminating zero is left in any of them.
  fill(2, 512, 'c');
  fill(624, 64, 'a');
  fill(1244, 128, 'h');
  fill(profile, 256, 'n');
  fill(hall, 256, 'p');
  fill(hall + 256, 256, 's');
  // Values given, then values kept. Sound -20000 is raised to -5000, music 7 lowered to 0, and
  // brightness held within 2000 to 10000. The second row has values on or inside the bounds, -5000
  // and -2500, which must pass unchanged.
  const struct {
    std::int32_t sound, music, brightness;
    std::int32_t keptSound, keptMusic, keptBrightness;
  } settings[] = {{-20000, 7, 0, -5000, 0, 2000}, {-5000, -2500, 99999, -5000, -2500, 10000}};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t at = profile + i * save_file::kProfileSize;
    SetPlain(image, at + 332, static_cast<std::uint32_t>(settings[i].sound), 4);
    SetPlain(image, at + 336, static_cast<std::uint32_t>(settings[i].music), 4);
    SetPlain(image, at + 340, static_cast<std::uint32_t>(settings[i].brightness), 4);
  }
  const SaveContents read = DecodeSaveImage(image);
  // Overlong texts and wild settings are mended and do not make the image refused, as a wrong
  // size, count or version does.
  ASSERT_EQ(read.state, SaveImageState::kRead);
  // The last byte of each field becomes the terminator, so 511 of 512 characters are kept, and
  // likewise 63 of 64, 127 of 128 and 255 of 256.
  EXPECT_EQ(std::string(read.block->currentPlayer), std::string(511, 'c'));
  EXPECT_EQ(std::string(read.block->email), std::string(63, 'a'));
  EXPECT_EQ(std::string(read.block->bestTimeHolders[0]), std::string(127, 'h'));
  EXPECT_EQ(std::string(read.profiles[0]->name), std::string(255, 'n'));
  EXPECT_EQ(std::string(read.hallOfFame[0].playerName), std::string(255, 'p'));
  EXPECT_EQ(std::string(read.hallOfFame[0].stageText), std::string(255, 's'));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.profiles[i]->soundVolume, settings[i].keptSound);
    EXPECT_EQ(read.profiles[i]->musicVolume, settings[i].keptMusic);
    EXPECT_EQ(read.profiles[i]->brightness, settings[i].keptBrightness);
  }
}

}  // namespace
