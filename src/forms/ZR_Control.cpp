/*
 * Gives form controls their loading, binding, fading and pointer handling. Load checks the block
 * read from the file, and Bind then resolves its ids to handlers and variables through the handler
 * server. Each Update runs the form's hook, advances the fade and feeds cursor and buttons to
 * UpdatePointer, which changes the state and raises events. A handler that returns false ends the
 * update at once, and that false is passed up to the caller.
 */
#include "forms/ZR_Control.h"

#include <algorithm>
#include <cstring>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Truncate.h"
#include "Kernel/ZR_Utilities.h"

namespace {

// Frames fade out at this many alpha steps per millisecond: 255 to 0 in 500 ms.
constexpr float kFadeOutPerMs = 0.51f;
// Joystick buttons 0 to 8 press a control as the left mouse button does.
constexpr int kPressingJoystickButtons = 9;

// The edges of a box at the truncated world position. Positions and sizes come from files
// and may lie far off the screen, so the sums are made wide and held within LONG.
RECT ScreenRect(const float (&world)[3], std::int32_t dx, std::int32_t dy, std::int32_t width, std::int32_t height) {
  const auto edge = [](std::int64_t value) {
    // A left edge of 10 and a width of 2147483647 would overflow 32 bits; here the right edge
    // stops at the maximum.
    return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
  };
  const std::int64_t left = std::int64_t{TruncateToInt32(world[0])} + dx;
  const std::int64_t top = std::int64_t{TruncateToInt32(world[1])} + dy;
  return {edge(left), edge(top), edge(left + width), edge(top + height)};
}

bool Contains(const RECT& box, const POINT& point) {
  // The right and bottom edges are outside, so touching boxes do not share a pixel and a box
  // without width or height is never hit.
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

}  // namespace

CZR_Control::CZR_Control(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media)
    : CZR_Sprite(parent), m_pMediaManager(media), m_pInputManager(input) {
  SetKind(kControlTypeControl, sizeof(ControlBlock));
  ControlBlock* block = Block();
  // Every id starts as none, so a control that was not loaded from a file binds to nothing.
  std::fill(std::begin(block->eventIds), std::end(block->eventIds), kNoResource);
  block->soundOwnerId = kNoResource;
  std::fill(std::begin(block->soundEventIds), std::end(block->soundEventIds), kNoResource);
  block->enableVariableId = kNoResource;
  block->visibleVariableId = kNoResource;
  block->formTextId = kNoResource;
}

void CZR_Control::SetKind(std::uint32_t typeId, std::size_t blockSize) {
  // Derived constructors call this again after the base has run, so the block grows to the final
  // kind's size and the last call decides size and kind.
  GrowBlock(blockSize);
  Block()->size = static_cast<std::uint32_t>(blockSize);
  Block()->kind = typeId;
}

void CZR_Control::Load(CZR_ResourceServer* resources) {
  // Taken before loading, so that the messages below name the kind the control was created as.
  const std::uint32_t kind = TypeId();
  CZR_Object::Load(resources);
  const char* kindName = ControlKindName(kind);
  // The size stored in the block must match the room this kind reserved, since Block() is cast to
  // the kind's own layout.
  if (Block()->size != BlockCapacity()) {
    FailLoad(resources, FormatString("a control of type %u (%s) has a block of %u bytes, not %zu", kind,
                                     kindName ? kindName : "no kind name", Block()->size, BlockCapacity()));
  }
  if (std::memchr(Block()->name, '\0', kControlNameSize) == nullptr) {
    FailLoad(resources, FormatString("a control of type %u (%s) has a name without its terminator", kind,
                                     kindName ? kindName : "no kind name"));
  }
  // The loaded opacity becomes the level that fades rise to and start from.
  m_targetAlpha = GetAlpha();
}

void CZR_Control::FailLoad(CZR_ResourceServer* resources, const std::string& fault) {
  const CZR_NameServer* names = resources->IOManager()->NameServer();
  const char* file = names ? names->NameOf(resources->BlockStream()->CurrentId()) : nullptr;
  ZR_THROW_FATAL(FormatString("Form %s: %s", file ? file : "", fault.c_str()).c_str(), nullptr, true, false, false);
}

void CZR_Control::Bind(CZR_HandlerServer* server) {
  // Set first, because HandlerOf and Variable both look things up through it.
  m_pHandlerServer = server;
  for (int event = 0; event < kControlEventCount; ++event) m_handlers[event] = HandlerOf(Block()->eventIds[event]);
  m_pEnableVariable = Variable(Block()->enableVariableId).AsByte();
}

NamedVariable CZR_Control::Variable(std::int32_t id) const {
  if (!m_pHandlerServer || !m_pHandlerServer->Frame()) return {};
  return m_pHandlerServer->Frame()->GetVariable(id);
}

EventHandler CZR_Control::HandlerOf(std::int32_t eventId) const {
  return m_pHandlerServer && eventId != kNoResource ? m_pHandlerServer->GetHandler(eventId) : nullptr;
}

void CZR_Control::StartFade(std::int32_t mode) {
  if (mode == kFadeIn) {
    SetAlpha(0);
    m_fadeAlpha = 0.0f;
    m_fadePhase = kFadeIn;
    return;
  }
  // Any mode other than a fade-in begins at the target opacity, so stopping a fade also restores
  // the full look.
  m_fadeAlpha = m_targetAlpha;
  SetAlpha(m_targetAlpha);
  m_fadePhase = mode;
}

void CZR_Control::AdvanceFade(float ms) {
  if (m_fadePhase == kFadeNone) return;
  const std::uint8_t alpha = GetAlpha();
  if (m_fadePhase == kFadeIn && alpha < m_targetAlpha) {
    // The position is kept as a float because the alpha byte would lose the fractions: fading out
    // from 255, a 16 ms frame gives 246.84, shown as 247. Fading in gains 1 per ms.
    m_fadeAlpha = std::min(m_fadeAlpha + ms, static_cast<float>(m_targetAlpha));
    SetAlpha(static_cast<std::uint8_t>(RoundNearest(m_fadeAlpha)));
    if (GetAlpha() == m_targetAlpha) m_fadePhase = kFadeNone;
  } else if (m_fadePhase == kFadeOut && alpha > 0) {
    m_fadeAlpha = std::max(m_fadeAlpha - kFadeOutPerMs * ms, 0.0f);
    SetAlpha(static_cast<std::uint8_t>(RoundNearest(m_fadeAlpha)));
    if (GetAlpha() == 0) m_fadePhase = kFadeNone;
  } else {
    SetAlpha(alpha);
  }
}

RECT CZR_Control::OwnRect() const {
  float world[3];
  GetWorldPosition(world);
  return ScreenRect(world, 0, 0, Block()->width, Block()->height);
}

RECT CZR_Control::HitRect() const {
  float world[3];
  GetWorldPosition(world);
  const std::int32_t* box = Block()->hitBox;
  return ScreenRect(world, box[0], box[1], box[2], box[3]);
}

bool CZR_Control::Raise(EventHandler handler) {
  // A missing handler or server counts as success, so an unbound event still changes the state and
  // plays its sound.
  return !handler || !m_pHandlerServer || (m_pHandlerServer->*handler)(this);
}

void CZR_Control::PlayEventSound(ControlEvent event) {
  if (m_pMediaManager) m_pMediaManager->Play(Block()->soundOwnerId, Block()->soundEventIds[event], nullptr, nullptr);
}

bool CZR_Control::Update(float ms) {
  if (m_state == kStateDisabled) return true;
  if (m_pHandlerServer) m_pHandlerServer->UpdateForm(this);
  AdvanceFade(ms);
  if (!m_pInputManager) return true;
  const POINT cursor = m_pInputManager->GetMousePosition();
  const RECT box = HitRect();
  // Runs wherever the cursor is, as it measures the time since the last click.
  if (m_clickTimerRunning) m_clickTimer += ms;
  bool pressed = m_pInputManager->GetMouseButton(0) != 0;
  const CZR_DirectInput* input = m_pInputManager->m_pDInput;
  // Without a DirectInput object only the mouse button counts.
  for (int button = 0; input && button < kPressingJoystickButtons; ++button) pressed |= input->m_JoystickButtons[button] != 0;
  return UpdatePointer(Contains(box, cursor), pressed);
}

bool CZR_Control::UpdatePointer(bool inside, bool pressed) {
  if (!inside) {
    if (m_state == kStateHover || m_state == kStatePressed) {
      if (!RaiseEvent(kEventLoseFocus)) return false;
      m_state = kStateNormal;
      PlayEventSound(kEventLoseFocus);
    }
    return true;
  }
  // A press counts only from hover, and hover is entered only with the button up. Dragging onto
  // the control with the button held therefore does nothing until it is released.
  if (m_state == kStateHover && pressed) {
    m_state = kStatePressed;
    // On false the control is left without another access to its members; the sound is skipped
    // too.
    if (!RaiseEvent(kEventDown)) return false;
    PlayEventSound(kEventDown);
  } else if (m_state == kStatePressed && !pressed) {
    if (!RaiseEvent(kEventClick)) return false;
    PlayEventSound(kEventClick);
    // The click handler may have disabled the control, and setting hover would enable it again.
    if (m_state == kStateDisabled) return true;
    m_state = kStateHover;
    // Compares the time since the previous click with the limit; the first click has no running
    // timer and is never a double one.
    m_doubleClick = m_clickTimerRunning && m_clickTimer < kDoubleClickMs ? 1 : 0;
    m_clickTimer = 0.0f;
    m_clickTimerRunning = 1;
  } else if (m_state == kStateNormal && !pressed) {
    m_state = kStateHover;
    if (!RaiseEvent(kEventFocus)) return false;
    PlayEventSound(kEventFocus);
  }
  return true;
}
