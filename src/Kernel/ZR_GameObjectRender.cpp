// The default drawing of a game object: its world matrix is rebuilt from its placement,
// unless its owner maintains the matrix (flags 0x4000 or 0x8); screen objects always
// rebuild it.
#include "Kernel/ZR_GameObject.h"

void CZR_GameObject::Render() {
  const GameObjectBlock& block = *Block();
  const bool ownerKeepsMatrix = (block.flags & (kObjectOwnMatrix | kObjectMatrixFinal)) != 0;
  if (block.renderMode == kRenderScreen || !ownerKeepsMatrix) UpdateWorldMatrix(m_world, false);
}
