/*
 * Runs the countdown frames of prizes. CreatePrizeFrame puts a frame outside the screen, starts it
 * and lists it; the handlers then take it from sliding in through counting to sliding out, where
 * it gives up its caption, its icon and its place in the list. The other free functions find
 * frames by their prize and change just the remaining value or the state, and the handlers act on
 * that at their next call. The list's order is the stacking order, which CloseUp relies on.
 */
#include "automats/Automat_FramePrieze.h"

#include <cstdio>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BallRules.h"
#include "automats/BoardWeapon.h"
#include "automats/BrickData.h"
#include "automats/BallData.h"
#include "automats/FrameExpiry.h"
#include "automats/PrizeKinds.h"
#include "automats/Word_Automat.h"

namespace {

constexpr float kCaptionDrop = 50.0f;
constexpr float kIconScale = 0.5f;
constexpr float kCloseUpRate = 0.1f;      // overlay units per ms
constexpr std::uint16_t kRedFrom = 2;     // whole seconds left
constexpr std::uint16_t kBarrierFadesFrom = 5;

CPtrArray<CZR_GameObject>* Frames(CZR_GameMainFrame* frame) { return frame ? frame->NumFramePrize : nullptr; }

// The icon's overlay is half the frame's size, so half the frame's place meets it on the
// screen. The icon draws with its world matrix as it stands and turns only its rows 0 to 2,
// so its translation is set here too.
void PlaceIcon(CZR_GameObject* object, PrizeFrameData& data) {
  if (!data.icon) return;
  const float* at = object->Block()->position;
  float* icon = data.icon->Block()->position;
  for (int axis = 0; axis < 3; ++axis) icon[axis] = at[axis] * kIconScale;
  data.icon->m_world.Row(3).Set3(icon[0], icon[1], icon[2]);
}

// The number is at most 65535, so its five digits and the terminator fit the buffer.
void FormatCaption(float remaining, char (&text)[16]) {
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(FrameCaptionNumber(remaining)));
}

// The step through a signed 32-bit value keeps negative input defined, as a direct conversion of
// -1.0 or less to an unsigned type is not. 5.9 gives 5, -0.5 gives 0 and -1.0 gives 65535.
std::uint16_t WholeSeconds(float remaining) {
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(remaining));
}

void ShowCaption(CZR_GameObject* object, PrizeFrameData& data) {
  CZR_GameMainFrame* frame = object->m_pFrame;
  CZR_GameObject* word =
      frame && frame->m_pGameObjectServer
          ? frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ob_Wordletter, nullptr, nullptr)
          : nullptr;
  // Recorded before the check of its data, so OnSlideOut dismisses the object even if it carries
  // no word data.
  data.caption = word;
  WordData* wordData = WordDataOf(word);
  if (!wordData) return;
  char text[16];
  FormatCaption(data.remaining, text);
  wordData->scale = 1.0f;
  wordData->bob = 0.0f;
  const float* at = object->Block()->position;
  float* position = word->Block()->position;
  position[0] = at[0], position[1] = at[1] - kCaptionDrop, position[2] = at[2];
  SetWordText(word, text);
}

// Sets all three channels on each call, so a caption that was red turns white again after a
// refill.
void ColourCaption(CZR_GameObject* caption, bool red) {
  if (!caption || !caption->m_pMaterial) return;
  D3DCOLORVALUE& emissive = caption->m_pMaterial->material.Emissive;
  emissive.r = 1.0f;
  emissive.g = emissive.b = red ? 0.0f : 1.0f;
}

// Writes the flag in both directions: a frame refilled above the threshold takes the pieces out of
// their fading again.
void FadeBarrier(CZR_GameMainFrame* frame, bool fading) {
  CPtrArray<CZR_GameObject>* pieces = frame ? frame->BarierList : nullptr;
  if (!pieces) return;
  for (std::uint16_t i = 0; i < pieces->m_nCount; ++i) {
    if (BrickData* piece = BrickDataOf(pieces->m_ppItems[i])) piece->barrierFading = fading;
  }
}

// A missing ball list counts as no fire, which lets a frame that watches fire balls leave.
bool AnyBallOnFire(CZR_GameMainFrame* frame) {
  CPtrArray<CZR_GameObject>* balls = frame ? frame->BallList : nullptr;
  if (!balls) return false;
  for (std::uint16_t i = 0; i < balls->m_nCount; ++i) {
    const BallData* ball = BallDataOf(balls->m_ppItems[i]);
    if (ball && ball->fireLook) return true;
  }
  return false;
}

