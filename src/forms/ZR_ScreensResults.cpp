// The result screens: level, stage and game complete and game over, with the time bonus
// counting up; their Next button's level advance; the in-game menu's replay question; and
// the hall of fame. Every label they fill shows a text of its own, built from archive texts
// by concatenation and by FillText, so that a '%' in a text shows as it stands.
#include <strings.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_LevelExpectedTime.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_Settings.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_Utilities.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_HallOfFame.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_LevelAdvance.h"
#include "forms/ZR_LevelStatistics.h"
#include "forms/ZR_NewRun.h"
#include "forms/ZR_ResultTexts.h"
#include "forms/ZR_ScreenText.h"
#include "platform/crt/crt.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr const char* kMainMenuLevel = "Lvl_MainInterface.lvl";
constexpr const char* kHallOfFamePage = "/cgi-bin/vask_hof.pl";

// The bonus label's colours carry an alpha of 0: the result form's fade-in brings it up.
constexpr std::uint32_t kBonusColour = 0x001AFF36;
constexpr std::uint32_t kNoBonusColour = 0x00FCEA85;
constexpr std::uint32_t kHighlightColour = 0xFFFFFFFF;
constexpr std::uint32_t kCellColour = 0xFFFCEA85;
constexpr std::uint32_t kNameColour = 0xFFFF9A35;
constexpr const char* kHighlightFont = "Font_GameField_Sel.fnt";
constexpr int kCongratulations = 5;
constexpr int kHallOfFameRows = 10;
constexpr std::size_t kCellSize = 128;
constexpr ResourceID kCountingSound = MakeResourceID(77, 43);

// The stage just finished: the next stage's icon and the finished stage's message.
struct StageRow {
  const char* icon;
  const char* message;
};
constexpr StageRow kStageRows[] = {{"T_ICON_Antiquity.tex", "Str_ConStageEgypt.msg"},
                                   {"T_ICON_Maiya.tex", "Str_ConStageAntique.msg"},
                                   {"T_ICON_Asia.tex", "Str_ConStageMaiya.msg"},
                                   {"T_ICON_Medieval.tex", "Str_ConStageAsia.msg"},
                                   {"T_ICON_America.tex", "Str_ConStageMedeival.msg"}};

// Where each result form's Next label stands while its key is held.
struct PressedPlace {
  const char* form;
  const char* label;
  float x;
  float y;
  bool joystick;  // joystick button 0 presses it too
};
constexpr PressedPlace kPressedPlaces[] = {{"Frm_LevelComplited.frm", "NextLevelLavel", 44.0f, 414.0f, true},
                                           {"Frm_GameOver.frm", "NextLevelLavel", 118.0f, 321.0f, false},
                                           {"Frm_StageComplited.frm", "NextLevelLavel", 44.0f, 521.0f, true},
                                           {"Frm_GameComplite.frm", "LabelGameCompl", 268.0f, 518.0f, true}};

bool SameName(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }

using ResultTexts = std::map<const CZR_Control*, CZR_HandlerServer::LabelText>;

// The labels of one result form and the archive texts they are made of.
class ResultLabels {
 public:
  ResultLabels(CZR_Form& form, CZR_GameMainFrame& frame, ResultTexts& texts)
      : m_form(form), m_frame(frame), m_texts(texts) {}

