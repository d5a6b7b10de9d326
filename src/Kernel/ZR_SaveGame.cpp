#include "Kernel/ZR_SaveGame.h"

#include <strings.h>

#include <cstring>
#include <deque>
#include <exception>
#include <string>
#include <unordered_map>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_SaveFile.h"
#include "Kernel/ZR_SaveImage.h"

bool GlobalSaveFailed = false;

namespace {

// The block's player count is 16-bit.
constexpr std::size_t kMaxStoredPlayers = 0xFFFF;

// Logging allocates too; a failure to log is dropped, the destructor goes on.
void LogFailure(const char* text) noexcept {
  GlobalSaveFailed = true;
  try {
    ReportFault(std::string("Save file not written: ") + text + "\n");
  } catch (...) {
  }
}

// A name as strcasecmp compares it in the C locale the game runs in: ASCII letters folded.
std::string FoldedName(const char* name) {
  std::string folded(name, strnlen(name, kPlayerNameSize));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

PlayerProfile* FindProfileByName(std::span<PlayerProfile* const> profiles, const char* name) {
  if (!name || !*name) return nullptr;
  PlayerProfile* found = nullptr;
  for (PlayerProfile* profile : profiles) {
    if (profile && strcasecmp(profile->name, name) == 0) found = profile;
  }
  return found;
}

PlayerProfile* ChooseCurrentPlayer(SaveBlock& block, std::span<PlayerProfile* const> profiles) {
  if (!block.currentPlayer[0]) {
    block.playerCount = 0;
    return nullptr;
  }
  return FindProfileByName(profiles, block.currentPlayer);
}

std::vector<const PlayerProfile*> ProfilesInListOrder(std::span<const char* const> listNames,
                                                      std::span<const PlayerProfile* const> profiles) {
  // The profiles of each name in their own order; a name's next profile to place is the
  // first of its queue not taken yet. One pass over each side, however many players.
  std::unordered_map<std::string, std::deque<std::size_t>> byName;
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i]) byName[FoldedName(profiles[i]->name)].push_back(i);
  }
  std::vector<const PlayerProfile*> ordered;
  std::vector<bool> placed(profiles.size(), false);
  for (const char* name : listNames) {
    if (!name) continue;
    const auto found = byName.find(FoldedName(name));
    if (found == byName.end() || found->second.empty()) continue;
    const std::size_t i = found->second.front();
    found->second.pop_front();
    placed[i] = true;
    ordered.push_back(profiles[i]);
  }
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (!placed[i] && profiles[i]) ordered.push_back(profiles[i]);
  }
  return ordered;
}

void SaveGameFile(const std::string& path, const SaveGameParts& parts) {
  std::vector<const PlayerProfile*> ordered = ProfilesInListOrder(parts.listNames, parts.profiles);
  // No player is left out of a save unseen: the file keeps what it held.
  if (ordered.size() > kMaxStoredPlayers) ZR_THROW_FATAL("Too many players to save", nullptr, true, false, false);
  SaveBlock& block = parts.block;
  block.playerCount = static_cast<std::uint16_t>(ordered.size());
  if (parts.current) {
    std::memset(block.currentPlayer, 0, sizeof block.currentPlayer);
    std::strncpy(block.currentPlayer, parts.current->name, sizeof block.currentPlayer - 1);
  }
  block.version = 1.16f;
  WriteSaveFile(path, EncodeSaveImage(block, ordered, parts.hallOfFame));
}

bool SaveGameFileAtTeardown(const std::string& path, const SaveGameParts& parts) noexcept {
  try {
    SaveGameFile(path, parts);
    return true;
  } catch (const CZR_Exeption& exception) {
    try {
      LogFailure(exception.GetText().c_str());
    } catch (...) {
    }
  } catch (const std::exception& exception) {
    LogFailure(exception.what());
  } catch (...) {
    LogFailure("unknown failure");
  }
  return false;
}
