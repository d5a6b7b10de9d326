// Fuzzes form files: the input is a ".frm" resource, opened through the form manager as the
// game opens it (read, bound to the handler server and to the game's variables, set up),
// updated for a few frames with the mouse pressed and released over it and Enter held,
// closed and opened again.
#include <cstdint>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_VariableTable.h"
#include "MemoryArchive.h"
#include "forms/ZR_FormManager.h"

namespace {

const char* const kVariables[] = {"GlobalGameScore", "V_Nummber_Life", "V_Container_ListBox", "V_Start_ListBox",
                                  "V_End_ListBox", "V_Pos_ListBox", "V_EditBox", "V_Check_Hints",
                                  "V_ScrollPosSound", "V_ScrollStartSound", "V_ScrollEndSound"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Forms", 8);
  archive.Entry("Frm_Fuzz.frm", 0, archive.Size());
  archive.Group("Events", 9);
  for (const char* name : {"OnClickPlayGame", "OnDownLabel"}) archive.Entry(name, 0, 0);
  archive.Group("Variables", kVariableNameTypeKey);
  for (const char* name : kVariables) archive.Entry(name, 0, 0);
  if (!archive.Open()) return 0;
  CZR_GameMainFrame& frame = archive.frame;
  std::int32_t score = 0, lives = 3;
  char text[kEditBoxTextSize] = {};
  CPtrArray<char> list{1, 1};
  char item[] = "Player";
  list.Add(item);
  frame.V_EditBox = text;
  frame.V_Container_ListBox = &list;
  const GameVariableAddresses at = {
      &score, &lives, &list, &frame.V_Start_ListBox, &frame.V_End_ListBox, &frame.V_Pos_ListBox, text,
      &frame.V_Check_Hints, &frame.V_Check_Shadow, &frame.V_Check_Effect, &frame.V_Check_MuteSound,
      &frame.V_Check_MuteMusic, &frame.V_ScrollPosSound, &frame.V_ScrollStartSound, &frame.V_ScrollEndSound,
      &frame.V_Check_Camera, &frame.V_Check_ExpTime,
  };
  BuildVariableTable(frame, GameVariableBindings(at));
  CZR_InputManager input(frame);
  input.m_Keys[13] = 1;
  frame.m_pInputManager = &input;
  CZR_FormManager forms(&frame);
  try {
    forms.OpenForm(MakeResourceID(0, 0));
    const POINT spots[] = {{0, 0}, {20, 20}, {20, 20}, {20, 20}, {300, 200}};
    for (int step = 0; step < 5; ++step) {
      input.m_Position = spots[step];
      input.m_Buttons[0] = step == 2;
      forms.UpdateTopForm(16.0f);
    }
    forms.CloseTopForm();
    forms.OpenForm(MakeResourceID(0, 0));
  } catch (const CZR_Exeption&) {
  }
  frame.V_EditBox = nullptr;
  frame.V_Container_ListBox = nullptr;
  return 0;
}
