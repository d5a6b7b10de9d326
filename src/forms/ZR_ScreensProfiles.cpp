// The player profiles screen: the players list, the name dialog that creates or renames a
// player, the delete question, the refusals of an empty or a taken name, and the greeting.
// The list's entry 0 is the new-player entry; entries 1 and up name the profiles, which the
// handlers keep in step with it.
#include <strings.h>

#include <cstring>
#include <span>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Memory.h"
#include "Kernel/ZR_PlayerSettings.h"
#include "Kernel/ZR_SaveGame.h"
#include "forms/ZR_EditBox.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_ListBox.h"
#include "forms/ZR_ScreenText.h"

// Set when the name dialog opens to rename rather than to create. A name conflict leaves it set,
// so the reopened dialog still renames; a finished rename clears it, as does a cancel that returns
// to the players list.
BYTE GlobalRenameMode = 0;
// A one-time request to the next SetUpProfiles: keep the list's selection instead of moving it to
// the current player. SetUpProfiles clears it as it honours it.
BYTE GlobalKeepPlayerSelection = 0;
// Null until the profiles form has been set up once. The handlers go on reading the selection
// through it after they have called Close.
CZR_ListBox* GlobalPlayersList = nullptr;
CZR_EditBox* GlobalNameEditBox = nullptr;

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
// In the units of the list's scroll position, which is also compared with line heights and the
// control's height.
constexpr std::int32_t kScrollStep = 20;
// With fewer entries every name shows: the scroll buttons are off.
constexpr std::uint16_t kScrolledEntries = 8;
constexpr std::int32_t kButtonFrameOn = 1;
constexpr std::int32_t kButtonFrameOff = 3;
// The bound for both reading and writing the frame's V_EditBox text.
constexpr std::size_t kEditTextSize = 512;

// Names are compared without regard to case throughout, so "Anna" and "ANNA" count as the same
// player.
bool EqualNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Tells a handler whether the named control itself called it; a null control is simply not a
// match.
bool Named(const CZR_Control* control, const char* name) {
  return control && std::strncmp(control->Block()->name, name, kControlNameSize) == 0;
}

CPtrArray<char>* List() { return GlobalPlayersList ? GlobalPlayersList->m_pList : nullptr; }

// A zeroed name text holding the name, cut to a player's name.
char* NewNameText(const std::string& name) {
  // The zero fill and the copy of at most kPlayerNameSize - 1 characters together guarantee the
  // terminator. The block comes from malloc because deleting a player releases it with std::free.
  auto* text = static_cast<char*>(std::memset(CheckedMalloc(kPlayerNameSize), 0, kPlayerNameSize));
  name.copy(text, kPlayerNameSize - 1);
  return text;
}

// Cuts the name to fit and always terminates it, so size must be at least 1. With size 4, "Bob" is
// copied whole and "Anna" becomes "Ann".
void CopyName(char* to, std::size_t size, const std::string& name) {
  const std::size_t length = name.size() < size ? name.size() : size - 1;
  name.copy(to, length);
  to[length] = '\0';
}

// The typed text without its leading blanks and its trailing caret.
std::string TypedName(const CZR_EditBox* box) {
  // The caret goes first, then the leading blanks: "  Bob|" gives "Bob". A text of blanks alone
  // gives an empty name, which AcceptName refuses. Trailing blanks stay.
  std::string name = box ? box->Buffer() : "";
  if (!name.empty() && name.back() == '|') name.pop_back();
  const std::size_t first = name.find_first_not_of(" \t");
  return first == std::string::npos ? "" : name.substr(first);
}

// Changes the state and the picture frame together, so that a disabled button also looks disabled.
// A form without the button is left alone.
void SetButton(CZR_Form* form, const char* name, bool usable) {
  CZR_Control* button = form->FindControl(name);
  if (!button) return;
  button->m_state = usable ? kStateNormal : kStateDisabled;
  button->m_frameIndex = usable ? kButtonFrameOn : kButtonFrameOff;
}

}  // namespace

// The two forms are set up only if the control really is a form; the two labels are handed over as
// plain controls.
void CZR_HandlerServer::InitProfileSection(CZR_Control* control, const std::string& name) {
  auto* form = dynamic_cast<CZR_Form*>(control);
  if (form && EqualNoCase(name.c_str(), "Frm_Profile.frm")) SetUpProfiles(form);
  if (form && EqualNoCase(name.c_str(), "Frm_NewRename.frm")) SetUpNameEntry(form);
  if (EqualNoCase(name.c_str(), "LabelHelloName")) SetUpHelloName(control);
  if (EqualNoCase(name.c_str(), "LabelCaption_With_Name")) SetUpCaptionWithName(control);
}

