// The main frame: the context the servers, automats and forms are handed and through which
// they find each other, with the display objects it keeps for the run. A frame built with
// the default constructor is a bare context that owns nothing it is handed (tools and tests
// use it so); the program's frame (the game frame) is built for the application and tears
// its members down through ReleaseLevel.
//
// The virtual operations are defined in the kernel; the program's own parts (construction
// for the application, the window and its messages, the pause toggle, the teardown) are
// defined with the program, in src/ZR_GameMainFrame*.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_NamedVariable.h"
#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_SaveRecords.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/win32/user.h"

class CFiniteAutomat;
class CZR_GameObjectServer;
class CZR_SceneLayer;
class CZR_NameServer;
class CZR_IOManager;
class CZR_ParticleSystemServer;
class CZR_ResourceServer;
class CZR_SoundScreen;
class CZR_Application;
class CZR_GameObject;
class CZR_DirectInput;
class CZR_InputManager;
class CZR_MusicManager;
class CZR_SoundManager;
class CZR_MediaManager;
class CZR_DirectMusic;
class CZR_TriggerServer;
class CZR_FormOpener;
class CZR_FontServer;
class CZR_FrameTimer;
class CZR_Level;
class CPhysWorld;
struct DynamicTexture;
struct PlayerProfile;

// The camera of the current level as the level set it (eye, target, up, field of view),
// and the orbit the game's camera flies around the target: its distance (above the minimum
// during the level's intro), the distance it ends at, its yaw and its pitch.
struct FrameCamera {
  float eye[3] = {0.0f, 0.0f, 300.0f};
  float target[3] = {0.0f, 0.0f, 0.0f};
  float up[3] = {0.0f, 1.0f, 0.0f};
  float fov = 45.0f;
  float distance = 0.0f;
  float minDistance = 0.0f;
  float yaw = 0.0f;
  float pitch = 0.0f;
};

class CZR_GameMainFrame {
 public:
  // A bare context: every member at its initial value, nothing created, nothing owned.
  CZR_GameMainFrame() = default;
  // The program's frame: the initial values, the language (GlobalLanguage), the window
  // geometry, GlobalFrame and the lists.
  explicit CZR_GameMainFrame(CZR_Application* application);
  virtual ~CZR_GameMainFrame() = default;
  CZR_GameMainFrame(const CZR_GameMainFrame&) = delete;
  CZR_GameMainFrame& operator=(const CZR_GameMainFrame&) = delete;

  CZR_NameServer* m_pNameServer = nullptr;
  CZR_IOManager* m_pIOManager = nullptr;
  CZR_ResourceServer* m_pResourceServer = nullptr;
  CZR_SoundScreen* m_pSoundScreen = nullptr;

  // Game objects: their server; one scene layer per scene-layer name, in dense order; the
  // automat registry, one automat per automat name by its dense index, null where no class
  // has the name. The frame's teardown deletes them all.
  CZR_GameObjectServer* m_pGameObjectServer = nullptr;
  std::vector<CZR_SceneLayer*> m_SceneLayers;
  std::vector<CFiniteAutomat*> m_Automats;
  // The registry's own instance of the automat base class, which no object uses.
  CFiniteAutomat* m_pFiniteAutomat = nullptr;
  // The registry's automat of an automat-name ID; null for an ID of another type.
  CFiniteAutomat* GetAutomat(ResourceID id) const;
  // Per scene layer (same index), the template IDs "CreateEnemyChekingData.dat" lists.
  std::vector<std::vector<ResourceID>> m_LayerIdLists;
  // Makes the scene layers anew, one per scene-layer name, and reads their ID lists
  // (ZR_LayerIdLists.h); the program's teardown deletes the layers, a bare frame's user
  // does. Throws CZR_FatalExeption when the file cannot be opened or is damaged.
  virtual void CreateEnemyChekingData();
  // The named-variable table, one entry per variable name by its dense index, each the
  // state the name is bound to and its kind (see BuildVariableTable); empty when the
  // archive has no variable names.
  std::vector<NamedVariable> m_VariableReferences;
  // The entry of a variable-name ID; an unbound one for -1 and an ID of another type.
  NamedVariable GetVariable(ResourceID id) const;
  // Sound: CreateSoundScreen makes the device once during start-up and hands it to the
  // sound server; true when it works. The sound manager plays on 16 channels; the media
  // manager answers (owner, event) pairs from the sound table.
  virtual bool CreateSoundScreen();
  CZR_SoundManager* m_pSoundManager = nullptr;
  CZR_MediaManager* m_pMediaManager = nullptr;
  // What level triggers reach: the form manager, and FindObjectById, the first game object
  // of the scene layers, in index order, whose block carries the object id (null when none
  // does). Exported trigger parameters take their named variable's entry while their
  // trigger lives.
  CZR_FormOpener* m_pFormManager = nullptr;
  CZR_GameObject* FindObjectById(std::int32_t objectId) const;
  // The first game object of the scene layers, in the same order, made from the template.
  CZR_GameObject* FindObjectByTemplate(ResourceID templateId) const;

