// The handler server: the screen code that runs when a control or form raises an event. A
// control's record names its events by event-name resources (type key 9); the server keeps
// one handler slot per such name, by its dense index, and controls take their handlers from
// it when they bind. It is also where the screens' set-up and per-frame hooks run, and the
// way screen code reaches the main frame.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "forms/ZR_EventTable.h"
#include "forms/ZR_OwnPictures.h"
#include "forms/ZR_StageMap.h"
#include "platform/win32/types.h"

class CZR_Control;
class CZR_GameMainFrame;
class CZR_NameServer;
class CZR_HandlerServer;
class CZR_FormManager;
class CZR_Form;
class CZR_Label;
struct PlayerProfile;

inline constexpr std::uint32_t kEventNameTypeKey = 9;

// A handler, called on the server with the control (or the form) that raised the event.
// False tells the caller to stop its update for this frame.
using EventHandler = bool (CZR_HandlerServer::*)(CZR_Control* control);

class CZR_HandlerServer {
 public:
  // One empty slot per event name of the frame's name server, then the event table bound.
  explicit CZR_HandlerServer(CZR_GameMainFrame* frame);
  // Writes the level statistics to the run log.
  virtual ~CZR_HandlerServer();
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

  // The handlers, one per event name of the table; each returns true.
#define ZR_DECLARE_HANDLER(name) bool name(CZR_Control* control);
  ZR_EVENT_TABLE(ZR_DECLARE_HANDLER)
#undef ZR_DECLARE_HANDLER

  // Closes the per-level hint: the cursor object gone, GlobalHelpOpen clear, the hint and
  // its fade closed, the balls slowed, the dialog's hints option kept in the player.
  void CloseLevelHint();
  // Makes the profile the current player (null for none) and applies its settings.
  void ApplyPlayer(PlayerProfile* profile);

  // A label the screens fill: the text it was loaded with, kept as the format, and the
  // buffer it shows. Each label name has its own.
  struct LabelText {
    const char* format = nullptr;
    char buffer[512] = {};
  };
  LabelText m_helloName;
  LabelText m_captionWithName;
  LabelText m_levelName;
  LabelText m_scoreNumber;

 private:
  int SlotOf(ResourceID eventId) const;

  // The shared steps of the screens.
  CZR_FormManager* Forms() const;
  ResourceID IdOf(const char* name) const;
  void Open(const char* formName);
  void Close(int times = 1);
  void SwitchTo(const char* levelName);
  void ClearKey(int key);
  // Moves a pressed control back by the press offset.
  void UndoPress(CZR_Control* control);
  void DeleteCursor();
  // The stage map over a closed menu, or the first level when the game has no map.
  void OpenStageMap();
  void SlowBalls();
  // Points the label at its buffer the first time, keeping its loaded text as the format;
  // true the first time.
  static bool TakeLabel(CZR_Control* control, LabelText& text);

  // The set-up sections of the menus and of the profiles screen.
  void InitMenuSection(CZR_Control* control, const std::string& name);
  void InitProfileSection(CZR_Control* control, const std::string& name);
  void SetUpFirstScreen(CZR_Form* form);
  void SetUpLevelPicture(CZR_Control* control);
  void SetUpLevelName(CZR_Control* control);
  void SetUpProfiles(CZR_Form* form);
  void SetUpNameEntry(CZR_Form* form);
  void SetUpHelloName(CZR_Control* control);
  void SetUpCaptionWithName(CZR_Control* control);
  void FormatHelloName();
  // The profiles screen's steps.
  void AcceptName(const std::string& name, bool fromEnter);
  void RenameSelected(const std::string& name);
  void AddPlayer(const std::string& name);
  void ApplySettings();
  void ResetSettings();
  const char* SelectedName() const;
  // The stage map's and the level selection's set-up sections and their steps.
  void InitMapSection(CZR_Control* control, const std::string& name);
  void SetUpStageMap(CZR_Form* form);
  void SetUpLevelChoice(CZR_Form* form);
  void SetUpLevelFrames(CZR_Form* form);
  void EnterCurrentStage();
  void StartLevel(int levelIndex);
  void LeaveForMainMenu();
  void PlayInterfaceEvent(int entry);

  // The result screens and the hall of fame (ZR_ScreensResults.cpp): their set-up and
  // per-frame sections, and the text each of their labels shows, by label.
  void InitResultSection(CZR_Control* control, const std::string& name);
  void UpdateResultSection(CZR_Control* control, const std::string& name);
  std::map<const CZR_Control*, LabelText> m_resultTexts;

  CZR_GameMainFrame* m_pFrame;
  std::vector<EventHandler> m_handlers;
  const CZR_NameServer* m_pNameServer;
  CZR_OwnPictures m_pictures;
  // The level selection's slot numbers, one text per slot.
  char m_levelNumbers[kLevelsPerGroup][512] = {};
};

// Screen state shared by the handlers (0 or null at start).
extern BYTE GlobalRenameMode;
extern BYTE GlobalKeepPlayerSelection;
extern class CZR_ListBox* GlobalPlayersList;
extern class CZR_EditBox* GlobalNameEditBox;

// The offsets a pressed control moves by.
inline constexpr float kPressOffsetX = 1.0f;
inline constexpr float kPressOffsetY = 4.0f;
