/*
 * Gives the save records their starting values: each function zeroes the whole record, and the
 * block and the profile then get the defaults that are not zero.
 */
#include "Kernel/ZR_SaveRecords.h"

#include <algorithm>
#include <cstring>

void InitSaveBlock(SaveBlock& block) {
  std::memset(&block, 0, sizeof block);
  block.unread752 = 1;
  block.unread753 = 1;
  block.version = 1.16f;
  std::fill(std::begin(block.bestTimes), std::end(block.bestTimes), -1.0f);
}

void InitPlayerProfile(PlayerProfile& profile) {
  std::memset(&profile, 0, sizeof profile);
  profile.unread293[1] = 1;
  profile.unread293[2] = 1;
  // 5000 as a little-endian 32-bit value at the fourth of those bytes.
  profile.unread293[3] = 5000 & 0xFF;
  profile.unread293[4] = 5000 >> 8;
  // kOptionCamera is 5, so options 0 to 4 become 1.
  std::fill_n(profile.options, kOptionCamera, std::uint8_t{1});
  profile.brightness = kBrightnessNeutral;
}

void InitHallOfFame(HallOfFame& hallOfFame) { std::memset(hallOfFame.data(), 0, sizeof hallOfFame); }