  // Particle systems: their server; while V_Check_Effect is clear the scene layers still
  // update their particle systems but draw none.
  CZR_ParticleSystemServer* m_pParticleSystemServer = nullptr;

  // What the save file holds, as the frame keeps it between the load at start-up and the
  // save at the end: the block, every player's profile (the list owns them), the current
  // player's among them or null, and the hall of fame. The program's frame creates the
  // block and the list; its teardown deletes them.
  SaveBlock* m_pSave = nullptr;
  CPtrArray<PlayerProfile>* m_pProfiles = nullptr;
  PlayerProfile* m_pProfile = nullptr;
  HallOfFame m_HallOfFame = {};
  // The font of the statistics line, made by the start.
  ID3DXFont* m_pDebugFont = nullptr;
  // Enters the level (ZR_LevelSwitch.cpp): the old level's objects, bodies, triggers,
  // sounds, forms and per-level rule state go, the new level is read and built, and its
  // paddle is put in place; "NL: " and its name go to the run log. Runs to completion,
  // except inside a scene layer's update or the trigger loop, where it is only kept for
  // the frame pass (ZR_LevelSwitchDeferral.h). Returns the physics world.
  virtual CPhysWorld* SwitchLevel(ResourceID levelId);
  // The physics world's part of a level switch and build, which the kernel cannot reach:
  // the game frame clears its world for the new level, glues the level's compounds and
  // gives each motion group its collision group, and lowers the world's fast-frame
  // threshold once the switch is done. A bare frame has no world and does nothing.
  virtual void ClearWorldForLevel() {}
  virtual void BuildLevelBodies(CZR_Level&) {}
  virtual void EndWorldSwitch() {}
  // Makes the in-game captions of a game level (the HUD) while the level is built; the
  // game frame makes them, a bare frame makes none.
  virtual void CreateLevelCaptions() {}
  // Every waiting ball (state 0) starts again slowly, at 0.001, and speeds up by its own
  // rule; the game frame knows the balls, a bare frame has none.
  virtual void SlowBalls() {}
  // The current level's camera, its eye and target points; particles are drawn facing it.
  D3DXVECTOR3 m_CameraEye{0.0f, 0.0f, 1.0f};
  D3DXVECTOR3 m_CameraTarget{0.0f, 0.0f, 0.0f};
  // Game-object drawing reads the bodies of the physics world (m_pWorld, the program's):
  // the kernel cannot read the world itself, so the program's frame visits every body that
  // has an owning game object, in the world's order, with its material index; a bare frame
  // has no world and visits nothing.
  using BodyOwnerVisitor = std::function<void(CZR_GameObject* owner, std::int32_t material)>;
  virtual void ForEachBodyOwner(const BodyOwnerVisitor& visit) const;

