// The game frame: the main frame as this game sets it up: its servers in their order, the
// archive, the registries, the save file, the physics world, the start of the first level,
// and its lights and camera.
#pragma once

#include <string>
#include <string_view>

#include "Kernel/ZR_GameMainFrame.h"

// The level name a command line gives: the text after the last "L:" (a capital L), at most
// 511 characters, cut at its first blank; quotes stay part of it. Empty without one.
std::string StartLevelNameOf(std::string_view commandLine);

class CZR_GameMainFrame_Child : public CZR_GameMainFrame {
 public:
  explicit CZR_GameMainFrame_Child(CZR_Application* application);
  // When the servers were created, writes the save file (a failure is logged, never
  // thrown); then deletes the physics world, releases the render targets and tears the
  // frame down (ReleaseLevel).
  ~CZR_GameMainFrame_Child() override;

  // Fills GlobalStartLevelName from the process command line (StartLevelNameOf).
  virtual void ParseCommandLine();
  // Creates every server in its order, opens the archive and reads the start-up data.
  // Throws CZR_FatalExeption, after hiding the window, when the archive is missing, has
  // another magic or a damaged directory; and when "CreateEnemyChekingData.dat" cannot be
  // read.
  void CreateServers() override;
  // Pre-creates the always-present objects, enters the first level, starts the frame timer
  // calling the per-frame pass, switches to full screen and applies the current player's
  // volumes and brightness.
  void Start() override;

  // One automat per automat name the game has a class for.
  void RegisterAutomats() override;
  // The game's named variables, bound to this frame's fields.
  void RegisterVariables() override;
  // The physics world with its materials, planes and pair callbacks, into m_pWorld.
  void RegisterMaterials();
  // The world's part of level switching (ZR_GameMainFrame_World.cpp): cleared down to its
  // first five planes with the step counter at 10000; the level's compounds and motion
  // groups' collision groups; the fast-frame threshold at 1000 once the switch is done.
  void ClearWorldForLevel() override;
  void BuildLevelBodies(CZR_Level& level) override;
  void EndWorldSwitch() override;
  // Every body of the world that has an owner object, for the shadow pass.
  void ForEachBodyOwner(const BodyOwnerVisitor& visit) const override;

  // The captions of a game level (ZR_LevelCaptions.h): the level's name and
  // number, which appear and break up, the lives icon, and the HUD words of lives, score,
  // level, level time and expected time, which the per-frame pass rewrites.
  void CreateLevelCaptions() override;
  void SlowBalls() override;

  // Reads "Save.cdf" into the block, the profiles, the player-name list (after its
  // new-player entry) and the hall of fame, and copies the current player's settings into
  // the frame.
  void LoadGame() override;
  // Writes them back, the profiles in the list's order. Throws CZR_FatalExeption when the
  // file cannot be written.
  void SaveGame() override;
  // The save file's writing at the frame's end, which must not throw; also when the
  // display went away under the game.
  void SaveGameAtTeardown() noexcept;

  // Light 0 (directional, white), lighting on under a white ambient light, Gouraud shading,
  // no alpha blending, stage 0 modulating texture and current colour and alpha with linear
  // filters; then the default camera.
  void SetupLights() override;
  // The right-handed look-at view, and a right-handed projection: perspective of width
  // tan(fov / 2) x near x 2 (fov in radians), or orthographic of width fov; the height is
  // three quarters of the width. Returns 0.
  int SetCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                float upY, float upZ, float fov, bool perspective, float zNear,
                float zFar) override;

 private:
  // CreateServers' steps that have more than one line.
  void CreateDataLevelFolder();
  void OpenArchive();
  void CreateSoundDevice();
  void CreateMusicDevice();
  // Start's steps.
  void PreCreateObjects();
  void CreateDebugFont();
  void EnterFirstLevel();
  void StartFrameTimer();
  void FillNewPlayerEntry();
  void ApplyPlayerSettings();
};
