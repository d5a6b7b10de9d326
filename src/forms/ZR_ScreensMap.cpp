// The stage map and the level selection. The map shows the six stages with their marks,
// locks and the paths between the stages reached, and a marker on the current stage; its
// halos choose a stage and enter it. The level selection shows one group of five levels of
// the current stage with their names, numbers and thumbnails, and starts the chosen one.
// Both read the current player's record; without a player they lead back to the main menu.
#include <strings.h>

#include <cstdio>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_StartUpState.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_ScreenText.h"
#include "forms/ZR_StageMap.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
// The game-wide sound events; the map's Back plays the main menu's level start.
constexpr std::uint32_t kGameEventGroup = 77;
constexpr int kBackSound = 5;
constexpr std::int32_t kButtonFrameOn = 1;
constexpr std::int32_t kButtonFrameOff = 3;
constexpr const char* kMapForm = "Frm_Map.frm";
constexpr const char* kLevelChoiceForm = "Frm_SelLevels.frm";
constexpr const char* kMainMenuForm = "Frm_MianForm.frm";

// Where the level selection's indicator stands over each slot.
constexpr float kSlotPlaces[kLevelsPerGroup][2] = {{115, 150}, {380, 150}, {630, 150}, {233, 385}, {500, 385}};

bool SameName(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }

CZR_Form* FormOf(CZR_Control* control) { return control ? dynamic_cast<CZR_Form*>(control->Parent()) : nullptr; }

// A null form or name and a control the form lacks are passed over, so callers need not check
// first.
void Show(CZR_Form* form, const char* name, bool shown) {
  if (CZR_Control* control = form && name ? form->FindControl(name) : nullptr) control->m_visible = shown;
}

void Place(CZR_Control* control, float x, float y) {
  if (!control) return;
  control->Block()->position[0] = x;
  control->Block()->position[1] = y;
}

void PlaceMarker(CZR_Form* form, int stage) {
  Place(form ? form->FindControl("PictBoard") : nullptr, kStages[stage].markerX, kStages[stage].markerY);
}

// The indicator over a slot, kept within the five slots.
void PlaceIndicator(CZR_Form* form, int slot) {
  const int place = slot < kLevelsPerGroup ? slot : kLevelsPerGroup - 1;
  Place(form ? form->FindControl("Board_Indicator") : nullptr, kSlotPlaces[place][0], kSlotPlaces[place][1]);
}

// Of the six name labels, only the stage's (none for -1).
void ShowStageName(CZR_Form* form, int stage) {
  for (int k = 0; k < kStageCount; ++k) Show(form, kStages[k].nameLabel, k == stage);
}

// State and frame change together so that the arrow's look agrees with its use. Unlike in Show,
// the form must not be null.
void SetArrow(CZR_Form* form, const char* name, bool usable) {
  CZR_Control* button = form->FindControl(name);
  if (!button) return;
  button->m_state = usable ? kStateNormal : kStateDisabled;
  button->m_frameIndex = usable ? kButtonFrameOn : kButtonFrameOff;
}

// Slots count from 0 and the control names from 1: slot 0 of PictLevel_ is PictLevel_1.
std::string SlotName(const char* prefix, int slot) { return prefix + std::to_string(slot + 1); }

void SetLabelText(CZR_Form* form, const std::string& name, const char* text) {
  if (auto* label = dynamic_cast<CZR_Label*>(form->FindControl(name))) label->m_pText = text;
}

}  // namespace

void CZR_HandlerServer::InitMapSection(CZR_Control* control, const std::string& name) {
  auto* form = dynamic_cast<CZR_Form*>(control);
  if (SameName(name, "FrameClick")) control->m_visible = false;
  if (form && SameName(name, kMapForm)) SetUpStageMap(form);
  if (form && SameName(name, kLevelChoiceForm)) {
    SetUpLevelChoice(form);
    SetUpLevelFrames(form);
  }
}

