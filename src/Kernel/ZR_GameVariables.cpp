/*
 * Builds the table that ties each variable name to the address and value kind of one field, so
 * that forms reach game state by name.
 */
#include "Kernel/ZR_GameVariables.h"

std::array<VariableBinding, kGameVariableCount> GameVariableBindings(const GameVariableAddresses& at) {
  // Row order is the binding order, and the row count must match kGameVariableCount. The two
  // V_Check_Mute names bind the soundOn and musicOn bytes. The edit box also passes its size, so
  // its buffer must really hold 512 bytes.
  return {{
      {"GlobalGameScore", NamedVariable::Int32(at.gameScore)},
      {"V_Nummber_Life", NamedVariable::Int32(at.lives)},
      {"V_Container_ListBox", NamedVariable::List(at.playerList)},
      {"V_Start_ListBox", NamedVariable::Int32(at.listStart)},
      {"V_End_ListBox", NamedVariable::Int32(at.listEnd)},
      {"V_Pos_ListBox", NamedVariable::Int32(at.listPosition)},
      {"V_EditBox", NamedVariable::Text(at.editBoxText, kEditBoxTextSize)},
      {"V_Check_Hints", NamedVariable::Byte(at.hints)},
      {"V_Check_Shadow", NamedVariable::Byte(at.shadows)},
      {"V_Check_Effect", NamedVariable::Byte(at.effects)},
      {"V_Check_MuteSound", NamedVariable::Byte(at.soundOn)},
      {"V_Check_MuteMusic", NamedVariable::Byte(at.musicOn)},
      {"V_ScrollPosSound", NamedVariable::Int32(at.soundVolume)},
      {"V_ScrollStartSound", NamedVariable::Int32(at.volumeSliderStart)},
      {"V_ScrollEndSound", NamedVariable::Int32(at.volumeSliderEnd)},
      {"V_Check_Camera", NamedVariable::Byte(at.camera)},
      {"V_Check_ExpTime", NamedVariable::Byte(at.expectedTime)},
  }};
}
