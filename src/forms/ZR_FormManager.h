// The form manager: every form of the run, made from its form file on first opening and
// cached by the dense index of its ID among the form resources (type key 8), and the stack
// of open forms, bottom first. Opening puts a form on top, sets it and its controls up
// through the handler server's set-up hook and calls the covered form's closed handler and
// its own opened handler; closing takes the top form off and reopens the one below. It
// also carries out the follow-ups that screens ask for through the flags below.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_PtrArray.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_HandlerServer.h"
#include "platform/win32/window.h"

class CZR_GameMainFrame;

// Follow-ups after an open, set by screen code and cleared here (bytes, 0 at start):
// open "Frm_Fade.frm" and "Frm_NewRename.frm"; open "Frm_Fade.frm" and
// "Frm_HallOfFame.frm" (which cancels a pending new run); start a new run on "Frm_Map.frm".
extern BYTE GlobalOpenNewRename;
extern BYTE GlobalOpenHallOfFame;
extern BYTE GlobalNewRunPending;

class CZR_FormManager : public CZR_FormOpener {
 public:
  // The largest number of entries the stack takes; a push beyond it is refused.
  static constexpr std::uint16_t kMaxOpenForms = 65534;

  // One empty cache slot per form resource of the frame's name server, an empty stack, and
  // the handler server the forms bind to (a new one on the frame when none is given).
  explicit CZR_FormManager(CZR_GameMainFrame* frame, std::unique_ptr<CZR_HandlerServer> handlers = nullptr);
  ~CZR_FormManager() override;

  // Opens the form (nothing for -1 or an ID that names no form): "CF: " and its name to the
  // run log; made from its file on first use; active and shown, its texture bound again,
  // set up with its controls; the form it covers gets its closed handler, it its opened
  // handler, and it goes on top of the stack. A form that is open already moves to the top
  // rather than standing in the stack twice (on top already, it is set up again and gets
  // its opened handler again). Then the follow-ups, once for this open: those that the
  // follow-ups' own forms ask for wait for the next open.
  void OpenForm(ResourceID id) override;
  CZR_Form* CachedForm(ResourceID id) const override;
  void HideForm(CZR_Form* form) override;
  void ClearStack() override;
  void FadeInTopForm() override;
  // Takes the top form off the stack (nothing when none is open) and hides it; its closed
  // handler runs, then the opened handler of the form below, which becomes the top.
  void CloseTopForm() override;
  // The top form's update, when a form is open.
  void UpdateTopForm(float ms);
  // Draws every open form, bottom first.
  void Render();

  CZR_Form* Top() const { return m_pTop; }
  std::uint16_t OpenCount() const { return m_stack.m_nCount; }
  CZR_Form* Open(std::uint16_t index) const { return index < m_stack.m_nCount ? m_stack.m_ppItems[index] : nullptr; }
  CZR_HandlerServer* HandlerServer() const { return m_pHandlers.get(); }

 private:
  int CacheIndex(ResourceID id) const;
  ResourceID IdByName(const char* name) const;
  // The form made from its file, bound to the handler server, neither shown nor active.
  std::unique_ptr<CZR_Form> CreateForm(ResourceID id);
  // Steps of an open before its follow-ups.
  void OpenOne(ResourceID id);
  void SetUp(CZR_Form& form);
  void Raise(CZR_Form* form, int event);
  void RemoveFromStack(CZR_Form* form);
  // The new-player and hall-of-fame follow-ups.
  void OpenFollowUps();

  std::vector<std::unique_ptr<CZR_Form>> m_cache;
  CZR_GameMainFrame* m_pFrame;
  std::unique_ptr<CZR_HandlerServer> m_pHandlers;
  CZR_Form* m_pTop = nullptr;
  // Capacity 160, growth step 16; not owning.
  CPtrArray<CZR_Form> m_stack{1, 10};
  // Follow-ups are being carried out: the opens they make run none of their own.
  bool m_followingUp = false;
};
