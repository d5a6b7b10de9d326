// The load-by-ID server of meshes (type key 19): each .X resource becomes a MeshRecord on
// first request, plain or skinned as that first request says, and is kept for the run. The
// server also owns a built-in 100 x 100 textured quad that flat objects draw. It owns every
// record and every Direct3D and D3DX object in them; callers copy records and never release
// their buffers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_ResourceID.h"

class CZR_IOManager;
class IDirectXFileData;
struct MeshContainer;
struct MeshFrame;

class CZR_MeshServer {
 public:
  static constexpr uint32_t kTypeKey = 19;

  // Builds the default quad and one empty slot per mesh resource.
  explicit CZR_MeshServer(CZR_IOManager* io);
  virtual ~CZR_MeshServer();
  CZR_MeshServer(const CZR_MeshServer&) = delete;
  CZR_MeshServer& operator=(const CZR_MeshServer&) = delete;

  // The mesh's record, loading it on first use (skinned when asked the first time); null
  // for -1 and when no mesh resources exist.
  MeshRecord* GetMesh(ResourceID id, bool skinned);
  // Releases one slot's record with everything it holds; nothing for an empty slot.
  void ReleaseMesh(uint32_t slot);
  // Releases every slot, then the default quad.
  void ReleaseAll();

  // The built-in quad: 2 faces over 4 vertices (XYZ|TEX1, stride 20) in the plane z = 0.
  MeshRecord* m_pDefaultQuad = nullptr;

  uint32_t SlotCount() const { return static_cast<uint32_t>(m_slots.size()); }

 private:
  void CreateDefaultQuad();
  void ReleaseRecord(MeshRecord* record);
  IDirect3DDevice8* Device() const;
  // A plain mesh into the slot: the D3DX mesh of the .X data with its bounds.
  MeshRecord* LoadPlainMesh(ResourceID id, uint32_t slot);

  // ZR_MeshServerSkinned.cpp: a skinned mesh into the slot's record; false when it cannot
  // be built (nothing is kept then).
  bool LoadSkinnedMesh(ResourceID id, uint32_t slot);
  HRESULT LoadFrames(IDirectXFileData* object, MeshDrawElement* element, IDirect3DDevice8* device,
                     MeshFrame* parent);
  HRESULT LoadMesh(IDirectXFileData* object, IDirect3DDevice8* device, MeshFrame* frame);
  HRESULT GenerateBlendedMesh(MeshContainer* container);
  HRESULT LoadAnimationSet(MeshFrame* parent, IDirectXFileData* object, MeshDrawElement* element,
                           IDirect3DDevice8* device);
  HRESULT LoadAnimation(MeshFrame* parent, IDirectXFileData* object, MeshDrawElement* element,
                        IDirect3DDevice8* device);
  HRESULT BindBones(MeshFrame* frame, MeshDrawElement* element);

  CZR_IOManager* m_io;
  std::vector<MeshRecord*> m_slots;  // by dense index among the mesh entries
};
