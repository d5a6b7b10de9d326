/*
 * Manages the parameter block that each scene object owns: it starts zeroed at the root size, may
 * be enlarged by derived classes, and is read and written through the resource server's block
 * stream. World positions are found by climbing the chain of parents and adding their offsets.
 */
#include "Kernel/ZR_Object.h"

#include <cstdlib>
#include <cstring>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Memory.h"
#include "Kernel/ZR_ResourceServer.h"

CZR_Object::CZR_Object(CZR_Object* parent)
    : m_pBlock(static_cast<ParamBlock*>(CheckedMalloc(sizeof(ObjectBlock)))),
      m_pParent(parent),
      m_blockCapacity(sizeof(ObjectBlock)) {
  std::memset(m_pBlock, 0, sizeof(ObjectBlock));
  m_pBlock->size = sizeof(ObjectBlock);
  m_pBlock->kind = kObjectBlockKind;
}

CZR_Object::~CZR_Object() {
  m_pTextureOverride = nullptr;
  std::free(m_pBlock);
}

// Reallocation may move the block, so pointers taken earlier from Block() or GetWidth() must be
// fetched again. The block's size and kind fields are left unchanged.
void CZR_Object::GrowBlock(std::size_t size) {
  if (size <= m_blockCapacity) return;
  m_pBlock = static_cast<ParamBlock*>(CheckedRealloc(m_pBlock, size));
  std::memset(reinterpret_cast<std::uint8_t*>(m_pBlock) + m_blockCapacity, 0, size - m_blockCapacity);
  m_blockCapacity = size;
}

std::int32_t* CZR_Object::GetWidth() { return &Block()->width; }

std::int32_t* CZR_Object::GetHeight() { return &Block()->height; }

std::int32_t* CZR_Object::GetDepth() { return &Block()->depth; }

void CZR_Object::Load(CZR_ResourceServer* resources) {
  resources->BlockStream()->ReadBlock(*m_pBlock, m_blockCapacity);
}

void CZR_Object::Save(CZR_ResourceServer* resources) {
  m_pBlock->size = sizeof(ObjectBlock);
  resources->BlockStream()->WriteBlock(*m_pBlock, m_blockCapacity);
}

bool CZR_Object::Update(float ms) {
  m_age += ms;
  return true;
}

void CZR_Object::GetWorldPosition(float out[3]) const {
  float parent[3] = {0.0f, 0.0f, 0.0f};
  // The parent's sum already includes its own parents: a child at (10, 0, 0) under a root at (5,
  // 2, 0) gives (15, 2, 0).
  if (m_pParent) m_pParent->GetWorldPosition(parent);
  for (int axis = 0; axis < 3; ++axis) out[axis] = Block()->position[axis] + parent[axis];
}