  IDirect3DDevice8* m_pDevice = nullptr;
  // The one sprite interface every sprite, control and font draws through.
  ID3DXSprite* m_pSprite = nullptr;
  // The graph server's texture formats: without alpha, and with alpha
  // (see ChooseAlphaTextureFormat).
  D3DFORMAT m_PlainTextureFormat = D3DFMT_R5G6B5;
  D3DFORMAT m_AlphaTextureFormat = D3DFMT_A8R8G8B8;
  // Screen pixels a full-screen picture is stretched over.
  WORD m_nPictureWidth = 800;
  WORD m_nPictureHeight = 600;

  // ---------------------------------------------------------------------------------
  // Virtual operations. The game frame replaces the start-up, the registries, the save
  // file, SetupLights and SetCamera.

  // Moves the window (outer size) and repaints it.
  virtual void MoveWindow(int x, int y, int width, int height);
  // Logs "close window", destroys the window and unregisters the class; false without one.
  virtual bool CloseWindow();
  virtual void CreateServers() {}
  virtual void Start() {}
  // The device switches (ZR_DisplayDevice.cpp): each releases the sprite and the dynamic
  // textures, resets the device with its present parameters and builds them again, with
  // the lights and the camera.
  virtual HRESULT SetWindowed();
  virtual void SetFullScreen();
  // Sets GlobalWindowHidden, hides the window and shows the cursor, before a fatal message.
  virtual void HideWindow();
  virtual void RestoreDevice();
  // Presents the back buffer unless the program has crashed.
  virtual void OnPaint();
  virtual void SetupLights() {}
  virtual int SetCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                        float upX, float upY, float upZ, float fov, bool perspective, float zNear,
                        float zFar);
  virtual HRESULT CreateDynamicTextures();
  virtual HRESULT ReleaseDynamicTextures();
  // The registries and the save file; the game frame replaces them.
  virtual void RegisterAutomats() {}
  virtual void RegisterVariables() {}
  virtual void SaveGame() {}
  virtual void LoadGame() {}

  // ---------------------------------------------------------------------------------
  // The program's own parts (src/ZR_GameMainFrame*.cpp).

  // Registers the class, creates the window and keeps the geometry and the class name;
  // false, logged, when either fails.
  bool CreateAppWindow(const char* className, int width, DWORD style, int x, int y, int height);
  // The window procedure's dispatch to the handlers below.
  void OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The pause keys (Escape, Pause, and P and F1 unless extended) run the pause toggle.
  // Every key sets its entry of the input manager's key table (KeyTableIndex) while down.
  void OnKeyDown(DWORD virtualKey, DWORD modifiers, DWORD extended);
  void OnKeyUp(DWORD virtualKey, DWORD modifiers, DWORD extended);
  // Keep the positions of the last move, press and release; a press captures the mouse
  // and a release lets it go.
  void OnMouseMove(DWORD flags, int x, int y);
  void OnMouseDown(DWORD flags, int x, int y);
  void OnMouseUp(DWORD flags, int x, int y);
  // The input manager keeps the wheel's last delta.
  void OnMouseWheel(int delta, int x, int y);
  // Activation resumes the application; deactivation pauses the game during play and stops
  // the application at once in full screen, or after the next frame when windowed.
  void OnActivate();
  void OnDeactivate();
  // Whether the pause keys may pause or resume the game now: during play, after the level's
  // intro, with no result form, options, help pages or level help open.
  bool PauseToggleAllowed() const;
  // Opens the game menu (a new cursor object, m_bPaused set, the looping sounds silenced)
  // or closes it, when allowed.
  void TogglePause();
  // The game menu of the pause keys and of joystick button 9; only the keys' pause the sounds.
  void OpenGameMenu(bool pauseSounds);
  void CloseGameMenu(bool resumeSounds);
  // The per-frame pass, called by the frame timer with the frame time in milliseconds:
  // its steps are those of ZR_FramePass.h, in order. UpdateGame runs the game rules and
  // draws the scene; UpdateForms draws the open forms.
  void FrameMove(bool active, float dt);
  void UpdateGame(float dt);
  void UpdateForms(float dt);
  // The teardown: deletes every member that is set, in a fixed order, logging each.
  void ReleaseLevel();
  // Reads the level file of the ID into m_pLevel, which the caller has made; an ID that
  // opens nothing fails on the first read with the kernel's fatal read error.
  void LoadLevel(ResourceID id);
  // Deletes m_pLevel (none of the game objects) and forgets it.
  void DeleteLevel();

  // ---------------------------------------------------------------------------------
  // State of the game and the window.

  CPhysWorld* m_pWorld = nullptr;
  float m_PlayFieldParams[7] = {2.0f, 160.0f, 30.0f, 50.0f, 0.7f, 0.1f, 0.2f};
  CPtrArray<CZR_GameObject>* BallList = nullptr;
  CPtrArray<CZR_GameObject>* FlayEnemyList = nullptr;
  CPtrArray<CZR_GameObject>* PriezeList = nullptr;
  CPtrArray<CZR_GameObject>* BarierList = nullptr;
  CPtrArray<CZR_GameObject>* ListLastObShadow = nullptr;
  CPtrArray<CZR_GameObject>* NumFramePrize = nullptr;
  // Player names: allocated texts the list owns.
  CPtrArray<char>* m_pPlayerNames = nullptr;
  CZR_GameObject* m_pScoreCaption = nullptr;
  CZR_GameObject* m_pLivesCaption = nullptr;
  CZR_GameObject* m_pLevelCaption = nullptr;
  CZR_GameObject* m_pYourTimeCaption = nullptr;
  CZR_GameObject* m_pExpTimeCaption = nullptr;
  CZR_GameObject* m_pFade = nullptr;
  CZR_GameObject* m_pCursor = nullptr;
  BYTE m_bLevelWon = 0;
  std::int32_t m_Materials[kGameMaterialCount] = {};
  BYTE m_bGameOver = 0;
  BYTE m_bShake = 0;
  float m_fShakeTime = 0.0f;
  float m_fShakeElapsed = 0.0f;
  float m_fShakeAmplitude = 0.0f;
  float m_ShakeOffset[3] = {};
  std::int32_t m_nHelpers = 0;
  BYTE m_bPaused = 0;
  BYTE m_bResultShown = 0;
  std::int32_t m_nLevelScore = 0;
  float m_fLevelTime = 0.0f;
  WORD m_nLevelStat1 = 0;
  WORD m_nLevelStat2 = 0;
  BYTE m_bTimeLimitPassed = 0;
  float m_fTimeLimitAt = 0.0f;
  std::int32_t m_nLevelInStage = 0;
  // The current level's name, written with the level's captions; NUL-terminated.
  char m_szLevelName[512] = {};
  BYTE V_Check_Hints = 1;
  BYTE V_Check_Shadow = 1;
  BYTE V_Check_Effect = 1;
  BYTE V_Check_MuteSound = 1;
  BYTE V_Check_MuteMusic = 1;
  BYTE V_Check_Camera = 0;
  BYTE V_Check_ExpTime = 0;
  std::int32_t V_ScrollPosSound = 0, V_ScrollStartSound = -5000, V_ScrollEndSound = 0;
  std::int32_t V_ScrollPosMusic = 0, V_ScrollStartMusic = -5000, V_ScrollEndMusic = 0;
  std::int32_t V_ScrollPosBright = 5000, V_ScrollStartBright = 2000, V_ScrollEndBright = 10000;
  std::int32_t V_Start_ListBox = 0;
  std::int32_t V_End_ListBox = 0;
  std::int32_t V_Pos_ListBox = 0;
  // A 512-byte zeroed text, allocated by the program's frame.
  char* V_EditBox = nullptr;
  // Allocated texts the list owns.
  CPtrArray<char>* V_Container_ListBox = nullptr;
  // Text areas the screens format their labels into: each text points at its buffer.
  struct TextArea {
    char* text;
    char buffer[512];
  };
  TextArea m_Texts[4] = {};
  float m_fFrameTime = 0.0f;
  CZR_Application* m_pApplication = nullptr;
  CZR_DirectInput* m_pDInput = nullptr;
  CZR_InputManager* m_pInputManager = nullptr;
  CZR_MusicManager* m_pMusicManager = nullptr;
  CZR_DirectMusic* m_pDirectMusic = nullptr;
  CZR_TriggerServer* m_pTriggerServer = nullptr;
  CZR_FontServer* m_pFontServer = nullptr;
  CZR_Level* m_pLevel = nullptr;
  FrameCamera m_Camera;
  // 1 while the current level is a game level, 0 for menu and splash levels.
  std::int32_t m_nGameMode = 0;
  // The level IDs of the missions in stage order, by GlobalLevelIndex (LoadMissions).
  std::vector<ResourceID> Arrary_Lvl_Game;
  CZR_FrameTimer* m_pFrameTimer = nullptr;
  D3DPRESENT_PARAMETERS m_FullScreenParameters = {};
  D3DPRESENT_PARAMETERS m_WindowedParameters = {};
  // x, y, outer width, outer height.
  std::int32_t m_WindowGeometry[4] = {};
  BYTE m_bCharReady = 0;
  BYTE m_nChar = 0;
  BYTE m_bWindowCreated = 0;
  // A copy of the window class name, allocated by CreateAppWindow.
  char* m_pClassName = nullptr;
  std::int32_t m_nMouseFlags = 0;
  // 1 windowed, 0 full screen.
  std::int32_t m_bWindowed = 1;
  // Client coordinates: last position, last left press, last right press, last left
  // release, last right release.
  POINT m_MousePositions[5] = {};
  std::int32_t m_nLastKeyUp = 0;
  std::int32_t m_nKeyExtended = 0;
  HWND m_hWnd = nullptr;
  // The tray icon's record; its window is the tray window while the icon stands.
  NOTIFYICONDATAA m_TrayIconData = {};
  // Render-target texture records, owned (see ZR_DisplayDevice.h).
  CPtrArray<DynamicTexture>* m_pDynamicTextures = nullptr;
};

