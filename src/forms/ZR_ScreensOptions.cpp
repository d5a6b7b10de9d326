// The options screen: the sound, music and brightness sliders with their arrows, sound and
// music on or off, the four switches, Default, Apply and Cancel. The controls edit the main
// frame's option fields in place and the form applies them every frame while it is on top,
// so that each change is heard and seen at once; Apply keeps them in the current player,
// Cancel brings back the ones the form opened with.
#include <strings.h>

#include <algorithm>
#include <span>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_LevelCamera.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_PlayerSettings.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SoundScreen.h"
#include "forms/ZR_CheckBox.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_OptionsScreen.h"
#include "forms/ZR_Scroller.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr std::int32_t kArrowStep = 50;
// The frames a disabled control shows: the buttons' and scrollers' disabled frame, and the
// check boxes' own.
constexpr std::int32_t kDisabledFrame = 3;
constexpr std::int32_t kCheckBoxDisabledFrame = 6;

constexpr const char* kSoundControls[] = {"Button_L_Sound", "Button_R_Sound", "Scroller_Sound"};
constexpr const char* kMusicControls[] = {"Button_L_Music", "Button_R_Music", "Scroller_Music"};
constexpr const char* kSwitchBoxes[] = {"CheckBoxSountMute", "CheckBoxMusicMute"};

// The ten option fields as the form opened with them, held in a profile's option fields.
PlayerProfile GlobalOptionSnapshot = {};

bool IsOptionsForm(const CZR_Control* control) {
  return control && strcasecmp(control->Block()->name, "Frm_Options.frm") == 0;
}

CZR_Form* FormOf(CZR_Control* control) { return control ? dynamic_cast<CZR_Form*>(control->Parent()) : nullptr; }

// Enabled is the normal state; disabled is state 0 showing the kind's disabled frame. A name
// the form lacks is passed over.
void SetUsable(CZR_Form* form, std::span<const char* const> names, bool usable, std::int32_t disabledFrame) {
  for (const char* name : names) {
    CZR_Control* control = form ? form->FindControl(name) : nullptr;
    if (!control) continue;
    control->m_state = usable ? kStateNormal : kStateDisabled;
    if (!usable) control->m_frameIndex = disabledFrame;
  }
}

void SetSoundUsable(CZR_Form* form, bool usable) { SetUsable(form, kSoundControls, usable, kDisabledFrame); }
void SetMusicUsable(CZR_Form* form, bool usable) { SetUsable(form, kMusicControls, usable, kDisabledFrame); }

// Without both audio devices neither volume can be set nor switched.
void DisableAudioControls(CZR_Form* form) {
  SetSoundUsable(form, false);
  SetMusicUsable(form, false);
  SetUsable(form, kSwitchBoxes, false, kCheckBoxDisabledFrame);
}

// One arrow step within the range.
void Step(std::int32_t& value, std::int32_t delta, std::int32_t start, std::int32_t end) {
  value = std::max(start, std::min(end, value + delta));
}

BYTE Toggled(BYTE value) { return value == 0 ? 1 : 0; }

// Flips the check box's bound byte; null when the control is no bound check box.
std::uint8_t* ToggleCheckBox(CZR_Control* control) {
  auto* box = dynamic_cast<CZR_CheckBox*>(control);
  if (!box || !box->m_pValue) return nullptr;
  *box->m_pValue = Toggled(*box->m_pValue);
  return box->m_pValue;
}

// The time captions of a level follow the expected-time switch, as the frame shows them.
void ShowTimeCaptions(CZR_GameMainFrame& frame) {
  for (CZR_GameObject* caption : {frame.m_pYourTimeCaption, frame.m_pExpTimeCaption}) {
    if (caption) caption->m_visible = frame.V_Check_ExpTime != 0 && caption->m_active;
  }
}

}  // namespace

// Without a current player the frame's own switches, which the form shows, decide.
void SetUpOptionsScreen(CZR_GameMainFrame& frame, CZR_Control* control) {
  if (!IsOptionsForm(control)) return;
  auto* form = dynamic_cast<CZR_Form*>(control);
  StorePlayerSettings(frame, GlobalOptionSnapshot);
  GlobalOptionsOpen = 1;
  if (!GlobalSoundEnabled || !GlobalMusicEnabled) {
    DisableAudioControls(form);
    return;
  }
  const PlayerProfile* player = frame.m_pProfile;
  SetSoundUsable(form, (player ? player->options[kOptionSound] : frame.V_Check_MuteSound) != 0);
  SetMusicUsable(form, (player ? player->options[kOptionMusic] : frame.V_Check_MuteMusic) != 0);
}

void PreviewOptions(CZR_GameMainFrame& frame, CZR_Control* control) {
  if (IsOptionsForm(control)) ApplyFrameSettings(frame);
}

bool CZR_HandlerServer::On_Click_Opt_PredMenu(CZR_Control* control) {
  UndoPress(control);
  Open("Frm_Options.frm");
  return true;
}

