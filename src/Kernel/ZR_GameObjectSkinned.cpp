// The skinned-mesh walk: combined matrices down the frame hierarchy, then each frame's
// containers drawn bone combination by bone combination with the device's vertex blending,
// or, for a container without bones, rigidly under its frame's matrix.
#include <algorithm>
#include <bit>

#include "Kernel/ZR_DrawStates.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MeshFrame.h"

namespace {

constexpr DWORD kUnusedBone = 0xFFFFFFFF;

// What a bone without a matrix moves with, as a bone without its frame does: nothing.
const CMatrix4 kStillBone = CMatrix4::Identity();

}  // namespace

HRESULT CZR_GameObject::UpdateFrames(MeshFrame* frame, const CMatrix4& parent) {
  if (!frame) return S_OK;
  frame->combinedMatrix = frame->localMatrix.Multiply(parent).Multiply(frame->extraMatrix);
  for (MeshFrame* child = frame->firstChild; child; child = child->sibling) {
    const HRESULT result = UpdateFrames(child, frame->combinedMatrix);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT CZR_GameObject::DrawFrames(MeshFrame* frame, std::uint32_t* faces) {
  if (!frame) return S_OK;
  for (MeshContainer* container = frame->containers; container; container = container->next) {
    const HRESULT result =
        container->skinMesh ? DrawMeshContainer(container) : DrawRigidContainer(container, frame->combinedMatrix);
    if (FAILED(result)) return result;
    if (faces && container->mesh) *faces += container->mesh->GetNumFaces();
  }
  for (MeshFrame* child = frame->firstChild; child; child = child->sibling) {
    const HRESULT result = DrawFrames(child, faces);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

// Blending is off outside a skinned container's draw, and a skinned container before this
// one has set world matrix 0 to a bone's: the frame's matrix is set for every container.
HRESULT CZR_GameObject::DrawRigidContainer(MeshContainer* container, const CMatrix4& world) {
  if (!container->mesh) return S_OK;
  SetWorld(Device(), world);
  HRESULT result = S_OK;
  for (std::uint32_t i = 0; i < container->attributeCount && SUCCEEDED(result); ++i) {
    result = container->mesh->DrawSubset(i);
  }
  return result;
}

HRESULT CZR_GameObject::DrawMeshContainer(MeshContainer* container) {
  if (!container || !container->skinMesh || !container->mesh || !container->boneCombinations ||
      !container->boneMatrices || !container->boneOffsetMatrices) {
    return S_OK;
  }
  IDirect3DDevice8* device = Device();
  D3DCAPS8 caps{};
  device->GetDeviceCaps(&caps);
  const std::uint32_t blendMatrices = container->matricesPerVertex;
  if (caps.MaxVertexBlendMatrices < blendMatrices && (container->spareMeshes[0] || container->spareMeshes[1])) {
    return S_OK;
  }
  const auto* combinations = static_cast<const D3DXBONECOMBINATION*>(container->boneCombinations->GetBufferPointer());
  const std::uint32_t stored = container->boneCombinations->GetBufferSize() / sizeof(D3DXBONECOMBINATION);
  const std::uint32_t count = std::min(container->attributeCount, stored);
  const DWORD bones = container->skinMesh->GetNumBones();

  device->SetRenderState(D3DRS_VERTEXBLEND, blendMatrices > 0 ? blendMatrices - 1 : 0);
  HRESULT result = S_OK;
  for (std::uint32_t i = 0; i < count && SUCCEEDED(result); ++i) {
    for (std::uint32_t j = 0; j < blendMatrices; ++j) {
      const DWORD bone = combinations[i].BoneId[j];
      // A matrix set for the previous combination's slot is still in place.
      if (bone == kUnusedBone || bone >= bones || (i > 0 && combinations[i - 1].BoneId[j] == bone)) continue;
      const CMatrix4* matrix = container->boneMatrices[bone] ? container->boneMatrices[bone] : &kStillBone;
      const auto boneMatrix = std::bit_cast<D3DMATRIX>(*matrix);
      const auto offset = std::bit_cast<D3DMATRIX>(container->boneOffsetMatrices[bone]);
      device->SetTransform(D3DTS_WORLDMATRIX(static_cast<int>(j)), &boneMatrix);
      device->MultiplyTransform(D3DTS_WORLDMATRIX(static_cast<int>(j)), &offset);
    }
    result = container->mesh->DrawSubset(i);
  }
  // Also after a failure: later plain draws must not blend.
  device->SetRenderState(D3DRS_VERTEXBLEND, 0);
  return result;
}