// Returns the list's own text, not a copy, so a caller that frees or overwrites the entry must
// copy it first. The result is null without a list or a valid selection, but entry 0 counts as
// selected, and callers that need a real player must rule it out.
const char* CZR_HandlerServer::SelectedName() const {
  const CPtrArray<char>* list = List();
  if (!list || GlobalPlayersList->m_selected < 0 || GlobalPlayersList->m_selected >= list->m_nCount) return nullptr;
  return list->m_ppItems[GlobalPlayersList->m_selected];
}

void CZR_HandlerServer::SetUpProfiles(CZR_Form* form) {
  GlobalPlayersList = dynamic_cast<CZR_ListBox*>(form->FindControl("ListBox_Players"));
  CPtrArray<char>* list = List();
  if (GlobalPlayersList && GlobalPlayersList->m_pPosition) *GlobalPlayersList->m_pPosition = 0;
  if (GlobalKeepPlayerSelection) {
    GlobalKeepPlayerSelection = 0;
  } else if (list) {
    // Selects the current player by name. With no current player, or none of that name in the
    // list, the selection stays at -1.
    GlobalPlayersList->m_selected = -1;
    const PlayerProfile* player = m_pFrame->m_pProfile;
    for (std::uint16_t i = 0; player && i < list->m_nCount; ++i) {
      if (EqualNoCase(list->m_ppItems[i], player->name)) GlobalPlayersList->m_selected = i;
    }
  }
  // Seven entries leave both buttons off; the eighth turns them on. The count includes the
  // new-player entry.
  const bool scrolled = list && list->m_nCount >= kScrolledEntries;
  SetButton(form, "Button_Scr_Up", scrolled);
  SetButton(form, "Button_Scr_Down", scrolled);
}

void CZR_HandlerServer::SetUpNameEntry(CZR_Form* form) {
  GlobalNameEditBox = dynamic_cast<CZR_EditBox*>(form->FindControl("EditBoxNamePlayer"));
  // Cleared before the edit box is checked, so no earlier text remains even when the form has no
  // such box.
  if (m_pFrame->V_EditBox) m_pFrame->V_EditBox[0] = '\0';
  if (!GlobalNameEditBox) return;
  GlobalNameEditBox->m_editing = 1;
  GlobalNameEditBox->m_caretShown = 1;
  // A rename starts from the selected name, a new player from an empty box.
  GlobalNameEditBox->SetTyped(GlobalRenameMode && SelectedName() ? SelectedName() : "");
}

void CZR_HandlerServer::FormatHelloName() {
  // ApplyPlayer may come here before the greeting label has been taken; there is then no format to
  // fill.
  if (!m_helloName.format) return;
  const PlayerProfile* player = m_pFrame->m_pProfile;
  if (!player) {
    m_helloName.buffer[0] = '\0';
    return;
  }
  FillText(m_helloName.format, {player->name}, m_helloName.buffer, sizeof m_helloName.buffer);
}

void CZR_HandlerServer::SetUpHelloName(CZR_Control* control) {
  if (TakeLabel(control, m_helloName)) FormatHelloName();
  // A save without players asks for the name dialog by raising this flag.
  if (m_pFrame->m_pSave && m_pFrame->m_pSave->playerCount == 0) GlobalOpenNewRename = 1;
}

// With no player chosen the caption names nobody: the label's own word stands alone.
void CZR_HandlerServer::SetUpCaptionWithName(CZR_Control* control) {
  TakeLabel(control, m_captionWithName);
  if (!m_captionWithName.format) return;
  const CPtrArray<char>* list = List();
  const char* selected = SelectedName();
  // A count above 1 means at least one player besides the new-player entry.
  if (list && list->m_nCount > 1) {
    FillText(m_captionWithName.format, {selected ? selected : ""}, m_captionWithName.buffer,
             sizeof m_captionWithName.buffer);
  } else {
    CopyName(m_captionWithName.buffer, sizeof m_captionWithName.buffer, "Delete");
  }
}

void CZR_HandlerServer::ApplyPlayer(PlayerProfile* profile) {
  // The profile must be in place before FormatHelloName, which reads it from the frame. A null
  // profile clears the greeting and takes no settings, yet the frame's present settings are still
  // applied.
  m_pFrame->m_pProfile = profile;
  FormatHelloName();
  if (profile) TakePlayerSettings(*m_pFrame, *profile);
  ApplyFrameSettings(*m_pFrame);
}