// The ID holds the group in its upper 16 bits and the entry in the lower: entry 5 gives 77 x 65536
// + 5 = 5046277. An entry has to stay within 0 to 65535, or it would change the group bits.
// Without a media manager nothing plays.
void CZR_HandlerServer::PlayInterfaceEvent(int entry) {
  if (m_pFrame->m_pMediaManager) {
    m_pFrame->m_pMediaManager->Play(GlobalMainInterfaceId, static_cast<ResourceID>(kGameEventGroup << 16 | entry),
                                    nullptr, nullptr);
  }
}

void CZR_HandlerServer::LeaveForMainMenu() {
  Close();
  Open(kMainMenuForm);
}

// A level past the missions' list, or past the last level of the game, is not started.
void CZR_HandlerServer::StartLevel(int levelIndex) {
  const std::vector<ResourceID>& levels = m_pFrame->Arrary_Lvl_Game;
  // The checks stand before the first change, so a refused index leaves GlobalLevelIndex, the
  // cursor and the running level as they were. The sign is tested before the cast to size_t, where
  // -1 would become a huge number.
  if (levelIndex < 0 || levelIndex > kLastLevelIndex || static_cast<std::size_t>(levelIndex) >= levels.size()) return;
  GlobalLevelIndex = levelIndex;
  DeleteCursor();
  m_pFrame->SwitchLevel(levels[static_cast<std::size_t>(levelIndex)]);
}

// EnterStage decides between two ways on: starting a level directly, or opening the level
// selection at the group and pick it returns. OnClickOreol and On_Click_PlayMap both come here.
void CZR_HandlerServer::EnterCurrentStage() {
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    LeaveForMainMenu();
    return;
  }
  const StageEntry entry = EnterStage(*player);
  if (entry.startAtOnce) {
    StartLevel(entry.level);
    return;
  }
  // Set before the form opens, because its setup reads the group and the pick to fill the slots.
  GlobalSelGroup = entry.group;
  GlobalSelPick = entry.pick;
  Close();
  Open(kLevelChoiceForm);
}

// ---------------------------------------------------------------------------------------
// The stage map.

void CZR_HandlerServer::SetUpStageMap(CZR_Form* form) {
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) return;
  const int highest = HighestStage(*player);
  for (int stage = 0; stage < kStageCount; ++stage) {
    const StageRow& row = kStages[stage];
    // Exactly one of the mark, lock and path conditions holds for a stage. If NextReached is true
    // for stages 0 and 1 and highest is 2, stages 0 and 1 show paths, stage 2 the mark and stages
    // 3 to 5 locks. Stage 0 has no locked case: unreached, it shows the mark.
    const bool reached = NextReached(*player, stage);
    const bool frontier = !reached && (stage == 0 || highest == stage);
    Show(form, row.mark, frontier);
    Show(form, row.lock, stage != 0 && !reached && !frontier);
    Show(form, row.path, reached);
    Show(form, row.halo, false);
  }
  const int current = CurrentStage(*player);
  ShowStageName(form, current);
  PlaceMarker(form, current);
}

// The hovered stage's name joins the current one's, which is not hidden here; OnLoseFocusOreol
// then leaves just the current name. A halo whose name matches no stage lights up without a name.
bool CZR_HandlerServer::OnFocusOreol(CZR_Control* control) {
  control->m_visible = true;
  const int stage = StageOfHalo(control->Block()->name);
  if (stage >= 0) Show(FormOf(control), kStages[stage].nameLabel, true);
  return true;
}

bool CZR_HandlerServer::OnLoseFocusOreol(CZR_Control* control) {
  control->m_visible = false;
  const PlayerProfile* player = m_pFrame->m_pProfile;
  ShowStageName(FormOf(control), player ? CurrentStage(*player) : -1);
  return true;
}

