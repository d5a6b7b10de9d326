// The frame's named-variable table: one entry per variable name of the archive (resource
// type 13), by the name's dense index, holding the game state the name is bound to.
#pragma once

#include <cstdint>
#include <span>

#include "Kernel/ZR_NamedVariable.h"

class CZR_GameMainFrame;

inline constexpr std::uint32_t kVariableNameTypeKey = 13;

struct VariableBinding {
  const char* name;
  NamedVariable variable;
};

// Builds the frame's table anew: an unbound entry per variable name of the archive (no
// entries without variable names), then each binding whose name the archive holds as a
// variable name, at its dense index. Names the archive lacks stay unbound.
void BuildVariableTable(CZR_GameMainFrame& frame, std::span<const VariableBinding> bindings);
