// A save file written before a run, as the game writes it: one player, the current one.
#pragma once

#include <cstdio>
#include <filesystem>

#include "Kernel/ZR_SaveGame.h"
#include "Kernel/ZR_SaveRecords.h"

namespace game_run {

// A new player of the name, every option at its default.
inline PlayerProfile NewPlayer(const char* name) {
  PlayerProfile player{};
  InitPlayerProfile(player);
  std::snprintf(player.name, sizeof player.name, "%s", name);
  return player;
}

// "Save.cdf" in the folder with the player as its only and current one, and an empty hall
// of fame.
inline void WriteSaveWithPlayer(const std::filesystem::path& folder, const PlayerProfile& player) {
  SaveBlock block{};
  InitSaveBlock(block);
  const char* const names[] = {player.name};
  const PlayerProfile* const profiles[] = {&player};
  HallOfFame hallOfFame;
  InitHallOfFame(hallOfFame);
  SaveGameFile((folder / "Save.cdf").string(), {block, &player, names, profiles, hallOfFame});
}

}  // namespace game_run
