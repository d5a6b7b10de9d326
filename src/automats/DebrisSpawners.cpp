#include "automats/DebrisSpawners.h"

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Truncate.h"
#include "automats/StartedObject.h"
#include "platform/crt/crt.h"

namespace {

constexpr std::uint16_t kMostAlive = 200;
constexpr float kSplintersPerVolume = 0.0005f;
constexpr float kBubblesPerVolume = 0.001f;
constexpr char kBubbleTemplate[] = "Ob_BubleWater.god";

CZR_GameMainFrame* FrameOf(CFiniteAutomat* automat, CZR_GameObject* source) {
  CZR_GameMainFrame* frame = automat ? automat->Owner() : nullptr;
  return frame ? frame : source->m_pFrame;
}

const float* BoxOf(const CZR_GameObject* source) {
  static constexpr float kNoBox[3] = {0.0f, 0.0f, 0.0f};
  return source->m_pTemplate ? source->m_pTemplate->m_header.boxSize : kNoBox;
}

// The number the box and the factor give, at least 1.
std::uint16_t CountFor(const float box[3], float perVolume, int factor) {
  const std::uint16_t count = TruncateToUint16(box[0] * box[1] * box[2] * perVolume * static_cast<float>(factor));
  return count == 0 ? 1 : count;
}

// rand() % size - size / 2 on the size truncated; an axis narrower than 1 has no room to
// scatter over (and would divide by zero): its offset is 0 and draws nothing.
float Scatter(float size) {
  const std::int32_t whole = TruncateToInt32(size);
  if (whole < 1) return 0.0f;
  return static_cast<float>(crt::rand() % whole - whole / 2);
}

CVector4 ScatteredAround(const CZR_GameObject* source) {
  const float* box = BoxOf(source);
  const CVector4& at = source->m_world.Row(3);
  const float dx = Scatter(box[0]);
  const float dy = Scatter(box[1]);
  const float dz = Scatter(box[2]);
  return {at.x + dx, at.y + dy, at.z + dz, 1.0f};
}

struct Look {
  ResourceID id = kNoResource;
  TextureRecord* texture = nullptr;
};

// The source's own texture when it has one (an object that no level placed holds no own
// texture under ID 0, which the graph server gives nothing for), else its template's for
// its current state.
Look LookOf(CZR_GameMainFrame& frame, const CZR_GameObject* source) {
  CZR_GraphServer* graphs = frame.m_pResourceServer ? frame.m_pResourceServer->GraphServer() : nullptr;
  if (!graphs) return {};
  const ResourceID own = source->Block()->textureId;
  if (TextureRecord* texture = own != kNoResource ? graphs->GetTexture(own) : nullptr) return {own, texture};
  const StateRecord* record = source->CurrentStateRecord();
  if (!record || record->textureId == kNoResource) return {};
  return {record->textureId, graphs->GetTexture(record->textureId)};
}

}  // namespace

// Only splinters that are made are counted: one that could not be made would never count
// itself down again.
void SpawnSplinters(int factor, CZR_GameObject* source, CFiniteAutomat* automat, ResourceID templateId) {
  if (!source || factor == 0 || templateId == kNoResource) return;
  CZR_GameMainFrame* frame = FrameOf(automat, source);
  CZR_Level* level = frame ? frame->m_pLevel : nullptr;
  if (!level || level->m_nSplinters > kMostAlive || !HasBehaviour(frame, templateId)) return;
  const std::uint16_t count = CountFor(BoxOf(source), kSplintersPerVolume, factor);
  const Look look = LookOf(*frame, source);
  for (std::uint16_t i = 0; i < count; ++i) {
    CZR_GameObject* splinter = frame->m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
    if (!splinter) continue;
    ++level->m_nSplinters;
    const CVector4 at = ScatteredAround(source);
    float* position = splinter->Block()->position;
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
    splinter->Block()->textureId = look.id;
    splinter->SetTextureOverride(look.texture);
  }
}

void SpawnBubbles(int factor, CZR_GameObject* brick, CFiniteAutomat* automat) {
  if (!brick || factor == 0) return;
  CZR_GameMainFrame* frame = FrameOf(automat, brick);
  CZR_Level* level = frame ? frame->m_pLevel : nullptr;
  if (!level || level->m_nBubbles > kMostAlive || !frame->m_pNameServer) return;
  const ResourceID templateId = frame->m_pNameServer->IdByName(kBubbleTemplate);
  if (!HasBehaviour(frame, templateId)) return;
  const std::uint16_t count = CountFor(BoxOf(brick), kBubblesPerVolume, factor);
  for (std::uint16_t i = 0; i < count; ++i) {
    CZR_GameObject* bubble = frame->m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
    if (!bubble) continue;
    ++level->m_nBubbles;
    const CVector4 at = ScatteredAround(brick);
    bubble->m_world.Row(3).Set(at.x, at.y, at.z, 1.0f);
    if (bubble->m_pMaterial) bubble->m_pMaterial->material.Emissive = {0.0f, 1.0f, 1.0f, bubble->m_pMaterial->material.Emissive.a};
  }
}