// ---------------------------------------------------------------------------------------
// The profiles screen.

bool CZR_HandlerServer::On_ClickPlayers(CZR_Control* control) {
  UndoPress(control);
  // The fade opens before the form, and the Close(2) of the OK handler takes both away.
  Open("Frm_Fade.frm");
  Open("Frm_Profile.frm");
  return true;
}

bool CZR_HandlerServer::On_ClickPlayersOk(CZR_Control* control) {
  ClearKey(kEnter);
  // The handler may be called for something other than its own label, and then there is no press
  // look to undo.
  if (Named(control, "Label_Ok_Profile")) UndoPress(control);
  Close(2);
  const char* selected = SelectedName();
  CPtrArray<PlayerProfile>* profiles = m_pFrame->m_pProfiles;
  // The profile is looked up by name, not by index: the steps below reorder the list but not the
  // profiles array.
  PlayerProfile* chosen =
      selected && profiles ? FindProfileByName({profiles->m_ppItems, profiles->m_nCount}, selected) : nullptr;
  if (!chosen) return true;
  ApplyPlayer(chosen);
  CPtrArray<char>* list = List();
  // With one player besides entry 0, that player already stands first.
  if (list->m_nCount <= 2) return true;
  char* name = list->m_ppItems[GlobalPlayersList->m_selected];
  list->RemoveAt(static_cast<std::uint16_t>(GlobalPlayersList->m_selected));
  // Moves the chosen player to the front, behind entry 0. With New, A, B, C and C selected, the
  // removal leaves New, A, B; A and B shift up one place and C takes slot 1, giving New, C, A, B.
  // The shift reuses the slot the removal freed, so the count is restored by hand.
  std::copy_backward(list->m_ppItems + 1, list->m_ppItems + list->m_nCount, list->m_ppItems + list->m_nCount + 1);
  list->m_ppItems[1] = name;
  ++list->m_nCount;
  GlobalPlayersList->m_selected = 1;
  return true;
}

bool CZR_HandlerServer::OnClosePlayers(CZR_Control*) { return true; }

bool CZR_HandlerServer::OnFocusPlayers(CZR_Control*) { return true; }

bool CZR_HandlerServer::OnClickListBoxPlayer(CZR_Control*) {
  // Selecting a real player does nothing more here; entry 0 leads on to the name dialog.
  if (!GlobalPlayersList || GlobalPlayersList->m_selected != 0) return true;
  if (GlobalNameEditBox) GlobalNameEditBox->SetTyped("");
  Close();
  Open("Frm_NewRename.frm");
  return true;
}

bool CZR_HandlerServer::On_Click_ButPr_Up(CZR_Control*) {
  if (!GlobalPlayersList || !GlobalPlayersList->m_pPosition) return true;
  std::int32_t& position = *GlobalPlayersList->m_pPosition;
  // A position of 45 becomes 25, and one of 15 stops at 0.
  position = position - kScrollStep < 0 ? 0 : position - kScrollStep;
  return true;
}

// Scrolling stops where the last entry reaches the bottom, and never below 0 when every
// entry fits.
bool CZR_HandlerServer::On_Click_ButPr_Down(CZR_Control*) {
  const CPtrArray<char>* list = List();
  if (!list || !GlobalPlayersList->m_pPosition) return true;
  std::int32_t& position = *GlobalPlayersList->m_pPosition;
  position += kScrollStep;
  const std::int32_t full = list->m_nCount * GlobalPlayersList->LineHeight();
  const std::int32_t visible = GlobalPlayersList->Block()->height;
  // Ten lines of 20 in a height of 150 make 200 in full: a position of 60 would need 210, so it
  // falls back to 50. Three such lines give a negative position, which the next check lifts to 0,
  // so the order of the two checks matters.
  if (full < visible + position) position = full - visible;
  if (position < 0) position = 0;
  return true;
}

bool CZR_HandlerServer::OnClickedRenamePlayer(CZR_Control* control) {
  UndoPress(control);
  Close();
  // Set before the dialog opens, because SetUpNameEntry reads it to decide on the starting text.
  GlobalRenameMode = 1;
  Open("Frm_NewRename.frm");
  return true;
}

bool CZR_HandlerServer::OnClickedDeletePlayer(CZR_Control* control) {
  UndoPress(control);
  const CPtrArray<char>* list = List();
  // Neither the new-player entry nor an absent selection can be deleted.
  if (!list || list->m_nCount <= 1 || GlobalPlayersList->m_selected <= 0) return true;
  Close();
  Open("Frm_DeletePlayer.frm");
  return true;
}

