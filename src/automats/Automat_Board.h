// The paddle: it moves along x at the near edge of the field by joystick, arrow keys and
// mouse, carries the held balls and runs their update, widens and narrows with the racket
// mode, shows the magnet, recoils when a ball rebounds from it, fades in with a new ball at
// each appearance and, after a lost life, comes back or starts the game-over fade.
//
// The ball reads and writes the fields of BoardData: the recoil phase at a rebound, and at a
// life lost the death clock, the weapon, the racket mode and the ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "platform/d3d8/d3d8.h"

class CZR_GameObject;

// Racket modes: the ends' offsets from the template's, per end (left, right).
inline constexpr std::uint16_t kRacketNarrow = 1;   // each end 3 nearer the centre
inline constexpr std::uint16_t kRacketNormal = 2;   // the template's offsets
inline constexpr std::uint16_t kRacketWide = 4;     // each end 2 further out
inline constexpr std::uint16_t kRacketWidest = 8;   // each end 4 further out

// The paddle's states.
inline constexpr std::int32_t kBoardInPlay = 0;
inline constexpr std::int32_t kBoardAppearing = 1;
inline constexpr std::int32_t kBoardDying = 5;

// Attached children of "Board.god", by index.
enum BoardChild : std::size_t {
  kBoardLeftEnd = 0,
  kBoardRightEnd = 1,
  kBoardHiddenWhileAppearing1 = 2,
  kBoardHiddenWhileAppearing2 = 3,
  kBoardMagnet = 4,
  kBoardMarker = 5,
};

// The recoil phase that means no recoil: the paddle stands at its line.
inline constexpr float kBoardNoRecoil = 10000.0f;
// The line the paddle runs along and the limits of its centre.
inline constexpr float kBoardLineZ = 163.0f;
inline constexpr float kBoardMinX = 3.0f;
inline constexpr float kBoardMaxX = 157.0f;

struct BoardData : BodyAutomatData {
  std::uint16_t RacketMode = kRacketNormal;
  float deathClock = 0.0f;  // ms spent in the dying state
  float bobClock = 0.0f;    // ms; drives the vertical bob and the roll
  // The block position at the start; its y is the bob's centre.
  float homePosition[3] = {};
  // The material's specular colour as it was before the appearance.
  D3DCOLORVALUE savedSpecular = {};
  // The remaining charges of the running weapon prize's frame; null without a weapon.
  float* weaponCharges = nullptr;
  std::uint16_t WeaponKind = 0;  // 0 none
  // Radians; 0 right after a rebound or a shot, grows by 0.01 per ms.
  float recoilPhase = 0.0f;
  CZR_GameObject* weaponObject = nullptr;  // the mounted weapon model; not owned
  bool finalFadeStarted = false;
};

// The paddle's record, or null for an object another behaviour drives.
inline BoardData* BoardDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BoardData*>(object->m_pAutomatData) : nullptr;
}

// What the ball's rules change in the paddle's record. A rebound starts the recoil again; a
// lost life resets the death clock, drops the weapon kind and its charges, sends the
// mounted weapon object to state 5 and forgets it, and narrows the racket back to normal.
// Nothing for an object that is not a paddle.
void BoardRecoil(CZR_GameObject* board);
void BoardLifeLost(CZR_GameObject* board);

// Steering state shared by every paddle of the run: the joystick's acceleration with the
// system time of its last increase, and the arrow keys' acceleration with the time they
// have been held.
extern float BoardJoystickAcceleration;        // 1.0 at load
extern std::uint32_t BoardJoystickIncreaseTime;  // timeGetTime, ms
extern float BoardKeyAcceleration;             // 1.0 at load
extern float BoardKeyTime;                     // ms

class Automat_Board : public CFiniteAutomat {
 public:
  explicit Automat_Board(CZR_GameMainFrame* owner);

  // A cleared record, the specular colour saved and turned white, the paddle invisible
  // and appearing, the racket normal.
  void InitObject(CZR_GameObject* object) override;
  // The paddle placed: its home, its sphere body (once), its ends' material and its marker.
  void StartObject(CZR_GameObject* object) override;

  static void OnControl(CZR_GameObject* object, float ms);
  static void OnAppear(CZR_GameObject* object, float ms);
  static void OnDie(CZR_GameObject* object, float ms);
};
