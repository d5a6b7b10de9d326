// The game frame's side of the save file: the load at start-up into the frame's block,
// profiles, player-name list and hall of fame, and the save at the end.
#include <cstring>
#include <vector>

#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_Memory.h"
#include "Kernel/ZR_PlayerSettings.h"
#include "Kernel/ZR_SaveFile.h"
#include "Kernel/ZR_SaveGame.h"
#include "Kernel/ZR_SoundScreen.h"
#include "ZR_GameMainFrame_Child.h"

namespace {

// The placeholder of the new-player entry until the start puts the message in.
constexpr std::size_t kNewPlayerPlaceholderLength = 21;

// A zeroed player-name text holding the name, cut to fit.
char* NewNameText(const char* name) {
  auto* text = static_cast<char*>(std::memset(CheckedMalloc(kPlayerNameSize), 0, kPlayerNameSize));
  std::memcpy(text, name, strnlen(name, kPlayerNameSize - 1));
  return text;
}

// The players' list holds fewer players than a save file can: the players that did not fit
// stay in the file, set aside before the next save replaces it.
void KeepPlayersLeftOut(std::size_t refused) {
  const bool kept = KeepSaveFileAsBackup(SaveFilePath());
  ReportFault(FormatString("Save file holds more players than the list can hold: %zu not loaded; ", refused) +
              (kept ? "the file is kept as Save.cdf.bak\n" : "the file could not be set aside\n"));
}

// What a save is given: the players' names as the list shows them, after its new-player
// entry, and every profile.
class SaveSources {
 public:
  explicit SaveSources(const CZR_GameMainFrame& frame) {
    const CPtrArray<char>* list = frame.V_Container_ListBox;
    for (std::uint16_t i = 1; list && i < list->m_nCount; ++i) m_names.push_back(list->m_ppItems[i]);
    const CPtrArray<PlayerProfile>* profiles = frame.m_pProfiles;
    for (std::uint16_t i = 0; profiles && i < profiles->m_nCount; ++i) m_profiles.push_back(profiles->m_ppItems[i]);
  }

  SaveGameParts Parts(CZR_GameMainFrame& frame) const {
    return {*frame.m_pSave, frame.m_pProfile, m_names, m_profiles, frame.m_HallOfFame};
  }

 private:
  std::vector<const char*> m_names;
  std::vector<const PlayerProfile*> m_profiles;
};

}  // namespace

void CZR_GameMainFrame_Child::LoadGame() {
  if (!m_pSave || !m_pProfiles || !V_Container_ListBox) return;
  V_Container_ListBox->Add(NewNameText(std::string(kNewPlayerPlaceholderLength, 'f').c_str()));

  SaveContents read = ReadSaveFile(SaveFilePath());
  *m_pSave = *read.block;
  std::size_t refused = 0;
  for (std::unique_ptr<PlayerProfile>& profile : read.profiles) {
    if (!HasRoomForPlayer(*V_Container_ListBox, *m_pProfiles)) {
      ++refused;
      continue;
    }
    V_Container_ListBox->Add(NewNameText(profile->name));
    m_pProfiles->Add(profile.release());
  }
  if (refused) KeepPlayersLeftOut(refused);
  if (read.state == SaveImageState::kRead) {
    GlobalSoundVolume = 0;
    GlobalMusicVolume = 0;
    GlobalBrightness = kBrightnessNeutral;
    ApplyGammaRamp(m_pDevice, kBrightnessNeutral);
  }
  m_HallOfFame = read.hallOfFame;

  m_pProfile = ChooseCurrentPlayer(*m_pSave, {m_pProfiles->m_ppItems, m_pProfiles->m_nCount});
  if (m_pProfile) TakePlayerSettings(*this, *m_pProfile);
}

void CZR_GameMainFrame_Child::SaveGame() {
  if (!m_pSave) return;
  const SaveSources sources(*this);
  SaveGameFile(SaveFilePath(), sources.Parts(*this));
}

void CZR_GameMainFrame_Child::SaveGameAtTeardown() noexcept {
  if (!m_pSave) return;
  try {
    const SaveSources sources(*this);
    SaveGameFileAtTeardown(SaveFilePath(), sources.Parts(*this));
  } catch (...) {
    // Only the sources' memory can fail here, and a destructor goes on regardless.
  }
}
