// The base of every element of the interface, the form included: a sprite with a hit box
// tested against the cursor every frame, a four-state machine (disabled, hover, normal,
// pressed), four events that call the screens' handlers and play sounds, double-click
// detection, fading in and out, and bindings to the main frame's named variables. It owns
// its parameter block (ControlBlock, grown by each kind) and nothing else: the handler
// server, the input and media managers and the variables belong to the main frame.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_NamedVariable.h"
#include "Kernel/ZR_Sprite.h"
#include "forms/ZR_ControlBlocks.h"
#include "forms/ZR_HandlerServer.h"

class CZR_InputManager;
class CZR_MediaManager;

enum ControlState : std::int32_t { kStateDisabled = 0, kStateHover = 1, kStateNormal = 2, kStatePressed = 3 };

// The events of a control, as they index its event, sound and handler fields. A form raises
// the first two when it is opened and closed.
enum ControlEvent : int { kEventFocus = 0, kEventLoseFocus = 1, kEventDown = 2, kEventClick = 3 };

enum FadePhase : std::int32_t { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };

class CZR_Control : public CZR_Sprite {
 public:
  // Two clicks closer than this, in frame time, make a double click.
  static constexpr float kDoubleClickMs = 300.0f;

  // A type-2 block without texture or name, every event, sound, variable and text ID -1;
  // normal, opaque. The managers may be null: no cursor then, or no sounds.
  CZR_Control(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media);

  // Reads the whole block from the block stream; a stored size other than the kind's, and a
  // name without its terminator, are fatal. The target alpha is the colour's.
  void Load(CZR_ResourceServer* resources) override;
  // The state machine, once per frame with the frame time in ms; false when a handler asked
  // the form to stop updating its remaining controls this frame.
  bool Update(float ms) override;
  // Keeps the server and takes the event handlers and the enable variable.
  virtual void Bind(CZR_HandlerServer* server);
  // 1 fades in from clear, 2 fades out from the target alpha, 0 shows at once.
  virtual void StartFade(std::int32_t mode);

  ControlBlock* Block() const { return static_cast<ControlBlock*>(m_pBlock); }
  std::uint32_t TypeId() const { return Block()->kind; }
  CZR_InputManager* InputManager() const { return m_pInputManager; }
  CZR_MediaManager* MediaManager() const { return m_pMediaManager; }
  CZR_HandlerServer* HandlerServer() const { return m_pHandlerServer; }

  // Bound at Bind; null when unbound. Not owned.
  std::uint8_t* m_pEnableVariable = nullptr;
  std::uint8_t* m_pVisibleVariable = nullptr;
  std::int32_t m_fadePhase = kFadeNone;
  float m_fadeAlpha = 255.0f;
  std::uint8_t m_targetAlpha = 255;
  std::uint8_t m_doubleClick = 0;
  std::uint8_t m_clickTimerRunning = 0;
  float m_clickTimer = 0.0f;
  std::int32_t m_state = kStateNormal;
  // Focus, lose focus, down, click; a form's opened and closed in the first two.
  EventHandler m_handlers[kControlEventCount] = {};

 protected:
  // Grows the block to the kind's size and sets its type ID.
  void SetKind(std::uint32_t typeId, std::size_t blockSize);
  // The cursor's box in screen pixels: the block's hit box moved by the world position.
  virtual RECT HitRect() const;
  // The control's own rectangle at its world position, for kinds that hit on the whole.
  RECT OwnRect() const;
  // The main frame's variables of an ID, through the bound server; null when unbound.
  NamedVariable Variable(std::int32_t id) const;
  // The handler of an event ID of the block, through the bound server; null for -1.
  EventHandler HandlerOf(std::int32_t eventId) const;
  // Runs a bound handler with this control; true when none is bound.
  bool Raise(EventHandler handler);
  void PlayEventSound(ControlEvent event);

 private:
  [[noreturn]] static void FailLoad(CZR_ResourceServer* resources, const std::string& fault);
  void AdvanceFade(float ms);
  bool RaiseEvent(ControlEvent event) { return Raise(m_handlers[event]); }
  bool UpdatePointer(bool inside, bool pressed);

  CZR_MediaManager* m_pMediaManager;
  CZR_HandlerServer* m_pHandlerServer = nullptr;
  CZR_InputManager* m_pInputManager;
};