// ---------------------------------------------------------------------------------------
// The arrows: a step of the slider's setting, applied at once.

bool CZR_HandlerServer::On_Click_Left_Sound(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosSound, -kArrowStep, m_pFrame->V_ScrollStartSound, m_pFrame->V_ScrollEndSound);
  ApplySoundVolume(*m_pFrame);
  return true;
}

bool CZR_HandlerServer::On_Click_Right_Sound(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosSound, kArrowStep, m_pFrame->V_ScrollStartSound, m_pFrame->V_ScrollEndSound);
  ApplySoundVolume(*m_pFrame);
  return true;
}

bool CZR_HandlerServer::On_Click_Left_Music(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosMusic, -kArrowStep, m_pFrame->V_ScrollStartMusic, m_pFrame->V_ScrollEndMusic);
  ApplyMusicVolume(*m_pFrame);
  return true;
}

bool CZR_HandlerServer::On_Click_Right_Music(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosMusic, kArrowStep, m_pFrame->V_ScrollStartMusic, m_pFrame->V_ScrollEndMusic);
  ApplyMusicVolume(*m_pFrame);
  return true;
}

bool CZR_HandlerServer::On_Click_Left_Brigh(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosBright, -kArrowStep, m_pFrame->V_ScrollStartBright, m_pFrame->V_ScrollEndBright);
  ApplyBrightness(*m_pFrame);
  return true;
}

bool CZR_HandlerServer::On_Click_Right_Brigh(CZR_Control*) {
  Step(m_pFrame->V_ScrollPosBright, kArrowStep, m_pFrame->V_ScrollStartBright, m_pFrame->V_ScrollEndBright);
  ApplyBrightness(*m_pFrame);
  return true;
}

// The scroller drags from where the cursor stands now; its own update does the rest.
bool CZR_HandlerServer::On_Down_Scroller(CZR_Control* control) {
  if (auto* scroller = dynamic_cast<CZR_Scroller*>(control); scroller && m_pFrame->m_pInputManager) {
    const POINT cursor = m_pFrame->m_pInputManager->GetMousePosition();
    scroller->m_dragging = 1;
    scroller->m_lastX = cursor.x;
    scroller->m_lastY = cursor.y;
  }
  if (m_pFrame->m_pMediaManager) m_pFrame->m_pMediaManager->Play(IdOf("Obs_Scroller"), IdOf("S_Ev_Click"), nullptr, nullptr);
  return true;
}

// ---------------------------------------------------------------------------------------
// The check boxes.

bool CZR_HandlerServer::On_Click_Check_Box(CZR_Control* control) {
  ToggleCheckBox(control);
  return true;
}

bool CZR_HandlerServer::On_Click_MuteSound(CZR_Control* control) {
  const std::uint8_t* value = ToggleCheckBox(control);
  if (!value) return true;
  m_pFrame->V_Check_MuteSound = *value == 0 ? 0 : 1;
  SetSoundUsable(FormOf(control), *value != 0);
  return true;
}

bool CZR_HandlerServer::On_Click_MuteMusic(CZR_Control* control) {
  const std::uint8_t* value = ToggleCheckBox(control);
  if (!value) return true;
  m_pFrame->V_Check_MuteMusic = *value == 0 ? 0 : 1;
  SetMusicUsable(FormOf(control), *value != 0);
  return true;
}

// ---------------------------------------------------------------------------------------
// Default, Apply and Cancel.

bool CZR_HandlerServer::On_Click_DefaultOp(CZR_Control* control) {
  ResetPlayerSettings(*m_pFrame);
  m_pFrame->V_Check_Camera = 0;
  m_pFrame->V_Check_ExpTime = 0;
  CZR_Form* form = FormOf(control);
  if (GlobalSoundEnabled && GlobalMusicEnabled) {
    SetSoundUsable(form, true);
    SetMusicUsable(form, true);
  } else {
    m_pFrame->V_Check_MuteSound = 0;
    m_pFrame->V_Check_MuteMusic = 0;
    DisableAudioControls(form);
  }
  UndoPress(control);
  return true;
}

// Without a player nothing is kept beyond the run and the view stays as it is.
bool CZR_HandlerServer::On_Click_ApplayOp(CZR_Control* control) {
  ClearKey(kEnter);
  const bool playing = m_pFrame->m_nGameMode == 1;
  if (PlayerProfile* player = m_pFrame->m_pProfile) {
    StorePlayerSettings(*m_pFrame, *player);
    if (playing) ResetPlayCamera(*m_pFrame);
  }
  if (playing) ShowTimeCaptions(*m_pFrame);
  UndoPress(control);
  Close();
  GlobalOptionsOpen = 0;
  return true;
}

bool CZR_HandlerServer::On_Click_CanselOptions(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  TakePlayerSettings(*m_pFrame, GlobalOptionSnapshot);
  ApplyFrameSettings(*m_pFrame);
  Close();
  GlobalOptionsOpen = 0;
  return true;
}