  CZR_Label* Label(const std::string& name) const { return dynamic_cast<CZR_Label*>(m_form.FindControl(name)); }
  // The text of a message by name; " " when the archive has none.
  std::string Message(const char* name) const {
    const char* text = m_frame.m_pResourceServer && m_frame.m_pNameServer
                           ? m_frame.m_pResourceServer->GetText(m_frame.m_pNameServer->IdByName(name))
                           : nullptr;
    return text ? text : " ";
  }
  // The label's own buffer, which it shows from now on; null without such a label.
  char* Buffer(const std::string& name) const {
    CZR_Label* label = Label(name);
    if (!label) return nullptr;
    char* buffer = m_texts[label].buffer;
    label->m_pText = buffer;
    return buffer;
  }
  // The label shows the message followed by the tail, cut to its buffer.
  void Join(const std::string& label, const char* message, const std::string& tail) const {
    if (char* buffer = Buffer(label)) {
      JoinText(Message(message).c_str(), tail, buffer, sizeof(CZR_HandlerServer::LabelText::buffer));
    }
  }
  // The label shows the message with its %d or %s filled.
  void Fill(const std::string& label, const char* message, TextValue value) const {
    if (char* buffer = Buffer(label)) {
      FillText(Message(message).c_str(), {value}, buffer, sizeof(CZR_HandlerServer::LabelText::buffer));
    }
  }
  // The control shows the texture of the name, from the graph server.
  void Picture(const std::string& control, const char* texture) const {
    CZR_Control* picture = m_form.FindControl(control);
    if (!picture || !m_frame.m_pNameServer || !m_frame.m_pResourceServer) return;
    picture->Block()->resourceId = m_frame.m_pNameServer->IdByName(texture);
    picture->BindTexture(m_frame.m_pResourceServer);
  }
  void Colour(const std::string& label, std::uint32_t colour) const {
    if (CZR_Label* shown = Label(label)) shown->Block()->colour = colour;
  }

 private:
  CZR_Form& m_form;
  CZR_GameMainFrame& m_frame;
  ResultTexts& m_texts;
};

void PauseLoopingSounds(CZR_GameMainFrame& frame) {
  if (frame.m_pSoundManager) frame.m_pSoundManager->PauseAll();
}

std::string Number(std::int64_t value) { return std::to_string(value); }

// The level's best time and its holder, which a faster completion by the player takes over.
float BestTime(CZR_GameMainFrame& frame, std::string& holder) {
  SaveBlock* save = frame.m_pSave;
  if (!save || GlobalLevelIndex < 0 || static_cast<std::size_t>(GlobalLevelIndex) >= kSavedLevelCount) return -1.0f;
  float& best = save->bestTimes[GlobalLevelIndex];
  char* name = save->bestTimeHolders[GlobalLevelIndex];
  const std::size_t nameSize = sizeof save->bestTimeHolders[GlobalLevelIndex];
  if (const PlayerProfile* player = frame.m_pProfile; player && (best < 0.0f || best > frame.m_fLevelTime)) {
    best = frame.m_fLevelTime;
    const std::size_t length = strnlen(player->name, nameSize - 1);
    std::memcpy(name, player->name, length);
    name[length] = '\0';
  }
  holder.assign(name, strnlen(name, nameSize));
  return best;
}

// The bonus for the level's time, and the bonus label counting it up or saying there is none.
std::int32_t ShowBonus(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  BonusCountUp& count = GlobalBonusCountUp;
  const std::int32_t bonus = TimeBonus(ExpectedTimeOfLevel(GlobalLevelIndex), frame.m_fLevelTime);
  count.shown = 0;
  if (bonus > 0) {
    labels.Colour("Label_Bonus", kBonusColour);
    const std::string text = labels.Message("Str_LabelBonusScore.msg") + " +0";
    labels.Join("Label_Bonus", "Str_LabelBonusScore.msg", " +0");
    JoinText(text.substr(0, text.size() - 1).c_str(), "", count.baseText, sizeof count.baseText);
    count.bonus = bonus;
    count.running = true;
  } else {
    labels.Colour("Label_Bonus", kNoBonusColour);
    labels.Join("Label_Bonus", "Str_NoBonusTime.msg", "");
    count.running = false;
    count.bonus = 0;
  }
  return count.bonus;
}

