// The level-end rules of the frame pass: the win once no target is left, the fade, the
// result forms, and the helpers sent while few targets are left.
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SoundManager.h"
#include "ZR_FramePass.h"
#include "automats/Automat_Fade.h"
#include "automats/BrickData.h"
#include "automats/LevelHelp.h"
#include "automats/PrizeData.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"

namespace FramePass {
namespace {

constexpr int kStoneMaterial = 1;
constexpr int kOrderMaterial = 4;
constexpr int kLastLevel = 120;
constexpr float kLastLevelFadeRate = 0.0002f;
constexpr float kUfoTimerAfterHelp = -30.0f;
constexpr char kSecondLevelHelpForm[] = "Frm_DynHelp_2.frm";
constexpr int kStars = 500;
constexpr float kResultOpacity = 0.5f;
constexpr int kMaxTargetsForHelpers = 11;
constexpr float kUfoPosition[3] = {80.0f, 50.0f, 80.0f};
constexpr const char* kStarTemplates[] = {"Ob_Stars__1.god", "Ob_Stars__2.god", "Ob_Stars__6.god"};

// The fade's opacity is the alpha of its material; one without a material has nothing to
// fade and counts as opaque.
float Opacity(const CZR_GameObject& fade) {
  return fade.m_pMaterial ? fade.m_pMaterial->material.Diffuse.a : 1.0f;
}

bool IsLevel(const CZR_GameMainFrame& frame, ResourceID id, const char* name) {
  return frame.m_pNameServer && id != kNoResource && frame.m_pNameServer->IdByName(name) == id;
}

// The result form of the level fades in over the paused game, with the cursor.
void ShowResult(CZR_GameMainFrame& frame) {
  if (PrizeCaption) PrizeCaption->m_visible = false;
  frame.m_bPaused = 1;
  frame.m_bResultShown = 1;
  ReplaceFrameCursor(frame);
  if (frame.m_bGameOver) AddLevelStatisticsToProfile(frame);
  if (OpenForm(frame, ResultFormName(GlobalLevelIndex, frame.m_bGameOver != 0))) StartTopFormFade(frame);
}

void CreateStars(CZR_GameMainFrame& frame) {
  for (int i = 0; i < kStars; ++i) {
    const char* name = kStarTemplates[crt::rand() % 3];
    const auto x = static_cast<float>(crt::rand() % 800 - 400);
    const auto y = static_cast<float>(crt::rand() % 600 - 300);
    CZR_GameObject* star = CreateNamedObject(frame, name);
    if (!star) continue;
    GameObjectBlock* block = star->Block();
    block->position[0] = x;
    block->position[1] = y;
    block->position[2] = 0.0f;
  }
}

// No target is left: the sounds pause, and once no prize falls any more the fade begins.
void WinLevel(CZR_GameMainFrame& frame) {
  frame.m_bLevelWon = 1;
  if (frame.m_pSoundManager) frame.m_pSoundManager->PauseAll();
  if (frame.PriezeList && frame.PriezeList->m_nCount > 0) return;
  frame.m_pFade = CreateNamedObject(frame, "Ob_Fade.god");
  if (frame.m_pFade) {
    if (frame.m_pFade->m_pMaterial) frame.m_pFade->m_pMaterial->material.Diffuse.a = 0.0f;
    frame.m_pFade->m_state = 1;
    FadeData* data = FadeDataOf(frame.m_pFade);
    if (data && GlobalLevelIndex == kLastLevel) data->rate = kLastLevelFadeRate;
  }
  if (WinShowsStars(GlobalLevelIndex)) CreateStars(frame);
  AddLevelStatisticsToProfile(frame);
  // Without a fade nothing would ever bring the result: it comes at once.
  if (!frame.m_pFade) ShowResult(frame);
}

// Barrier pieces and containers among the stones, and undestroyable order bodies, are not
// there to be destroyed: the level is won without them.
bool LeftOutOfTargets(const CPhysBody& body, bool stone) {
  const BrickData* data = BrickDataOf(static_cast<CZR_GameObject*>(body.m_pOwner));
  if (!data) return false;
  return stone ? data->barrierPiece || data->container : data->undestroyable;
}

// A falling friendly-UFO or lightning prize holds the next UFO back.
bool HelperPrizeFalling(const CZR_GameMainFrame& frame) {
  if (!frame.PriezeList || !frame.m_pNameServer) return false;
  const ResourceID ufo = frame.m_pNameServer->IdByName("Ob_Prieze_Ufo.god");
  const ResourceID lightning = frame.m_pNameServer->IdByName("Ob_Prieze_Lightning.god");
  for (std::uint16_t i = 0; i < frame.PriezeList->m_nCount; ++i) {
    const ResourceID kind = frame.PriezeList->m_ppItems[i]->Block()->templateId;
    if (kind != kNoResource && (kind == ufo || kind == lightning)) return true;
  }
  return false;
}

void SendFriendlyUfo(CZR_GameMainFrame& frame) {
  CZR_GameObject* prize = CreateNamedObject(frame, "Ob_Prieze_Ufo.god");
  if (!prize) return;
  if (PrizeData* data = PrizeDataOf(prize)) data->sentByGame = true;
  for (int axis = 0; axis < 3; ++axis) prize->Block()->position[axis] = kUfoPosition[axis];
  if (prize->m_pAutomat) prize->m_pAutomat->StartObject(prize);
}

// While few targets are left and no helper is about: the second level's help once, else a
// friendly UFO every 6000 ms of play (never in the first level). False when the help opened.
bool SendHelpers(CZR_GameMainFrame& frame, int targets, float dt) {
  if (targets < 1 || targets > kMaxTargetsForHelpers) return true;
  if (HelperPrizeFalling(frame)) {
    GlobalUfoTimer = kUfoIntervalMs;
    return true;
  }
  if (frame.m_nHelpers != 0) return true;
  if (OfferLevelHelp(frame)) return false;
  GlobalUfoTimer -= dt;
  if (GlobalUfoTimer >= 0.0f) return true;
  GlobalUfoTimer = kUfoIntervalMs;
  if (!IsLevel(frame, GlobalCurrentLevelId, "Lvl_Egypt_01.lvl")) SendFriendlyUfo(frame);
  return true;
}

}  // namespace

bool OfferLevelHelp(CZR_GameMainFrame& frame) {
  if (!IsLevel(frame, GlobalCurrentLevelId, "Lvl_Egypt_02.lvl")) return false;
  if (!LevelHelpDue(frame, kSecondLevelHelp, kSecondLevelHelpForm)) return false;
  GlobalUfoTimer = kUfoTimerAfterHelp;
  OpenLevelHelp(frame, kSecondLevelHelp, kSecondLevelHelpForm);
  return true;
}

bool LevelEndRulesApply(const CZR_GameMainFrame& frame) {
  // The level switch keeps m_nGameMode 0 exactly on the levels of the menu kind.
  return !GlobalHelpOpen && !frame.m_bPaused && !frame.m_bResultShown && frame.m_pLevel && frame.m_nGameMode != 0;
}

bool ApplyLevelEndRules(CZR_GameMainFrame& frame, float dt) {
  return !LevelEndRulesApply(frame) || RunLevelEndRules(frame, dt);
}

bool RunLevelEndRules(CZR_GameMainFrame& frame, float dt) {
  if (frame.m_pFade) {
    if (Opacity(*frame.m_pFade) > kResultOpacity) ShowResult(frame);
    return true;
  }
  // Without a physics world there are no targets to count.
  if (frame.m_bGameOver || !frame.m_pWorld) return true;
  const int targets = CountTargets(frame);
  if (targets == 0) {
    WinLevel(frame);
    return true;
  }
  return SendHelpers(frame, targets, dt);
}

const char* ResultFormName(int levelIndex, bool gameOver) {
  if (gameOver) return "Frm_GameOver.frm";
  if (levelIndex == kLastLevel) return "Frm_GameComplite.frm";
  if (levelIndex > 110) return "Frm_LevelComplited.frm";
  if ((levelIndex + 1) % 20 == 0) return "Frm_StageComplited.frm";
  return "Frm_LevelComplited.frm";
}

bool WinShowsStars(int levelIndex) {
  return levelIndex == kLastLevel || (levelIndex < 100 && (levelIndex + 1) % 20 == 0);
}

int CountTargets(const CZR_GameMainFrame& frame) {
  const CPtrArrayEx& bodies = frame.m_pWorld->m_pBodies;
  const auto stone = static_cast<std::uint32_t>(frame.m_Materials[kStoneMaterial]);
  const auto order = static_cast<std::uint32_t>(frame.m_Materials[kOrderMaterial]);
  int targets = 0;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    const auto* body = static_cast<const CPhysBody*>(bodies.m_ppItems[i]);
    if (!body->m_pOwner || !body->m_pMaterial) continue;
    const std::uint32_t material = body->m_pMaterial->m_index;
    if (material == stone || material == order) targets += !LeftOutOfTargets(*body, material == stone);
  }
  return targets;
}

}  // namespace FramePass