bool CZR_HandlerServer::OnClickNo_DeletePlayer(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  // Without this the reopened screen would select the current player instead of the one the
  // question was about.
  GlobalKeepPlayerSelection = 1;
  Close();
  Open("Frm_Profile.frm");
  return true;
}

bool CZR_HandlerServer::OnClickYes_DeletePlayer(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  CPtrArray<char>* list = List();
  const char* selected = SelectedName();
  if (!selected || GlobalPlayersList->m_selected == 0) return true;
  // Copied because the entry it points to is freed next, while the profiles still have to be
  // searched for it.
  const std::string name = selected;
  std::free(list->m_ppItems[GlobalPlayersList->m_selected]);
  list->RemoveAt(static_cast<std::uint16_t>(GlobalPlayersList->m_selected));
  CPtrArray<PlayerProfile>* profiles = m_pFrame->m_pProfiles;
  // Runs from the end so that a removal does not make the loop skip a profile. The test comes
  // before the decrement takes effect in the body, so a count of 0, or no array, runs no pass.
  for (std::uint16_t i = profiles ? profiles->m_nCount : 0; i-- > 0;) {
    PlayerProfile* profile = profiles->m_ppItems[i];
    if (!EqualNoCase(profile->name, name.c_str())) continue;
    profiles->RemoveAt(i);
    // The frame must let go of the profile before it is deleted.
    if (m_pFrame->m_pProfile == profile) m_pFrame->m_pProfile = nullptr;
    delete profile;
    if (m_pFrame->m_pSave && m_pFrame->m_pSave->playerCount > 0) --m_pFrame->m_pSave->playerCount;
  }
  // While players remain, the first of them becomes the current player, even if the deleted one
  // was not current.
  if (list->m_nCount > 1) {
    GlobalPlayersList->m_selected = 1;
    Close();
    Open("Frm_Profile.frm");
    ApplyPlayer(FindProfileByName({profiles->m_ppItems, profiles->m_nCount}, list->m_ppItems[1]));
    return true;
  }
  // The last player is gone: the greeting is emptied, the settings are reset and applied, and the
  // name dialog opens for a new player.
  GlobalPlayersList->m_selected = -1;
  m_pFrame->m_pProfile = nullptr;
  Close();
  Open("Frm_NewRename.frm");
  m_helloName.buffer[0] = '\0';
  ResetPlayerSettings(*m_pFrame);
  ApplyFrameSettings(*m_pFrame);
  return true;
}

// ---------------------------------------------------------------------------------------
// The name dialog.

bool CZR_HandlerServer::OnClickYesProfile(CZR_Control* control) {
  ClearKey(kEnter);
  if (Named(control, "yesProfile")) UndoPress(control);
  AcceptName(TypedName(GlobalNameEditBox), false);
  return true;
}

bool CZR_HandlerServer::OnEnterEditBox(CZR_Control*) {
  ClearKey(kEnter);
  // Enter takes the text from the frame, not from the edit box. The length is bounded in case the
  // text has no terminator.
  AcceptName(m_pFrame->V_EditBox ? std::string(m_pFrame->V_EditBox, strnlen(m_pFrame->V_EditBox, kEditTextSize)) : "",
             true);
  return true;
}

// Names are kept to a player's name size.
void CZR_HandlerServer::AcceptName(const std::string& typed, bool fromEnter) {
  // Cut before the comparisons, so that two long names that would be stored alike are also found
  // to be alike.
  const std::string name = typed.substr(0, kPlayerNameSize - 1);
  if (name.empty()) {
    Close();
    Open("Frm_Warning.frm");
    return;
  }
  if (m_pFrame->V_EditBox) CopyName(m_pFrame->V_EditBox, kEditTextSize, name);
  // Renaming branches off before the search for duplicates, since RenameSelected makes its own
  // search that passes over the player being renamed.
  if (GlobalRenameMode) {
    RenameSelected(name);
    return;
  }
  // Before the profiles screen has been set up there is no list box, so the frame's own list is
  // searched. The search starts at entry 0, so the new-player text is refused as a name too.
  const CPtrArray<char>* list = List() ? List() : m_pFrame->V_Container_ListBox;
  for (std::uint16_t i = 0; list && i < list->m_nCount; ++i) {
    if (!EqualNoCase(list->m_ppItems[i], name.c_str())) continue;
    if (fromEnter && GlobalNameEditBox) GlobalNameEditBox->SetTyped(name.c_str());
    Close();
    Open("Frm_NameConflict.frm");
    return;
  }
  AddPlayer(name);
}