// The labels the level-complete and stage-complete forms share: score, time, expected
// time, bonus, best time and holder, prizes and bricks; then the statistics line.
void ShowLevelResult(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  labels.Fill("Label_StScore", "Str_St_Score.msg", frame.m_nLevelScore);
  labels.Join("Label_StTime", "Str_St_Time.msg", FormatElapsedTime(frame.m_fLevelTime));
  const float expectedMs = static_cast<float>(ExpectedTimeOfLevel(GlobalLevelIndex)) * 1000.0f;
  labels.Join("Label_AceTime", "Str_LabelAc.msg", " " + FormatElapsedTime(expectedMs));
  const std::int32_t bonus = ShowBonus(labels, frame);
  std::string holder;
  const float best = BestTime(frame, holder);
  labels.Join("Label_BestTime", "Str_BestTime.msg", " " + FormatElapsedTime(best));
  if (char* buffer = labels.Buffer("Label_NameBestTime")) JoinText(holder.c_str(), "", buffer, kCellSize);
  labels.Fill("Label_StPrieze", "Str_St_Prize.msg", frame.m_nLevelStat1);
  labels.Fill("Label_StBrick", "Str_St_Block.msg", frame.m_nLevelStat2);
  const PlayerProfile* player = frame.m_pProfile;
  if (!player) return;
  const StatisticsLine line{player->currentStage + 1, player->runLevelIndex + 1, frame.m_fLevelTime,
                            player->runLives,         player->runScore,          frame.m_nLevelScore,
                            bonus,                    LifePrizesDropped,         LivesLostCount};
  AddStatisticsLine(FormatStatisticsLine(line).c_str());
}

void SetUpLevelComplete(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  PauseLoopingSounds(frame);
  GlobalBonusCountUp.Restart();
  const std::string message = "Congr_L_" + Number(crt::rand() % kCongratulations + 1) + ".msg";
  labels.Fill("LabelCongrl", message.c_str(), frame.m_szLevelName);
  ShowLevelResult(labels, frame);
}

// The stage just finished names its row; a current stage past the table's (the last
// stage) shows no icon and no message of its own.
void SetUpStageComplete(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  PauseLoopingSounds(frame);
  GlobalBonusCountUp.Restart();
  const PlayerProfile* player = frame.m_pProfile;
  if (!player) return;
  if (player->currentStage < std::size(kStageRows)) {
    const StageRow& row = kStageRows[player->currentStage];
    labels.Picture("ImageStage", row.icon);
    labels.Join("LabelCongrl", row.message, "");
  }
  ShowLevelResult(labels, frame);
  LifePrizesDropped = 0;
  LivesLostCount = 0;
}

void SetUpRunResult(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  PauseLoopingSounds(frame);
  const PlayerProfile* player = frame.m_pProfile;
  if (!player) return;
  labels.Fill("Label_StScore", "Str_St_ScoreGameOver.msg", static_cast<std::int32_t>(player->totalScore));
  labels.Join("Label_StTime", "Str_St_TimeGameOver.msg", FormatElapsedTime(player->totalTime));
  labels.Fill("Label_StPrieze", "Str_St_PrizeGameOver.msg", static_cast<std::int32_t>(player->totalPrizes));
  labels.Fill("Label_StBrick", "Str_St_BlockGemeOver.msg", static_cast<std::int32_t>(player->totalBricks));
}

std::string FormatTime(float ms) { return ms == 0.0f ? " " : FormatElapsedTime(ms); }

// A cell shows its text, or a blank for an empty one, cut to 127 characters.
void ShowCell(const ResultLabels& labels, const std::string& label, const std::string& text) {
  if (char* buffer = labels.Buffer(label)) JoinText(text.empty() ? " " : text.c_str(), "", buffer, kCellSize);
}

// The new record's row in white in the highlight font; every other label in its column's
// colour and its own fonts again, so that an earlier highlight does not stay.
void ColourCell(CZR_Label& label, CZR_GameMainFrame& frame, bool highlighted, bool nameColumn) {
  CZR_FontServer* fonts = label.FontServer();
  if (highlighted) {
    label.Block()->colour = kHighlightColour;
    CZR_Font* font = fonts && frame.m_pNameServer ? fonts->GetFont(frame.m_pNameServer->IdByName(kHighlightFont)) : nullptr;
    if (font) label.m_pFont = font;
    return;
  }
  label.Block()->colour = GlobalNewHallOfFameEntry || !nameColumn ? kCellColour : kNameColour;
  if (fonts) {
    label.m_pFont = fonts->GetFont(label.Block()->fontId);
    label.m_pDisabledFont = fonts->GetFont(label.Block()->disabledFontId);
  }
}

