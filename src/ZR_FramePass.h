// The steps of the per-frame pass (CZR_GameMainFrame::FrameMove) and of the game update
// (CZR_GameMainFrame::UpdateGame), each a function of its own, so that the two read as
// their ordered steps and each step can be run alone. A step after which the frame may end
// returns whether the frame goes on.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"

namespace FramePass {

// ---------------------------------------------------------------------------------------
// FrameMove, in order.

// 1. Joystick button 9's release opens or closes the game menu, without touching the
// sounds, when the pause keys may; false (the frame ends) when it did. Until then its
// release latch stays set.
bool ToggleJoystickPause(CZR_GameMainFrame& frame);
// 2. The splash levels each show for 4000 ms of frames: "FirstScreen.lvl" leads to
// "Lvl_Logo.lvl", then "Lvl_Screen.lvl", then "Lvl_MainInterface.lvl".
void AdvanceSplashLevels(CZR_GameMainFrame& frame, float dt);
// 3. and 4. The frame time is kept; false (the frame ends) while a level switch runs.
bool KeepFrameTime(CZR_GameMainFrame& frame, float dt);
// 5. and 24. One physics sub-step of dt x 0.0005, unless paused or a level help is open.
void StepPhysics(CZR_GameMainFrame& frame, float dt);
// 6. The level-end rules, when they apply; false when they end the frame (a level help
// opened).
bool ApplyLevelEndRules(CZR_GameMainFrame& frame, float dt);
// 7. and 10. GlobalGameClock advances by dt, twice in a rendered frame.
void AdvanceGameClock(float dt);
// 8. Whether the frame is drawn: the application does not quit and is active.
bool Rendering(const CZR_GameMainFrame& frame, bool active);
// 9. The device's state: false (the frame ends) while it is lost or cannot be reset yet.
bool CheckDevice(CZR_GameMainFrame& frame);
// 11. The sound manager's update.
void UpdateSounds(CZR_GameMainFrame& frame);
// 12. False (the frame ends) while a level switch runs.
bool NoLevelSwitch();
// 13. The top form's update.
void UpdateTopForm(CZR_GameMainFrame& frame, float dt);
// 14. Every trigger's update, unless paused.
void UpdateTriggers(CZR_GameMainFrame& frame, float dt);
// After the trigger loop (14) and after the game update (17): the level switch that a
// trigger or an object asked for while the triggers or a scene layer were being walked.
void RunKeptLevelSwitch(CZR_GameMainFrame& frame);
// 15. BeginScene and a depth clear to 1.0; the colour stays.
void BeginScene(CZR_GameMainFrame& frame);
// 16. Every 8000 ms the physics world's fast-frame threshold goes back up to 100000.
void AdvanceFastFrameTimer(CZR_GameMainFrame& frame, float dt);
// 17. UpdateGame, then UpdateForms (members of the frame).
// 18. The DirectInput poll, whose state the next frame reads.
void PollInput(CZR_GameMainFrame& frame);
// 19. The cursor object's update, and its drawing unless the system cursor shows.
void UpdateCursor(CZR_GameMainFrame& frame, float dt);
// 20. EndScene.
void EndScene(CZR_GameMainFrame& frame);
// 21. Present, except in the frame that draws the level's thumbnail; a failure asks for a
// reset in the next frame.
void Present(CZR_GameMainFrame& frame);
// 22. The level's thumbnail, once wanted: the back buffer as "ScrLevel_%d.bmp" (250 x 200)
// in the folder "DataLevel", numbered by GlobalLevelIndex.
void TakeThumbnail(CZR_GameMainFrame& frame);
// 23. A windowed deactivation completes after the frame that drew the game menu.
void CompleteDeferredDeactivation(CZR_GameMainFrame& frame);

// Whether this frame draws the thumbnail: wanted and not yet taken.
bool ThumbnailFrame();

// ---------------------------------------------------------------------------------------
// The level-end rules (step 6).

// During play: no level help, no pause, no result form, a game level.
bool LevelEndRulesApply(const CZR_GameMainFrame& frame);
// The rules themselves: the result once the fade is half opaque; else the win once no
// target is left and no prize falls; else the friendly UFO and the level help. Without a
// physics world there are no targets and only the fade's rule runs. False when the level
// help opened.
bool RunLevelEndRules(CZR_GameMainFrame& frame, float dt);
// The result form of a level: "Frm_GameOver.frm" at game over, "Frm_GameComplite.frm" for
// index 120, "Frm_LevelComplited.frm" above 110, "Frm_StageComplited.frm" for a stage's
// last level, "Frm_LevelComplited.frm" otherwise.
const char* ResultFormName(int levelIndex, bool gameOver);
// The stage's last levels of stages 1 to 5 and the last level of all end with stars.
bool WinShowsStars(int levelIndex);
// The bricks and machines still to destroy: the bodies of the frame's physics world (which
// must exist) with an owner object and the material Stone or Order, but for the Stone
// bodies of barrier pieces and containers and the Order bodies of undestroyable objects.
int CountTargets(const CZR_GameMainFrame& frame);

// ---------------------------------------------------------------------------------------
// UpdateGame, in order (UpdateGame does nothing while a level switch runs).

// While paused or a level help is open: only the interface layers (22 and up) update.
void UpdateInterfaceLayers(CZR_GameMainFrame& frame, float dt);
// The level time runs until the level is won.
void AdvanceLevelTime(CZR_GameMainFrame& frame, float dt);
// The level time's and the expected time's captions show while the option asks for them;
// the level time's text follows the clock.
void ShowLevelTime(CZR_GameMainFrame& frame);
// The first time the level time passes 130 s, the moment is kept for the prize rules.
void NoteTimeLimit(CZR_GameMainFrame& frame);
// The level's camera: fixed on menu levels; on game levels flying in during the intro
// (wanting the thumbnail at its end), then turned by the mouse when the option allows,
// shaken while a shake runs.
void UpdateCamera(CZR_GameMainFrame& frame, float dt);
// The level's motion groups.
void UpdateLevelMotion(CZR_GameMainFrame& frame, float dt);
// The two delayed sounds count their frames down and play at 0.
void PlayDelayedSounds(CZR_GameMainFrame& frame);
// The HUD words of lives, score and level, on game levels.
void UpdateHud(CZR_GameMainFrame& frame);
// Every layer updates, then every layer draws in index order; layer 20 is not drawn into
// the thumbnail.
void UpdateAndDrawLayers(CZR_GameMainFrame& frame, float dt);
// Every layer draws in index order, as above.
void DrawLayers(CZR_GameMainFrame& frame);

// The HUD's texts: "x%d" lives, or a blank once the count wrapped; "%s:%d" the score.
std::string LivesText(std::uint32_t livesLeft);
std::string ScoreText(const char* label, std::int32_t score);

// ---------------------------------------------------------------------------------------
// What several steps share.

// A new object of the named template, or null when there is no such template or server.
CZR_GameObject* CreateNamedObject(CZR_GameMainFrame& frame, const char* templateName);
// Forms by name: opening returns whether a form opened.
bool OpenForm(CZR_GameMainFrame& frame, const char* formName);
void CloseTopForm(CZR_GameMainFrame& frame);
// The top form fades in.
void StartTopFormFade(CZR_GameMainFrame& frame);
// Every open form draws.
void RenderForms(CZR_GameMainFrame& frame);
// The caption's text, when there is a caption.
void ShowCaption(CZR_GameObject* caption, const std::string& text);
// The music stops.
void StopMusic(CZR_GameMainFrame& frame);
// The level caption's "%s:%d-%d" of the player's stage and level within it.
void ShowPlayerLevel(CZR_GameMainFrame& frame, const char* label);
// With a current player: the level's score (the score gained since the level began) is
// kept in m_nLevelScore, and it, the level time, the caught prizes and the destroyed bricks
// go to the player's run totals.
void AddLevelStatisticsToProfile(CZR_GameMainFrame& frame);
// The second level's help, offered once to a player with hints on; true when it opened.
bool OfferLevelHelp(CZR_GameMainFrame& frame);

}  // namespace FramePass

// The frame timer's callback: the frame's FrameMove.
void FrameTimerCallback(void* frame, bool active, float dt);
