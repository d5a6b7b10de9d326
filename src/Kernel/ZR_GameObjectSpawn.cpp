// What a game object makes of its template's records: weapon slots, attached children and
// the emitters of its two spawn lists.
#include <cstdint>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Truncate.h"
#include "Kernel/ZR_WeaponServer.h"
#include "platform/crt/crt.h"

namespace {

// base + (r mod 2·spread) − spread for a fresh random r. A spread below 1 has no range to
// draw from (and a zero one would divide by zero), so it gives the base.
std::int64_t RandomAround(std::int64_t base, std::int64_t spread) {
  if (spread <= 0) return base;
  return crt::rand() % (2 * spread) + base - spread;
}

// A whole random offset from −spread up to below +spread; 0 for a spread too small to give
// a range (below 0.005) or not a number.
float RandomOffset(float spread) {
  const std::uint16_t n = TruncateToUint16(spread * 200.0f);
  if (n == 0) return 0.0f;
  return static_cast<float>(crt::rand() % n / 100) - spread;
}

// A drawn interval below 0 would never be reached by the unsigned comparison of the
// emitter; it is held at 0 instead.
std::int32_t DrawInterval(const SpawnRecord& record) {
  const std::int64_t interval = RandomAround(record.interval, record.intervalSpread);
  return static_cast<std::int32_t>(interval < 0 ? 0 : interval);
}

void InitTimers(const std::vector<SpawnRecord>& records, std::vector<SpawnTimer>& timers) {
  if (timers.empty()) timers.resize(records.size());
  for (std::size_t i = 0; i < records.size() && i < timers.size(); ++i) {
    timers[i].interval = records[i].randomInterval ? DrawInterval(records[i]) : records[i].interval;
  }
}

// Whole milliseconds of a frame time; 0 for a negative one or one past the timer's range,
// so that the elapsed time can never overflow.
std::int32_t WholeMilliseconds(float ms) { return ms >= 0.0f && ms < 1.0e9f ? static_cast<std::int32_t>(ms) : 0; }

bool IsFlat(std::int32_t renderMode) { return renderMode == kRenderFlat || renderMode == kRenderScreen; }

}  // namespace

void CZR_GameObject::BindWeapons() {
  if (!m_pTemplate) return;
  const std::vector<WeaponMount>& mounts = m_pTemplate->m_weapons;
  if (m_weapons.empty()) m_weapons.resize(mounts.size());
  CZR_ResourceServer* resources = m_pFrame ? m_pFrame->m_pResourceServer : nullptr;
  CZR_WeaponServer* weapons = resources ? resources->WeaponServer() : nullptr;
  for (std::size_t i = 0; weapons && i < mounts.size() && i < m_weapons.size(); ++i) {
    if (mounts[i].weaponId != kNoResource) m_weapons[i].weapon = weapons->GetWeapon(mounts[i].weaponId);
  }
}

void CZR_GameObject::InitSpawnTimers() {
  if (!m_pTemplate) return;
  InitTimers(m_pTemplate->m_spawnA, m_spawnTimersA);
  InitTimers(m_pTemplate->m_spawnB, m_spawnTimersB);
}

bool CZR_GameObject::CreateChildren() {
  if (!m_pTemplate) return false;
  const std::vector<ChildRecord>& records = m_pTemplate->m_children;
  if (records.empty()) return true;
  if (m_children.empty()) m_children.resize(records.size());
  for (std::size_t i = 0; i < records.size() && i < m_children.size(); ++i) {
    const ChildRecord& record = records[i];
    if (record.templateId == kNoResource) continue;
    CZR_GameObject* child = ChildFor(m_children[i], record.templateId);
    ChildSlot& slot = m_children[i];
    if (slot.owned && slot.child != child) delete slot.child;
    slot.child = child;
    slot.present = child != nullptr;
    slot.owned = child && !child->m_pLayer;
    if (!child) return false;
    for (int axis = 0; axis < 3; ++axis) {
      child->Block()->position[axis] = record.position[axis];
      child->Block()->angles[axis] = record.angles[axis];
    }
  }
  return true;
}