void SetUpHallOfFame(const ResultLabels& labels, CZR_GameMainFrame& frame) {
  const char* const columns[] = {"Label_Name_", "Label_Stage_", "Label_Score_", "Label_Time_"};
  for (int row = 0; row < kHallOfFameRows; ++row) {
    const HallOfFameRecord& record = frame.m_HallOfFame[static_cast<std::size_t>(row)];
    const std::string number = Number(row + 1);
    ShowCell(labels, columns[0] + number, std::string(record.playerName, strnlen(record.playerName, sizeof record.playerName)));
    ShowCell(labels, columns[1] + number, std::string(record.stageText, strnlen(record.stageText, sizeof record.stageText)));
    ShowCell(labels, columns[2] + number, record.score == 0 ? " " : Number(record.score));
    ShowCell(labels, columns[3] + number, FormatTime(record.time));
    const bool highlighted = GlobalNewHallOfFameEntry && GlobalNewHallOfFameRow == row;
    for (std::size_t column = 0; column < std::size(columns); ++column) {
      if (CZR_Label* label = labels.Label(columns[column] + number)) ColourCell(*label, frame, highlighted, column == 0);
    }
  }
}

}  // namespace

void CZR_HandlerServer::InitResultSection(CZR_Control* control, const std::string& name) {
  auto* form = dynamic_cast<CZR_Form*>(control);
  if (!form) return;
  const ResultLabels labels(*form, *m_pFrame, m_resultTexts);
  if (SameName(name, "Frm_LevelComplited.frm")) SetUpLevelComplete(labels, *m_pFrame);
  if (SameName(name, "Frm_StageComplited.frm")) SetUpStageComplete(labels, *m_pFrame);
  if (SameName(name, "Frm_GameOver.frm") || SameName(name, "Frm_GameComplite.frm")) SetUpRunResult(labels, *m_pFrame);
  if (SameName(name, "Frm_HallOfFame.frm")) SetUpHallOfFame(labels, *m_pFrame);
}

void CZR_HandlerServer::UpdateResultSection(CZR_Control* control, const std::string& name) {
  auto* form = dynamic_cast<CZR_Form*>(control);
  if (!form) return;
  const CZR_InputManager* input = m_pFrame->m_pInputManager;
  for (const PressedPlace& place : kPressedPlaces) {
    if (!SameName(name, place.form) || !input) continue;
    const CZR_DirectInput* joystick = input->m_pDInput;
    const bool held = input->m_Keys[kSpace] != 0 || (place.joystick && joystick && joystick->m_JoystickButtons[0] != 0);
    CZR_Control* label = held ? form->FindControl(place.label) : nullptr;
    if (label) {
      label->Block()->position[0] = place.x;
      label->Block()->position[1] = place.y;
    }
  }
  if (!SameName(name, "Frm_LevelComplited.frm") && !SameName(name, "Frm_StageComplited.frm")) return;
  BonusCountUp& count = GlobalBonusCountUp;
  if (!count.Advance(m_pFrame->m_fFrameTime)) return;
  const ResultLabels labels(*form, *m_pFrame, m_resultTexts);
  if (char* buffer = labels.Buffer("Label_Bonus")) JoinText(count.baseText, Number(count.shown), buffer, sizeof(CZR_HandlerServer::LabelText::buffer));
  labels.Fill("Label_StScore", "Str_St_Score.msg", m_pFrame->m_nLevelScore + count.shown);
  if (m_pFrame->m_pMediaManager) m_pFrame->m_pMediaManager->Play(GlobalSoundKey, kCountingSound, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------
// The result forms' buttons.

bool CZR_HandlerServer::OnClickNextLevel(CZR_Control* control) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  UndoPress(control);
  DeleteCursor();
  if (m_pFrame->m_pFade) {
    m_pFrame->m_pFade->DeactivateTree();
    m_pFrame->m_pFade = nullptr;
  }
  PlayerProfile* player = m_pFrame->m_pProfile;
  if (m_pFrame->m_bGameOver) {
    // A run without a player has nothing to record: it only goes back to the menu.
    if (!player) {
      SwitchTo(kMainMenuLevel);
      return true;
    }
    player->runScore = GlobalGameScore;
    GlobalNewRunPending = 1;
    InsertHallOfFame(*m_pFrame);
    SwitchTo(kMainMenuLevel);
    player->runScore = 0;
    player->totalScore = 0;
    GlobalLevelIndex = 0;
    return true;
  }
  const std::vector<ResourceID>& levels = m_pFrame->Arrary_Lvl_Game;
  const LevelAdvance next = AdvanceLevel(player, levels.size(), GlobalBonusCountUp.bonus);
  if (next.restart) {
    SwitchTo("Lvl_Egypt_01.lvl");
  } else if (next.index < levels.size()) {
    m_pFrame->SwitchLevel(levels[next.index]);
  }
  return true;
}

bool CZR_HandlerServer::On_Click_GameComplite(CZR_Control* control) {
  PlayerProfile* player = m_pFrame->m_pProfile;
  if (player) {
    player->runScore = GlobalGameScore;
    player->completedGroups[5] = 5;
    player->gameCompleted = 1;
    player->wonThisRun = 1;
  }
  UndoPress(control);
  InsertHallOfFame(*m_pFrame);
  if (player) ResetPlayerRun(*player);
  if (GlobalMainInterfaceId != kNoResource) m_pFrame->SwitchLevel(GlobalMainInterfaceId);
  return true;
}

bool CZR_HandlerServer::OnClickLoading(CZR_Control*) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  if (GlobalMainInterfaceId != kNoResource) m_pFrame->SwitchLevel(GlobalMainInterfaceId);
  return true;
}