// The first click on an open stage makes it current and the next one enters it: with stage 0
// current, clicking the halo of stage 2 moves the marker and sets currentStage to 2, and clicking
// it again calls EnterCurrentStage.
bool CZR_HandlerServer::OnClickOreol(CZR_Control* control) {
  PlayerProfile* player = m_pFrame->m_pProfile;
  const int stage = StageOfHalo(control->Block()->name);
  if (!player) {
    LeaveForMainMenu();
    return true;
  }
  if (stage < 0) return true;
  // Stage 0 skips the lock check and is heard when it becomes current; a later stage, if open, is
  // heard on both clicks. A locked one returns before the marker or currentStage changes.
  if (stage > 0) {
    if (!StageOpen(*player, stage)) {
      Open("Frm_SageLock.frm");
      return true;
    }
    PlayInterfaceEvent(kStages[stage].haloSound);
  }
  CZR_Form* form = FormOf(control);
  PlaceMarker(form, stage);
  if (player->currentStage != stage) {
    player->currentStage = static_cast<std::uint16_t>(stage);
    if (stage == 0) PlayInterfaceEvent(kStages[stage].haloSound);
    ShowStageName(form, stage);
    return true;
  }
  EnterCurrentStage();
  return true;
}

bool CZR_HandlerServer::On_Click_PlayMap(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  // The index is set to the first level of the highest stage. StartLevel replaces it if a level
  // starts at once; opening the level selection leaves it as set here.
  if (const PlayerProfile* player = m_pFrame->m_pProfile) GlobalLevelIndex = HighestStage(*player) * kLevelsPerStage;
  EnterCurrentStage();
  return true;
}

bool CZR_HandlerServer::On_Click_BackMap(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  LeaveForMainMenu();
  PlayInterfaceEvent(kBackSound);
  return true;
}

// The map is opened anew rather than uncovered, so SetUpStageMap runs again on the player's
// present record. OnClickBackSelLevel uses this too.
bool CZR_HandlerServer::On_ClickBuck_Map(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  Close();
  Open(kMapForm);
  return true;
}

bool CZR_HandlerServer::OnClickStageLock(CZR_Control* control) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  UndoPress(control);
  Close();
  return true;
}

// ---------------------------------------------------------------------------------------
// The level selection.

void CZR_HandlerServer::SetUpLevelChoice(CZR_Form* form) {
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) return;
  const GroupView view = ViewGroup(*player, GlobalSelGroup);
  const StageRow& stage = kStages[view.stage];
  CZR_ResourceServer* resources = m_pFrame->m_pResourceServer;
  const auto text = [&](const char* name) { return resources ? resources->GetText(IdOf(name)) : " "; };
  SetLabelText(form, "LabelNameStage", text(stage.nameText));
  SetArrow(form, "Button_List_Left", view.group != 0);
  // The right arrow goes dead at the stage's last group and at the group equal to completed: in a
  // stage of three groups with completed at 1, group 0 can still move on and group 1 cannot.
  SetArrow(form, "Button_List_Right", view.group != LastGroup(view.stage) && view.group != view.completed);
  PlaceIndicator(form, GlobalSelPick);
  for (int slot = 0; slot < kLevelsPerGroup; ++slot) {
    CZR_Control* picture = form->FindControl(SlotName("PictLevel_", slot));
    const bool shown = !view.Final() || slot == 0;
    // Levels are numbered from 1 through the whole stage: group 2, slot 3 gives 2 x 5 + 3 + 1 =
    // 14, shown as "2-14" in the second stage.
    const int inStage = view.group * kLevelsPerGroup + slot + 1;
    char nameText[64] = "";
    // The filled pattern is not the shown name but the name of a resource, which text() then looks
    // up.
    if (shown) FillText(stage.levelNamePattern, {inStage}, nameText, sizeof nameText);
    SetLabelText(form, SlotName("NameLevel_", slot), shown ? text(nameText) : "");
    char* number = m_levelNumbers[slot];
    number[0] = '\0';
    if (shown) std::snprintf(number, sizeof m_levelNumbers[slot], "%d-%d", view.stage + 1, inStage);
    SetLabelText(form, SlotName("Number_Level_", slot), number);
    if (!picture) continue;
    if (!shown) {
      m_pictures.Empty(*picture);
    } else if (view.Locked(slot)) {
      m_pictures.Free(*picture);
    } else {
      m_pictures.LoadThumbnail(*picture, m_pFrame->m_pDevice, view.LevelIndex(slot));
    }
  }
}