CZR_GameObject* CZR_GameObject::ChildFor(const ChildSlot& slot, ResourceID templateId) {
  CZR_GameObjectServer* server = m_pFrame ? m_pFrame->m_pGameObjectServer : nullptr;
  if (!server) return nullptr;
  // No layer would ever find the parent's own child again: without this, every reuse of
  // the parent would leave its old children behind.
  if (slot.owned && slot.child->Block()->templateId == templateId) {
    server->ReuseObject(slot.child, this);
    return slot.child;
  }
  return server->CreateObject(templateId, m_pCellGrid, this);
}

void CZR_GameObject::UpdateSpawnList(SpawnList list, float ms, std::size_t index) {
  if (!m_pTemplate) return;
  const bool first = list == SpawnList::kA;
  const std::vector<SpawnRecord>& records = first ? m_pTemplate->m_spawnA : m_pTemplate->m_spawnB;
  std::vector<SpawnTimer>& timers = first ? m_spawnTimersA : m_spawnTimersB;
  if (index < records.size() && index < timers.size()) UpdateEmitter(records[index], timers[index], ms);
}

void CZR_GameObject::UpdateEmitter(const SpawnRecord& record, SpawnTimer& timer, float ms) {
  if (record.templateId == kNoResource) return;
  if (static_cast<std::uint32_t>(timer.elapsed) >= static_cast<std::uint32_t>(timer.interval)) {
    EmitBurst(record);
    if (record.randomInterval) timer.interval = DrawInterval(record);
    timer.elapsed = 0;
  }
  timer.elapsed += WholeMilliseconds(ms);
}

void CZR_GameObject::EmitBurst(const SpawnRecord& record) {
  CZR_GameObjectServer* server = m_pFrame ? m_pFrame->m_pGameObjectServer : nullptr;
  // Nobody keeps what is emitted but its layer: without one the objects would be nobody's.
  if (!server || !server->KeepsObjectsInALayer(record.templateId)) return;
  const std::int64_t count = record.randomCount ? RandomAround(record.count, record.countSpread) : record.count;
  for (std::int64_t n = 0; n < count; ++n) {
    CZR_GameObject* child = server->CreateObject(record.templateId, m_pCellGrid, nullptr);
    if (!child) continue;
    if (record.attach) child->SetParent(this);
    PlaceEmitted(child, record);
  }
}

void CZR_GameObject::PlaceEmitted(CZR_GameObject* child, const SpawnRecord& record) {
  const bool flat = IsFlat(Block()->renderMode);
  float move[3] = {0.0f, 0.0f, 0.0f};
  float turn[3] = {0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
  if (record.randomPosition) {
    move[0] = RandomOffset(record.positionSpread);
    move[1] = RandomOffset(record.positionSpread);
    if (!flat) move[2] = RandomOffset(record.positionSpread);
  }
  if (record.randomAngles) {
    turn[2] = RandomOffset(record.angleSpread);
    if (!flat) {
      turn[0] = RandomOffset(record.angleSpread);
      turn[1] = RandomOffset(record.angleSpread);
    }
  }
  float* position = child->Block()->position;
  float* angles = child->Block()->angles;
  const float* ownAngles = Block()->angles;
  if (record.attach) {
    for (int axis = 0; axis < 3; ++axis) {
      position[axis] = record.offset[axis] + move[axis];
      angles[axis] = record.angles[axis] + turn[axis];
    }
    return;
  }
  float origin[3];
  RotatedWorldPosition(origin);
  float turned[3];
  if (record.randomPosition || record.randomAngles) {
    const float local[3] = {record.offset[0] + move[0], record.offset[1] + move[1], record.offset[2] + move[2]};
    RotateByAngles(local, ownAngles, turned);
  } else {
    const float pitchOnly[3] = {ownAngles[0], 0.0f, 0.0f};
    RotateByAngles(record.offset, pitchOnly, turned);
  }
  for (int axis = 0; axis < 3; ++axis) {
    position[axis] = turned[axis] + origin[axis];
    angles[axis] = ownAngles[axis] + record.angles[axis] + turn[axis];
  }
}
