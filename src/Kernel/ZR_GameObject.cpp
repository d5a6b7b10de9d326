/*
 * Builds and tears down a play-field object and gives its block fields, callbacks and life flags
 * to the rest of the kernel. The constructor must grow the self-sized block before anything
 * reaches it through Block(), because that cast assumes the full layout. Retiring an object only
 * clears flags and keeps its memory for reuse; the destructor frees what the object owns and
 * merely forgets its template and path.
 */
#include "Kernel/ZR_GameObject.h"

#include <cstring>
#include <functional>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Truncate.h"

namespace {

constexpr std::uint32_t kUnreadMarker = 0x0FFFFFFF;

}  // namespace

CZR_GameObject::CZR_GameObject(CZR_GameObject* parent, CZR_CellGrid* grid, CZR_GameMainFrame* frame)
    : CZR_Sprite(parent), m_pCellGrid(grid), m_pFrame(frame) {
  GrowBlock(sizeof(GameObjectBlock));
  GameObjectBlock* block = Block();
  // This wipes whatever the base constructor left in the block, so size and kind have to be
  // written after it.
  std::memset(block, 0, sizeof(GameObjectBlock));
  block->size = sizeof(GameObjectBlock);
  block->kind = kGameObjectBlockKind;
  // The zeros from the memset do not mean "none" for ids and groups, so each gets its own marker:
  // kNoResource, -1 or kNoGroup.
  block->pathId = kNoResource;
  block->objectId = -1;
  block->prizeId = kNoResource;
  block->effectId = kNoResource;
  block->switchedOn = 1;
  block->reserved7 = kUnreadMarker;
  block->compoundGroup = kNoGroup;
  block->motionGroup = kNoGroup;
  m_frameIndex = 0;
}

CZR_GameObject::~CZR_GameObject() {
  DeleteOwnChildren();
  delete m_pAutomatData;
  m_pAutomatData = nullptr;
  m_pTemplate = nullptr;
  m_pPath = nullptr;
  m_pReserved = nullptr;
  // The per-state mesh copies need no such release: they share the mesh server's buffers, and only
  // their records go with the object.
  ReleaseOwnedQuad(m_pQuad);
  m_pQuad = nullptr;
}

void CZR_GameObject::DeleteOwnChildren() {
  for (ChildSlot& slot : m_children) {
    if (slot.owned) delete slot.child;
    slot.child = nullptr;
    slot.present = false;
    slot.owned = false;
  }
}

void ReleaseOwnedQuad(MeshRecord* quad) {
  if (!quad) return;
  if (quad->vertexBuffer) quad->vertexBuffer->Release();
  if (quad->indexBuffer) quad->indexBuffer->Release();
  delete quad;
}

std::int32_t CZR_GameObject::SoundOwnerTemplateId() const { return Block()->templateId; }

void CZR_GameObject::SoundOwnerPosition(float out[3]) const {
  for (int axis = 0; axis < 3; ++axis) out[axis] = Block()->position[axis];
}

std::int32_t* CZR_GameObject::GetWidth() {
  // A scale of 12.9 gives a width of 12. Without a template the value already in the block is
  // returned.
  if (m_pTemplate) Block()->width = TruncateToInt32(m_pTemplate->m_header.scale[0]);
  return &Block()->width;
}

std::int32_t* CZR_GameObject::GetHeight() {
  if (m_pTemplate) Block()->height = TruncateToInt32(m_pTemplate->m_header.scale[1]);
  return &Block()->height;
}

void CZR_GameObject::Save(CZR_ResourceServer* resources) {
  // A block copied whole from a level brings its own size field, so the size is stamped again
  // before writing.
  Block()->size = sizeof(GameObjectBlock);
  resources->BlockStream()->WriteBlock(*m_pBlock, BlockCapacity());
}

const StateRecord* CZR_GameObject::CurrentStateRecord() const {
  return m_pTemplate ? m_pTemplate->State(m_state) : nullptr;
}

std::int32_t* CZR_GameObject::GetFrames() {
  // The template's record is handed out writable, as the sprite's own field is.
  if (const StateRecord* record = CurrentStateRecord()) return const_cast<std::int32_t*>(&record->frameCount);
  // Reset on each call, since an earlier caller may have written through the returned pointer.
  m_noFrames = 0;
  return &m_noFrames;
}

void CZR_GameObject::RunAutomat(float ms) {
  if (m_pAutomat) m_pAutomat->Process(this, ms);
}

void CZR_GameObject::RenderThroughVirtual() { Render(); }

void CZR_GameObject::CallUpdate(float ms) {
  if (m_updateCallback) std::invoke(m_updateCallback, this, ms);
}

void CZR_GameObject::CallRender() {
  if (m_renderCallback) std::invoke(m_renderCallback, this);
}

CZR_GameObject* CZR_GameObject::ParentObject() const { return dynamic_cast<CZR_GameObject*>(m_pParent); }

void CZR_GameObject::DeactivateTree() {
  // A retired word may be reused for any other caption: the prize rules must not reach it.
  if (PrizeCaption == this) PrizeCaption = nullptr;
  m_visible = false;
  m_active = false;
  m_inUse = false;
  for (const ChildSlot& slot : m_children) {
    if (slot.present && slot.child) slot.child->DeactivateTree();
  }
}

void CZR_GameObject::RetireLayeredChildren() {
  for (ChildSlot& slot : m_children) {
    // Unlike DeactivateTree, this ignores the present flag: any child pointer left in a slot could
    // still lead back to the dying parent.
    if (!slot.child || slot.owned) continue;
    slot.child->SetParent(nullptr);
    slot.child->DeactivateTree();
  }
}

bool CZR_GameObject::IsShownInHierarchy() const {
  // The climb stops at the first hidden object, or at a parent that is no game object, which
  // counts as shown.
  if (!m_visible) return false;
  const CZR_GameObject* parent = ParentObject();
  return !parent || parent->IsShownInHierarchy();
}