// Moves by the decision of the previous call and then decides for the next one, so a frame may
// pass its place by one step. The first frame rises until y reaches 250, a later one while the gap
// to its predecessor is above 96. With the predecessor at 250 and this frame at 58 the gap is 192,
// so it climbs to about 154.
void CloseUp(CZR_GameObject* object, PrizeFrameData& data, float ms) {
  float& y = object->Block()->position[1];
  if (data.closingUp) y += ms * kCloseUpRate;
  CPtrArray<CZR_GameObject>* frames = Frames(object->m_pFrame);
  if (!frames) return;
  for (std::uint16_t i = 0; i < frames->m_nCount; ++i) {
    if (frames->m_ppItems[i] != object) continue;
    data.closingUp = i == 0 ? y < kFrameTopY : frames->m_ppItems[i - 1]->Block()->position[1] - y > kFrameStep;
    return;
  }
}

void Unlist(CZR_GameObject* object) {
  CPtrArray<CZR_GameObject>* frames = Frames(object->m_pFrame);
  if (!frames) return;
  for (std::uint16_t i = 0; i < frames->m_nCount; ++i) {
    if (frames->m_ppItems[i] == object) {
      frames->RemoveAt(i);
      return;
    }
  }
}

}  // namespace

// The added 1 makes the caption count the second in progress: 9.4 reads 10, 0.4 reads 1, and 0
// shows only once the value has gone below zero.
std::uint16_t FrameCaptionNumber(float remaining) { return WholeSeconds(remaining + 1.0f); }

Automat_FramePrieze::Automat_FramePrieze(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kFrameCounting] = &Automat_FramePrieze::OnCountdown;
  m_Handlers[kFrameSlidingIn] = &Automat_FramePrieze::OnSlideIn;
  m_Handlers[kFrameLeaving] = &Automat_FramePrieze::OnSlideOut;
}

void Automat_FramePrieze::InitObject(CZR_GameObject* object) {
  PrizeFrameData* data = PrepareData<PrizeFrameData>(object);
  *data = PrizeFrameData();
  Bind(object, data);
  object->m_state = kFrameSlidingIn;
}

// The prize must be in the record before this call, since the icon's name is built from it: the
// last four characters are cut off, so "X.god" becomes "X_Icon.god". If the name is unknown or too
// short, the frame runs without an icon.
void Automat_FramePrieze::StartObject(CZR_GameObject* object) {
  PrizeFrameData* data = PrizeFrameDataOf(object);
  CZR_GameMainFrame* frame = object->m_pFrame;
  if (!data || !frame || !frame->m_pNameServer || !frame->m_pGameObjectServer) return;
  const char* prizeName = frame->m_pNameServer->NameOf(data->prize);
  std::string name = prizeName ? prizeName : "";
  if (name.size() < 4) return;
  name.resize(name.size() - 4);
  name += "_Icon.god";
  const ResourceID iconId = NameId(frame, name.c_str());
  data->icon = iconId != kNoResource ? frame->m_pGameObjectServer->CreateObject(iconId, nullptr, nullptr) : nullptr;
  PlaceIcon(object, *data);
}

void Automat_FramePrieze::OnSlideIn(CZR_GameObject* object, float ms) {
  PrizeFrameData* data = PrizeFrameDataOf(object);
  if (!data) return;
  float& x = object->Block()->position[0];
  // One unit per ms: the 85 units from 445 to 360 take 85 ms. The prize's time does not run down
  // meanwhile.
  x -= ms;
  PlaceIcon(object, *data);
  if (x > kFrameInsideX) return;
  // The snap removes the overshoot. The icon was placed before it and is put right by the first
  // counting call.
  x = kFrameInsideX;
  object->m_state = kFrameCounting;
  ShowCaption(object, *data);
}

void Automat_FramePrieze::OnCountdown(CZR_GameObject* object, float ms) {
  PrizeFrameData* data = PrizeFrameDataOf(object);
  if (!data) return;
  CZR_GameMainFrame* frame = object->m_pFrame;
  // Caption and icon take the frame's place before CloseUp moves it, so they trail a rising frame
  // by one call.
  if (data->caption) data->caption->Block()->position[1] = object->Block()->position[1] - kCaptionDrop;
  PlaceIcon(object, *data);
  // A frame that counts charges is not run down by time; its value is lowered from outside,
  // through a pointer to this field.
  if (!data->countsCharges) data->remaining -= ms * 0.001f;
  char text[16];
  FormatCaption(data->remaining, text);
  if (data->caption) WriteWordText(data->caption, text);
  const std::uint16_t whole = WholeSeconds(data->remaining);
  // The whole part is compared, so the barrier fades as soon as less than 6 seconds are left, and
  // the caption reddens below 3.
  if (PrizeKindOf(data->prize) == PrizeKind::kBallBar) FadeBarrier(frame, whole <= kBarrierFadesFrom);
  ColourCaption(data->caption, whole <= kRedFrom);
  if (data->remaining < 0.0f) {
    // The state changes before the undo, so FindPrizeFrame already treats this frame as gone while
    // the effect is being undone. It also keeps the undo from running again at the next call.
    object->m_state = kFrameLeaving;
    if (frame) UndoPrizeFrame(*frame, object, data->prize);
  }
  CloseUp(object, *data, ms);
  // This way out skips the undo: with no ball on fire the frame just leaves, whatever time
  // remains.
  if (data->watchesFireBalls && !AnyBallOnFire(frame)) object->m_state = kFrameLeaving;
}

