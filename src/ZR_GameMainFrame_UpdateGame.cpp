// The game update of the per-frame pass: the level's clock and camera, the delayed sounds,
// the HUD and the scene layers; and the drawing of the forms.
#include <algorithm>
#include <cmath>

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_Utilities.h"
#include "ZR_FramePass.h"

// Runs one pass of the game in one of three ways. During a level switch it does nothing. While the
// game is paused or the help is open, only the interface layers are updated, but every layer is
// still drawn, so the level stands frozen behind them. Otherwise the clock advances first, because
// the time caption and the time limit read it, and the layers come last, so that they are drawn
// with the camera and captions set in this same pass.
void CZR_GameMainFrame::UpdateGame(float dt) {
  using namespace FramePass;
  if (GlobalLevelSwitching) return;
  if (m_bPaused || GlobalHelpOpen) {
    UpdateInterfaceLayers(*this, dt);
    DrawLayers(*this);
    return;
  }
  AdvanceLevelTime(*this, dt);
  ShowLevelTime(*this);
  NoteTimeLimit(*this);
  UpdateCamera(*this, dt);
  UpdateLevelMotion(*this, dt);
  PlayDelayedSounds(*this);
  UpdateHud(*this);
  UpdateAndDrawLayers(*this, dt);
}

void CZR_GameMainFrame::UpdateForms(float) {
  if (!GlobalLevelSwitching) FramePass::RenderForms(*this);
}

