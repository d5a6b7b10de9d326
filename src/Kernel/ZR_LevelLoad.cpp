// Building the scene of a level that ReadFile has filled: its steps in their order.
#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelCamera.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_TriggerServer.h"

namespace {

// The level whose start plays no start sound.
constexpr ResourceID kSilentLevel = MakeResourceID(36, 1);
constexpr ResourceID kLevelStartSound = MakeResourceID(77, 5);
constexpr float kShadowPlanePosition[3] = {80.0f, 0.0f, 80.0f};
constexpr float kShadowPlanePitch = 1.57f;

CZR_GameObject* CreateNamed(CZR_GameMainFrame& frame, const char* templateName) {
  if (!frame.m_pNameServer || !frame.m_pGameObjectServer) return nullptr;
  const ResourceID id = frame.m_pNameServer->IdByName(templateName);
  return id == kNoResource ? nullptr : frame.m_pGameObjectServer->CreateObject(id, nullptr, nullptr);
}

}  // namespace

void CZR_Level::Load() {
  StartLevelCamera(*m_pFrame, *m_pHeader);
  PrepareMotionGroups();
  CreateObjects();
  m_pFrame->BuildLevelBodies(*this);
  LoadTriggers();
  OpenForms();
  PlayStartSound();
  if (m_pHeader->levelKind != kLevelKindMenu) CreateGameOverlays();
  m_pFrame->ReleaseDynamicTextures();
  m_pFrame->CreateDynamicTextures();
}

void CZR_Level::LoadTriggers() {
  if (!m_pFrame->m_pTriggerServer) return;
  for (const std::int32_t id : m_triggerTable) m_pFrame->m_pTriggerServer->LoadTrigger(id);
}

void CZR_Level::OpenForms() {
  if (!m_pFrame->m_pFormManager) return;
  for (const std::int32_t id : m_formTable) m_pFrame->m_pFormManager->OpenForm(id);
}

// The level's own ID is the owner key: the sound table decides what each level plays.
void CZR_Level::PlayStartSound() {
  if (GlobalCurrentLevelId == kSilentLevel || !m_pFrame->m_pMediaManager) return;
  m_pFrame->m_pMediaManager->Play(GlobalCurrentLevelId, kLevelStartSound, nullptr, nullptr);
}

// A game level's HUD captions, the fade that brings the level in, and the plane the bricks'
// shadows fall on.
void CZR_Level::CreateGameOverlays() {
  m_pFrame->CreateLevelCaptions();
  CreateNamed(*m_pFrame, "Ob_Fade.god");
  if (CZR_GameObject* plane = CreateNamed(*m_pFrame, "Ob_ShadowBrickPlane.god")) {
    GameObjectBlock& block = *plane->Block();
    for (int axis = 0; axis < 3; ++axis) block.position[axis] = kShadowPlanePosition[axis];
    block.angles[0] = kShadowPlanePitch;
  }
}
