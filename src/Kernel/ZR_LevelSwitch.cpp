// Entering a level: everything of the old level goes, the new level is read and built, and
// the game decides between play and the menus. The steps run in this order.
#include <optional>
#include <string>

#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelSwitchDeferral.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_TriggerServer.h"
#include "Kernel/ZR_WellKnownIds.h"

namespace {

constexpr float kBoardPosition[3] = {80.0f, 3.0f, 163.0f};

void EmptyList(CPtrArray<CZR_GameObject>* list) {
  if (list) list->m_nCount = 0;
}

// The per-level state of the game rules and of the frame, as a new level starts it.
void ResetLevelRules(CZR_GameMainFrame& frame) {
  frame.m_pScoreCaption = frame.m_pLivesCaption = frame.m_pLevelCaption = nullptr;
  frame.m_pYourTimeCaption = frame.m_pExpTimeCaption = nullptr;
  ResetPrizeDropCounters();
  frame.m_bResultShown = 0;
  frame.m_nLevelScore = 0;
  frame.m_fLevelTime = 0.0f;
  frame.m_nLevelStat1 = frame.m_nLevelStat2 = 0;
  frame.m_bTimeLimitPassed = 0;
  frame.m_fTimeLimitAt = 0.0f;
  frame.m_bPaused = 0;
  frame.m_bGameOver = 0;
  frame.m_nHelpers = 0;
  EmptyList(frame.PriezeList);
  GlobalHelpPagesOpen = GlobalOptionsOpen = 0;
  LivePrizeCount = 0;
  PrizeCaption = nullptr;
  GlobalThumbnailWanted = GlobalThumbnailTaken = 0;
  DustPuffCount = 0;
  GlobalUfoTimer = kUfoIntervalMs;
}

void AnnounceLevel(const CZR_GameMainFrame& frame, ResourceID levelId) {
  const std::optional<std::string> name = frame.m_pNameServer ? frame.m_pNameServer->DupName(levelId) : std::nullopt;
  if (GlobalLog) GlobalLog->Write("NL: " + name.value_or("") + "\n");
}

void RemoveDynamicTextures(CZR_GameMainFrame& frame) {
  CPtrArray<DynamicTexture>* records = frame.m_pDynamicTextures;
  while (records && records->m_nCount > 0) RemoveDynamicTexture(&frame, records->m_ppItems[records->m_nCount - 1]);
}

// Every game object goes with its layer. The cursor object is in none of its layer's lists
// (the frame drives it itself), so it is deleted here, or nothing would.
void ClearScene(CZR_GameMainFrame& frame) {
  if (frame.m_pParticleSystemServer) frame.m_pParticleSystemServer->DeleteInstances();
  DeleteFrameCursor(frame);
  for (CZR_SceneLayer* layer : frame.m_SceneLayers) {
    if (layer) layer->Clear();
  }
}

// What the old level leaves: its level object, triggers, sounds, bodies, render targets, lists,
// objects and forms.
void ReleaseOldLevel(CZR_GameMainFrame& frame) {
  if (frame.m_pLevel) frame.DeleteLevel();
  if (frame.m_pTriggerServer) frame.m_pTriggerServer->ReleaseTriggers();
  if (frame.m_pSoundManager) frame.m_pSoundManager->StopAll();
  frame.ClearWorldForLevel();
  RemoveDynamicTextures(frame);
  for (CPtrArray<CZR_GameObject>* list : {frame.BallList, frame.FlayEnemyList, frame.PriezeList, frame.BarierList,
                                          frame.NumFramePrize, frame.ListLastObShadow}) {
    EmptyList(list);
  }
  ClearScene(frame);
  if (frame.m_pFormManager) frame.m_pFormManager->ClearStack();
}

ResourceID IdByName(const CZR_GameMainFrame& frame, const char* name) {
  return frame.m_pNameServer ? frame.m_pNameServer->IdByName(name) : kNoResource;
}

// The splash levels and the main menu are menu levels, whatever their files say; on the
// main menu alone the mouse cursor shows.
void ChooseMode(CZR_GameMainFrame& frame, ResourceID levelId) {
  const bool mainMenu = levelId == WellKnownIds.Lvl_MainInterface;
  const bool menu = mainMenu || levelId == WellKnownIds.Lvl_Logo || levelId == IdByName(frame, "Lvl_Screen.lvl") ||
                    levelId == IdByName(frame, "FirstScreen.lvl");
  frame.m_nGameMode = menu ? 0 : 1;
  frame.m_pLevel->Header().levelKind = menu ? kLevelKindMenu : 0;
  if (mainMenu && frame.m_pGameObjectServer) {
    frame.m_pCursor = frame.m_pGameObjectServer->CreateObject(WellKnownIds.Ob_cursor_mouse, nullptr, nullptr);
  }
}

// The level's paddle starts in the middle of its line, unturned, whatever the file says.
void PlaceBoard(CZR_GameMainFrame& frame) {
  BoardObject = WellKnownIds.Board == kNoResource ? nullptr : frame.FindObjectByTemplate(WellKnownIds.Board);
  if (!BoardObject) return;
  GameObjectBlock& block = *BoardObject->Block();
  for (int axis = 0; axis < 3; ++axis) {
    block.position[axis] = kBoardPosition[axis];
    block.angles[axis] = 0.0f;
  }
  if (BoardObject->m_pAutomat) BoardObject->m_pAutomat->StartObject(BoardObject);
}

}  // namespace

CPhysWorld* CZR_GameMainFrame::SwitchLevel(ResourceID levelId) {
  if (InsideLevelLoop()) {
    KeepLevelSwitch(levelId);
    return m_pWorld;
  }
  ResetLevelRules(*this);
  AnnounceLevel(*this, levelId);
  GlobalDelayedSound1 = GlobalDelayedSound2 = -1;
  GlobalCurrentLevelId = levelId;
  m_bLevelWon = 0;
  m_pFade = nullptr;
  GlobalLevelSwitching = 1;
  MagnetActive = ArmourBallActive = 0;
  BallSizeMode = 0.0f;
  ReleaseOldLevel(*this);
  m_pLevel = new CZR_Level(this);
  LoadLevel(levelId);
  ChooseMode(*this, levelId);
  m_pLevel->Load();
  LifeJustLost = BarrierActive = 0;
  PlaceBoard(*this);
  GlobalLevelSwitching = 0;
  EndWorldSwitch();
  return m_pWorld;
}
