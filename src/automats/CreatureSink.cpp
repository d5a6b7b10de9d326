// What a creature leaves: the prizes it drops while it lives, and when it dies its score,
// its shrinking and fading, and the bubbles it bursts into.
#include <algorithm>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Truncate.h"
#include "automats/CreatureData.h"
#include "automats/Simple_3D_Automat.h"
#include "platform/crt/crt.h"

namespace {

constexpr char kPrizeGroup[] = "Ob_Prizes";
constexpr char kBubbleTemplate[] = "Ob_BubleWater.god";
constexpr float kShrinkRate = 0.002f;
constexpr float kFadeRate = 0.003f;
constexpr float kShadowFadeRate = 0.008f;
// From scale 1 a creature shrinks to this in 400 ms, since 0.8 / 0.002 = 400. In that time its
// alpha falls by 1.2 and its shadow's by 3.2, so both have faded out from 1 before the object
// goes.
constexpr float kGoneScale = 0.2f;
constexpr std::uint16_t kMostBubbles = 100;
constexpr int kBubbles = 10;
constexpr D3DCOLORVALUE kBubbleColours[7] = {{1, 0, 0, 0},   {1, 0.5f, 0, 0}, {1, 1.5f, 0, 0}, {0, 1, 0, 0},
                                             {0, 1, 1, 0},   {0, 0, 1, 0},    {1, 0.5f, 1, 0}};

// Entry 2 of the group comes half as often as each of the other three.
std::uint16_t PrizeEntry() {
  // A drawn 2 stands only if a second draw is odd; otherwise the entry is drawn again. The shares
  // come to 2/7 each for entries 0, 1 and 3, and 1/7 for entry 2.
  int r = crt::rand() % 4;
  while (r == 2 && crt::rand() % 2 == 0) r = crt::rand() % 4;
  return static_cast<std::uint16_t>(r);
}

// Per axis, rand() % s - s / 2 for the template's size s truncated; a size below 1 leaves
// no range, and the bubble stays on that axis.
float Offset(float size) {
  // A size of 25.9 becomes 25 and gives -12 to 12; an even size such as 10 gives -5 to 4.
  const std::int32_t s = TruncateToInt32(size);
  return s >= 1 ? static_cast<float>(crt::rand() % s - s / 2) : 0.0f;
}

void Bubble(CZR_GameMainFrame& frame, ResourceID templateId, const CZR_GameObject& creature) {
  CZR_GameObject* bubble = frame.m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
  if (!bubble) return;
  const float* size = creature.m_pTemplate ? creature.m_pTemplate->m_header.boxSize : nullptr;
  const CVector4& at = creature.m_world.Row(3);
  // Separate variables fix the order of the random draws as x, y, z; C++ leaves the order of
  // evaluation open between arguments of one call.
  const float dx = size ? Offset(size[0]) : 0.0f;
  const float dy = size ? Offset(size[1]) : 0.0f;
  const float dz = size ? Offset(size[2]) : 0.0f;
  bubble->m_world.Row(3).Set(at.x + dx, at.y + dy, at.z + dz, 1.0f);
  const D3DCOLORVALUE& colour = kBubbleColours[crt::rand() % 7];
  if (bubble->m_pMaterial) {
    D3DCOLORVALUE& emissive = bubble->m_pMaterial->material.Emissive;
    // Only the colour is replaced; the emissive alpha stays as the bubble was created with.
    emissive = {colour.r, colour.g, colour.b, emissive.a};
  }
}

// Bubbles only while the level counts few: the creature dies all the same.
void BurstIntoBubbles(CZR_GameObject* creature) {
  CZR_GameMainFrame* frame = creature->m_pFrame;
  CZR_Level* level = frame ? frame->m_pLevel : nullptr;
  // The limit is checked before the burst, not after: a count of exactly 100 still passes and
  // rises to 110.
  if (!level || level->m_nBubbles > kMostBubbles || !frame->m_pGameObjectServer || !frame->m_pNameServer) return;
  const ResourceID templateId = frame->m_pNameServer->IdByName(kBubbleTemplate);
  // Leaving here, before the count is raised, keeps a missing template from using up the level's
  // allowance.
  if (templateId == kNoResource) return;
  level->m_nBubbles = static_cast<std::uint16_t>(level->m_nBubbles + kBubbles);
  for (int i = 0; i < kBubbles; ++i) Bubble(*frame, templateId, *creature);
}

// Accepts null, so a creature without a shadow needs no check by the caller. Alpha is not clamped
// and may go below zero.
void Fade(CZR_GameObject* object, float amount) {
  if (object && object->m_pMaterial) object->m_pMaterial->material.Diffuse.a -= amount;
}

}  // namespace

namespace creature_rules {

void DropPrize(CZR_GameObject* creature, CreatureData& data) {
  // Set before anything can fail, so a stop whose prize cannot be created still counts as done.
  data.dropped = true;
  CZR_GameMainFrame* frame = creature->m_pFrame;
  if (!frame || !frame->m_pNameServer || !frame->m_pGameObjectServer) return;
  const int group = frame->m_pNameServer->GroupByName(kPrizeGroup);
  // Drawn before the group is checked, so the random sequence advances even when the group does
  // not exist.
  const std::uint16_t entry = PrizeEntry();
  if (group < 0) return;
  const char* name = frame->m_pNameServer->GetName(static_cast<std::uint16_t>(group), entry);
  CZR_GameObject* prize =
      name ? frame->m_pGameObjectServer->CreateObject(frame->m_pNameServer->IdByName(name), nullptr, nullptr) : nullptr;
  if (!prize) return;
  const CVector4& at = creature->m_world.Row(3);
  float* position = prize->Block()->position;
  position[0] = at.x;
  position[1] = at.y;
  position[2] = at.z;
  // Started only after its block holds the creature's position, so the start already finds the
  // prize in place.
  if (prize->m_pAutomat) prize->m_pAutomat->StartObject(prize);
  PlayDropSound(creature);
}

// Runs once per frame while the creature dies. The scored flag limits score and death sound to the
// first call: a creature worth 200 adds 202. Later calls only shrink and fade until the object can
// go.
void Sink(CZR_GameObject* creature, CreatureData& data, float ms) {
  if (!data.scored) {
    GlobalGameScore += data.points + kKillBonus;
    data.scored = true;
    PlayDeathSound(creature);
  }
  for (float& scale : creature->m_scale) scale = std::max(scale - ms * kShrinkRate, 0.0f);
  Fade(creature, ms * kFadeRate);
  Fade(data.shadow, ms * kShadowFadeRate);
  const float* scale = creature->m_scale;
  // All three axes must be down to the limit, so a creature with unequal scales waits for its
  // largest one.
  if (scale[0] > kGoneScale || scale[1] > kGoneScale || scale[2] > kGoneScale) return;
  creature->DeactivateTree();
  if (data.shadow) data.shadow->DeactivateTree();
  BurstIntoBubbles(creature);
}

}  // namespace creature_rules
