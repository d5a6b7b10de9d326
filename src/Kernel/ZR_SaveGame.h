// The game frame's side of the save file: which profile is the current player after
// loading, and the whole save of the block, the profiles and the hall of fame at exit.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_SaveRecords.h"

// The last profile whose name equals the name, ignoring case; null for an empty name or
// when none does.
PlayerProfile* FindProfileByName(std::span<PlayerProfile* const> profiles, const char* name);

// Whether the players' list and the profiles take one more player.
inline bool HasRoomForPlayer(const CPtrArray<char>& names, const CPtrArray<PlayerProfile>& profiles) {
  return names.m_nCount < kPtrArrayMaxCount && profiles.m_nCount < kPtrArrayMaxCount;
}

// The current player the loaded block names (FindProfileByName). When the block names
// none, its player count becomes 0; the save counts the profiles again.
PlayerProfile* ChooseCurrentPlayer(SaveBlock& block, std::span<PlayerProfile* const> profiles);

// The order the file stores the profiles in: for each name of the players' list, the first
// profile of that name (ignoring case) not placed yet; then the profiles no name reached,
// in their own order. Every profile comes once, so none is lost and no slot is left empty.
std::vector<const PlayerProfile*> ProfilesInListOrder(std::span<const char* const> listNames,
                                                      std::span<const PlayerProfile* const> profiles);

// What a save writes. listNames are the players' names as the list shows them, without
// its new-player entry; profiles holds every player's profile (null entries are skipped).
struct SaveGameParts {
  SaveBlock& block;
  const PlayerProfile* current;  // null without a current player
  std::span<const char* const> listNames;
  std::span<const PlayerProfile* const> profiles;
  const HallOfFame& hallOfFame;
};

// Counts the profiles into the block, names the current player in it, sets its version to
// 1.16 and writes the file (WriteSaveFile), the profiles in list order. Throws
// CZR_FatalExeption when the file cannot be written, or "Too many players to save" when
// there are more profiles than the file's 16-bit count can hold (the file is not touched).
void SaveGameFile(const std::string& path, const SaveGameParts& parts);

// The same for a destructor, which must not throw: a failure is written to the run log and
// to standard error with the exception's text, GlobalSaveFailed is set and false is returned.
bool SaveGameFileAtTeardown(const std::string& path, const SaveGameParts& parts) noexcept;

// Set once a save at teardown has failed: the program's exit code tells so.
extern bool GlobalSaveFailed;
