#include "ZR_LevelCaptions.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_LevelExpectedTime.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_Utilities.h"
#include "ZR_GameMainFrame_Child.h"
#include "automats/Word_Automat.h"

namespace {

constexpr int kLevelsPerStage = 20;
// The message names of the levels' names, one pattern per stage.
constexpr const char* kStageNamePatterns[] = {"NameLvl_Egypt_%d.msg",    "NameLvl_Antiquity_%d.msg",
                                              "NameLvl_Maiya_%d.msg",    "NameLvl_Asia_%d.msg",
                                              "NameLvl_Medieval_%d.msg", "NameLvl_America_%d.msg"};
constexpr int kStageCount = static_cast<int>(std::size(kStageNamePatterns));

// A HUD word: where its anchor is, how the line stands to it and how large it is.
struct HudPlace {
  float x, y;
  std::int32_t align;
  float scale;
};

// The text of the named message; a blank when there is none.
std::string Message(CZR_GameMainFrame& frame, const char* name) {
  if (!frame.m_pNameServer || !frame.m_pResourceServer || !frame.m_pResourceServer->MessageServer()) return " ";
  return frame.m_pResourceServer->GetText(frame.m_pNameServer->IdByName(name));
}

// The level's name in the player's stage; a blank for a stage the game does not have.
std::string StageLevelName(CZR_GameMainFrame& frame, int stage) {
  if (stage < 0 || stage >= kStageCount) return " ";
  return Message(frame, FormatString(kStageNamePatterns[stage], frame.m_nLevelInStage).c_str());
}

// A word that fades in, stands for its lifetime and breaks up.
void CreateTitleWord(CZR_GameMainFrame& frame, float y, const std::string& text) {
  CZR_GameObject* word = CreateWord(frame, 0.0f, y);
  if (!word) return;
  WordDataOf(word)->timed = true;
  SetWordText(word, text.c_str());
}

// The level's name and number, from the player's stage when there is a player.
void CreateLevelTitle(CZR_GameMainFrame& frame) {
  const std::string levelWord = Message(frame, "CNLevel.msg");
  if (const PlayerProfile* profile = frame.m_pProfile) {
    const int stage = profile->currentStage;
    frame.m_nLevelInStage = GlobalLevelIndex - stage * kLevelsPerStage + 1;
    const std::string name = StageLevelName(frame, stage);
    std::snprintf(frame.m_szLevelName, sizeof frame.m_szLevelName, "%s", name.c_str());
    CreateTitleWord(frame, -25.0f, name);
    CreateTitleWord(frame, 25.0f, FormatString("%s:%d-%d", levelWord.c_str(), stage + 1, frame.m_nLevelInStage));
  } else {
    CreateTitleWord(frame, -25.0f, "Levels");
    CreateTitleWord(frame, 25.0f, FormatString("%s:%d", levelWord.c_str(), GlobalLevelIndex + 1));
  }
}

void CreateLivesIcon(CZR_GameMainFrame& frame) {
  if (!frame.m_pGameObjectServer || !frame.m_pNameServer) return;
  CZR_GameObject* icon =
      frame.m_pGameObjectServer->CreateObject(frame.m_pNameServer->IdByName("Ob_Face_Ufo.god"), nullptr, nullptr);
  if (!icon) return;
  float* position = icon->Block()->position;
  position[0] = -365.0f;
  position[1] = 266.0f;
  position[2] = 0.0f;
  if (icon->m_pAutomat) icon->m_pAutomat->StartObject(icon);
}

// A still word that is there at once.
CZR_GameObject* CreateHudWord(CZR_GameMainFrame& frame, const HudPlace& place, const std::string& text) {
  CZR_GameObject* word = CreateWord(frame, place.x, place.y);
  if (!word) return nullptr;
  WordData* data = WordDataOf(word);
  data->bob = 0.0f;
  data->align = place.align;
  data->scale = place.scale;
  data->fadingIn = false;
  SetWordText(word, text.c_str());
  return word;
}

CZR_GameObject* CreateHiddenHudWord(CZR_GameMainFrame& frame, const HudPlace& place, const std::string& text) {
  CZR_GameObject* word = CreateHudWord(frame, place, text);
  if (word) word->m_visible = false;
  return word;
}

}  // namespace

void MakeLevelCaptions(CZR_GameMainFrame& frame) {
  CreateLevelTitle(frame);
  CreateLivesIcon(frame);
  frame.m_pLivesCaption = CreateHudWord(frame, {-330.0f, 265.0f, 1, 1.5f}, "x30");
  frame.m_pScoreCaption = CreateHudWord(frame, {-200.0f, 275.0f, 1, 1.3f}, "SCORE:1");
  frame.m_pLevelCaption = CreateHudWord(frame, {210.0f, 275.0f, 0, 1.3f}, "LEVEL:1");
  frame.m_pYourTimeCaption = CreateHiddenHudWord(frame, {-380.0f, -280.0f, 1, 1.0f},
                                                 Message(frame, "YourTime.msg") + " " + FormatElapsedTime(0.0f));
  const float expected = static_cast<float>(ExpectedTimeOfLevel(GlobalLevelIndex)) * 1000.0f;
  frame.m_pExpTimeCaption = CreateHiddenHudWord(frame, {380.0f, -280.0f, -1, 1.0f},
                                                Message(frame, "ExpTime.msg") + " " + FormatElapsedTime(expected));
}

void CZR_GameMainFrame_Child::CreateLevelCaptions() { MakeLevelCaptions(*this); }