namespace FramePass {
namespace {

constexpr std::size_t kFirstInterfaceLayer = 22;
constexpr std::size_t kThumbnailHiddenLayer = 20;
constexpr float kTimeLimitMs = 130000.0f;
// A pass of 16 ms brings the eye 1.6 units closer.
constexpr float kIntroSpeed = 0.1f;          // units of distance per ms
constexpr float kThumbnailDistance = 20.0f;  // above the minimum, where the intro ends
constexpr float kMouseTurn = 0.005f;         // radians per pixel of motion
constexpr float kPitchMin = 0.25f, kPitchMax = 0.8f;
constexpr float kYawMin = -0.3f, kYawMax = 0.3f;
constexpr float kNear = 1.0f;
constexpr float kFar = 500000.0f;
constexpr std::uint16_t kGameWideSoundGroup = 77;
constexpr std::uint16_t kExtraLifeSound = 28;
constexpr std::uint16_t kLostLifeSound = 29;

// The text of the named message, or an empty text.
std::string MessageText(const CZR_GameMainFrame& frame, const char* name) {
  if (!frame.m_pNameServer || !frame.m_pResourceServer || !frame.m_pResourceServer->MessageServer()) return {};
  const char* text = frame.m_pResourceServer->MessageServer()->GetText(frame.m_pNameServer->IdByName(name));
  return text ? text : "";
}

// The fourth component stays 0, so adding points, arms and offsets never builds up a w.
CVector4 Point(const float (&xyz)[3]) { return {xyz[0], xyz[1], xyz[2], 0.0f}; }

// The eye on the orbit around the target at distance d.
CVector4 OrbitEye(const CVector4& target, float yaw, float pitch, float d) {
  // With yaw and pitch both 0 the eye lies d units from the target along +z; a positive pitch
  // raises it along y. The arm keeps the length d at every angle.
  const CVector4 arm = {std::sin(yaw) * std::cos(pitch) * d, std::sin(pitch) * d, std::cos(yaw) * std::cos(pitch) * d,
                        0.0f};
  return target + arm;
}

// The camera from eye to target, both moved by the shake's offset.
void SetShakenCamera(CZR_GameMainFrame& frame, const CVector4& eye, const CVector4& target) {
  // The same offset goes to both ends, so a shake shifts the view without turning it.
  const CVector4 offset = Point(frame.m_ShakeOffset);
  const CVector4 e = eye + offset;
  const CVector4 t = target + offset;
  const FrameCamera& c = frame.m_Camera;
  frame.SetCamera(e.x, e.y, e.z, t.x, t.y, t.z, c.up[0], c.up[1], c.up[2], c.fov, true, kNear, kFar);
}

// After the intro the player may turn the camera with the right mouse button.
void TurnCameraByMouse(CZR_GameMainFrame& frame) {
  if (!frame.V_Check_Camera || !frame.m_pInputManager || !frame.m_pDInput) return;
  if (!frame.m_pInputManager->GetMouseButton(1)) return;
  FrameCamera& c = frame.m_Camera;
  // A motion of 100 pixels turns by 0.5 radians, so the clamps below are reached quickly: yaw has
  // only 0.6 radians from end to end.
  c.yaw -= static_cast<float>(frame.m_pDInput->m_MouseMotion[0]) * kMouseTurn;
  c.pitch += static_cast<float>(frame.m_pDInput->m_MouseMotion[1]) * kMouseTurn;
  c.pitch = std::clamp(c.pitch, kPitchMin, kPitchMax);
  c.yaw = std::clamp(c.yaw, kYawMin, kYawMax);
}

// The counter counts passes, not milliseconds. Set to 3, it plays the sound on the third call; set
// to 0, on the next one. Afterwards it rests at -1, which both tests let through untouched, so the
// sound plays once. Without a media manager the request is used up silently.
void PlayWhenDue(CZR_GameMainFrame& frame, std::int32_t& counter, std::uint16_t event) {
  if (counter > 0) --counter;
  if (counter != 0) return;
  counter = -1;
  if (frame.m_pMediaManager) {
    frame.m_pMediaManager->Play(GlobalSoundKey, MakeResourceID(kGameWideSoundGroup, event), nullptr, nullptr);
  }
}

}  // namespace

void UpdateInterfaceLayers(CZR_GameMainFrame& frame, float dt) {
  for (std::size_t i = kFirstInterfaceLayer; i < frame.m_SceneLayers.size(); ++i) frame.m_SceneLayers[i]->Update(dt);
}

// The clock stops with the win, so the time shown afterwards is the time the level took.
void AdvanceLevelTime(CZR_GameMainFrame& frame, float dt) {
  if (!frame.m_bLevelWon) frame.m_fLevelTime += dt;
}

void ShowLevelTime(CZR_GameMainFrame& frame) {
  const bool shown = frame.V_Check_ExpTime != 0;
  if (CZR_GameObject* caption = frame.m_pYourTimeCaption) {
    // The option alone does not show a caption: its object must be active too. The text is rebuilt
    // only while the option is on.
    caption->m_visible = shown && caption->m_active;
    if (shown) ShowCaption(caption, MessageText(frame, "YourTime.msg") + " " + FormatElapsedTime(frame.m_fLevelTime));
  }
  if (CZR_GameObject* caption = frame.m_pExpTimeCaption) caption->m_visible = shown && caption->m_active;
}

void NoteTimeLimit(CZR_GameMainFrame& frame) {
  // The first time above the limit is kept and later passes leave it alone. From 129990 ms a pass
  // of 16 ms stores 130006; exactly 130000 does not count yet.
  if (frame.m_bTimeLimitPassed || frame.m_fLevelTime <= kTimeLimitMs) return;
  frame.m_bTimeLimitPassed = 1;
  frame.m_fTimeLimitAt = frame.m_fLevelTime;
}

void UpdateCamera(CZR_GameMainFrame& frame, float dt) {
  // In mode 0 the camera is left to SetLevelCamera, with no intro, mouse turning or shake from
  // here.
  if (frame.m_nGameMode == 0) {
    SetLevelCamera(&frame);
    return;
  }
  FrameCamera& c = frame.m_Camera;
  const CVector4 target = Point(c.target);
  float d;
  if (c.distance > c.minDistance) {
    c.distance -= dt * kIntroSpeed;
    // The last intro step may overshoot: with a minimum of 300, a distance of 301 and 16 ms, this
    // pass uses 299.4 and the next one snaps back to 300.
    d = c.distance;
    // Set again on each intro pass within the last 20 units, about 200 ms of approach.
    if (c.distance <= c.minDistance + kThumbnailDistance) GlobalThumbnailWanted = 1;
  } else {
    c.distance = c.minDistance;
    TurnCameraByMouse(frame);
    // The pitch also changes the distance: at 0.5 it adds nothing, at 0.25 it takes 30 units off
    // and at 0.8 it adds 36. The sum goes into d only, so c.distance stays at the minimum.
    d = (c.pitch - 0.5f) * 120.0f + c.distance;
  }
  const CVector4 eye = OrbitEye(target, c.yaw, c.pitch, d);
  SetShakenCamera(frame, eye, target);
  // The camera is set a second time because SetShakenCamera must read m_ShakeOffset again after
  // the shake has advanced.
  if (AdvanceCameraShake(frame, dt, eye, target)) SetShakenCamera(frame, eye, target);
}

void PlayDelayedSounds(CZR_GameMainFrame& frame) {
  PlayWhenDue(frame, GlobalDelayedSound1, kExtraLifeSound);
  PlayWhenDue(frame, GlobalDelayedSound2, kLostLifeSound);
}

std::string LivesText(std::uint32_t livesLeft) {
  // The count is unsigned, so a negative one converted by the caller arrives as a very large
  // number. Up to the limit, 2 lives give "x2".
  return livesLeft > kNoLivesLeft ? " " : FormatString("x%d", static_cast<int>(livesLeft));
}

std::string ScoreText(const char* label, std::int32_t score) { return FormatString("%s:%d", label, score); }

void UpdateHud(CZR_GameMainFrame& frame) {
  if (!frame.m_pLevel || frame.m_nGameMode == 0) return;
  ShowCaption(frame.m_pLivesCaption, LivesText(static_cast<std::uint32_t>(LivesLeft)));
  ShowCaption(frame.m_pScoreCaption, ScoreText(MessageText(frame, "CScore.msg").c_str(), GlobalGameScore));
  const std::string level = MessageText(frame, "CNLevel.msg");
  if (frame.m_pProfile) {
    ShowPlayerLevel(frame, level.c_str());
  } else {
    // The level index counts from 0, so index 0 is shown as level 1.
    ShowCaption(frame.m_pLevelCaption, FormatString("%s:%d", level.c_str(), GlobalLevelIndex + 1));
  }
}

void UpdateAndDrawLayers(CZR_GameMainFrame& frame, float dt) {
  // All layers are updated before the first is drawn, so a change that one layer's update makes in
  // another is visible in the same pass.
  for (CZR_SceneLayer* layer : frame.m_SceneLayers) layer->Update(dt);
  DrawLayers(frame);
}

void DrawLayers(CZR_GameMainFrame& frame) {
  // Asked once before the loop, so that one answer holds for the whole picture.
  const bool thumbnail = ThumbnailFrame();
  for (std::size_t i = 0; i < frame.m_SceneLayers.size(); ++i) {
    if (thumbnail && i == kThumbnailHiddenLayer) continue;
    frame.m_SceneLayers[i]->Render();
  }
}

}  // namespace FramePass
