// The mouse cursor over the menus, result and help forms: each frame the cursor object
// stands at the mouse, in the centred 800 x 600 overlay with y upwards, and a game
// controller's stick moves the mouse.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Cursor_Automat : public CFiniteAutomat {
 public:
  // A stick deflection up to this, on an axis, leaves that axis alone.
  static constexpr int kStickThreshold = 200;
  // What a deflection moves per frame: the input manager's position, DirectInput's cursor.
  static constexpr float kPositionPerDeflection = 0.003f;
  static constexpr float kCursorPerDeflection = 0.008f;

  explicit Cursor_Automat(CZR_GameMainFrame* owner);

  // State 0: the cursor placed at the mouse, then the stick's move.
  static void OnTrack(CZR_GameObject* object, float ms);
};
