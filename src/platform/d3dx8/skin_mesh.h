// The skin mesh: the unskinned mesh, where each of its vertices came from in the .X data,
// and the bones with their weights on those .X vertices.
#pragma once

#include <vector>

#include "platform/d3dx8/mesh_internal.h"
#include "platform/d3dx8/xmesh.h"

namespace d3dx8 {

class SkinMesh final : public ComObject<ID3DXSkinMesh> {
 public:
  // Takes the reference to the mesh.
  SkinMesh(IDirect3DDevice8* device, Mesh* original, std::vector<uint32_t> pointReps, std::vector<SkinBone> bones);

  DWORD GetNumBones() override { return static_cast<DWORD>(bones_.size()); }
  HRESULT GetOriginalMesh(ID3DXMesh** mesh) override;
  HRESULT ConvertToBlendedMesh(DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                               DWORD* combinationCount, ID3DXBuffer** combinations, DWORD* faceRemap,
                               ID3DXBuffer** vertexRemap, ID3DXMesh** mesh) override;

 private:
  ~SkinMesh() override;

  Mesh* original_;
  std::vector<uint32_t> pointReps_;  // per vertex of the original mesh: its .X vertex
  std::vector<SkinBone> bones_;
};

}  // namespace d3dx8