void Automat_FramePrieze::OnSlideOut(CZR_GameObject* object, float ms) {
  PrizeFrameData* data = PrizeFrameDataOf(object);
  if (!data) return;
  float& x = object->Block()->position[0];
  x += ms;
  PlaceIcon(object, *data);
  if (x < kFrameOutsideX) return;
  if (data->caption) Word_Automat::Dismiss(data->caption);
  data->caption = nullptr;
  if (data->icon) data->icon->DeactivateTree();
  data->icon = nullptr;
  // The address tells which charges are to be let go; this has to happen before the object holding
  // them is retired.
  ReleaseWeaponCharges(&data->remaining);
  // Until here the frame keeps its place in the list, so the frames below close up only after it
  // has slid out completely.
  Unlist(object);
  object->DeactivateTree();
}

CZR_GameObject* FindPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize) {
  CPtrArray<CZR_GameObject>* frames = Frames(frame);
  if (!frames || prize == kNoResource) return nullptr;
  for (std::uint16_t i = 0; i < frames->m_nCount; ++i) {
    CZR_GameObject* object = frames->m_ppItems[i];
    const PrizeFrameData* data = PrizeFrameDataOf(object);
    // Since a leaving frame is passed over, a prize caught again during the slide out gets a new
    // frame.
    if (data && data->prize == prize && object->m_state != kFrameLeaving) return object;
  }
  return nullptr;
}

// Prize and position are written before StartObject, which needs both for the icon. The frame is
// added last, so the count is still its own index: with two frames listed, y becomes 250 - 2 * 96
// = 58.
CZR_GameObject* CreatePrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float remaining) {
  CPtrArray<CZR_GameObject>* frames = Frames(frame);
  if (!frames || !frame->m_pGameObjectServer) return nullptr;
  CZR_GameObject* object = frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ob_FramePrieze, nullptr, nullptr);
  PrizeFrameData* data = PrizeFrameDataOf(object);
  if (!data) return nullptr;
  data->remaining = remaining;
  data->prize = prize;
  float* position = object->Block()->position;
  position[0] = kFrameOutsideX;
  position[1] = kFrameTopY - kFrameStep * static_cast<float>(frames->m_nCount);
  position[2] = 0.0f;
  if (object->m_pAutomat) object->m_pAutomat->StartObject(object);
  frames->Add(object);
  return object;
}

CZR_GameObject* ShowPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float seconds) {
  // FindPrizeFrame returns only objects that have a record, so the result is used without another
  // check.
  if (CZR_GameObject* shown = FindPrizeFrame(frame, prize)) {
    PrizeFrameDataOf(shown)->remaining = seconds;
    return shown;
  }
  return CreatePrizeFrame(frame, prize, seconds);
}

void EndPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize) {
  if (CZR_GameObject* shown = FindPrizeFrame(frame, prize)) shown->m_state = kFrameLeaving;
}

void RefillPrizeFrame(CZR_GameMainFrame* frame, ResourceID prize, float remaining) {
  if (CZR_GameObject* shown = FindPrizeFrame(frame, prize)) PrizeFrameDataOf(shown)->remaining = remaining;
}

// Only states change here and the list shrinks later, in OnSlideOut, so the indexes hold through
// the loop. The effects are not undone through UndoPrizeFrame.
void ExpirePrizeFrames(CZR_GameMainFrame* frame) {
  CPtrArray<CZR_GameObject>* frames = Frames(frame);
  if (!frames) return;
  for (std::uint16_t i = 0; i < frames->m_nCount; ++i) {
    CZR_GameObject* object = frames->m_ppItems[i];
    const PrizeFrameData* data = PrizeFrameDataOf(object);
    if (data && IsWeaponPrize(PrizeKindOf(data->prize))) object->m_state = kFrameLeaving;
  }
}
