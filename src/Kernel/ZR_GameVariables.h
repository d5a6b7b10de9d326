// The game's named variables: the state its forms show and change through variable names,
// bound in a fixed order to the fields the game frame keeps.
#pragma once

#include <array>
#include <cstdint>

#include "Kernel/ZR_VariableTable.h"

inline constexpr std::uint32_t kEditBoxTextSize = 512;
inline constexpr std::size_t kGameVariableCount = 17;

// Where the frame keeps each bound value.
struct GameVariableAddresses {
  std::int32_t* gameScore;
  std::int32_t* lives;
  void* playerList;  // the players' names list
  std::int32_t* listStart;  // a list box's scroll range and position
  std::int32_t* listEnd;
  std::int32_t* listPosition;
  char* editBoxText;  // kEditBoxTextSize bytes
  std::uint8_t* hints;
  std::uint8_t* shadows;
  std::uint8_t* effects;
  std::uint8_t* soundOn;
  std::uint8_t* musicOn;
  std::int32_t* soundVolume;  // the sound slider: position and its range
  std::int32_t* volumeSliderStart;
  std::int32_t* volumeSliderEnd;
  std::uint8_t* camera;
  std::uint8_t* expectedTime;  // the expected-time caption beside the level time
};

// The bindings of the game's variable names, in binding order.
std::array<VariableBinding, kGameVariableCount> GameVariableBindings(const GameVariableAddresses& at);
