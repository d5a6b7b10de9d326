// The game frame's start-up: its servers in their order, the archive, the start-up data,
// the registries and the physics world, then the start of the game.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_Missions.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "Kernel/ZR_PlayerSettings.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_SoundScreen.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "Kernel/ZR_TriggerServer.h"
#include "ZR_FramePass.h"
#include "ZR_GameMainFrame_Child.h"
#include "automats/AutomatClasses.h"
#include "automats/GameWorld.h"
#include "automats/TriggerActions.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_NewRun.h"
#include "physics/PhysWorld.h"
#include "platform/win32/win32.h"

namespace {

// Groups of object templates whose objects every level uses: made once at the start and
// retired, so that later creations reuse them.
constexpr std::uint16_t kAlwaysPresentGroups[] = {38, 41, 43, 62, 63};

void Log(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

ResourceID IdByName(const CZR_NameServer* names, const char* name) {
  return names ? names->IdByName(name) : kNoResource;
}

}  // namespace

void CZR_GameMainFrame_Child::CreateServers() {
  GlobalServersCreated = 1;
  CreateDataLevelFolder();
  LoadGame();
  m_pNameServer = new CZR_NameServer;
  OpenArchive();
  m_pIOManager = new CZR_IOManager(GlobalResourceFile, m_pNameServer, this);
  RegisterAutomats();
  RegisterVariables();
  m_pResourceServer = new CZR_ResourceServer(this, m_pSoundScreen, GlobalLanguage);
  CreateSoundDevice();
  CreateMusicDevice();
  m_pMusicManager = new CZR_MusicManager(this);
  m_pGameObjectServer = new CZR_GameObjectServer(this, m_pNameServer);
  m_pFontServer = new CZR_FontServer(this);
  m_pTriggerServer = new CZR_TriggerServer(this, GameTriggerActions());
  m_pInputManager = new CZR_InputManager(*this);
  m_pFormManager = new CZR_FormManager(this);
  m_pSoundManager = new CZR_SoundManager(this, m_pSoundScreen, m_pResourceServer);
  m_pMediaManager = new CZR_MediaManager(this);
  m_pMediaManager->LoadStates(IdByName(m_pNameServer, "SoundStates.dat"));
  m_pMusicManager->CreatePlayer();
  CreateEnemyChekingData();
  m_pParticleSystemServer = new CZR_ParticleSystemServer(this);
  Arrary_Lvl_Game = LoadMissions(*m_pIOManager);
  RegisterMaterials();
}

// An existing folder is no error, and the game runs without one: only the level thumbnails
// would be missing.
void CZR_GameMainFrame_Child::CreateDataLevelFolder() {
  GlobalDataLevelPath = GlobalProgramDir + "\\DataLevel";
  std::error_code error;
  std::filesystem::create_directory(win32::ResolvePath(GlobalDataLevelPath), error);
}

void CZR_GameMainFrame_Child::OpenArchive() {
  try {
    GlobalResourceFile = OpenResourceArchive(GlobalProgramDir, *m_pNameServer);
  } catch (const CZR_FatalExeption&) {
    HideWindow();
    throw;
  }
}

// Without a sound device the game runs silent and without music.
void CZR_GameMainFrame_Child::CreateSoundDevice() {
  if (CreateSoundScreen()) return;
  Log("CreateSoundScreen() failed......\n");
  GlobalSoundEnabled = false;
  GlobalMusicEnabled = false;
  GlobalDirectSoundEnabled = false;
  GlobalDirectMusicEnabled = false;
}

// The music folder lies beside the program, wherever the game was started from.
void CZR_GameMainFrame_Child::CreateMusicDevice() {
  m_pDirectMusic = new CZR_DirectMusic;
  if (!GlobalDirectMusicEnabled || !GlobalMusicEnabled) return;
  if (m_pDirectMusic->CreateAllInterfaces(m_pSoundScreen ? m_pSoundScreen->Device() : nullptr)) {
    m_pDirectMusic->SetSearchDirectory((GlobalProgramDir + "\\RESOURCE\\MUSIC").c_str());
    return;
  }
  Log("m_pDirectMusic->CreateAllInterfaces() failed......\n");
  GlobalDirectMusicEnabled = false;
  GlobalMusicEnabled = false;
}

void CZR_GameMainFrame_Child::RegisterAutomats() { RegisterGameAutomats(*this); }

void CZR_GameMainFrame_Child::RegisterVariables() {
  const GameVariableAddresses at = {
      &GlobalGameScore,      &LivesLeft,          V_Container_ListBox, &V_Start_ListBox,
      &V_End_ListBox,        &V_Pos_ListBox,      V_EditBox,           &V_Check_Hints,
      &V_Check_Shadow,       &V_Check_Effect,     &V_Check_MuteSound,  &V_Check_MuteMusic,
      &V_ScrollPosSound,     &V_ScrollStartSound, &V_ScrollEndSound,   &V_Check_Camera,
      &V_Check_ExpTime,
  };
  BuildVariableTable(*this, GameVariableBindings(at));
}

void CZR_GameMainFrame_Child::RegisterMaterials() {
  delete m_pWorld;
  m_pWorld = CreateGameWorld(m_Materials, m_PlayFieldParams);
}

// ---------------------------------------------------------------------------------------
// The start.

void CZR_GameMainFrame_Child::Start() {
  GlobalSoundKey = IdByName(m_pNameServer, "Lvl_Egypt_01.lvl");
  GlobalMainInterfaceId = IdByName(m_pNameServer, "Lvl_MainInterface.lvl");
  if (m_pMediaManager) m_pMediaManager->Preload();
  PreCreateObjects();
  if (m_pFontServer) m_pFontServer->GetFont(IdByName(m_pNameServer, "Font_GameField_White.fnt"));
  CreateDebugFont();
  EnterFirstLevel();
  StartFrameTimer();
  SetFullScreen();
  if (GlobalServersCreated) {
    FillNewPlayerEntry();
    ApplyPlayerSettings();
  }
}

void CZR_GameMainFrame_Child::StartFrameTimer() {
  m_pFrameTimer = new CZR_FrameTimer(this);
  m_pFrameTimer->SetCallback(FrameTimerCallback);
  m_pFrameTimer->Start();
}

// Only groups of object templates are taken: another group at one of these places holds
// nothing an object could be made of. An object that belongs to no layer could never be
// found again for reuse, so it is not kept.
void CZR_GameMainFrame_Child::PreCreateObjects() {
  if (!m_pNameServer || !m_pGameObjectServer) return;
  for (const std::uint16_t group : kAlwaysPresentGroups) {
    const ResourceGroup* templates = m_pNameServer->GetGroup(group);
    if (!templates || templates->typeKey != kObjectTemplateTypeKey) continue;
    for (std::uint16_t entry = 0; entry < templates->entries.Count(); ++entry) {
      CZR_GameObject* object = m_pGameObjectServer->CreateObject(MakeResourceID(group, entry), nullptr, nullptr);
      if (!object) continue;
      if (!object->m_pLayer) {
        delete object;
        continue;
      }
      object->DeactivateTree();
    }
  }
}

void CZR_GameMainFrame_Child::CreateDebugFont() {
  if (m_pDebugFont) m_pDebugFont->Release();
  m_pDebugFont = nullptr;
  LOGFONTA description = {};
  description.lfWidth = 10;
  description.lfWeight = 400;
  std::strcpy(description.lfFaceName, "Arial");
  if (FAILED(D3DXCreateFontIndirect(m_pDevice, &description, &m_pDebugFont))) m_pDebugFont = nullptr;
}

// The command line's level when the archive holds it, else the logo; a name the archive
// lacks is logged.
void CZR_GameMainFrame_Child::EnterFirstLevel() {
  ResourceID level = kNoResource;
  if (GlobalStartLevelName[0]) {
    GlobalCommandLineLevelId = IdByName(m_pNameServer, GlobalStartLevelName);
    level = GlobalCommandLineLevelId;
    if (level == kNoResource) {
      Log(("Start level " + win32::Cp1251ToUtf8(GlobalStartLevelName) +
           " is not in the archive; starting with Lvl_Logo.lvl\n")
              .c_str());
    }
  }
  if (level == kNoResource) level = IdByName(m_pNameServer, "Lvl_Logo.lvl");
  SwitchLevel(level);
  // Started straight on a level of play, the game skips the stage map that would have
  // started the run.
  if (m_nGameMode == 1) StartNewRun(*this);
}

// The list's first entry is the new-player entry that LoadGame made, a text of
// kPlayerNameSize bytes: the message is cut to fit it.
void CZR_GameMainFrame_Child::FillNewPlayerEntry() {
  if (!V_Container_ListBox || V_Container_ListBox->m_nCount == 0) return;
  CZR_MessageServer* messages = m_pResourceServer ? m_pResourceServer->MessageServer() : nullptr;
  const std::string text =
      messages ? messages->LoadText(IdByName(m_pNameServer, "Str_CreateNewUser.msg")).value_or("") : "";
  char* entry = V_Container_ListBox->m_ppItems[0];
  std::memset(entry, 0, kPlayerNameSize);
  text.copy(entry, kPlayerNameSize - 1);
}

// The current player's settings, which LoadGame copied into the frame's fields.
void CZR_GameMainFrame_Child::ApplyPlayerSettings() { ApplyFrameSettings(*this); }