void CZR_HandlerServer::RenameSelected(const std::string& name) {
  CPtrArray<char>* list = List();
  const char* selected = SelectedName();
  if (!selected) return;
  for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
    // The selected entry is passed over, so a player may change just the case of a name, from
    // "anna" to "Anna".
    if (i == GlobalPlayersList->m_selected || !EqualNoCase(list->m_ppItems[i], name.c_str())) continue;
    if (GlobalNameEditBox) GlobalNameEditBox->SetTyped(name.c_str());
    Close();
    Open("Frm_NameConflict.frm");
    return;
  }
  const std::string old = selected;
  PlayerProfile* player = m_pFrame->m_pProfile;
  CPtrArray<PlayerProfile>* profiles = m_pFrame->m_pProfiles;
  for (std::uint16_t i = 0; profiles && i < profiles->m_nCount; ++i) {
    if (!EqualNoCase(profiles->m_ppItems[i]->name, old.c_str())) continue;
    CopyName(profiles->m_ppItems[i]->name, kPlayerNameSize, name);
    break;
  }
  if (player && EqualNoCase(player->name, old.c_str())) {
    CopyName(player->name, kPlayerNameSize, name);
    FormatHelloName();
  }
  // Overwritten in place, so the entry keeps its position; NewNameText gives its entries this same
  // size.
  CopyName(list->m_ppItems[GlobalPlayersList->m_selected], kPlayerNameSize, name);
  GlobalRenameMode = 0;
  // Keeps the renamed entry selected, whether or not it is the current player.
  GlobalKeepPlayerSelection = 1;
  Close();
  Open("Frm_Profile.frm");
}

// A player past what the list and the save file hold is refused with the warning.
void CZR_HandlerServer::AddPlayer(const std::string& name) {
  CPtrArray<char>* list = m_pFrame->V_Container_ListBox;
  CPtrArray<PlayerProfile>* profiles = m_pFrame->m_pProfiles;
  // Checked for both arrays before either changes, so a refusal leaves them in step.
  if (!list || !profiles || !HasRoomForPlayer(*list, *profiles)) {
    Close();
    Open("Frm_Warning.frm");
    return;
  }
  list->Add(NewNameText(name));
  // The new name moves from the end to slot 1: New, A, B becomes New, B, A. With a count of 2 it
  // is already there.
  if (list->m_nCount > 2) {
    char* added = list->m_ppItems[list->m_nCount - 1];
    std::copy_backward(list->m_ppItems + 1, list->m_ppItems + list->m_nCount - 1, list->m_ppItems + list->m_nCount);
    list->m_ppItems[1] = added;
  }
  // The profiles array keeps this object until OnClickYes_DeletePlayer removes and deletes it. The
  // name is written after the initial values are set.
  auto* profile = new PlayerProfile;
  InitPlayerProfile(*profile);
  CopyName(profile->name, kPlayerNameSize, name);
  profiles->Add(profile);
  Close(2);
  if (SaveBlock* save = m_pFrame->m_pSave) {
    // The saved count follows the array here and in the deletion; SetUpHelloName relies on it to
    // see that there are no players.
    ++save->playerCount;
    CopyName(save->currentPlayer, sizeof save->currentPlayer, name);
  }
  ApplyPlayer(profile);
}

bool CZR_HandlerServer::OnClickCanselProfile(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  const CPtrArray<char>* list = List();
  // With players listed, cancelling returns to them. Otherwise the warning opens, and its OK
  // button leads back to the name dialog.
  if (list && list->m_nCount > 1) {
    if (GlobalRenameMode) {
      GlobalRenameMode = 0;
      GlobalKeepPlayerSelection = 1;
    }
    Close();
    Open("Frm_Profile.frm");
    return true;
  }
  if (!GlobalPlayersList && m_pFrame->V_EditBox) m_pFrame->V_EditBox[0] = '\0';
  Close();
  Open("Frm_Warning.frm");
  return true;
}

bool CZR_HandlerServer::OnClickOkConflict(CZR_Control* control) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  UndoPress(control);
  Close();
  Open("Frm_NewRename.frm");
  return true;
}

bool CZR_HandlerServer::OnClickOkWarning(CZR_Control* control) {
  // Shares the conflict's way back to the name dialog, key clearing and press included; what
  // differs is that the refused text is then emptied.
  OnClickOkConflict(control);
  if (m_pFrame->V_EditBox) m_pFrame->V_EditBox[0] = '\0';
  return true;
}