bool CZR_HandlerServer::On_Click_Esc_NextLevel(CZR_Control*) {
  ClearKey(kEscape);
  return true;
}

// ---------------------------------------------------------------------------------------
// The replay question of the in-game menu.

bool CZR_HandlerServer::On_Click_YesReplay(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  GlobalOptionsOpen = 0;
  Close();
  DeleteCursor();
  const PlayerProfile* player = m_pFrame->m_pProfile;
  const std::vector<ResourceID>& levels = m_pFrame->Arrary_Lvl_Game;
  if (!player || levels.empty()) return true;
  LivesLeft = player->runLives;
  GlobalGameScore = player->runScore;
  m_pFrame->SwitchLevel(levels[player->runLevelIndex < levels.size() ? player->runLevelIndex : levels.size() - 1]);
  return true;
}

bool CZR_HandlerServer::On_Click_NoReplay(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  GlobalOptionsOpen = 0;
  Close();
  return true;
}

// ---------------------------------------------------------------------------------------
// The hall of fame.

bool CZR_HandlerServer::On_Click_MainMenuHallOfFame(CZR_Control* control) {
  UndoPress(control);
  Open("Frm_Fade.frm");
  Open("Frm_HallOfFame.frm");
  return true;
}

bool CZR_HandlerServer::On_ClickCloseHallOfFame(CZR_Control* control) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  UndoPress(control);
  if (!GlobalNewHallOfFameEntry) {
    Close(2);
    return true;
  }
  StartNewRun(*m_pFrame);
  GlobalNewHallOfFameEntry = 0;
  GlobalNewRunPending = 0;
  OpenStageMap();
  return true;
}

// The online table is a page of the web server the settings name; without one nothing opens.
bool CZR_HandlerServer::OnClickWoldHallOfFame(CZR_Control* control) {
  UndoPress(control);
  const std::string base = SettingText(kSettingWebBaseAddress, "");
  if (!base.starts_with("https://") && !base.starts_with("http://")) {
    if (GlobalLog) GlobalLog->Write("web: no base address is set for the hall-of-fame page\n");
    return true;
  }
  ShellExecuteA(nullptr, nullptr, (base + kHallOfFamePage).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}
