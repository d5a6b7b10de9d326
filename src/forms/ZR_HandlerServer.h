// The handler server: the screen code that runs when a control or form raises an event. A
// control's record names its events by event-name resources (type key 9); the server keeps
// one handler slot per such name, by its dense index, and controls take their handlers from
// it when they bind. It is also where the screens' set-up and per-frame hooks run, and the
// way screen code reaches the main frame.
#pragma once

#include <vector>

#include "Kernel/ZR_ResourceID.h"

class CZR_Control;
class CZR_GameMainFrame;
class CZR_NameServer;
class CZR_HandlerServer;

inline constexpr std::uint32_t kEventNameTypeKey = 9;

// A handler, called on the server with the control (or the form) that raised the event.
// False tells the caller to stop its update for this frame.
using EventHandler = bool (CZR_HandlerServer::*)(CZR_Control* control);

class CZR_HandlerServer {
 public:
  // One empty slot per event name of the frame's name server, then the event table bound.
  explicit CZR_HandlerServer(CZR_GameMainFrame* frame);
  virtual ~CZR_HandlerServer() = default;
  CZR_HandlerServer(const CZR_HandlerServer&) = delete;
  CZR_HandlerServer& operator=(const CZR_HandlerServer&) = delete;

  // Binds every event name of the table that the archive holds to its handler.
  virtual void RegisterHandlers();
  // The handler of an event-name ID; null for -1, for an ID that names no event and for an
  // event without a handler.
  virtual EventHandler GetHandler(ResourceID eventId) const;
  // Stores the handler of an event-name ID, replacing one stored before; false for an ID
  // that names no event.
  virtual bool SetHandler(ResourceID eventId, EventHandler handler);

  // The screens' hooks, chosen by the form's or control's name: the set-up when a form
  // opens (for the form and each of its controls) and the per-frame work of a control.
  virtual void InitForm(CZR_Control* control);
  void UpdateForm(CZR_Control* control);

  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  int SlotOf(ResourceID eventId) const;

  CZR_GameMainFrame* m_pFrame;
  std::vector<EventHandler> m_handlers;
  const CZR_NameServer* m_pNameServer;
};