// The frame, for code that is not handed it.
extern CZR_GameMainFrame* GlobalFrame;

// Process-wide state of the frame and its window; bytes are 0 at start.
extern WORD GlobalLanguage;  // the language id the frame chose, 1033 until then
extern BYTE GlobalTeardown;  // the teardown has begun: the window procedure ignores the frame
extern BYTE GlobalWindowHidden;               // HideWindow ran, before a fatal message
extern BYTE GlobalDeactivated;                // set by OnDeactivate, cleared by OnActivate
extern BYTE GlobalDeferredDeactivation;       // a windowed deactivation waits for a frame
extern BYTE GlobalCursorShownByDeactivation;  // a deactivation showed the system cursor
extern BYTE GlobalSoundsPausedByDeactivation;  // a deactivation paused the looping sounds
extern BYTE GlobalCursorShownOverFrame;       // windowed: the cursor shows over the frame
extern BYTE GlobalLevelSwitching;
extern std::int32_t GlobalCurrentLevelId;
extern std::int32_t GlobalLevelIndex;
extern BYTE GlobalHelpOpen;
extern BYTE GlobalOptionsOpen;
extern BYTE GlobalHelpPagesOpen;
extern BYTE GlobalThumbnailWanted;
extern BYTE GlobalThumbnailTaken;
extern BYTE GlobalCrashed;  // an exception handler has run: no more painting or activation
// The open archive stream; the teardown closes it, nothing else does.
extern std::FILE* GlobalResourceFile;

// The first of A4R4G4B4, A8R3G3B2 and A1R5G5B5 that the Direct3D object takes as a texture
// format of the HAL device on the default adapter in the display format, else A8R8G8B8.
D3DFORMAT ChooseAlphaTextureFormat(IDirect3D8* direct3d, D3DFORMAT displayFormat);