// The hover frames start hidden; in the last level's group only the first can light.
void CZR_HandlerServer::SetUpLevelFrames(CZR_Form* form) {
  const PlayerProfile* player = m_pFrame->m_pProfile;
  const bool final = player && ViewGroup(*player, GlobalSelGroup).Final();
  for (int slot = 0; slot < kLevelsPerGroup; ++slot) {
    CZR_Control* frame = form->FindControl(SlotName("Frame_", slot));
    if (!frame) continue;
    frame->m_visible = false;
    // The state is written in both cases, so a frame disabled for the last level's group is usable
    // again in another one.
    if (slot > 0) frame->m_state = final ? kStateDisabled : kStateNormal;
  }
}

bool CZR_HandlerServer::OnFocusLevels(CZR_Control* control) {
  control->m_visible = true;
  return true;
}

bool CZR_HandlerServer::OnLoseFocusLevels(CZR_Control* control) {
  control->m_visible = false;
  return true;
}

bool CZR_HandlerServer::OnLevelSelClLeft(CZR_Control* control) {
  UndoPress(control);
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    LeaveForMainMenu();
    return true;
  }
  const GroupView view = ViewGroup(*player, GlobalSelGroup);
  // Group 0 stays 0, since 0 - 1 would turn into 65535 in the cast. The pick is kept.
  GlobalSelGroup = static_cast<std::uint16_t>(view.group > 0 ? view.group - 1 : 0);
  Close();
  Open(kLevelChoiceForm);
  return true;
}

bool CZR_HandlerServer::OnLevelSelClRight(CZR_Control* control) {
  UndoPress(control);
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    LeaveForMainMenu();
    return true;
  }
  const GroupView view = ViewGroup(*player, GlobalSelGroup);
  if (view.group < LastGroup(view.stage)) GlobalSelGroup = static_cast<std::uint16_t>(view.group + 1);
  // GlobalSelGroup already holds the new group here. If that equals completed, as on the step from
  // group 1 to 2 with completed at 2, the pick returns to slot 0; it also does so when completed
  // is one past kFinalGroup.
  if (view.completed == GlobalSelGroup || view.completed == kFinalGroup + 1) GlobalSelPick = 0;
  Close();
  Open(kLevelChoiceForm);
  return true;
}

// A picture clicked once selects its level, when the player may play it; clicked again
// it starts it. Pictures of other names, and locked ones, change nothing.
bool CZR_HandlerServer::OnClickLevels(CZR_Control* control) {
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    LeaveForMainMenu();
    return true;
  }
  const int slot = SlotOfPictureName(control->Block()->name);
  if (slot < 0) return true;
  const GroupView view = ViewGroup(*player, GlobalSelGroup);
  if (slot == GlobalSelPick) {
    // Slot 0 may start even if Selectable refuses it.
    if (view.Selectable(slot) || slot == 0) StartLevel(view.LevelIndex(slot));
    // The pick is reset after the level index has been taken from the slot. This happens in a
    // group below completed and in the last level's group; elsewhere the pick stays.
    if (view.group < view.completed || view.Final()) GlobalSelPick = 0;
    return true;
  }
  if (view.Selectable(slot)) GlobalSelPick = static_cast<std::uint16_t>(slot);
  // Placed by the pick rather than by the clicked slot, so a click on a locked picture leaves the
  // indicator where it was.
  PlaceIndicator(FormOf(control), GlobalSelPick);
  return true;
}

bool CZR_HandlerServer::OnClickPlaySelLevels(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    LeaveForMainMenu();
    return true;
  }
  const GroupView view = ViewGroup(*player, GlobalSelGroup);
  const int slot = GlobalSelPick < kLevelsPerGroup ? GlobalSelPick : kLevelsPerGroup - 1;
  // The same start rule as for a second click on a picture, but the pick is left alone.
  if (view.Selectable(slot) || slot == 0) StartLevel(view.LevelIndex(slot));
  return true;
}

bool CZR_HandlerServer::OnClickBackSelLevel(CZR_Control* control) { return On_ClickBuck_Map(control); }
